/*
 * Pins the number and text helpers of platform/Text against tables of inputs and expected results.
 * They cover reading a leading number or whole number from typed text and parsing amounts written
 * with '.' thousands and ',' decimals into cents. They also cover formatting cents and integers
 * through '#', '0' and '@' patterns, string helpers, Windows-1252 and CP850 conversion, and the
 * 1950 to 2049 reading of two-digit years.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>
#include <limits>

using namespace platform;

TEST(Text, LeadingNumberStopsAtFirstOtherCharacter) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1.234,56", 1.234}, {"0,50", 0},    {"  42abc", 42}, {"-7", -7}, {"", 0},
        {"x1", 0},           {"3.5.1", 3.5}, {"+08", 8},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(Text, AmountsReadUnderBrazilianSettings) {
    struct Case {
        const char* text;
        std::optional<qint64> cents;
    } cases[] = {
        {"1.234,56", 123456},
        {"1234,5", 123450},
        {"1234,", 123400},
        {",5", 50},
        {"-5,00", -500},
        {" 10 ", 1000},
        {"0", 0},
        {"1,005", 101},
        {"1.000.000,00", 100000000},
        {"12x", std::nullopt},
        {"", std::nullopt},
        {",", std::nullopt},
        {"1,2,3", std::nullopt},
        {"abc", std::nullopt},
        {"1.234.", std::nullopt},
        {"1.,50", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseAmountCents(QString::fromUtf8(c.text)), c.cents) << c.text;
    // Fifteen whole digits at most, a carry from the rounding of the third decimal included.
    EXPECT_EQ(parseAmountCents("999.999.999.999.999,994"), 99999999999999999);
    for (const char* beyond : {"999999999999999,995", "-999999999999999,999", "1.000.000.000.000.000"})
        EXPECT_EQ(parseAmountCents(beyond), std::nullopt) << beyond;
}

TEST(Text, NumericPatterns) {
    struct Case {
        qint64 cents;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {123456, "###,##0.00", "1.234,56"},
        {50, "###,##0.00", "0,50"},
        {123456789012, "#,###,###,##0.00", "1.234.567.890,12"},
        {-500, "##,###,###,##0.00", "-5,00"},
        {0, "###,###,###,###,##0.00", "0,00"},
        {123456, "####0.00", "1234,56"},
        {1000, "####0.00", "10,00"},
        {123456, "###########.##", "1234,56"},
        {123450, "###########.##", "1234,5"},
        {123400, "###########.##", "1234,"},
        {50, "###########.##", ",5"},
        {500, "00", "05"},
        {500, "000", "005"},
        {1200, "00000", "00012"},
        {4100, "0000000000", "0000000041"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatCents(c.cents, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.cents << " " << c.pattern;
    // formatInteger takes a plain integer, not cents.
    EXPECT_EQ(formatInteger(42, "0000000000"), "0000000042");
}

TEST(Text, WholeNumbersAreReadExactlyWithinTheirRange) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    struct Case {
        const char* text;
        std::optional<qint64> value;
    } cases[] = {
        {"41x", 41},
        {" \t7", 7},
        {"2.5", 3},
        {"-2.5", -3},
        {"2.49", 2},
        {".5", 1},
        {"1.234,56", 1},
        {"x", 0},
        {"", 0},
        {"-", 0},
        {"0000000000000000000000001", 1},
        {"99999999999999999", 99999999999999999}, // past what a double holds exactly
        {"9007199254740993", 9007199254740993},
        {"9223372036854775807", kMax},
        {"-9223372036854775808", kMin},
        {"9223372036854775806.5", kMax},
        {"9223372036854775807.5", std::nullopt}, // rounds out of range
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"-99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leadingWholeNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(Text, PatternsWriteTheWholeRangeOfSixtyFourBits) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    EXPECT_EQ(formatInteger(99999999999999999, "000"), "99999999999999999");
    EXPECT_EQ(formatInteger(kMax, "0000000000"), "9223372036854775807");
    EXPECT_EQ(formatInteger(kMin, "000"), "-9223372036854775808");
    // The decimal pattern scales the integer by 100 in this case, so kMin gets ",00".
    EXPECT_EQ(formatInteger(kMin, "#,##0.00"), "-9.223.372.036.854.775.808,00");
    EXPECT_EQ(formatInteger(-7, "000"), "-007");
    // A pattern of only '#' shows nothing for zero.
    EXPECT_EQ(formatInteger(0, "###"), "");
    // kMin cents are -92233720368547758.08 units, grouped by threes in the output.
    EXPECT_EQ(formatCents(kMin, "#,###0.00"), "-92.233.720.368.547.758,08");
    EXPECT_EQ(formatCents(kMin, "0"), "-92233720368547758");
    EXPECT_EQ(formatCents(kMax, "###########.##"), "92233720368547758,07");
}

TEST(Text, CharacterPlaceholdersFillFromTheRight) {
    EXPECT_EQ(formatChars("290224", "@@/@@/@@"), "29/02/24");
    // '@' places fill from the right, so four characters leave the first two places blank; in the
    // next line, extra characters go in front of the pattern.
    EXPECT_EQ(formatChars("2902", "@@/@@/@@"), "  /29/02");
    EXPECT_EQ(formatChars("12290224", "@@/@@/@@"), "1229/02/24");
}

TEST(Text, StrKeepsThePlaceOfTheSign) {
    // A non-negative number gets a leading space where a minus sign would stand.
    EXPECT_EQ(str(qint64(5)), " 5");
    EXPECT_EQ(str(qint64(-5)), "-5");
    EXPECT_EQ(str(1.5), " 1.5");
}

TEST(Text, TrimAndSubstrings) {
    // Only spaces are trimmed; a tab or newline at either end stays.
    EXPECT_EQ(trimBlanks("  a b \t "), "a b \t");
    EXPECT_EQ(trimBlanks("\nx "), "\nx");
    // Positions start at 1: three characters from position 2 of "abcdef" are "bcd"; a start past
    // the end gives "".
    EXPECT_EQ(mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(mid("abc", 5, 2), "");
    EXPECT_EQ(mid("abc", 2), "bc");
    EXPECT_EQ(left("abc", 10), "abc");
    EXPECT_EQ(right("abc", 2), "bc");
    EXPECT_EQ(right("abc", 0), "");
}

TEST(Text, Windows1252RoundTrip) {
    const QString text = QString::fromUtf8("Conceição € “x” Æ");
    const QByteArray bytes = toCp1252(text);
    EXPECT_EQ(bytes, QByteArray("Concei\xE7\xE3o \x80 \x93x\x94 \xC6"));
    EXPECT_EQ(fromCp1252(bytes), text);
    // A character outside the code page becomes '?'.
    EXPECT_EQ(toCp1252(QString::fromUtf8("漢")), "?");
    EXPECT_EQ(fromCp850(QByteArray("\x87\xC6\xB5")), QString::fromUtf8("çãÁ"));
}

TEST(Text, TwoDigitYearsReadAs1950To2049) {
    // Two-digit years 0 to 49 map to 2000 to 2049, and 50 to 99 to 1950 to 1999.
    EXPECT_EQ(expandTwoDigitYear(0), 2000);
    EXPECT_EQ(expandTwoDigitYear(30), 2030);
    EXPECT_EQ(expandTwoDigitYear(49), 2049);
    EXPECT_EQ(expandTwoDigitYear(50), 1950);
    EXPECT_EQ(expandTwoDigitYear(99), 1999);
    EXPECT_EQ(dateOfDigits("29", "02", "24"), QDate(2024, 2, 29));
    EXPECT_EQ(dateOfDigits("1", "3", "1950"), QDate(1950, 3, 1));
    EXPECT_EQ(dateOfDigits("15", "03", "49"), QDate(2049, 3, 15));
    // dateOfDigits checks the calendar: 31 April and 29 February 1900 give nullopt, while 2000 was
    // a leap year.
    EXPECT_EQ(dateOfDigits("31", "04", "2024"), std::nullopt);
    EXPECT_EQ(dateOfDigits("29", "02", "00"), QDate(2000, 2, 29));
    EXPECT_EQ(dateOfDigits("29", "02", "1900"), std::nullopt);
}
