// The benchmarks' application folders, laid down once per run.
#include "BenchDatabase.h"

#include "foundation/Globals.h"
#include "kx4132/EmulatedKx41.h"
#include "platform/FileWrite.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

// benchRoot sets this in the first process that finds it empty, and processes started after that
// inherit it and so share the root.
constexpr char kRootVariable[] = "KX41_BENCH_ROOT";

// Closes on every return path; sqlite3_close accepts a null handle, and a handle from a failed
// open is closed here as well.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
};

// Finalizes on scope exit; a null statement is accepted.
struct Statement {
    sqlite3_stmt* st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};

// Prints the handle's last error and answers false, so callers can write "return failed(db)".
bool failed(sqlite3* db) {
    std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    return false;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
// this function returns.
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
    // Counting the existing rows lets a second call continue the numbering. For example, with 250
    // rows present and rows = 3, rows 251 to 253 are written.
    Statement last;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM Log", -1, &last.st, nullptr) != SQLITE_OK ||
        sqlite3_step(last.st) != SQLITE_ROW)
        return failed(db);
    const int first = sqlite3_column_int(last.st, 0) + 1;
    for (int i = first; i < first + rows; ++i) {
        // Codigo takes the last five digits of this, so i = 42 gives Index "0000000042" and Codigo
        // "00042".
        const QString index = QString::number(i).rightJustified(10, u'0');
        // Worked for i = 42: StCancel " ", Banco "043", V_CH "1554,42" (42*37), Data "15/07/24",
        // NRCH "100042". The qint64 keeps i*37 from overflowing int.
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
        // Values are bound to parameters 1 to 10 in the column order of the INSERT.
        for (int k = 0; k < int(std::size(values)); ++k)
            if (!bindText(q.st, k + 1, values[k])) return failed(db);
        if (sqlite3_step(q.st) != SQLITE_DONE) return failed(db);
        // Reset lets the same prepared statement run again; the next pass overwrites every
        // binding.
        sqlite3_reset(q.st);
    }
    return true;
}

