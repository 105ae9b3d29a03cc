#pragma once
// Reading the log's date and amount texts, in C++ and as SQL functions, so that the
// history's ranges compare real dates and whole cents rather than texts.
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace history {

// A date written day/month/year with slashes ("01/03/99", "1/3/1999"), blanks around
// allowed, as the number yyyymmdd; nothing when it is not a real date. Two-digit
// years read as 1950..2049.
std::optional<int> readLogDate(QStringView text);

// Registers on an open QSQLITE connection the SQL functions kxdata(text), the date
// read by readLogDate, and kxcentavos(text), the amount in cents read by
// platform::parseAmountCents; each answers NULL for a text that does not read, so that
// such a row falls outside every range. Answers false when the connection is not an
// open SQLite one.
bool registerHistoryFunctions(const QSqlDatabase& db);

} // namespace history
