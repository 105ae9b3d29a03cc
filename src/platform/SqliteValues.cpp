/*
 * Turns day/month/year texts into yyyymmdd integers and amount texts into cents, both for C++
 * callers through readLogDate and as the SQLite functions kxdata and kxcentavos that
 * registerValueFunctions adds to an open connection. One parsing template reads both QString's
 * UTF-16 units and SQLite's UTF-8 bytes. NULL input, or text that does not parse, answers SQL
 * NULL.
 */
#include "platform/SqliteValues.h"

#include "platform/SqliteText.h"
#include "platform/Text.h"

#include <QDate>
#include <sqlite3.h>

namespace platform {

namespace {

// One to maxDigits digits from position i; the number read, or -1.
template <class Char> int digitsAt(const Char* s, qsizetype n, qsizetype& i, int minDigits, int maxDigits) {
    int value = 0;
    int count = 0;
    // Stops at the first non-digit or after maxDigits digits, leaving i there so the caller can
    // check the next separator; fewer than minDigits digits, such as none, answers -1.
    while (i < n && count < maxDigits && s[i] >= '0' && s[i] <= '9') {
        value = value * 10 + int(s[i] - '0');
        ++i;
        ++count;
    }
    return count >= minDigits ? value : -1;
}

template <class Char> std::optional<int> readDate(const Char* s, qsizetype n) {
    qsizetype i = 0;
    // Blanks at either end are skipped, but none are allowed inside; n is narrowed so the year
    // must end at the last non-blank.
    while (i < n && s[i] == ' ')
        ++i;
    while (n > i && s[n - 1] == ' ')
        --n;
    const int day = digitsAt(s, n, i, 1, 2);
    if (day < 0 || i >= n || s[i++] != '/') return std::nullopt;
    const int month = digitsAt(s, n, i, 1, 2);
    if (month < 0 || i >= n || s[i++] != '/') return std::nullopt;
    const qsizetype yearStart = i;
    int year = digitsAt(s, n, i, 2, 4);
    // The year must fill the rest of the text with two or four digits; three is refused, and a
    // fifth digit leaves i short of n.
    if (year < 0 || i != n || i - yearStart == 3) return std::nullopt;
    if (i - yearStart == 2) year = expandTwoDigitYear(year);
    // Refuses impossible days such as 31 in month 2.
    if (!QDate::isValid(year, month, day)) return std::nullopt;
    // Packed so that integer order is date order: day 5, month 3 and year Y give Y*10000 + 305.
    return year * 10000 + month * 100 + day;
}

void dateFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    // Bytes beyond ASCII are never digits, blanks or slashes, so UTF-8 needs no decoding.
    const std::optional<int> date = text ? readDate(text, n) : std::nullopt;
    if (date)
        sqlite3_result_int(ctx, *date);
    else
        sqlite3_result_null(ctx);
}

void centsFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    // Text that parseAmountCents refuses becomes SQL NULL, like an unreadable date.
    const std::optional<qint64> cents =
        text ? platform::parseAmountCents(platform::fromSqliteText(text, n)) : std::nullopt;
    if (cents)
        sqlite3_result_int64(ctx, *cents);
    else
        sqlite3_result_null(ctx);
}

} // namespace

std::optional<int> readLogDate(QStringView text) {
    return readDate(text.utf16(), text.size());
}

bool registerValueFunctions(const QSqlDatabase& db) {
    sqlite3* h = sqliteHandle(db);
    if (!h) return false;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // If the first registration fails, && stops there, so kxcentavos is not registered either.
    return sqlite3_create_function_v2(h, "kxdata", 1, flags, nullptr, dateFunction, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(h, "kxcentavos", 1, flags, nullptr, centsFunction, nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
}

} // namespace platform
