/*
 * Checks the front-field helpers with tables of typed input, then the remembered front defaults in
 * the settings file. bankCode and formatAmount each turn typed text into an optional string, where
 * an empty optional means refused. formatDate also takes today's date as six digits, which it uses
 * for an empty field. The last test writes through GravaInfoFrente and GravaLinhaVerso into
 * KX41.ini, then reads the values back through the file itself, LeLinhaVerso and LePadroesFrente,
 * so the writes must come before the reads.
 */
#include "issuing/FrontFields.h"

#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>
#include <optional>

using namespace frontfields;

namespace {

// An empty optional: the value every refused input is expected to give.
const std::optional<QString> kInvalid;

// Renders a result for a failure message. A value is quoted and an empty optional is written as
// invalid, so a refusal is never confused with an empty string.
std::string show(const std::optional<QString>& v) {
    return v ? "\"" + v->toStdString() + "\"" : std::string("invalid");
}

} // namespace

// Zero, negatives, leading letters and empty text are refused. A leading number is left-padded to
// three digits: " 12" gives 012, a trailing letter is dropped from 12a, and 1.6 gives 002, so the
// number is rounded rather than cut.
TEST(FrontFieldsBank, CodeOfThreeDigitsOrEmpty) {
    const struct {
        const char* typed;
        std::optional<QString> code;
    } cases[] = {
        {"0", kInvalid},         {"abc", kInvalid},       {"", kInvalid},          {"-5", kInvalid},
        {"1", QString("001")},   {"7", QString("007")},   {"123", QString("123")}, {" 12", QString("012")},
        {"1.6", QString("002")}, {"12a", QString("012")},
    };
    // Each input is run again inside the failure message, so the actual result is shown beside the
    // input.
    for (const auto& c : cases)
        EXPECT_EQ(bankCode(c.typed), c.code) << c.typed << " gave " << show(bankCode(c.typed));
    // From the command line or a hand-over, cut to three characters only later: a
    // number beyond 64 bits is none.
    EXPECT_EQ(bankCode("99999999999999999"), QString("99999999999999999"));
    // Twenty nines exceed the 64-bit range and are refused, while the seventeen nines above fit
    // and come back whole, neither padded nor cut.
    EXPECT_EQ(bankCode("99999999999999999999"), kInvalid);
}

// Amounts come out with a dot every three integer digits and a comma before exactly two decimals:
// 1234,5 gives 1.234,50 and 150 gives 150,00. Empty input stays empty instead of being refused,
// and more than one comma is refused.
TEST(FrontFieldsAmount, FormattedInTheBrazilianWayOrRefused) {
    const struct {
        const char* typed;
        std::optional<QString> shown;
    } cases[] = {
        {"", QString("")},
        {"1234,5", QString("1.234,50")},
        {"1.234,56", QString("1.234,56")},
        {"0,5", QString("0,50")},
        {"150", QString("150,00")},
        {"-5", QString("-5,00")},
        {"12x", kInvalid},
        {"abc", kInvalid},
        {"1,2,3", kInvalid},
        // The box holds 16 characters: the largest amount that fits, and the first
        // that would have been cut into another amount.
        {"9999999999,99", QString("9.999.999.999,99")},
        {"10000000000", kInvalid},
        {"-999999999,99", QString("-999.999.999,99")},
    };
    // Each case shows the input and the actual result on failure.
    for (const auto& c : cases)
        EXPECT_EQ(formatAmount(c.typed), c.shown) << c.typed << " gave " << show(formatAmount(c.typed));
}

// Slashed forms with one- or two-digit day and month, six digits and eight digits all become
// dd/mm/yy, with a four-digit year cut to its last two digits. 290224 passes because 2024 is a
// leap year, as 29/2/2000 does for 2000, while 290225, 310226 and month 13 are refused.
TEST(FrontFieldsDate, TypedFormsBecomeDayMonthYear) {
    // Fixed so that an empty date has a known result, 15/03/24.
    const QString today = QStringLiteral("150324");
    const struct {
        const char* typed;
        std::optional<QString> shown;
    } cases[] = {
        {"", QString("15/03/24")},
        {"311226", QString("31/12/26")},
        {"31/12/26", QString("31/12/26")},
        {"31/12/2026", QString("31/12/26")},
        {"31122026", QString("31/12/26")},
        {"290224", QString("29/02/24")},
        {"29/2/2000", QString("29/02/00")},
        {"1/2/26", QString("01/02/26")},
        {"310226", kInvalid},
        {"290225", kInvalid},
        {"311326", kInvalid},
        {"000000", kInvalid},
        {"abcdef", kInvalid},
        {"31/12", kInvalid},
        // Neither six digits nor a converted date: would print as a garbled date.
        {"3112026", kInvalid},
        {"31122", kInvalid},
        // A part beyond 64 bits is no number, so no date.
        {"31/12/99999999999999999999", kInvalid},
        {"31/99999999999999999999/26", kInvalid},
    };
    // The same today is passed for every case.
    for (const auto& c : cases)
        EXPECT_EQ(formatDate(c.typed, today), c.shown)
            << c.typed << " gave " << show(formatDate(c.typed, today));
}

// Fixture with the application set up. It supplies readFile for the settings file these tests
// inspect.
class FrontDefaultsTest : public AppFixture {};

// The second argument of GravaInfoFrente is a field index: 2 stores the payee as Favorecido, 0
// stores the bank as NumBanco, and index 4 is expected to write nothing. An empty payee is still
// written, with a trailing blank.
TEST_F(FrontDefaultsTest, RememberedFrontFieldsAndBackLines) {
    GravaInfoFrente(QString(), 2);
    GravaInfoFrente(QStringLiteral("341"), 0);
    GravaInfoFrente(QStringLiteral("ignored"), 4);
    GravaLinhaVerso(QStringLiteral("Depositar em conta"), 9);
    GravaLinhaVerso(QString(), 0);

    const QByteArray ini = readFile(QStringLiteral("KX41.ini"));
    // The file may end its lines with CRLF or with LF, so both forms of the empty payee are
    // accepted.
    EXPECT_TRUE(ini.contains("Favorecido= \r\n") || ini.contains("Favorecido= \n")) << ini.constData();
    EXPECT_TRUE(ini.contains("NumBanco=341")) << ini.constData();
    EXPECT_FALSE(ini.contains("ignored"));
    EXPECT_TRUE(ini.contains("Linha09=Depositar em conta")) << ini.constData();

    EXPECT_EQ(LeLinhaVerso(9), "Depositar em conta");
    // A back line never written reads as an empty string.
    EXPECT_EQ(LeLinhaVerso(1), "") << "absent line";

    // campos holds the remembered front fields at the same indexes the writes used. An empty but
    // written payee is present, and unwritten fields are nullopt.
    const PadroesFrente p = LePadroesFrente();
    EXPECT_EQ(p.campos[0], QString("341"));
    EXPECT_EQ(p.campos[1], std::nullopt);
    EXPECT_TRUE(p.campos[2].has_value()) << "a remembered empty payee is present";
    EXPECT_EQ(p.campos[3], std::nullopt);
    EXPECT_EQ(p.extras[0], std::nullopt);

    // Writing Campo01 directly under FrenteInfo shows that extras[1] reads that key, with its
    // accents kept.
    LeGravaIni(QStringLiteral("FrenteInfo"), QStringLiteral("Campo01"), QStringLiteral("Pagar até o dia 10"));
    EXPECT_EQ(LePadroesFrente().extras[1], QString("Pagar até o dia 10"));
}
