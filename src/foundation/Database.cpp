#include "foundation/Database.h"

#include "foundation/Globals.h"
#include "platform/AppFolder.h"
#include "platform/FileIdentity.h"
#include "platform/FileStamp.h"
#include "platform/MessageBox.h"
#include "platform/SqliteText.h"
#include "platform/SqliteValues.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <sys/stat.h>

namespace {

struct TableKind {
    int tipo;
    QString table;
    platform::RecordSet* rs;
    QString key; // LocalizaCodigo's key field; empty where it has none
};

const TableKind* tableKind(int tipo) {
    static const TableKind kinds[] = {
        {0, QStringLiteral("Favorecido"), &RsFavorecido, QStringLiteral("Codigo")},
        {1, QStringLiteral("Cidade"), &RsCidade, QStringLiteral("Codigo")},
        {2, QStringLiteral("Bancos"), &RsBancos, QStringLiteral("Codigo")},
        {3, QStringLiteral("Log"), &RsLog, QStringLiteral("\"Index\"")},
        {4, QStringLiteral("Transferencia"), &RsTransferencia, QStringLiteral("Codigo")},
        {9, QStringLiteral("Script"), &RsScript, QString()},
    };
    for (const TableKind& k : kinds)
        if (k.tipo == tipo) return &k;
    return nullptr;
}

// The database's own connection, or an invalid one when it is not open.
QSqlDatabase openConnection() {
    if (!QSqlDatabase::contains(kConnectionName)) return QSqlDatabase();
    QSqlDatabase db = QSqlDatabase::database(kConnectionName, false);
    return db.isOpen() ? db : QSqlDatabase();
}

// The engine could not get its lock on the file (another program holds it).
bool isLocked(const QSqlError& error) {
    if (!error.isValid()) return false;
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (ok && ((code & 0xff) == 5 || (code & 0xff) == 6)) // SQLITE_BUSY, SQLITE_LOCKED
        return true;
    return error.databaseText().contains(QStringLiteral("locked"), Qt::CaseInsensitive);
}

void showSharingMessage() {
    MsgBox(QStringLiteral("Instale uma linha semelhante a ") + QStringLiteral("\n") +
               QStringLiteral("\"SHARE.EXE /L:500\"") + QStringLiteral(" no seu arquivo autoexec.bat!"),
           0,
           QStringLiteral("Programa ") + QStringLiteral("\"share.exe\"") + QStringLiteral(" nao instalado!"));
}

// SQLite opens its journal, write-ahead log and shared memory beside the file, those of
// the file a link leads to, without asking what they are: a FIFO there would hold the
// program for good. Each that exists must be a regular file.
bool sideFilesPlain(const QString& file) {
    QStringList bases{file};
    const platform::Landing landing = platform::landingOf(file);
    if (landing.exists() && landing.existing != file) bases << landing.existing;
    for (const QString& base : std::as_const(bases)) {
        for (const char* side : {"-journal", "-wal", "-shm"}) {
            const QByteArray name = QFile::encodeName(base + QLatin1String(side));
            struct stat st {};
            if (::lstat(name.constData(), &st) != 0) continue;
            if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
        }
    }
    return true;
}

// The file behind a path: a file replaced under the same name (a restored backup) is
// another file, which the open connection would never see.
std::optional<platform::FileStamp> g_openedFile;

// One connection serves the whole run: it is opened again only when it is closed or
// the file moved or was replaced, so record sets read earlier keep working. Any
// failure is in error.
bool connectTo(const QString& file, QSqlError& error) {
    QSqlDatabase db = QSqlDatabase::contains(kConnectionName)
                          ? QSqlDatabase::database(kConnectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnectionName);
    if (!db.isValid()) return false;
    const std::optional<platform::FileStamp> identity = platform::fileStampOf(file);
    const bool sameFile = identity && g_openedFile && identity->sameFile(*g_openedFile);
    if (db.isOpen() && db.databaseName() == file && sameFile) return true;
    if (db.isOpen()) db.close();
    db.setDatabaseName(file);
    // Wait a little for another program's lock before calling the file locked.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=500"));
    if (!db.open()) {
        error = db.lastError();
        return false;
    }
    // The log's dates and amounts are read in SQL by the purge and the history.
    if (!platform::registerTextFolding(db) || !platform::registerValueFunctions(db)) {
        db.close();
        return false;
    }
    // Room for a log of a hundred thousand checks, so that the history's filters read it
    // from memory rather than from the file again each time.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = -16384"));
    g_openedFile = identity;
    return true;
}

// AbreBanco, with the log's rows those of logClause (bound to logParams) when given.
QVariant openDatabase(int bancos, int favorecido, int cidade, int log, int transferencia,
                      const QString& logClause, const QVariantList& logParams) {
    const QVariant failed(-2);
    if (DirAplicacao.isEmpty() || !QDir::setCurrent(DirAplicacao)) return failed;
    // Checked first: opening a missing file would create an empty one.
    const QString file = platform::findFileNoCase(DirAplicacao, QStringLiteral("KX41.MDB"));
    if (!QFileInfo(file).isFile() || !sideFilesPlain(file)) return failed;

    QSqlError error;
    if (!connectTo(file, error)) {
        if (isLocked(error)) showSharingMessage();
        return failed;
    }
    QSqlDatabase db = openConnection();
    {
        // The first read tells a locked or damaged file.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            if (isLocked(probe.lastError())) showSharingMessage();
            return failed;
        }
    }

