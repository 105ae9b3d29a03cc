/*
 * Implements the text and number rules declared in Text.h: readers that turn typed text into
 * numbers, whole cents and dates; writers that lay out cents and integers with display patterns;
 * 1-based substring and blank-trimming helpers; and single-byte code page conversion. Amounts
 * travel as qint64 cents. formatCents and formatInteger both end in formatParts, after
 * parsePattern has reduced the pattern to four counts. The code page tables are only read, by
 * decodeSingleByte and by the linear search in toCp1252.
 */
#include "platform/Text.h"

#include <algorithm>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace platform {

double leadingNumber(const QString& text) {
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    QString digits;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) digits += text[i++];
    bool point = false;
    bool any = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        // Only ASCII digits count; a digit from another script ends the number like any other
        // character.
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            any = true;
        } else if (c == u'.' && !point) {
            digits += c;
            point = true;
        } else {
            break;
        }
    }
    if (!any) return 0.0;
    return digits.toDouble();
}

// Builds the magnitude in an unsigned 64-bit value, never through a double, so all nineteen digits
// of a large value are kept. A text with no digits at all still answers 0, not nothing.
std::optional<qint64> leadingWholeNumber(const QString& text) {
    auto isDigit = [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; };
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    // A negative number may reach one more than the largest positive one, so that the smallest
    // qint64 can be read.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    for (; i < n && isDigit(text[i]); ++i) {
        const unsigned digit = text[i].unicode() - '0';
        // Tests magnitude*10+digit > limit without overflowing. For a positive text,
        // 922337203685477580 followed by 7 passes and gives the largest qint64, while followed by
        // 8 it gives nothing.
        if (magnitude > (limit - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    // Only the first decimal decides the rounding.
    if (i + 1 < n && text[i] == u'.' && isDigit(text[i + 1]) && text[i + 1].unicode() >= '5') {
        // Rounding up a magnitude already at the limit would leave the range.
        if (magnitude == limit) return std::nullopt;
        ++magnitude;
    }
    // 0 - magnitude is unsigned arithmetic, so a magnitude of 2^63 turns into the smallest qint64
    // without a signed overflow.
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

// Trims all surrounding whitespace, then accepts blanks between a sign and the digits. In the
// whole part a dot is skipped wherever it stands, as long as a character other than a comma
// follows it: "1.2.34" reads 1234, while a final "1." or ".," stops the loop early and is refused
// below.
std::optional<qint64> parseAmountCents(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    const int n = t.size();
    bool negative = false;
    if (i < n && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
        while (i < n && t[i] == u' ')
            ++i;
    }
    qint64 whole = 0;
    int wholeDigits = 0;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            whole = whole * 10 + (c.unicode() - '0');
            // Leading zeros are not counted because whole stays 0 through them: "0000001" counts
            // one digit.
            if (whole != 0 && ++wholeDigits > 15)
                return std::nullopt; // beyond what whole cents can hold exactly
            continue;
        }
        if (c == u'.' && (i + 1 < n) && t[i + 1] != u',') continue; // thousands separator
        break;
    }
    bool anyDigit = false;
    for (int k = 0; k < i; ++k)
        if (t[k].isDigit()) anyDigit = true;
    // The first decimal is worth ten cents and the second one cent. The third only decides the
    // rounding, and later digits are read but ignored: "1,005" gives 101 cents and "1,0049" gives
    // 100.
    qint64 cents = whole * 100;
    if (i < n && t[i] == u',') {
        ++i;
        int place = 0;
        int roundDigit = -1;
        for (; i < n && t[i].unicode() >= '0' && t[i].unicode() <= '9'; ++i) {
            const int d = t[i].unicode() - '0';
            anyDigit = true;
            if (place == 0)
                cents += d * 10;
            else if (place == 1)
                cents += d;
            else if (place == 2)
                roundDigit = d;
            ++place;
        }
        // The cent is added to the magnitude before the sign is applied, which makes the rounding
        // half away from zero.
        if (roundDigit >= 5) cents += 1;
    }
    // Unread characters, such as the second comma in "1,2,3", or no digit anywhere, as in ",",
    // mean no amount.
    if (i != n || !anyDigit) return std::nullopt;
    // Rounding may carry into a sixteenth whole digit, which would not read back.
    if (cents >= 100'000'000'000'000'000) return std::nullopt;
    return negative ? -cents : cents;
}

namespace {

// The counts that decide a pattern's output; any other character in the pattern, such as "#" in
// the whole part, is ignored.
struct Pattern {
    int minWhole = 0; // "0" placeholders in the whole part
    bool grouping = false;
    int zeroDecimals = 0; // "0" placeholders after the point
    int hashDecimals = 0; // "#" placeholders after them
};

// Splits at the first "."; "###,##0.00" gives minWhole 1, grouping on, zeroDecimals 2 and
// hashDecimals 0.
Pattern parsePattern(const QString& pattern) {
    Pattern p;
    const int point = pattern.indexOf(u'.');
    const QString whole = point < 0 ? pattern : pattern.left(point);
    const QString decimals = point < 0 ? QString() : pattern.mid(point + 1);
    for (QChar c : whole) {
        if (c == u'0')
            ++p.minWhole;
        else if (c == u',')
            p.grouping = true;
    }
    for (QChar c : decimals) {
        if (c == u'0')
            ++p.zeroDecimals;
        else if (c == u'#')
            ++p.hashDecimals;
    }
    return p;
}

// Puts a dot before each digit whose remaining count is a multiple of three: "1234567" becomes
// "1.234.567".
QString groupThousands(const QString& digits) {
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += u'.';
        out += digits[i];
    }
    return out;
}

// Capped at two because cents hold no more, so "0.000" shows two decimals.
int decimalsOf(const Pattern& p) {
    return std::min(2, p.zeroDecimals + p.hashDecimals);
}

// The parts of an amount already rounded to the pattern's decimals, written with it;
// the sign goes in front of what is not zero.
QString formatParts(bool negative, quint64 whole, quint64 frac, const Pattern& p) {
    // A zero whole part stays empty unless "0" placeholders force digits: 50 cents with "#.##"
    // writes ",5", and with "0.00" writes "0,50".
    QString out = whole == 0 ? QString() : QString::number(whole);
    while (out.size() < p.minWhole)
        out.prepend(u'0');
    if (p.grouping) out = groupThousands(out);
    if (p.zeroDecimals + p.hashDecimals > 0) {
        // frac is below 100, so rightJustified yields exactly two characters before left keeps the
        // pattern's count. Trailing zeros beyond the "0" placeholders are then dropped, but the
        // comma stays even when all of them go: 100 cents with "#.##" gives "1,".
        QString fracText = QString::number(frac).rightJustified(2, u'0').left(decimalsOf(p));
        int keep = fracText.size();
        while (keep > p.zeroDecimals && fracText[keep - 1] == u'0')
            --keep;
        out += u',' + fracText.left(keep);
    }
    // The sign is tested after rounding: -4 cents with "0" rounds to zero and prints "0", not
    // "-0".
    if (negative && (whole != 0 || frac != 0)) out.prepend(u'-');
    return out;
}

// The magnitude of a value, the smallest 64-bit one included.
quint64 magnitudeOf(qint64 value) {
    // Unsigned subtraction wraps, so the smallest qint64 yields its magnitude 2^63 without a
    // signed overflow.
    return value < 0 ? 0 - quint64(value) : quint64(value);
}

} // namespace

QString formatCents(qint64 cents, const QString& pattern) {
    const Pattern p = parsePattern(pattern);
    const int decimals = decimalsOf(p);
    // Rounding works on the magnitude. With no decimals 250 becomes 300 and 249 becomes 200; with
    // one decimal 155 becomes 160.
    quint64 magnitude = magnitudeOf(cents);
    // Round to the pattern's decimals, half away from zero.
    if (decimals == 0)
        magnitude = (magnitude + 50) / 100 * 100;
    else if (decimals == 1)
        magnitude = (magnitude + 5) / 10 * 10;
    return formatParts(cents < 0, magnitude / 100, magnitude % 100, p);
}

// frac is 0, so decimal places show zeros only where "0" placeholders force them.
QString formatInteger(qint64 value, const QString& pattern) {
    // From its own digits: the value in cents would not always fit 64 bits.
    return formatParts(value < 0, magnitudeOf(value), 0, parsePattern(pattern));
}

// Walks the pattern from its right end, taking text characters from the right for each "@".
// "1234567" with "@@/@@" fills "45/67", and the three characters left over go in front:
// "12345/67".
QString formatChars(const QString& text, const QString& pattern) {
    const int places = pattern.count(u'@');
    QString out;
    int next = text.size() - 1;
    for (int i = pattern.size() - 1; i >= 0; --i) {
        if (pattern[i] == u'@') {
            out.prepend(next >= 0 ? text[next] : QChar(u' '));
            --next;
        } else {
            out.prepend(pattern[i]);
        }
    }
    if (text.size() > places) out.prepend(text.left(text.size() - places));
    return out;
}

// Zero and positive values get a blank where a minus sign would stand.
QString str(qint64 value) {
    return value < 0 ? QString::number(value) : u' ' + QString::number(value);
}

// Fifteen significant digits in the shortest of fixed or exponent form.
QString str(double value) {
    QString digits = QString::number(value, 'g', 15);
    return value < 0 ? digits : u' ' + digits;
}

QString ltrimBlanks(const QString& text) {
    int i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return text.mid(i);
}

QString rtrimBlanks(const QString& text) {
    int n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

QString trimBlanks(const QString& text) {
    return ltrimBlanks(rtrimBlanks(text));
}

// A start below 1 counts as 1, a start past the end gives an empty text, and a negative length
// takes the rest: mid("abc", 2) is "bc".
QString mid(const QString& text, int start, int length) {
    if (start < 1) start = 1;
    if (start > text.size()) return QString();
    return length < 0 ? text.mid(start - 1) : text.mid(start - 1, length);
}

// Zero or negative lengths give an empty text.
QString left(const QString& text, int length) {
    return length <= 0 ? QString() : text.left(length);
}

QString right(const QString& text, int length) {
    return length <= 0 ? QString() : text.right(length);
}

namespace {

// Windows-1252 bytes 0x80..0x9F; the five unassigned ones map to the C1 controls, as Windows does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Code page 850, bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> kCp850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Bytes from 0x80 on are read through the code page's table as far as it goes; the
// others stand for the same Latin-1 character.
template <std::size_t N>
QString decodeSingleByte(const QByteArray& bytes, const std::array<char16_t, N>& high) {
    // Each byte goes through unsigned char so that bytes from 0x80 up index the table instead of
    // turning negative. With the 32-entry table, bytes 0xA0..0xFF run past its end and stay
    // Latin-1.
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const unsigned char u = static_cast<unsigned char>(b);
        out += (u >= 0x80 && std::size_t(u - 0x80) < N) ? QChar(high[u - 0x80]) : QChar(u);
    }
    return out;
}

} // namespace

// ASCII and U+00A0..U+00FF pass as the same byte value. Any other character is searched linearly
// in the table, and the first match becomes 0x80 plus its index. Anything not found, including a
// U+0080..U+009F character that is absent from the table, is written as "?".
QByteArray toCp1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        char byte = '?';
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == u) {
                byte = char(0x80 + i);
                break;
            }
        out += byte;
    }
    return out;
}

