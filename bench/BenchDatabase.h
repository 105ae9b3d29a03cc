#pragma once
// The application folders the benchmarks work in: copies of the empty database laid
// down by the build, filled with a log of a given size and a payee register, and the
// generator behind them. They are laid down once per run of kx41_bench, under one
// temporary folder that the sample processes it starts share (KX41_BENCH_ROOT).
#include <QString>

class QTemporaryDir;

inline constexpr int kBenchLogRows = 100000;
inline constexpr int kBenchLargeLogRows = 1000000;
inline constexpr int kBenchPayeeRows = 5000;
// A period of the start-up purge that leaves every benchmark check in the log.
inline constexpr int kBenchKeepDays = 9999;
// How old the checks of the purge's folder are, against its period of 30 days.
inline constexpr int kBenchOldDays = 400;

// Appends logRows log rows and payeeRows payees to the database file, in one
// transaction. Log row i (counted on from the rows already there): Index i in ten
// digits, bank 1 + i % 300, every tenth cancelled, dated day 1 + i % 28 of month
// 1 + i % 12 of 2024. Answers false, telling why on stderr, when it could not.
bool writeBenchRows(const QString& file, int logRows, int payeeRows);

// The folder with a log of logRows rows, laid down on first use; its KX41.ini keeps
// every check from the start-up purge. Empty when it could not be laid down.
QString benchFolder(int logRows);
// A folder whose logRows checks are all kBenchOldDays days old, with the purge's
// period left at its default.
QString oldChecksFolder(int logRows);

// A folder whose emulated printer (KX41PRN) has printed documents checks, each in its
// report and on its sheet of paper.
QString printerFolder(int documents);

// Has the emulated printer of the folder printerPath (an application's KX41PRN) print
// documents checks more, each on its sheet and in its report, as it prints them for
// the application; false, telling why on stderr, when one is not printed.
bool printBenchChecks(const QString& printerPath, int documents);

// Points KX41_HOME at the folder and resets the shared state; the purge keeps every
// check unless purging is true.
bool useFolder(const QString& folder, bool purging = false);
bool useBenchFolder(int logRows);
// A copy of the folder's database and settings in into, for work that changes them.
QString workingCopy(const QString& folder, const QTemporaryDir& into);
