/*
 * Checks how the issuing program reads its command line and cleans text that comes from outside.
 * LeLinhaComando starts an option at each slash, maps the option letter to a slot of
 * ParamLinhaComando and trims the value. The same cleaning is checked on the hand-over a second
 * instance sends through instance::handOverPayload and instance::readHandOver: invisible
 * characters are dropped, separators become plain blanks, and letters are composed with their
 * accents. GuardaParametro and commandLineFromArguments are checked on their own.
 */
#include "issuing/CommandLine.h"
#include "issuing/SingleInstance.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* name;
    QString line;
    ParamLinhaComando expected;
};
// Lets gtest print a case by its name alone instead of dumping its fields.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds the expected slots: only the listed indices get a value, and the rest stay empty.
ParamLinhaComando filled(std::initializer_list<std::pair<int, QString>> values) {
    ParamLinhaComando p;
    for (const auto& [i, v] : values)
        p[i] = v;
    return p;
}

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, FillsTheSlots) {
    const ParseCase& c = GetParam();
    ParamLinhaComando params;
    LeLinhaComando(c.line, params);
    // Compares slots 0 to 7, so the slots no case fills, 5 and 7, are checked to stay empty too.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(params[i], c.expected[i]) << "slot " << i << " of " << c.line.toStdString();
}