QString fromCp1252(const QByteArray& bytes) {
    return decodeSingleByte(bytes, kCp1252High);
}

QString fromCp850(const QByteArray& bytes) {
    return decodeSingleByte(bytes, kCp850High);
}

// 49 gives 2049 and 50 gives 1950.
int expandTwoDigitYear(int yy) {
    return yy < 50 ? 2000 + yy : 1900 + yy;
}

// Only a year of exactly two characters is expanded; "5" stays year 5 and "1999" is used as it
// stands. A field toInt cannot read becomes 0, which gives an invalid date. "29","02","24" is 29
// Feb 2024, while "29","02","23" gives nothing.
std::optional<QDate> dateOfDigits(const QString& day, const QString& month, const QString& year) {
    const int digits = year.toInt();
    const QDate date(year.size() == 2 ? expandTwoDigitYear(digits) : digits, month.toInt(), day.toInt());
    if (!date.isValid()) return std::nullopt;
    return date;
}

QString blanks(qint64 n) {
    return QString(std::max<qint64>(n, 0), u' ');
}

// For a longer text the width minus the length is negative, and blanks then adds none.
QString padded(const QString& text, qint64 width) {
    return text + blanks(width - text.size());
}

// Compares with the ASCII range, so digits of other scripts are dropped.
QString digitsOf(const QString& text) {
    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9') digits += c;
    return digits;
}

} // namespace platform
