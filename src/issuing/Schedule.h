#pragma once
// The instalment schedule of the post-dated checks window: twelve rows of day offset,
// date, value and check number around one total and one base date, and the arithmetic
// over them. Values in, values out: the window copies its boxes in and back.
#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace schedule {

inline constexpr int kRows = 12;
// What an offset box and a value (or total) box hold at most.
inline constexpr int kOffsetLimit = 3;
inline constexpr int kAmountLimit = 10;

struct Row {
    QString offset; // whole days after the base date (Text1(k))
    QString date;   // dd/mm/yy (Text1(12 + k))
    QString value;  // "#,###,##0.00" (Text2(k - 1))
    QString number; // check number (Text4(k - 1))
};

struct Schedule {
    QString total;    // Text1(0)
    QString baseDate; // DataPre; empty means today
    std::array<Row, kRows> rows;
};

// The number of instalments: how many offset boxes hold anything, wherever they are.
int ContaParcelas(const Schedule& s);

// An amount as the boxes show it ("1.234,56"); nullopt when the text does not read as
// one or its formatted text would not fit a box (it would be cut into another amount).
std::optional<QString> formatAmount(const QString& text);
// The same amount in cents.
std::optional<qint64> amountCents(const QString& text);

// A number typed in the regional format rounded to a whole one, halves to the even
// one ("2,5" gives 2); nullopt when the text is not a number.
std::optional<qint64> wholeNumber(const QString& text);

// A date in the regional format: day, month and a two- or four-digit year with "/"
// between them (two-digit years read 1950-2049); nullopt when it is no calendar date.
std::optional<QDate> readDate(const QString& text);
// The base date: today when empty, else the date read; nullopt when not a date.
std::optional<QDate> baseDate(const QString& text, const QDate& today);
// dd/mm/yy.
QString dateText(const QDate& date);
// Whether a row's date is a dd/mm/yy text of a valid day, as it must be printed.
bool isRowDate(const QString& text);

// A date box left: one or two characters are a day of today's month; a longer text is
// reduced to its day, month and year digits (15/03/01 gives 150301); six digits of a
// valid date come back as dd/mm/yy. nullopt: the text stays as typed.
std::optional<QString> dateLeft(const QString& text, const QDate& today);
// A date box holding more than 8 characters keeps those of dd/mm/yyyy's day, month
// and year's last two digits, laid out dd/mm/yy; a shorter text is kept.
QString shortenDate(const QString& text);

// The offsets of rows 1..count from a step: "00", then each the one before (as it was
// kept) plus the step. An offset longer than an offset box is cut to its first
// characters (step 400: 00, 400, 800, 120, 520); cut tells which were. A count below 1
// gives only "00"; the chain stops where an offset would leave 16 bits.
struct Offset {
    QString text;
    bool cut = false;
};
QList<Offset> offsetsFromStep(int step, int count);

// Values and dates of rows 1..N from the total, the base date and the offsets; the
// first row takes the rounding difference. Nothing changes (answer false) when the
// total is empty or not an amount, the base date is not a date, or the values of rows
// 1..N already add up to the total, so edited values and dates survive.
bool CalculaParcelas(Schedule& s, const QDate& today);

// Value row r (1-based) was left holding a number: rows r + 1..N share what the total
// leaves after rows 1..r, row N taking the rounding difference so that the values add
// up; an empty total becomes "0,00". Row r itself is then written formatted. Rows after
// r stay as they were when an earlier row holds no amount or a share would not fit.
void shareRest(Schedule& s, int r);

// Moves the dates to a fixed day (one or two digits, 1 to 31): row 1 and each later
// row up to the first date shorter than 3 characters; a day past the month's end
// becomes February's last day, or 30 for 31. Rows whose date is not dd/mm/yy stay as
// they are. false, and no date changed, when the day is refused.
bool applyFixedDay(Schedule& s, const QString& day);

// The check number after this one (000123 gives 124); nullopt when it is not digits.
std::optional<QString> nextCheckNumber(const QString& number);

} // namespace schedule
