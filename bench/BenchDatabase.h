#pragma once
// The application folders the benchmarks work in: temporary copies of the empty
// database laid down by the build, filled with a log of a given size and a payee
// register, and the generator behind them.
#include <QString>

inline constexpr int kBenchLogRows = 100000;
inline constexpr int kBenchLargeLogRows = 1000000;
inline constexpr int kBenchPayeeRows = 5000;
// A period of the start-up purge that leaves every benchmark check in the log.
inline constexpr int kBenchKeepDays = 9999;

// Appends logRows log rows and payeeRows payees to the database file, in one
// transaction. Log row i (counted on from the rows already there): Index i in ten
// digits, bank 1 + i % 300, every tenth cancelled, dated day 1 + i % 28 of month
// 1 + i % 12 of 2024. Answers false, telling why on stderr, when it could not.
bool writeBenchRows(const QString& file, int logRows, int payeeRows);

// The folder with a log of logRows rows, laid down on first use in this run; points
// KX41_HOME at it and resets the shared state. Its KX41.ini keeps every check from
// the start-up purge.
bool useBenchFolder(int logRows);
QString benchFolder(int logRows);
