// The benchmarks' application folders, laid down once per run.
#include "BenchDatabase.h"

#include "foundation/Globals.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

QMap<int, std::shared_ptr<QTemporaryDir>> g_folders;

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
};

struct Statement {
    sqlite3_stmt* st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};

bool failed(sqlite3* db) {
    std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    return false;
}

bool bindText(sqlite3_stmt* st, int at, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(st, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

bool insertLog(sqlite3* db, int rows) {
    Statement q;
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO Log (Comentario, StCancel, Codigo, Banco, V_CH, Favor, Local, Data, "
                           "\"Index\", NRCH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &q.st, nullptr) != SQLITE_OK)
        return failed(db);
    Statement last;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM Log", -1, &last.st, nullptr) != SQLITE_OK ||
        sqlite3_step(last.st) != SQLITE_ROW)
        return failed(db);
    const int first = sqlite3_column_int(last.st, 0) + 1;
    for (int i = first; i < first + rows; ++i) {
        const QString index = QString::number(i).rightJustified(10, u'0');
        const QString values[] = {
            QStringLiteral("Pagamento referente ao mes"),
            i % 10 == 0 ? QStringLiteral("C") : QStringLiteral(" "),
            index.right(5),
            QString::number(1 + i % 300).rightJustified(3, u'0'),
            QString::number(qint64(i) * 37 % 1000000) + u',' + QString::number(i % 100),
            QStringLiteral("FAVORECIDO DE TESTE NUMERO ") + QString::number(i),
            QStringLiteral("SAO PAULO"),
            QStringLiteral("%1/%2/24")
                .arg(1 + i % 28, 2, 10, QChar(u'0'))
                .arg(1 + i % 12, 2, 10, QChar(u'0')),
            index,
            QString::number(100000 + i),
        };
        for (int k = 0; k < int(std::size(values)); ++k)
            if (!bindText(q.st, k + 1, values[k])) return failed(db);
        if (sqlite3_step(q.st) != SQLITE_DONE) return failed(db);
        sqlite3_reset(q.st);
    }
    return true;
}

bool insertPayees(sqlite3* db, int rows) {
    Statement q;
    if (sqlite3_prepare_v2(db, "INSERT INTO Favorecido (Codigo, Nome) VALUES (?, ?)", -1, &q.st, nullptr) !=
        SQLITE_OK)
        return failed(db);
    for (int i = rows; i >= 1; --i) {
        if (!bindText(q.st, 1, QString::number(i).rightJustified(5, u'0')) ||
            !bindText(q.st, 2, QStringLiteral("Favorecido ") + QString::number(i * 7919 % rows)))
            return failed(db);
        if (sqlite3_step(q.st) != SQLITE_DONE) return failed(db);
        sqlite3_reset(q.st);
    }
    return true;
}

} // namespace

bool writeBenchRows(const QString& file, int logRows, int payeeRows) {
    Connection c;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &c.db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        return failed(c.db);
    if (sqlite3_exec(c.db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return failed(c.db);
    if (!insertLog(c.db, logRows) || !insertPayees(c.db, payeeRows)) return false;
    return sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK || failed(c.db);
}

QString benchFolder(int logRows) {
    auto& dir = g_folders[logRows];
    if (dir) return dir->path();
    auto made = std::make_shared<QTemporaryDir>();
    const QString file = made->path() + QStringLiteral("/KX41.MDB");
    if (!made->isValid() || !QFile::copy(QStringLiteral(KX41_EMPTY_DB), file)) return QString();
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    if (!writeBenchRows(file, logRows, kBenchPayeeRows)) return QString();
    QFile ini(made->path() + QStringLiteral("/KX41.ini"));
    if (!ini.open(QIODevice::WriteOnly) ||
        ini.write(QStringLiteral("[Opcoes]\r\nPeriodoRelExc=%1\r\n").arg(kBenchKeepDays).toLatin1()) < 0)
        return QString();
    dir = std::move(made);
    return dir->path();
}

bool useBenchFolder(int logRows) {
    const QString folder = benchFolder(logRows);
    if (folder.isEmpty()) return false;
    qputenv("KX41_HOME", QFile::encodeName(folder));
    resetSharedState();
    PeriodoRelExc = kBenchKeepDays;
    return true;
}
