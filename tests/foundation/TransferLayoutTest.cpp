/*
 * Covers the transfer-check layout value. MontaLayoutChequeTransf packs fourteen positions and a
 * bank name into one string, and LeLayoutChequeTransf parses that string back into an optional
 * LayoutTransf. LayoutTransfImprimivel then judges whether a parsed layout can be printed, using
 * the column scaling done by ColunaEscalada. Most tests build a value, read it back and inspect
 * the positions L(1..7) and C(1..7).
 */
#include "foundation/TransferLayout.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

namespace {

// Indices 0 to 6 read back as L(1) to L(7) and indices 7 to 13 as C(1) to C(7). For example, index
// 7, "091", is C(1) = 91.
const QStringList kDefault = {"002", "005", "007", "012", "012", "015", "015",
                              "091", "023", "008", "060", "093", "060", "093"};

// The optional is dereferenced unchecked, so this only suits positions that are known to parse.
LayoutTransf layoutOf(QStringList positions) {
    return *LeLayoutChequeTransf(MontaLayoutChequeTransf(positions, QStringLiteral("BANCO")));
}

} // namespace

TEST(TransferLayout, ValueHoldsFourteenThreeDigitFieldsThenTheName) {
    const QString value = MontaLayoutChequeTransf(kDefault, QStringLiteral("BANCO EXEMPLO"));
    // Fourteen three-digit fields plus thirteen commas take 55 characters. Four blanks follow,
    // which puts ';' at index 59, then a blank, and the name starts at index 61.
    EXPECT_EQ(value, "002,005,007,012,012,015,015,091,023,008,060,093,060,093    ; BANCO EXEMPLO");
    EXPECT_EQ(value.indexOf(u';'), 59);
    EXPECT_EQ(value.mid(61), "BANCO EXEMPLO");

    QStringList typed = kDefault;
    // "2" comes back zero-padded as "002", while "120", already three digits, is written
    // unchanged.
    typed[0] = "2";   // not yet rewritten by the box
    typed[7] = "120"; // kept as typed
    const QString wide =
        MontaLayoutChequeTransf(typed, QStringLiteral("BANCO COM UM NOME DE TRINTA E CINCO"));
    EXPECT_EQ(wide,
              "002,005,007,012,012,015,015,120,023,008,060,093,060,093    ; BANCO COM UM NOME DE TRINTA E ");
    // 61 + 30 = 91, so a longer name is cut to its first 30 characters, trailing blank included.
    EXPECT_EQ(wide.size(), 91);
}

// A position whose number lies beyond the 64-bit range is no number: it is written as
// typed, and the value it makes is refused when read, as by the register's check.
TEST(TransferLayout, PositionsBeyondTheWholeNumbersAreKeptAsTypedAndRefused) {
    const struct {
        const char* name;
        const char* typed;
        const char* written;
    } cases[] = {
        {"far below the range", "-99999999999999999999", "-99999999999999999999"},
        {"just below the range", "-9223372036854775809", "-9223372036854775809"},
        {"rounding past the smallest", "-9223372036854775808.5", "-9223372036854775808.5"},
        {"the smallest whole number", "-9223372036854775808", "-9223372036854775808"},
    };
    // Each typed text lands unchanged in field index 9, unpadded. Even the last case, which is a
    // 64-bit whole number, is refused on reading, as any negative field is.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList positions = kDefault;
        positions[9] = QString::fromLatin1(c.typed);
        const QString value = MontaLayoutChequeTransf(positions, QStringLiteral("BANCO"));
        EXPECT_EQ(value.split(u',')[9], QString::fromLatin1(c.written));
        EXPECT_FALSE(LeLayoutChequeTransf(value));
    }
}

TEST(TransferLayout, ValuesAreReadBackByPosition) {
    const auto layout =
        LeLayoutChequeTransf(MontaLayoutChequeTransf(kDefault, QStringLiteral("BANCO EXEMPLO")));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->nome, "BANCO EXEMPLO");
    EXPECT_EQ(layout->L(1), 2);
    EXPECT_EQ(layout->L(7), 15);
    EXPECT_EQ(layout->C(1), 91);
    EXPECT_EQ(layout->C(7), 93);

    // A value that ends after the fourteen fields, with no name, still reads.
    const QString fieldsOnly = QStringLiteral("002,005,007,012,012,015,015,091,023,008,060,093,060,093");
    // 55 characters is exactly the fourteen fields and their commas, with no separator or name
    // after them.
    ASSERT_EQ(fieldsOnly.size(), 55);
    const auto nameless = LeLayoutChequeTransf(fieldsOnly);
    ASSERT_TRUE(nameless);
    EXPECT_EQ(nameless->nome, "");
    EXPECT_EQ(nameless->C(7), 93);

    const struct {
        const char* name;
        QString value;
    } refused[] = {
        {"shorter than the fields", QStringLiteral("002,005,007")},
        {"the last field one digit short",
         QStringLiteral("002,005,007,012,012,015,015,091,023,008,060,093,060,09")},
        {"a field that is no number",
         QStringLiteral("002,0x5,007,012,012,015,015,091,023,008,060,093,060,093    ; B")},
        {"a negative field",
         QStringLiteral("002,-05,007,012,012,015,015,091,023,008,060,093,060,093    ; B")},
        {"the settings' answer for an absent key", QStringLiteral("-2")},
    };
    // Each refused value must give an empty optional rather than a layout with zero fields.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(LeLayoutChequeTransf(r.value));
    }
}

TEST(TransferLayout, PrintableLayoutsKeepTheirLinesAndCityApartFromAgency) {
    // Worked numbers: 60 gives 48, 61 gives 49 and 63 gives 50. The cases below rely on 62 and 63
    // landing on the same column while 61 and 62 do not.
    EXPECT_EQ(ColunaEscalada(60), 48);
    EXPECT_EQ(ColunaEscalada(61), 49);
    EXPECT_EQ(ColunaEscalada(63), 50);
    EXPECT_EQ(ColunaEscalada(120), 96);
    // Copies the default positions and overwrites the given indices, so each case differs from the
    // default only where named.
    auto with = [](std::initializer_list<std::pair<int, const char*>> changes) {
        QStringList p = kDefault;
        for (const auto& [index, value] : changes)
            p[index] = QString::fromLatin1(value);
        return layoutOf(p);
    };
    const struct {
        const char* name;
        LayoutTransf layout;
        bool printable;
    } cases[] = {
        {"default", layoutOf(kDefault), true},
        {"amount on line 0", with({{0, "000"}}), false},
        {"agency on line 22", with({{5, "022"}, {6, "022"}}), false},
        {"words on line 21", with({{2, "021"}}), true},
        {"date below the page is not printed on a line of its own", with({{4, "030"}}), true},
        {"city and agency on one line and column", with({{5, "012"}, {12, "060"}}), false},
        {"city and agency on one line, columns 63 and 62 scale alike",
         with({{5, "012"}, {10, "063"}, {12, "062"}}), false},
        {"city and agency on one line, columns 61 and 62 scale apart",
         with({{5, "012"}, {10, "061"}, {12, "062"}}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayoutTransfImprimivel(c.layout), c.printable);
    }
}
