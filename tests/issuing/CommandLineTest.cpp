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

// What no check can carry and no screen shows is dropped from the command line and from
// what a second instance hands over, wherever it stands; its neighbours in the tables
// of characters stay.
TEST(CommandLine, InvisibleCharactersDroppedFromOutsideText) {
    const struct {
        const char* name;
        char16_t c;
        bool dropped;
    } cases[] = {
        {"DEL", 0x7F, true},
        {"first C1 control", 0x80, true},
        {"next line", 0x85, true},
        {"last C1 control", 0x9F, true},
        {"no-break space after the C1 controls", 0xA0, false},
        {"hair space before the zero-width ones", 0x200A, false},
        {"zero-width space", 0x200B, true},
        {"zero-width joiner", 0x200D, true},
        {"right-to-left mark", 0x200F, true},
        {"hyphen after the marks", 0x2010, false},
        {"ellipsis before the separators", 0x2026, false},
        {"line separator", 0x2028, true},
        {"paragraph separator", 0x2029, true},
        {"left-to-right embedding", 0x202A, true},
        {"right-to-left override", 0x202E, true},
        {"narrow no-break space after the overrides", 0x202F, false},
        {"left-to-right isolate", 0x2066, true},
        {"pop directional isolate", 0x2069, true},
        {"byte-order mark", 0xFEFF, true},
        {"replacement character", 0xFFFD, false},
        {"swapped byte-order mark", 0xFFFE, true},
        {"U+FFFF", 0xFFFF, true},
        {"euro sign", 0x20AC, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString mark(QChar(c.c));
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
