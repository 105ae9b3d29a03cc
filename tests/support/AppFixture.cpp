/*
 * Gives each test its own application folder and database, and reads and writes that database
 * apart from the application. SetUp points KX41_HOME at a new temporary folder, copies the empty
 * database into it, then installs the scripted message boxes and the fixed date. TearDown undoes
 * these and removes the folder. Each SQL helper opens a short-lived SQLite connection to KX41.MDB
 * under a name of its own and removes it afterwards, so none of them uses the application's
 * connection under kConnectionName.
 */
#include "support/AppFixture.h"

#include "foundation/Globals.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>

void AppFixture::SetUp() {
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    qputenv("KX41_HOME", QFile::encodeName(m_dir->path()));
    // QFile::copy keeps the source's permissions, which may be read-only, so the copy is made
    // owner read-write.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KX41_EMPTY_DB), path(QStringLiteral("KX41.MDB"))));
    QFile::setPermissions(path(QStringLiteral("KX41.MDB")), QFile::ReadOwner | QFile::WriteOwner);
    resetSharedState();
    platform::setMessageBoxes(&m_boxes);
    platform::setToday(m_today);
}

void AppFixture::TearDown() {
    resetSharedState();
    // Dropping the application's connection lets the next test's database open on its own new
    // file.
    if (QSqlDatabase::contains(kConnectionName)) QSqlDatabase::removeDatabase(kConnectionName);
    platform::setMessageBoxes(nullptr);
    platform::setToday(QDate());
    // Moves the working folder out of the temporary folder before that folder is deleted.
    QDir::setCurrent(QDir::tempPath());
    qunsetenv("KX41_HOME");
    m_dir.reset();
}

QString AppFixture::path(const QString& name) const {
    return m_dir->path() + u'/' + name;
}

void AppFixture::writeFile(const QString& name, const QByteArray& bytes) const {
    QFile f(path(name));
    // A failed ASSERT here returns only from writeFile, and the calling test goes on. Opening
    // WriteOnly truncates an existing file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray AppFixture::readFile(const QString& name) const {
    QFile f(path(name));
    // A missing file reads as empty, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

void AppFixture::makeIniReadOnly() const {
    const QString ini = path(QStringLiteral("KX41.ini"));
    if (!QFile::exists(ini)) writeFile(QStringLiteral("KX41.ini"), QByteArray());
    ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
}

void AppFixture::sql(const QString& statement) const {
    const QString name = QStringLiteral("fixture-sql");
    {
        // The inner scope ends db and q before removeDatabase, which needs the connection unused.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path(QStringLiteral("KX41.MDB")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(statement)) << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(name);
}

// For example O'Neil becomes 'O''Neil', and nullptr gives an unquoted NULL.
QString AppFixture::sqlLiteral(const char* text) {
    if (!text) return QStringLiteral("NULL");
    QString t = QString::fromUtf8(text);
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

void AppFixture::addBank(const char* code, const char* name) const {
    sql(QStringLiteral("INSERT INTO Bancos (Codigo, Nome) VALUES (%1, %2)")
            .arg(sqlLiteral(code), sqlLiteral(name)));
}

QList<QVariantMap> AppFixture::logRows() const {
    QList<QVariantMap> out;
    const QString name = QStringLiteral("fixture-read");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path(QStringLiteral("KX41.MDB")));
        // EXPECT rather than ASSERT, so a failure is reported and an empty or partial list is
        // still returned.
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM Log ORDER BY rowid")))
            << q.lastError().text().toStdString();
        while (q.next()) {
            QVariantMap row;
            for (int c = 0; c < q.record().count(); ++c)
                row.insert(q.record().fieldName(c), q.value(c));
            out.append(row);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

QStringList AppFixture::logIndexes() const {
    QStringList out;
    for (const QVariantMap& row : logRows())
        out.append(row.value(QStringLiteral("Index")).toString());
    return out;
}

QStringList AppFixture::storedTexts(const QString& table, const QString& field) const {
    QStringList out;
    const QString name = QStringLiteral("fixture-bytes");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path(QStringLiteral("KX41.MDB")));
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        // hex() returns the stored bytes themselves, which fromHex turns back into bytes before
        // decoding. Both names are quoted as identifiers.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT hex(\"%1\") FROM \"%2\" ORDER BY rowid").arg(field, table)))
            << q.lastError().text().toStdString();
        while (q.next()) {
            // A leading U+FEFF is text here, not a byte-order mark to skip.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
            out.append(utf8(QByteArray::fromHex(q.value(0).toByteArray())));
        }
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}