// clang-format off
const ParseCase kCases[] = {
    {"AllFieldsSeparatedByBlanks", "/B001 /V150,00 /FServiços Gerais /LCurvelo /C123",
     filled({{0, "001"}, {1, "150,00"}, {2, "Serviços Gerais"}, {3, "Curvelo"}, {6, "123"}})},
    {"DateDigitsAsTheyAre", "/D150324", filled({{4, "150324"}})},
    {"DateWithSlashesKeepsOnlyTheDay", "/D15/03/24", filled({{4, "15"}})},
    {"LowerCaseLetter", "/b12", filled({{0, "12"}})},
    {"EveryLetterInLowerCase", "/bx/vx/fx/lx/dx/cx",
     filled({{0, "x"}, {1, "x"}, {2, "x"}, {3, "x"}, {4, "x"}, {6, "x"}})},
    {"UnknownLetterIgnored", "/X5", filled({})},
    {"BlankOrDigitAsLetterIgnored", "/ B1 /1V2", filled({})},
    {"LaterOptionReplaces", "/B1/B2", filled({{0, "2"}})},
    {"BlankValueEmptiesTheSlot", "/B1 /B ", filled({})},
    {"OptionWithoutValueIgnored", "/B/V7", filled({{1, "7"}})},
    {"TextBeforeFirstSlashIgnored", "abc/L Curvelo ", filled({{3, "Curvelo"}})},
    {"InnerBlanksKept", "/F  Maria  da Silva  ", filled({{2, "Maria  da Silva"}})},
    {"ControlsDroppedAndTabsMadeBlanks", QStringLiteral("/F\tJoao\r\nSilva\x1b@X\tA /L Curitiba\x7f /C12\0003"),
     filled({{2, "JoaoSilva@X A"}, {3, "Curitiba"}, {6, "123"}})},
    {"SlashesOnly", "///", filled({})},
    {"EmptyLine", "", filled({})},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(CommandLine, ParseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One character as text: a code point beyond the first plane as its pair, a surrogate
// code point as that half alone.
QString character(char32_t c) {
    // Below 0x10000 the code is one unit, so a surrogate code point becomes a lone half.
    if (c < 0x10000) return QString(QChar(char16_t(c)));
    // Above it, the code point is split into its high and low halves.
    const QChar pair[] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
    return QString(pair, 2);
}

// What no check can carry and no screen shows is dropped from the command line and from
// what a second instance hands over, wherever it stands, and the tab and every separator
// are one plain blank, by Unicode category; what is printable stays, whatever plane it comes from.
TEST(CommandLine, InvisibleCharactersDroppedAndBlanksMadePlainInOutsideText) {
    // What a character must turn into in the cleaned value.
    enum class Becomes { Dropped, Blank, Kept };
    const struct {
        const char* name;
        std::initializer_list<char32_t> characters;
        Becomes becomes;
    } cases[] = {
        {"controls (Cc), line breaks among them",
         {0x01, 0x0A, 0x0B, 0x0C, 0x0D, 0x1B, 0x7F, 0x80, 0x85, 0x9F},
         Becomes::Dropped},
        {"format characters (Cf)",
         {0x00AD, 0x061C, 0x180E, 0x200B, 0x200D, 0x200F, 0x202A, 0x202E,  0x2060,  0x2064,
          0x2066, 0x2069, 0x206A, 0x206F, 0xFEFF, 0xFFF9, 0xFFFB, 0xE0001, 0xE0041, 0xE007F},
         Becomes::Dropped},
        {"high surrogate without its partner", {0xD800, 0xDBFF}, Becomes::Dropped},
        {"low surrogate without its partner", {0xDC00, 0xDFFF}, Becomes::Dropped},
        {"noncharacters of every plane",
         {0xFDD0, 0xFDEF, 0xFFFE, 0xFFFF, 0x1FFFE, 0x1FFFF, 0x10FFFF},
         Becomes::Dropped},
        {"tab, a control that parts words", {0x09}, Becomes::Blank},
        {"line separator (Zl)", {0x2028}, Becomes::Blank},
        {"paragraph separator (Zp)", {0x2029}, Becomes::Blank},
        {"blanks other than the space (Zs)",
         {0x00A0, 0x1680, 0x2000, 0x2003, 0x200A, 0x202F, 0x205F, 0x3000},
         Becomes::Blank},
        {"accented letters", {0x00C7, 0x00E3, 0x00E9, 0x00FC}, Becomes::Kept},
        {"combining marks that make no letter here", {0x0332, 0x20DD}, Becomes::Kept},
        {"letter and emoji beyond the first plane", {0x1D400, 0x1F600}, Becomes::Kept},
        {"punctuation and symbols beside the format characters",
         {0x2010, 0x2026, 0x20AC, 0xFFFD},
         Becomes::Kept},
    };
    for (const auto& c : cases) {
        for (const char32_t code : c.characters) {
            SCOPED_TRACE(std::string(c.name) + ": U+" + QString::number(code, 16).toUpper().toStdString());
            const QString mark = character(code);
            // The mark stands at the start, middle and end of the value, so both edge trimming and
            // inner handling are seen.
            const QString value = mark + "Ana" + mark + "Maria" + mark;
            // The expected replacement: the character itself, one blank, or nothing.
            const QString with = c.becomes == Becomes::Kept    ? mark
                                 : c.becomes == Becomes::Blank ? QStringLiteral(" ")
                                                               : QString();

            ParamLinhaComando params;
            // The mark also sits inside the /C value, between 12 and 3.
            LeLinhaComando("/F" + value + " /C12" + mark + "3", params);
            // The command line's values are trimmed of blanks; a hand-over's are not.
            EXPECT_EQ(params[2], c.becomes == Becomes::Blank ? "Ana" + with + "Maria"
                                                             : with + "Ana" + with + "Maria" + with);
            // Inside a value no trimming applies, so a dropped mark joins the digits into 123 and
            // a blank parts them.
            EXPECT_EQ(params[6], "12" + with + "3");

            ParamLinhaComando handed;
            handed[2] = value;
            // The hand-over keeps leading and trailing blanks, so a Blank mark gives " Ana Maria "
            // here.
            EXPECT_EQ(instance::readHandOver(instance::handOverPayload(handed)),
                      (instance::Pokes{{"Text1(2)", with + "Ana" + with + "Maria" + with}}));
        }
    }
    // Two halves that are each other's partners are one letter, even beside a half alone.
    const QString pair = character(0x1D400);
    // A high half followed by another high half, so it has no partner.
    const QString lone = character(0xD835);
    // Traced: the lone high half, the low half standing alone after the pair, and the high half at
    // the end are all dropped, leaving the pair and x.
    EXPECT_EQ(outsideText(lone + pair + pair[1] + "x" + pair[0]), pair + "x");
}

// Outside text comes composed, so that the check prints the letter that its field and
// the history show; each blank of a run stays a blank of its own.
TEST(CommandLine, OutsideTextComposed) {
    const struct {
        const char* name;
        QString given;
        QString composed;
    } cases[] = {
        {"letter and accent", QStringLiteral("JOSE\u0301"), QStringLiteral("JOSÉ")},
        {"cedilla and tilde", QStringLiteral("Conceic\u0327a\u0303o"), QStringLiteral("Conceição")},
        {"a format character between letter and accent", QStringLiteral("Jose\u200B\u0301"),
         QStringLiteral("José")},
        {"a sign that is a letter of the code page", QStringLiteral("\u212B"), QStringLiteral("Å")},
        {"an accent with no letter of its own stays", QStringLiteral("q\u0301"), QStringLiteral("q\u0301")},
        {"blanks of a run", QStringLiteral("A\t\u00A0\u2003B"), QStringLiteral("A   B")},
        {"letter, blank, accent", QStringLiteral("E\t\u0301"), QStringLiteral("E \u0301")},
    };
    // Each case goes through both the command line and the hand-over and must give the same
    // result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParamLinhaComando params;
        // The zero-width space case shows that dropping comes before composing, since the accent
        // then meets its letter. The tab case shows that a blank made from a tab still parts a
        // letter from its accent.
        LeLinhaComando("/F" + c.given, params);
        EXPECT_EQ(params[2], c.composed);

        ParamLinhaComando handed;
        handed[2] = c.given;
        EXPECT_EQ(instance::readHandOver(instance::handOverPayload(handed)),
                  (instance::Pokes{{"Text1(2)", c.composed}}));
    }
}

TEST(CommandLine, StoringTrimsTheCallersValue) {
    ParamLinhaComando params;
    QString letra = "c";
    QString valor = "  42  ";
    // GuardaParametro takes the value by reference and trims it in place before storing it in the
    // letter's slot.
    GuardaParametro(letra, valor, params);
    EXPECT_EQ(valor, "42");
    EXPECT_EQ(params[6], "42");

    QString other = "Z";
    QString kept = " 7 ";
    // An unknown letter stores nothing, yet the caller's value is still trimmed.
    GuardaParametro(other, kept, params);
    EXPECT_EQ(kept, "7");
    EXPECT_EQ(params[6], "42");
}

TEST(CommandLine, ArgumentsJoinedByOneBlank) {
    // The shell splits "/FServiços Gerais" unless quoted; both give the same line.
    EXPECT_EQ(commandLineFromArguments({"/FServiços", "Gerais", "/V1"}), "/FServiços Gerais /V1");
    EXPECT_EQ(commandLineFromArguments({"/FServiços Gerais", "/V1"}), "/FServiços Gerais /V1");
    // No arguments give an empty line.
    EXPECT_EQ(commandLineFromArguments({}), "");
}

} // namespace
