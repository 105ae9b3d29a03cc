/*
 * Carries out the schedule arithmetic over plain text boxes. Amounts are read to cents, split with
 * divideRounded and written back as "#,###,##0.00", while dates are read, checked and laid out
 * dd/mm/yy. CalculaParcelas and shareRest both count instalments with ContaParcelas and split with
 * divideRounded, so a change to either moves both. Each function changes only the Schedule it is
 * given, and nothing but the two compiled patterns outlives a call.
 */
#include "issuing/Schedule.h"

#include "foundation/WordsAndDates.h"
#include "issuing/FrontFields.h"
#include "platform/Text.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace schedule {

namespace {

// Offsets are clamped and chained within these bounds, so every offset day fits a signed 16-bit
// value.
constexpr int kMin16 = std::numeric_limits<qint16>::min();
constexpr int kMax16 = std::numeric_limits<qint16>::max();

QString centsText(qint64 cents) {
    return platform::formatCents(cents, QStringLiteral("#,###,##0.00"));
}

// A division rounded to the cent, halves away from zero.
qint64 divideRounded(qint64 amount, qint64 parts) {
    // parts must be above zero; both callers pass at least 1. Example: 1001 over 2 gives q 500 and
    // rest 1, and 2 >= 2 rounds to 501; -1001 gives -500, rest -1, and rounds to -501.
    qint64 q = amount / parts;
    const qint64 rest = amount % parts;
    if (2 * std::abs(rest) >= parts) q += amount < 0 ? -1 : 1;
    return q;
}

// An offset box read as the number its leading characters form, kept within 16 bits.
int offsetDays(const QString& text) {
    // A box holding 99999 clamps to 32767.
    const double days = std::round(platform::leadingNumber(text));
    return int(std::clamp(days, double(kMin16), double(kMax16)));
}

bool isDigits(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// dd/mm/yy with the slashes taken out.
QString digitsOfRowDate(const QString& text) {
    // Reads fixed positions, so the text must already be dd/mm/yy: "15/03/01" gives "150301".
    return text.left(2) + text.mid(3, 2) + text.mid(6, 2);
}

} // namespace

int ContaParcelas(const Schedule& s) {
    return int(std::count_if(s.rows.begin(), s.rows.end(), [](const Row& r) { return !r.offset.isEmpty(); }));
}

std::optional<QString> formatAmount(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    return frontfields::formatAmount(text, kAmountLimit);
}

std::optional<qint64> amountCents(const QString& text) {
    if (!formatAmount(text)) return std::nullopt;
    return platform::parseAmountCents(text);
}

std::optional<qint64> wholeNumber(const QString& text) {
    const auto cents = platform::parseAmountCents(text);
    if (!cents) return std::nullopt;
    // Division truncates toward zero, so whole and rest are the same for either sign. 250 cents
    // gives 2 (even, kept), 350 gives 4, and -351 gives -4.
    qint64 whole = *cents / 100;
    const qint64 rest = std::abs(*cents % 100);
    const qint64 away = *cents < 0 ? -1 : 1;
    if (rest > 50 || (rest == 50 && whole % 2 != 0)) whole += away;
    return whole;
}

std::optional<QDate> readDate(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    const auto m = pattern.match(platform::trimBlanks(text));
    if (!m.hasMatch()) return std::nullopt;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2) year = platform::expandTwoDigitYear(year);
    // QDate refuses a day past the month's end, such as 31/02, and so does readDate.
    const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid()) return std::nullopt;
    return date;
}

std::optional<QDate> baseDate(const QString& text, const QDate& today) {
    if (text.isEmpty()) return today;
    return readDate(text);
}

QString dateText(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yy"));
}

bool isRowDate(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d$"));
    // The pattern makes sure ValidaData is handed exactly six digits.
    return pattern.match(text).hasMatch() && ValidaData(digitsOfRowDate(text));
}

std::optional<QString> dateLeft(const QString& text, const QDate& today) {
    QString six = text;
    // A one- or two-character text becomes two day digits followed by today's month and two-digit
    // year.
    if (text.size() == 1 || text.size() == 2) {
        const qint64 day = std::llround(platform::leadingNumber(text));
        six = platform::formatInteger(day, QStringLiteral("00")) + today.toString(QStringLiteral("MMyy"));
    } else if (text.size() > 6) {
        // The positions here are 1-based, so dd/mm/yy gives ddmmyy. A text of three to six
        // characters is kept and must already be six digits.
        six = platform::mid(text, 1, 2) + platform::mid(text, 4, 2) + platform::mid(text, 7, 2);
    }
    // Anything but six digits would be laid out into a garbled date.
    if (six.size() != 6 || !isDigits(six) || !ValidaData(six)) return std::nullopt;
    return platform::formatChars(six, QStringLiteral("@@/@@/@@"));
}

QString shortenDate(const QString& text) {
    // Positions 9 and 10 are the last two digits of a four-digit year.
    if (text.size() <= 8) return text;
    return platform::formatChars(platform::mid(text, 1, 2) + platform::mid(text, 4, 2) +
                                     platform::mid(text, 9, 2),
                                 QStringLiteral("@@/@@/@@"));
}

