#include "copies/ScriptLogic.h"

#include "support/QtPrinting.h"

#include <QPoint>
#include <gtest/gtest.h>

using namespace scriptlayout;

// Shorter codes get leading zeros up to three characters, empty stays empty and letters are kept;
// only a three-character code is complete.
TEST(ScriptLogic, CodesArePaddedToThreeCharactersOnlyWhenShort) {
    const struct {
        const char* typed;
        const char* code;
    } cases[] = {
        {"7", "007"}, {"12", "012"}, {"A", "00A"}, {"123", "123"}, {"", ""}, {"ab", "0ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(padCode(QString::fromUtf8(c.typed)), QString::fromUtf8(c.code));
    }
    EXPECT_TRUE(isCompleteCode(QStringLiteral("00A")));
    EXPECT_FALSE(isCompleteCode(QStringLiteral("")));
    EXPECT_FALSE(isCompleteCode(QStringLiteral("12")));
}

TEST(ScriptLogic, RegisterLinesCarryTheCodeFirstAndSortByIt) {
    // The code leads the line, so codeOfLine reads it from the first three characters whatever
    // follows. Sorting compares codes as text: "00a" comes after "002" and before "010".
    EXPECT_EQ(registerLine(QStringLiteral("001"), QStringLiteral("Padrão")), "001        -Padrão");
    EXPECT_EQ(codeOfLine(QStringLiteral("00A        -Outro")), "00A");
    EXPECT_EQ(codeOfLine(QStringLiteral("012 - Busca")), "012");
    EXPECT_EQ(sortedLines({"010        -B", "002        -Z", "00a        -C", "001        -A"}),
              QStringList({"001        -A", "002        -Z", "00a        -C", "010        -B"}));
}

TEST(ScriptLogic, FieldsAreMappedToTheirOwnBoxesOnce) {
    // The register window's boxes stand in another order than the row's fields.
    EXPECT_STREQ(kLayoutFields[5].name, "l4");
    EXPECT_EQ(kLayoutFields[5].box, 7);
    EXPECT_STREQ(kLayoutFields[7].name, "l6");
    EXPECT_EQ(kLayoutFields[7].box, 5);
    EXPECT_STREQ(kLayoutFields[15].name, "c6");
    EXPECT_EQ(kLayoutFields[15].box, 18);
    EXPECT_STREQ(kLayoutFields[20].name, "c11");
    EXPECT_EQ(kLayoutFields[20].box, 17);
    // Boxes must lie in 0..20, and no two fields may share one.
    bool seen[21] = {};
    for (const auto& f : kLayoutFields) {
        ASSERT_GE(f.box, 0);
        ASSERT_LT(f.box, 21);
        EXPECT_FALSE(seen[f.box]) << f.name;
        seen[f.box] = true;
    }
}

TEST(ScriptLogic, GridPlacesAndReadsBackEveryPosition) {
    EXPECT_EQ(leftOfColumn(10), 731);
    EXPECT_EQ(topOfLine(5), 871);
    EXPECT_EQ(leftOfColumn(80), 5491);
    EXPECT_EQ(topOfLine(21), 3879);
    EXPECT_EQ(topOfLine(999), 187743); // beyond a 16-bit twip
    // Every position from -99 to 999 must read back as itself, negatives and those beyond the grid
    // included.
    for (int p = -99; p <= 999; ++p) {
        ASSERT_EQ(columnAt(leftOfColumn(p)), p);
        ASSERT_EQ(lineAt(topOfLine(p)), p);
    }
}

TEST(ScriptLogic, PositionTextsReadAsTheirLeadingNumber) {
    // A position is the leading number of the text after leading blanks, and no number gives 0.
    // Fractions round halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    const struct {
        const char* text;
        int position;
    } cases[] = {
        {"005", 5},   {"10", 10}, {"", 0},    {"abc", 0}, {"7a", 7},   {"-3", -3},
        {"999", 999}, {"2.5", 2}, {"3.5", 4}, {"1.6", 2}, {" 12", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(positionOf(QString::fromUtf8(c.text)), c.position);
    }
}

TEST(ScriptLogic, ReadOutsShowThreeDigitsAndReadBackAsThePosition) {
    // Positions 0..999 show as three zero-padded digits.
    EXPECT_EQ(readoutText(7), "007");
    EXPECT_EQ(readoutText(0), "000");
    EXPECT_EQ(readoutText(80), "080");
    EXPECT_EQ(readoutText(999), "999");
    // Negative read-outs must still fit a three-character box whole.
    for (int p = -99; p < 0; ++p) {
        const QString text = readoutText(p);
        ASSERT_LE(text.size(), 3) << p;
        ASSERT_EQ(positionOf(text), p);
    }
}

TEST(ScriptLogic, ArrowsMoveOneStepAndStopAtTheGridEdges) {
    // Each arrow moves one column or line within 1..80 and 1..21 and stops at those edges. A
    // position outside that range moves only toward it, and other keys leave it where it is.
    const struct {
        const char* name;
        int column, line;
        int key;
        int toColumn, toLine;
    } cases[] = {
        {"left inside", 10, 5, Qt::Key_Left, 9, 5},
        {"right inside", 10, 5, Qt::Key_Right, 11, 5},
        {"up inside", 10, 5, Qt::Key_Up, 10, 4},
        {"down inside", 10, 5, Qt::Key_Down, 10, 6},
        {"left at column 1", 1, 5, Qt::Key_Left, 1, 5},
        {"left at column 2", 2, 5, Qt::Key_Left, 1, 5},
        {"right at column 80", 80, 5, Qt::Key_Right, 80, 5},
        {"right at column 79", 79, 5, Qt::Key_Right, 80, 5},
        {"up at line 1", 10, 1, Qt::Key_Up, 10, 1},
        {"down at line 21", 10, 21, Qt::Key_Down, 10, 21},
        {"down at line 20", 10, 20, Qt::Key_Down, 10, 21},
        {"column 0 does not go left", 0, 5, Qt::Key_Left, 0, 5},
        {"column 0 comes right", 0, 5, Qt::Key_Right, 1, 5},
        {"column 95 does not go right", 95, 5, Qt::Key_Right, 95, 5},
        {"column 95 comes left", 95, 5, Qt::Key_Left, 94, 5},
        {"line 0 comes down", 10, 0, Qt::Key_Down, 10, 1},
        {"line 0 does not go up", 10, 0, Qt::Key_Up, 10, 0},
        {"line 30 comes up", 10, 30, Qt::Key_Up, 10, 29},
        {"line 30 does not go down", 10, 30, Qt::Key_Down, 10, 30},
        {"another key", 10, 5, Qt::Key_A, 10, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The point starts on a grid position, and the last check requires the result to land
        // exactly on one.
        const QPoint to = movedByKey(QPoint(leftOfColumn(c.column), topOfLine(c.line)), c.key);
        EXPECT_EQ(columnAt(to.x()), c.toColumn);
        EXPECT_EQ(lineAt(to.y()), c.toLine);
        EXPECT_EQ(to, QPoint(leftOfColumn(c.toColumn), topOfLine(c.toLine)));
    }
}

namespace {

// A layout whose tested items stand each on a line of its own, apart from the date,
// which sits in good order on the city's line.
LayoutPlaces spreadOut() {
    LayoutPlaces p;
    p[int(Item::Valor)] = {1, 50};
    p[int(Item::Banco)] = {2, 1};
    p[int(Item::Favorecido)] = {3, 1};
    p[int(Item::Cidade)] = {4, 1};
    p[int(Item::NCheque)] = {5, 1};
    p[int(Item::Dia)] = {4, 30};
    p[int(Item::Mes)] = {4, 40};
    p[int(Item::Ano)] = {4, 60};
    return p;
}

// Builds the checker's message: %1 is the blamed item, %2 the size of the pair's other item, %3 a
// phrase naming that item, and %4 the blamed item's own limit.
QString message(const char* blamed, int size, const char* phrase, int limit) {
    return QStringLiteral("Há problemas no posicionamento do campo %1. O campo %1 não está respeitando o "
                          "tamanho de %2 posições %3 ou não está respeitando o limite de %4 posições em "
                          "relação a última coluna do cheque ( coluna 80). Por favor verifique.")
        .arg(QString::fromUtf8(blamed))
        .arg(size)
        .arg(QString::fromUtf8(phrase))
        .arg(limit);
}

} // namespace

TEST(ScriptLogic, LayoutCheckBlamesTheItemOnTheRightOfTheFirstPairThatMeets) {
    struct Place {
        Item item;
        int line, column;
    };
    // In these cases an item's size is one more than its limit (valor 19 and 18, cidade 21 and
    // 20). A pair fails when the right item starts before the left one's column plus its size, or
    // when the right item's column plus its limit passes 80: valor at 63 gives 81, while at 62 it
    // ends on 80. At equal columns the later item is blamed. The date is tested against the city
    // on any lines, other pairs only on one line, and a lone item past 80 is not reported.
    const struct {
        const char* name;
        std::vector<Place> moves;
        std::optional<Item> blamed;
        const char* blamedName;
        int size;
        const char* phrase;
        int limit;
    } cases[] = {
        {"spread out passes", {}, std::nullopt, "", 0, "", 0},
        {"valor ending at 80 after banco passes", {{Item::Valor, 2, 62}}, std::nullopt, "", 0, "", 0},
        {"valor at 63 runs past 80", {{Item::Valor, 2, 63}}, Item::Valor, "Valor", 37, "do banco", 18},
        {"cidade inside valor",
         {{Item::Valor, 4, 1},
          {Item::Cidade, 4, 10},
          {Item::Dia, 4, 40},
          {Item::Mes, 4, 50},
          {Item::Ano, 4, 70}},
         Item::Cidade,
         "Cidade",
         19,
         "do valor",
         20},
        {"cidade right after valor passes",
         {{Item::Valor, 4, 1},
          {Item::Cidade, 4, 20},
          {Item::Dia, 4, 45},
          {Item::Mes, 4, 50},
          {Item::Ano, 4, 70}},
         std::nullopt,
         "",
         0,
         "",
         0},
        {"cidade ending at 81",
         {{Item::Valor, 4, 1}, {Item::Cidade, 4, 61}},
         Item::Cidade,
         "Cidade",
         19,
         "do valor",
         20},
        {"same column blames the second",
         {{Item::Banco, 3, 1}},
         Item::Favorecido,
         "Favorecido",
         37,
         "do banco",
         47},
        {"same column on other lines passes", {{Item::Valor, 1, 1}}, std::nullopt, "", 0, "", 0},
        {"nº cheque phrase keeps its capitals",
         {{Item::NCheque, 3, 1}, {Item::Favorecido, 3, 10}},
         Item::Favorecido,
         "Favorecido",
         15,
         "do Nº do Cheque",
         47},
        {"dia at 31 after cidade at 10 passes",
         {{Item::Cidade, 4, 10}, {Item::Dia, 4, 31}},
         std::nullopt,
         "",
         0,
         "",
         0},
        {"dia at 30 meets cidade",
         {{Item::Cidade, 4, 10}, {Item::Dia, 4, 30}},
         Item::Dia,
         "Dia",
         21,
         "da cidade",
         2},
        {"dia left of cidade blames cidade",
         {{Item::Cidade, 4, 2}, {Item::Dia, 4, 1}},
         Item::Cidade,
         "Cidade",
         3,
         "do dia",
         20},
        {"mes 60 ano 70 passes", {{Item::Mes, 4, 60}, {Item::Ano, 4, 70}}, std::nullopt, "", 0, "", 0},
        {"ano at 69 meets mes", {{Item::Mes, 4, 60}, {Item::Ano, 4, 69}}, Item::Ano, "Ano", 10, "do mês", 4},
        {"ano at 77 runs past 80",
         {{Item::Mes, 4, 60}, {Item::Ano, 4, 77}},
         Item::Ano,
         "Ano",
         10,
         "do mês",
         4},
        {"dia right of mes",
         {{Item::Mes, 4, 70}, {Item::Dia, 4, 75}, {Item::Ano, 4, 80}},
         Item::Dia,
         "Dia",
         10,
         "do mês",
         2},
        {"date tested on any line of the city",
         {{Item::Cidade, 9, 10}, {Item::Dia, 1, 20}},
         Item::Dia,
         "Dia",
         21,
         "da cidade",
         2},
        {"a lone item past 80 is held to nothing", {{Item::Favorecido, 12, 79}}, std::nullopt, "", 0, "", 0},
        {"banco and nº cheque", {{Item::NCheque, 2, 30}}, Item::NCheque, "Nº do Cheque", 37, "do banco", 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutPlaces places = spreadOut();
        for (const Place& m : c.moves)
            places[int(m.item)] = {m.line, m.column};
        const auto problem = checkLayout(places);
        ASSERT_EQ(problem.has_value(), c.blamed.has_value());
        if (!problem) continue;
        EXPECT_EQ(problem->blamed, *c.blamed);
        EXPECT_EQ(problem->message, message(c.blamedName, c.size, c.phrase, c.limit));
    }
}

TEST(ScriptLogic, LayoutCheckReportsOnlyTheFirstFailingPairInTableOrder) {
    // Valor, Banco and Favorecido all in column 1 of one line: pair 1 is reported first.
    LayoutPlaces places = spreadOut();
    places[int(Item::Valor)] = {3, 1};
    places[int(Item::Banco)] = {3, 1};
    const auto problem = checkLayout(places);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->blamed, Item::Banco);
    // Banco is blamed against valor, with valor's size 19 and banco's limit 36, though favorecido
    // shares the cell too.
    EXPECT_EQ(problem->message, message("Banco", 19, "do valor", 36));
}
