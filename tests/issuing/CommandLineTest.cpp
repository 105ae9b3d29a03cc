#include "issuing/CommandLine.h"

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