QList<Offset> offsetsFromStep(int step, int count) {
    QList<Offset> offsets{{QStringLiteral("00"), false}};
    int previous = 0;
    for (int j = 2; j <= count; ++j) {
        const qint64 next = qint64(previous) + step;
        // Stops short, so fewer than count offsets can come back. A count below 2 never enters the
        // loop.
        if (next < kMin16 || next > kMax16) break;
        Offset o{QString::number(next), false};
        if (o.text.size() > kOffsetLimit) {
            o.text = o.text.left(kOffsetLimit);
            o.cut = true;
        }
        offsets.append(o);
        previous = offsetDays(o.text);
    }
    return offsets;
}

bool CalculaParcelas(Schedule& s, const QDate& today) {
    // Every refusal returns before any row is touched.
    if (s.total.isEmpty()) return false;
    const int n = ContaParcelas(s);
    const auto total = amountCents(s.total);
    const auto base = baseDate(s.baseDate, today);
    if (n == 0 || !total || !base) return false;

    // A value that does not read cannot add up: the schedule is computed anew.
    std::optional<qint64> sum = 0;
    // Only the first n rows are summed, and empty values count as zero. The loop ends once a value
    // fails to read.
    for (int k = 0; k < n && sum; ++k) {
        const QString& value = s.rows[k].value;
        if (value.isEmpty()) continue;
        const auto cents = platform::parseAmountCents(value);
        sum = cents ? std::optional<qint64>(*sum + *cents) : std::nullopt;
    }
    // An empty optional never equals the total, so an unreadable value always leads to a fresh
    // computation.
    if (sum == *total) return false;

    // All twelve rows are cleared, including those past n.
    for (Row& r : s.rows) {
        r.date.clear();
        r.value.clear();
    }
    const qint64 share = divideRounded(*total, n);
    for (int k = 0; k < n; ++k) {
        Row& r = s.rows[k];
        // 1000 cents over 3 gives a share of 333, and the first row takes 333 + 1 = 334. 1001 over
        // 2 gives 501, and the first row takes 500.
        r.value = centsText(k == 0 ? share + (*total - n * share) : share);
        r.date = dateText(base->addDays(offsetDays(r.offset)));
    }
    return true;
}

void shareRest(Schedule& s, int r) {
    const int n = ContaParcelas(s);
    if (r >= 1 && r < n) {
        // The rows before r are then subtracted from the total. Example: a total of 10000 cents
        // with row 1 at 4000, n 4 and r 1 leaves 6000 for rows 2 to 4, 2000 each.
        if (s.total.isEmpty()) s.total = centsText(0);
        std::optional<qint64> rest = amountCents(s.total);
        for (int k = 0; k < r && rest; ++k) {
            const auto cents = platform::parseAmountCents(s.rows[k].value);
            rest = cents ? std::optional<qint64>(*rest - *cents) : std::nullopt;
        }
        if (rest) {
            const int later = n - r;
            const qint64 share = divideRounded(*rest, later);
            const QString shareText = centsText(share);
            // With 1000 cents left for 3 rows, each gets 333 and the last row 334.
            const QString lastText = centsText(share + (*rest - later * share));
            if (shareText.size() <= kAmountLimit && lastText.size() <= kAmountLimit) {
                for (int k = r; k < n; ++k)
                    s.rows[k].value = k == n - 1 ? lastText : shareText;
            }
        }
    }
    // This runs even when r is not below n, so the last row's own entry is still formatted. Text
    // that does not read stays as typed.
    if (r >= 1 && r <= kRows) {
        QString& own = s.rows[r - 1].value;
        if (const auto formatted = formatAmount(own)) own = *formatted;
    }
}

bool applyFixedDay(Schedule& s, const QString& day) {
    // Refused before any date changes.
    if (day.size() > 2 || !isDigits(day)) return false;
    const int d = day.toInt();
    if (d < 1 || d > 31) return false;
    const QString dd = platform::formatInteger(d, QStringLiteral("00"));

    for (int k = 0; k < kRows; ++k) {
        QString& date = s.rows[k].date;
        // Row 1 is always looked at. The loop stops at the first later row holding under three
        // characters.
        if (k > 0 && date.size() < 3) break;
        if (!isRowDate(date)) continue;
        // right(6) keeps "/mm/yy" and replaces only the day.
        QString moved = dd + date.right(6);
        // A day of 30 or 31 in February becomes 28 or 29, and 31 in a 30-day month becomes 30.
        if (!ValidaData(digitsOfRowDate(moved))) {
            const QString month = date.mid(3, 2);
            // Every year divisible by 4 is a leap year, as in the application's own date check.
            if (month == QStringLiteral("02"))
                moved = (date.mid(6, 2).toInt() % 4 == 0 ? QStringLiteral("29") : QStringLiteral("28")) +
                        date.right(6);
            else if (d == 31)
                moved = QStringLiteral("30") + date.right(6);
        }
        date = moved;
    }
    return true;
}

std::optional<QString> nextCheckNumber(const QString& number) {
    // At most 18 digits keeps the increment within qint64. toLongLong drops leading zeros.
    if (!isDigits(number) || number.size() > 18) return std::nullopt;
    return QString::number(number.toLongLong() + 1);
}

} // namespace schedule
