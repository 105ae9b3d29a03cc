#pragma once
// Reading the log's date and amount texts, in C++ and as SQL functions, so that ranges
// over the log compare real dates and whole cents rather than texts.
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace platform {

// A date written day/month/year with slashes ("01/03/99", "1/3/1999"), blanks around
// allowed, as the number yyyymmdd; nothing when it is not a real date. Two-digit
// years read as 1950..2049.
std::optional<int> readLogDate(QStringView text);

// Registers on an open QSQLITE connection the SQL functions kxdata(text), the date
// read by readLogDate, and kxcentavos(text), the amount in cents read by
// parseAmountCents; each answers NULL for a text that does not read, so that such a
// row falls outside every range. Answers false when the connection is not an open
// SQLite one.
bool registerValueFunctions(const QSqlDatabase& db);

} // namespace platform
