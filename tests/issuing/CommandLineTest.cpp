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
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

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
    {"ControlCharactersDropped", QStringLiteral("/F\tJoao\r\nSilva\x1b@X\t /L Curitiba\x7f /C12\0003"),
     filled({{2, "JoaoSilva@X"}, {3, "Curitiba"}, {6, "123"}})},
    {"SlashesOnly", "///", filled({})},
    {"EmptyLine", "", filled({})},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(CommandLine, ParseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One character as text: a code point beyond the first plane as its pair, a surrogate
// code point as that half alone.
QString character(char32_t c) {
    if (c < 0x10000) return QString(QChar(char16_t(c)));
    const QChar pair[] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
    return QString(pair, 2);
}

// What no check can carry and no screen shows is dropped from the command line and from
// what a second instance hands over, wherever it stands, by its Unicode category; what
// is printable stays, whatever plane it comes from.
TEST(CommandLine, InvisibleCharactersDroppedFromOutsideText) {
    const struct {
        const char* name;
        std::initializer_list<char32_t> characters;
        bool dropped;
    } cases[] = {
        {"controls (Cc)", {0x01, 0x1B, 0x7F, 0x80, 0x85, 0x9F}, true},
        {"format characters (Cf)",
         {0x00AD, 0x061C, 0x180E, 0x200B, 0x200D, 0x200F, 0x202A, 0x202E,  0x2060,  0x2064,
          0x2066, 0x2069, 0x206A, 0x206F, 0xFEFF, 0xFFF9, 0xFFFB, 0xE0001, 0xE0041, 0xE007F},
         true},
        {"line separator (Zl)", {0x2028}, true},
        {"paragraph separator (Zp)", {0x2029}, true},
        {"high surrogate without its partner", {0xD800, 0xDBFF}, true},
        {"low surrogate without its partner", {0xDC00, 0xDFFF}, true},
        {"noncharacters of every plane", {0xFDD0, 0xFDEF, 0xFFFE, 0xFFFF, 0x1FFFE, 0x1FFFF, 0x10FFFF}, true},
        {"blanks other than the space (Zs)", {0x00A0, 0x200A, 0x202F, 0x3000}, false},
        {"accented letters", {0x00C7, 0x00E3, 0x00E9, 0x00FC}, false},
        {"combining mark", {0x0301}, false},
        {"letter and emoji beyond the first plane", {0x1D400, 0x1F600}, false},
        {"punctuation and symbols beside the format characters", {0x2010, 0x2026, 0x20AC, 0xFFFD}, false},
    };
    for (const auto& c : cases) {
        for (const char32_t code : c.characters) {
            SCOPED_TRACE(std::string(c.name) + ": U+" + QString::number(code, 16).toUpper().toStdString());
            const QString mark = character(code);
            const QString value = mark + "Ana" + mark + "Maria" + mark;
            const QString kept = c.dropped ? QStringLiteral("AnaMaria") : value;

            ParamLinhaComando params;
            LeLinhaComando("/F" + value + " /C12" + mark + "3", params);
            EXPECT_EQ(params[2], kept);
            EXPECT_EQ(params[6], c.dropped ? QStringLiteral("123") : "12" + mark + "3");

            ParamLinhaComando handed;
            handed[2] = value;
            EXPECT_EQ(instance::readHandOver(instance::handOverPayload(handed)),
                      (instance::Pokes{{"Text1(2)", kept}}));
        }
    }
    // Two halves that are each other's partners are one letter, even beside a half alone.
    const QString pair = character(0x1D400);
    const QString lone = character(0xD835);
    EXPECT_EQ(withoutControlCharacters(lone + pair + pair[1] + "x" + pair[0]), pair + "x");
}

TEST(CommandLine, StoringTrimsTheCallersValue) {
    ParamLinhaComando params;
    QString letra = "c";
    QString valor = "  42  ";
    GuardaParametro(letra, valor, params);
    EXPECT_EQ(valor, "42");
    EXPECT_EQ(params[6], "42");

    QString other = "Z";
    QString kept = " 7 ";
    GuardaParametro(other, kept, params);
    EXPECT_EQ(kept, "7");
    EXPECT_EQ(params[6], "42");
}

TEST(CommandLine, ArgumentsJoinedByOneBlank) {
    // The shell splits "/FServiços Gerais" unless quoted; both give the same line.
    EXPECT_EQ(commandLineFromArguments({"/FServiços", "Gerais", "/V1"}), "/FServiços Gerais /V1");
    EXPECT_EQ(commandLineFromArguments({"/FServiços Gerais", "/V1"}), "/FServiços Gerais /V1");
    EXPECT_EQ(commandLineFromArguments({}), "");
}

} // namespace
