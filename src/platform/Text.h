#pragma once
// Text and number rules that the application inherited from its Windows origins:
// the leading-number reading, amounts under Brazilian regional settings, the
// numeric display patterns, blank trimming, 1-based substrings and Windows-1252.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>

namespace platform {

// The leading numeric part of a text: blanks skipped, an optional sign, digits and
// one "." as decimal point, stopping at the first other character; 0 when none.
// "1.234,56" reads 1.234 and "0,50" reads 0.
double leadingNumber(const QString& text);
// The same leading number rounded half away from zero to a whole one, read digit by
// digit so that no digit is lost: "41x" reads 41, "2.5" 3, "-2.5" -3 and "x" 0. A
// number beyond the 64-bit range is no number at all: nothing.
std::optional<qint64> leadingWholeNumber(const QString& text);

// Reads a number the way the Brazilian regional settings do: dots between thousands,
// a decimal comma, an optional sign, blanks around. "1.234,56", "1234,5", "1234,",
// ",5" and "-5,00" are numbers; "12x", "", "," and "1,2,3" are not.
// The answer is in whole cents, rounded half away from zero past the second decimal;
// an amount of more than fifteen whole digits, once rounded, is none.
std::optional<qint64> parseAmountCents(const QString& text);
inline bool isRegionalNumber(const QString& text) {
    return parseAmountCents(text).has_value();
}

// Writes an amount in cents with a numeric display pattern such as "###,##0.00",
// "####0.00" or "###########.##": "," in the integer part groups thousands with ".",
// "." places the decimal comma, "0" forces a digit and "#" shows one only when it is
// significant. Rounds half away from zero when the pattern has fewer than two decimals.
QString formatCents(qint64 cents, const QString& pattern);
// The same patterns for whole numbers: formatInteger(5, "000") is "005".
QString formatInteger(qint64 value, const QString& pattern);

// Character placeholders: each "@" takes one character, filled from the right; a
// text shorter than the placeholders leaves blanks on the left, a longer one keeps
// its extra characters in front. formatChars("290224", "@@/@@/@@") is "29/02/24".
QString formatChars(const QString& text, const QString& pattern);

// Number as text with the place of the sign kept: " 5", "-5", " 1.5".
QString str(qint64 value);
QString str(double value);

// Blanks only (not tabs or line breaks) are trimmed.
QString trimBlanks(const QString& text);
QString ltrimBlanks(const QString& text);
QString rtrimBlanks(const QString& text);

// 1-based substrings that answer what is there when asked past the end.
QString mid(const QString& text, int start, int length = -1);
QString left(const QString& text, int length);
QString right(const QString& text, int length);

// Single-byte text of the application's code page. Characters outside it become "?".
QByteArray toCp1252(const QString& text);
QString fromCp1252(const QByteArray& bytes);
// The printer's own code page, for reading back what it printed.
QString fromCp850(const QByteArray& bytes);

// A two-digit year read as 1950..2049.
int expandTwoDigitYear(int yy);
// n blanks; a count that comes out negative gives none.
QString blanks(qint64 n);
// The text followed by blanks up to width characters; a longer text is kept whole.
QString padded(const QString& text, qint64 width);

// Only the digits 0 to 9 of a text, in their order: what a digits-only box keeps.
QString digitsOf(const QString& text);

// The day given by its day, month and year digits, a two-digit year read as above;
// nullopt when the calendar has no such day.
std::optional<QDate> dateOfDigits(const QString& day, const QString& month, const QString& year);

} // namespace platform
