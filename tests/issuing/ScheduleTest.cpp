/*
 * Tests for the functions that split a check total into instalments: counting them, computing
 * their values and dates, sharing the rest after an edit, moving dates to a fixed day, and reading
 * dates, amounts and check numbers. The local make fills a Schedule's rows from parallel lists.
 * column, valuesOf and datesOf read one field back with trailing empty rows dropped, so
 * expectations name only the filled rows. sumOf checks that the values add up to the total. Each
 * table case is copied before the call, and every call gets the fixed kToday, so results never
 * depend on the clock.
 */
#include "issuing/Schedule.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace schedule;

namespace {

// Empty base dates and day-only entries resolve against this date, which is why expectations such
// as 15/03/24 and 14/04/24 are stable.
const QDate kToday(2024, 3, 15);

// A schedule with the given offsets, values and dates in rows 1, 2, ...
Schedule make(const QString& total, const QString& base, const QStringList& offsets,
              const QStringList& values = {}, const QStringList& dates = {}) {
    // Entry k of each list lands in rows[k], so rows no list reaches keep their default fields.
    Schedule s;
    s.total = total;
    s.baseDate = base;
    for (int k = 0; k < offsets.size(); ++k)
        s.rows[k].offset = offsets[k];
    for (int k = 0; k < values.size(); ++k)
        s.rows[k].value = values[k];
    for (int k = 0; k < dates.size(); ++k)
        s.rows[k].date = dates[k];
    return s;
}

// One field of every row, the empty rows at the end left out.
QStringList column(const Schedule& s, QString Row::*field) {
    // Only trailing empties are trimmed, so an inner gap survives: {"", "70,00", "1,00"} compares
    // as three entries.
    QStringList out;
    for (const Row& r : s.rows)
        out << r.*field;
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

QStringList valuesOf(const Schedule& s) {
    return column(s, &Row::value);
}

QStringList datesOf(const Schedule& s) {
    return column(s, &Row::date);
}

// Rows that are empty or hold no amount add zero, so the sum is compared in cents with the parsed
// total.
qint64 sumOf(const Schedule& s) {
    qint64 sum = 0;
    for (const Row& r : s.rows)
        sum += amountCents(r.value).value_or(0);
    return sum;
}

} // namespace

// Box 4 holds "x" while box 3 is empty, and the count is still 3: every non-empty offset box
// counts, whatever it holds and wherever it sits.
TEST(ScheduleTest, CountIsTheOffsetBoxesThatHoldAnything) {
    EXPECT_EQ(ContaParcelas(make("", "", {})), 0);
    Schedule s = make("", "", {"00", "30"});
    s.rows[3].offset = "x"; // whatever it holds, wherever it is
    EXPECT_EQ(ContaParcelas(s), 3);
}

// Values are the total split evenly in cents, and the first row absorbs the remainder: 10000 cents
// over 3 is 3333 with 1 left, giving 33,34. Over 6, 1667 each leaves 10000 - 5×1667 = 1665 for the
// first. Each date is the base date plus its offset in days, so 10/01/01 + 30 gives 09/02/01.
TEST(ScheduleTest, ValuesAndDatesOfTheInstalments) {
    const struct {
        const char* name;
        Schedule in;
        QStringList values;
        QStringList dates;
    } cases[] = {
        {"100,00 in 3: the first takes the cent up",
         make("100,00", "10/01/01", {"00", "30", "60"}),
         {"33,34", "33,33", "33,33"},
         {"10/01/01", "09/02/01", "11/03/01"}},
        {"100,00 in 6: the first gives two cents back",
         make("100,00", "10/01/01", {"00", "30", "60", "90", "120", "150"}),
         {"16,65", "16,67", "16,67", "16,67", "16,67", "16,67"},
         {"10/01/01", "09/02/01", "11/03/01", "10/04/01", "10/05/01", "09/06/01"}},
        {"1.000,00 in 4 every 30 days",
         make("1.000,00", "10/01/01", {"00", "30", "60", "90"}),
         {"250,00", "250,00", "250,00", "250,00"},
         {"10/01/01", "09/02/01", "11/03/01", "10/04/01"}},
        {"one instalment is the total on the base date",
         make("3.703,68", "15/03/24", {"00"}),
         {"3.703,68"},
         {"15/03/24"}},
        {"half a cent rounds away from zero",
         make("0,05", "15/03/24", {"00", "10"}),
         {"0,02", "0,03"},
         {"15/03/24", "25/03/24"}},
        {"negative half a cent too",
         make("-0,05", "15/03/24", {"00", "10"}),
         {"-0,02", "-0,03"},
         {"15/03/24", "25/03/24"}},
        {"empty base date counts from today",
         make("10,00", "", {"00", "30"}),
         {"5,00", "5,00"},
         {"15/03/24", "14/04/24"}},
        {"values that do not add up are all replaced",
         make("90,00", "15/03/24", {"00", "30", "60"}, {"50,00", "", "10,00"}, {"01/01/01", "", "02/02/02"}),
         {"30,00", "30,00", "30,00"},
         {"15/03/24", "14/04/24", "14/05/24"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Schedule s = c.in;
        // true means the values and dates were rewritten.
        EXPECT_TRUE(CalculaParcelas(s, kToday));
        EXPECT_EQ(valuesOf(s), c.values);
        EXPECT_EQ(datesOf(s), c.dates);
        // Whatever the rounding, the rows must add up to the total exactly.
        EXPECT_EQ(sumOf(s), *amountCents(c.in.total));
    }
}

// The count is 3, so rows 1 to 3 are filled. Row 3's empty offset adds no days to 10/01/01. Row
// 4's date and row 6's value are cleared, as the trimmed columns show.
TEST(ScheduleTest, RowsAreTheFirstNWhicheverOffsetBoxesAreFilled) {
    // Boxes 1, 2 and 4: three instalments; row 3's empty offset reads 0 days.
    Schedule s = make("30,00", "10/01/01", {"00", "30", "", "90"}, {}, {"", "", "", "01/01/01"});
    s.rows[5].value = "9,99";
    ASSERT_TRUE(CalculaParcelas(s, kToday));
    EXPECT_EQ(valuesOf(s), QStringList({"10,00", "10,00", "10,00"}));
    EXPECT_EQ(datesOf(s), QStringList({"10/01/01", "09/02/01", "10/01/01"}))
        << "every row is emptied first, row 4 included";
}

// false with the rows untouched. Here the typed values already sum to the total, or the total is
// empty, zero or not an amount, or 31/02/01 is no date, or no offsets are filled.
TEST(ScheduleTest, NothingChangesWhenTheValuesAddUpOrCannotBeComputed) {
    const struct {
        const char* name;
        Schedule in;
    } cases[] = {
        {"typed values adding up keep even empty dates",
         make("100,00", "10/01/01", {"00", "30"}, {"60,00", "40,00"}, {"", "20/02/01"})},
        {"total 0,00: nothing to share", make("0,00", "10/01/01", {"00", "30"})},
        {"empty total", make("", "10/01/01", {"00", "30"})},
        {"total that is no amount", make("abc", "10/01/01", {"00", "30"})},
        {"base date that is no date", make("100,00", "31/02/01", {"00", "30"})},
        {"no offsets", make("100,00", "10/01/01", {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Schedule s = c.in;
        EXPECT_FALSE(CalculaParcelas(s, kToday));
        EXPECT_EQ(valuesOf(s), valuesOf(c.in));
        EXPECT_EQ(datesOf(s), datesOf(c.in));
    }
}

// The first offset is always "00", even for a count of 0. Offsets longer than three characters are
// cut, and the next step starts from the cut text: 800 + 400 = 1200 is cut to "120", then 120 +
// 400 = 520. With a step of 32767, "327" + 32767 would pass 32767, so only two offsets come back.
TEST(ScheduleTest, OffsetsFromTheStep) {
    auto texts = [](const QList<Offset>& offsets) {
        QStringList out;
        for (const Offset& o : offsets)
            out << o.text + (o.cut ? "(cut)" : "");
        return out;
    };
    const struct {
        const char* name;
        int step;
        int count;
        QStringList offsets;
    } cases[] = {
        {"every 30 days", 30, 4, {"00", "30", "60", "90"}},
        {"a fourth character is cut and the chain goes on from the cut offset",
         400,
         5,
         {"00", "400", "800", "120(cut)", "520"}},
        {"one instalment", 30, 1, {"00"}},
        {"no instalment still fills the first", 30, 0, {"00"}},
        {"a step of no days", 0, 3, {"00", "0", "0"}},
        {"the chain stops before leaving 16 bits", 32767, 4, {"00", "327(cut)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts(offsetsFromStep(c.step, c.count)), c.offsets);
    }
}

// The row argument counts from 1. Case one: row 1 becomes 50,00, and the remaining 50,00 is split
// over three rows as 16,67, 16,67, 16,66, with the last row taking the difference. Case two: 1000
// - 250 - 100 = 650 over two rows gives 325,00 each.
TEST(ScheduleTest, SharingTheRestAfterAnEditedValue) {
    const struct {
        const char* name;
        Schedule in;
        int row;
        QString total;
        QStringList values;
    } cases[] = {
        {"the last row takes the rounding difference so the values add up",
         make("100,00", "", {"00", "30", "60", "90"}, {"50", "25,00", "25,00", "25,00"}),
         1,
         "100,00",
         {"50,00", "16,67", "16,67", "16,66"}},
        {"an edit in a middle row shares over the rows after it",
         make("1.000,00", "", {"00", "30", "60", "90"}, {"250,00", "100", "250,00", "250,00"}),
         2,
         "1.000,00",
         {"250,00", "100,00", "325,00", "325,00"}},
        {"an empty total becomes 0,00 and the rest is negative",
         make("", "", {"00", "30", "60", "90"}, {"30", "", "", ""}),
         1,
         "0,00",
         {"30,00", "-10,00", "-10,00", "-10,00"}},
        {"the last row only formats itself",
         make("100,00", "", {"00", "30"}, {"50,00", "1234,5"}),
         2,
         "100,00",
         {"50,00", "1.234,50"}},
        {"an earlier row without an amount leaves the later ones",
         make("100,00", "", {"00", "30", "60"}, {"", "70", "1,00"}),
         2,
         "100,00",
         {"", "70,00", "1,00"}},
        {"a share that would not fit its box leaves the later ones",
         make("999.999,99", "", {"00", "30"}, {"-99.999,99", "7,00"}),
         1,
         "999.999,99",
         {"-99.999,99", "7,00"}},
    };
    // In the last two cases the edited row is still formatted. The later rows stay untouched
    // because an earlier row is empty, or because 999.999,99 - (-99.999,99) = 1.099.999,98 is more
    // than a box holds.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Schedule s = c.in;
        shareRest(s, c.row);
        EXPECT_EQ(s.total, c.total);
        EXPECT_EQ(valuesOf(s), c.values);
    }
}

// After sharing, 50,00 + 16,67 + 16,67 + 16,66 adds up to 100,00. CalculaParcelas therefore
// returns false, and the edited value and date survive.
TEST(ScheduleTest, SharedValuesSurviveTheNextVisitToADate) {
    Schedule s = make("100,00", "10/01/01", {"00", "30", "60", "90"});
    ASSERT_TRUE(CalculaParcelas(s, kToday));
    s.rows[0].value = "50";
    s.rows[2].date = "20/03/01";
    shareRest(s, 1);
    const Schedule shared = s;
    EXPECT_FALSE(CalculaParcelas(s, kToday)) << "the edited value and date are kept";
    EXPECT_EQ(valuesOf(s), valuesOf(shared));
    EXPECT_EQ(datesOf(s), datesOf(shared));
}

// The fixed day is clamped to each month's length: 31 becomes 28 in February 2001 and 29 in
// February 2004. The walk stops at the first empty date but passes over one that is not laid out
// as dd/mm/yy, such as 320101.
TEST(ScheduleTest, FixedDayMovesTheDatesWithinTheirMonths) {
    const QStringList quarter{"10/01/01", "09/02/01", "11/03/01", "10/04/01"};
    const struct {
        const char* name;
        QStringList dates;
        QString day;
        QStringList moved;
    } cases[] = {
        {"31 at month ends", quarter, "31", {"31/01/01", "28/02/01", "31/03/01", "30/04/01"}},
        {"29 February of a leap year", {"04/02/04"}, "31", {"29/02/04"}},
        {"30 in February", {"04/02/04", "04/02/05"}, "30", {"29/02/04", "28/02/05"}},
        {"a day every month has", quarter, "15", {"15/01/01", "15/02/01", "15/03/01", "15/04/01"}},
        {"one digit is written with two", {"10/01/01"}, "5", {"05/01/01"}},
        {"the run ends at the first short date",
         {"10/01/01", "09/02/01", "", "10/04/01"},
         "20",
         {"20/01/01", "20/02/01", "", "10/04/01"}},
        {"a date not laid out is left as it is",
         {"10/01/01", "320101", "11/03/01"},
         "20",
         {"20/01/01", "320101", "20/03/01"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Schedule s = make("", "", {}, {}, c.dates);
        EXPECT_TRUE(applyFixedDay(s, c.day));
        EXPECT_EQ(datesOf(s), c.moved);
    }
}

// Days are refused if they fall outside 1..31, hold a non-digit or a space, or run longer than two
// characters.
TEST(ScheduleTest, FixedDayRefusedLeavesTheDates) {
    for (const char* day : {"", "0", "00", "32", "99", "123", "ab", "1a", " 5", "-1"}) {
        SCOPED_TRACE(day);
        Schedule s = make("", "", {}, {}, {"10/01/01", "09/02/01"});
        EXPECT_FALSE(applyFixedDay(s, day));
        EXPECT_EQ(datesOf(s), QStringList({"10/01/01", "09/02/01"}));
    }
}

// A day alone takes today's month and year, six digits read as ddmmyy, and anything invalid gives
// nullopt. For example, 31 fails in April, which has 30 days.
TEST(ScheduleTest, DateBoxLeftIsLaidOutOnlyWhenValid) {
    const struct {
        const char* typed;
        std::optional<QString> shown;
    } cases[] = {
        {"5", "05/03/24"},        {"32", std::nullopt},     {"150301", "15/03/01"},
        {"15/03/01", "15/03/01"}, {"320101", std::nullopt}, {"5/02/01", std::nullopt},
        {"0", std::nullopt},      {"", std::nullopt},       {"15032001", std::nullopt},
        {"ab", std::nullopt},     {"29/02/24", "29/02/24"}, {"1503", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(dateLeft(c.typed, kToday), c.shown);
    }
    EXPECT_EQ(dateLeft("31", QDate(2024, 1, 2)), "31/01/24") << "today's month";
    EXPECT_EQ(dateLeft("31", QDate(2024, 4, 2)), std::nullopt);
    EXPECT_EQ(shortenDate("15/03/2001"), "15/03/01");
    EXPECT_EQ(shortenDate("15/03/01"), "15/03/01");
}

// Two-digit years pivot between 49 and 50: 49 reads as 2049 and 50 as 1950.
TEST(ScheduleTest, DatesNumbersAndAmountsAsTheWindowReadsThem) {
    EXPECT_EQ(readDate("15/03/01"), QDate(2001, 3, 15));
    EXPECT_EQ(readDate("1/3/2001"), QDate(2001, 3, 1));
    EXPECT_EQ(readDate("15/03/49"), QDate(2049, 3, 15));
    EXPECT_EQ(readDate("15/03/50"), QDate(1950, 3, 15));
    for (const char* bad : {"31/02/01", "15032001", "15/03/2001x", "", "15/3", "32/01/01"})
        EXPECT_EQ(readDate(bad), std::nullopt) << bad;
    EXPECT_EQ(baseDate("", kToday), kToday);

    EXPECT_TRUE(isRowDate("29/02/04"));
    for (const char* bad : {"29/02/01", "5/03/01", "05/3/01", "15/03/2001", "", "00/03/01"})
        EXPECT_FALSE(isRowDate(bad)) << bad;

    // Halves round to the nearest even number: 2,5 gives 2, 3,5 gives 4 and -2,5 gives -2. A dot
    // separates thousands, so 1.000 is 1000.
    EXPECT_EQ(wholeNumber("2,5"), 2);
    EXPECT_EQ(wholeNumber("3,5"), 4);
    EXPECT_EQ(wholeNumber("-2,5"), -2);
    EXPECT_EQ(wholeNumber("1.000"), 1000);
    EXPECT_EQ(wholeNumber("abc"), std::nullopt);

    // The largest amount accepted is 999.999,99, since a longer amount would not fit its box.
    EXPECT_EQ(formatAmount("1234,5"), "1.234,50");
    EXPECT_EQ(formatAmount("999999,99"), "999.999,99");
    EXPECT_EQ(formatAmount("1234567,89"), std::nullopt) << "1.234.567,89 would be cut into another amount";
    EXPECT_EQ(formatAmount(""), std::nullopt);
    EXPECT_EQ(formatAmount("12x"), std::nullopt);

    // Leading zeros are dropped from the result.
    EXPECT_EQ(nextCheckNumber("000123"), "124");
    EXPECT_EQ(nextCheckNumber("12A"), std::nullopt);
    // Check numbers run past what 32 bits hold.
    EXPECT_EQ(nextCheckNumber("9999999999"), "10000000000");
}