bool insertPayees(sqlite3* db, int rows) {
    Statement q;
    if (sqlite3_prepare_v2(db, "INSERT INTO Favorecido (Codigo, Nome) VALUES (?, ?)", -1, &q.st, nullptr) !=
        SQLITE_OK)
        return failed(db);
    // Codigo runs from rows down to 1. Names come from i*7919 % rows, e.g. rows = 5000 and i = 2
    // give "Favorecido 838". With rows = 0 the loop never runs, so the modulo never divides by
    // zero.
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
    // There is no SQLITE_OPEN_CREATE, so the file must already exist.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &c.db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        return failed(c.db);
    // One transaction for both tables. A failure returns without COMMIT, and closing the
    // connection then drops the open transaction.
    if (sqlite3_exec(c.db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return failed(c.db);
    if (!insertLog(c.db, logRows) || !insertPayees(c.db, payeeRows)) return false;
    // The "|| failed" prints the error and yields false.
    return sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK || failed(c.db);
}

namespace {

// Every folder of this run lies under one root, named by what it holds; the sample
// processes find the root in the environment.
QString benchRoot() {
    // Static, so the temporary root lives until the program exits. It stays empty in a process
    // that was given the root through the environment.
    static std::unique_ptr<QTemporaryDir> owned;
    const QByteArray given = qgetenv(kRootVariable);
    if (!given.isEmpty()) return QFile::decodeName(given);
    owned = std::make_unique<QTemporaryDir>();
    if (!owned->isValid()) return QString();
    // Published so that later calls and later sample processes find the same root.
    qputenv(kRootVariable, QFile::encodeName(owned->path()));
    return owned->path();
}

bool writeIni(const QString& folder, const QByteArray& text) {
    QFile ini(folder + QStringLiteral("/KX41.ini"));
    // True only when every byte is written; empty text leaves an empty file.
    return ini.open(QIODevice::WriteOnly) && ini.write(text) == text.size();
}

bool dateEveryCheck(const QString& file, const QString& data) {
    Connection c;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &c.db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        return failed(c.db);
    Statement q;
    // There is no WHERE, so every log row gets the same date.
    if (sqlite3_prepare_v2(c.db, "UPDATE Log SET Data = ?", -1, &q.st, nullptr) != SQLITE_OK ||
        !bindText(q.st, 1, data) || sqlite3_step(q.st) != SQLITE_DONE)
        return failed(c.db);
    return true;
}

// The folder named, laid down by fill into a scratch name and then renamed, so that a
// folder that exists is complete.
template <class Fill> QString folderOf(const QString& name, Fill fill) {
    const QString root = benchRoot();
    if (root.isEmpty()) return QString();
    const QString folder = root + u'/' + name;
    // Only a complete scratch folder is ever renamed here, so an existing folder is reused as it
    // is by any call or process.
    if (QFileInfo::exists(folder)) return folder;
    const QString scratch = folder + QStringLiteral(".part");
    // Removes what an interrupted attempt left, because QFile::copy will not overwrite an existing
    // file.
    QDir(scratch).removeRecursively();
    const QString file = scratch + QStringLiteral("/KX41.MDB");
    if (!QDir().mkpath(scratch) || !QFile::copy(QStringLiteral(KX41_EMPTY_DB), file)) return QString();
    // QFile::copy keeps the source's permissions, so owner read and write are set to let SQLite
    // open the copy read-write.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    // On failure the scratch folder stays behind, and the next call for this name removes it.
    if (!fill(scratch, file) || !QDir().rename(scratch, folder)) return QString();
    return folder;
}

} // namespace

QString benchFolder(int logRows) {
    return folderOf(QStringLiteral("log-%1").arg(logRows), [logRows](const QString& folder,
                                                                     const QString& file) {
        // The ini sets the purge period to kBenchKeepDays, written with CRLF line ends.
        return writeBenchRows(file, logRows, kBenchPayeeRows) &&
               writeIni(folder,
                        QStringLiteral("[Opcoes]\r\nPeriodoRelExc=%1\r\n").arg(kBenchKeepDays).toLatin1());
    });
}

QString oldChecksFolder(int logRows) {
    return folderOf(QStringLiteral("old-%1").arg(logRows),
                    [logRows](const QString& folder, const QString& file) {
                        // Today minus kBenchOldDays, as dd/MM/yy, the form the log's Data column
                        // holds.
                        const QString data =
                            QDate::currentDate().addDays(-kBenchOldDays).toString(QStringLiteral("dd/MM/yy"));
                        // No payees are written, and the empty ini leaves the purge period at its
                        // default.
                        return writeBenchRows(file, logRows, 0) && dateEveryCheck(file, data) &&
                               writeIni(folder, QByteArray());
                    });
}

namespace {

// The disk without waiting for it, to lay down a printer's past quickly.
class UnsyncedDisk : public platform::DiskSeam {
public:
    bool write(int fd, const char* data, qint64 size) override {
        return platform::realDisk().write(fd, data, size);
    }
    // Reports success without waiting for the disk.
    bool flush(int) override { return true; }
};

} // namespace

QString printerFolder(int documents) {
    return folderOf(QStringLiteral("printer-%1").arg(documents),
                    [documents](const QString& folder, const QString&) {
                        // The copied database is left as it is; the fill only prints into KX41PRN.
                        return printBenchChecks(folder + QStringLiteral("/KX41PRN"), documents);
                    });
}

bool printBenchChecks(const QString& printerPath, int documents) {
    UnsyncedDisk quick;
    // quick lives on this stack, so it is uninstalled before return.
    platform::setDisk(&quick);
    kx4132::EmulatedKx41 printer(printerPath);
    // -1 marks a failure; a return of 1 from the emulated calls is taken as success.
    int printed = printer.IniciaPorta("COM1") == 1 ? 0 : -1;
    // Stops at the first check that fails to print.
    while (printed >= 0 && printed < documents)
        printed = printer.ImprimeCheque("001", "10,00", "FAVORECIDO", "SAO PAULO", "15/03/24", "") == 1
                      ? printed + 1
                      : -1;
    // The port is closed whether or not printing succeeded.
    printer.FechaPorta();
    platform::setDisk(nullptr);
    if (printed < 0) std::fprintf(stderr, "the printer in %s did not print\n", qPrintable(printerPath));
    return printed == documents;
}

bool useFolder(const QString& folder, bool purging) {
    // An empty folder, as a failed laying down returns, leaves the environment untouched.
    if (folder.isEmpty()) return false;
    qputenv("KX41_HOME", QFile::encodeName(folder));
    resetSharedState();
    // Pinned after resetSharedState, so it is the period in force. With purging, the value the
    // reset leaves stands.
    if (!purging) PeriodoRelExc = kBenchKeepDays;
    return true;
}

bool useBenchFolder(int logRows) {
    return useFolder(benchFolder(logRows));
}

QString workingCopy(const QString& folder, const QTemporaryDir& into) {
    for (const char* name : {"KX41.MDB", "KX41.ini"}) {
        const QString to = into.filePath(QString::fromLatin1(name));
        // Removed first because QFile::copy will not overwrite an existing file.
        QFile::remove(to);
        // A failed copy gives an empty path, which useFolder rejects.
        if (!QFile::copy(folder + u'/' + QString::fromLatin1(name), to)) return QString();
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
    return into.path();
}