    const std::pair<int, int> flags[] = {
        {bancos, 2}, {favorecido, 0}, {cidade, 1}, {log, 3}, {transferencia, 4}};
    for (const auto& [flag, tipo] : flags) {
        if (flag != 1) continue;
        const TableKind* k = tableKind(tipo);
        const bool someLogRows = tipo == 3 && !logClause.isEmpty();
        if (!k->rs->open(db, k->table, someLogRows ? logClause : QStringLiteral("ORDER BY rowid"),
                         someLogRows ? logParams : QVariantList())) {
            if (isLocked(k->rs->lastSqlError())) showSharingMessage();
            return failed;
        }
    }
    return QVariant();
}

} // namespace

QVariant AbreBanco(int bancos, int favorecido, int cidade, int log, int transferencia) {
    return openDatabase(bancos, favorecido, cidade, log, transferencia, QString(), {});
}

QVariant AbreLog(const QString& clause, const QVariantList& params) {
    return openDatabase(0, 0, 0, 1, 0, clause, params);
}

void FechaBanco(int bancos, int favorecido, int cidade, int log) {
    const std::pair<int, platform::RecordSet*> flags[] = {
        {bancos, &RsBancos}, {favorecido, &RsFavorecido}, {cidade, &RsCidade}, {log, &RsLog}};
    for (const auto& [flag, rs] : flags)
        if (flag == 1 && !rs->close()) return;
}

int LocalizaCodigo(const QString& Chave, int Tipo) {
    const TableKind* k = tableKind(Tipo);
    if (!k || k->key.isEmpty()) return 0;
    const QSqlDatabase db = openConnection();
    if (!db.isValid()) return 0;
    const bool ok =
        Chave.isEmpty()
            ? k->rs->open(db, k->table, QStringLiteral("ORDER BY rowid"))
            : k->rs->open(db, k->table,
                          QStringLiteral("WHERE ") + k->key + QStringLiteral(" = ? ORDER BY rowid"), {Chave});
    return ok && k->rs->RecordCount() > 0 ? 1 : 0;
}

void FiltraTabela(const QString& Prefixo, int Tipo) {
    if (Tipo == 3) return;
    const TableKind* k = tableKind(Tipo);
    if (!k) return;
    const QSqlDatabase db = openConnection();
    if (!db.isValid()) return;
    // substr() rather than LIKE, so that "%" and "_" in the prefix stand for themselves.
    if (Prefixo.isEmpty()) {
        k->rs->open(db, k->table, QStringLiteral("ORDER BY rowid"));
    } else if (platform::isRegionalNumber(Prefixo)) {
        k->rs->open(
            db, k->table,
            QStringLiteral("WHERE substr(Codigo, 1, length(?)) = ? ORDER BY Codigo COLLATE KXNOCASE, rowid"),
            {Prefixo, Prefixo});
    } else {
        k->rs->open(db, k->table,
                    QStringLiteral("WHERE substr(kxfold(Nome), 1, length(kxfold(?))) = kxfold(?) "
                                   "ORDER BY Nome COLLATE KXNOCASE, rowid"),
                    {Prefixo, Prefixo});
    }
}

QString BuscaNomeBanco(const QString& codigo) {
    if (LocalizaCodigo(codigo, 2) == 1) {
        RsBancos.MoveFirst();
        return RsBancos.field(QStringLiteral("Nome"));
    }
    return QStringLiteral("Inexistente");
}

void MostraBancoNaoEncontrado() {
    MsgBox(QStringLiteral("O Banco de dados \"") + ArquivoBanco + QStringLiteral("\" nao foi encontrado!"),
           0);
}

bool MostraSeBloqueado(const QSqlError& error) {
    if (!isLocked(error)) return false;
    showSharingMessage();
    return true;
}
