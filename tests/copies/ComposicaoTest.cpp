/*
 * Tests composeCopy, which lays a check's fields out as a text copy using the lines and columns of
 * a CopyLayout, along with its helpers splitWords and readCheckDate. Golden cases compare whole
 * copies with files kept beside the tests, and check that a copy is 21 lines joined by CR LF with
 * no trailing blanks. The other tests start from ordinaryCheck and a layout built from plain
 * numbers, change one thing and read a single copy line back. They cover items near column 80,
 * shared cells, back lines, word splitting, dates, and failures that record how far composition
 * got.
 */
#include "copies/Composicao.h"

#include "GoldenCopy.h"

#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using copies::CheckOnScreen;
using copies::composeCopy;
using copies::Composition;
using copies::CopyLayout;

namespace {

// The amount in words of ordinaryCheck's 1.234,56. At 65 characters it fits on one copy line, so
// the second line of words stays unused.
const QString kWords1234 =
    QStringLiteral("Mil, Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos");
const QString kWords123456 = QStringLiteral(
    "Cento e Vinte e Três Mil, Quatrocentos e Cinquenta e Seis Reais e Setenta e Oito Centavos");
// Longer than 80 characters, so it always needs the second line of words; splitWords cuts it after
// "Três".
const QString kWordsBillions =
    QStringLiteral("Nove Bilhões, Oitocentos e Setenta e Seis Milhões, Quinhentos e Quarenta e Três Mil, "
                   "Duzentos e Dez Reais e Noventa e Nove Centavos");

// The baseline check every test starts from; its date 05/03/24 reads as day 5 of 2024 and goes
// with the default month "Março" that compose passes.
CheckOnScreen ordinaryCheck() {
    CheckOnScreen check;
    check.banco = QStringLiteral("001");
    check.valor = QStringLiteral("1.234,56");
    check.favorecido = QStringLiteral("José da Conceição");
    check.cidade = QStringLiteral("São Paulo");
    check.data = QStringLiteral("05/03/24");
    check.numero = QStringLiteral("000123");
    check.nomeBanco = QStringLiteral("Banco do Brasil S.A.");
    // Three back lines, the middle one empty.
    check.verso = {QStringLiteral("Cruzado"), QString(), QStringLiteral("Não à ordem")};
    return check;
}

// Lines l1..l8 and columns c1..c11 as numbers.
CopyLayout layout(std::initializer_list<int> lines, std::initializer_list<int> columns) {
    CopyLayout lay;
    lay.codigo = QStringLiteral("001");
    lay.nome = QStringLiteral("Teste");
    int i = 0;
    for (int l : lines)
        lay.linhas[i++] = QString::number(l);
    i = 0;
    for (int c : columns)
        lay.colunas[i++] = QString::number(c);
    return lay;
}

// Every item on a line of its own, from column 0; city, day, month and year share l5.
//                      l1 l2 l3 l4 l5 l6  l7  l8
CopyLayout spreadOut() {
    return layout({1, 3, 4, 6, 8, 10, 12, 14}, {0, 0, 0, 0, 0, 30, 33, 45, 0, 0, 0});
}

QStringList linesOf(const QString& text) {
    // A copy line is whatever lies between two CR LF pairs; a lone LF would stay inside a line.
    return text.split(QStringLiteral("\r\n"));
}

// The defaults match ordinaryCheck's amount and date, so a test passes only what it changes.
Composition compose(const CheckOnScreen& check, const CopyLayout& lay, const QString& words = kWords1234,
                    const QString& month = QStringLiteral("Março")) {
    return composeCopy(check, words, month, lay);
}

} // namespace

// ---- Golden copies ----------------------------------------------------------------

struct GoldenCase {
    // Base name of the golden file without ".txt" and, with hyphens removed, the test's own name.
    const char* name;
    CheckOnScreen check;
    QString words;
    QString month;
    CopyLayout layout;
};
// Named in the test's listing by its golden file, not as a dump of its bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

class GoldenCopies : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenCopies, ComposeAsKept) {
    const GoldenCase& c = GetParam();
    const Composition result = composeCopy(c.check, c.words, c.month, c.layout);
    // The outcome is streamed so that a failing case says why composition stopped.
    ASSERT_TRUE(result.ok()) << result.outcome;
    EXPECT_TRUE(result.written);
    EXPECT_TRUE(matchesGoldenCopy(QString::fromLatin1(c.name) + QStringLiteral(".txt"), result.text));

    const QStringList lines = linesOf(result.text);
    // A copy is always 21 lines: 20 CR LF separators and no line end after the last line.
    EXPECT_EQ(lines.size(), 21);
    EXPECT_EQ(result.text.count(QStringLiteral("\r\n")), 20);
    // Rejects a line feed that follows anything but CR, and a CR followed by anything but a line
    // feed.
    EXPECT_FALSE(result.text.contains(QRegularExpression(QStringLiteral("[^\r]\n|\r[^\n]"))));
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_FALSE(lines[i].endsWith(u' ')) << "trailing blanks on line " << i + 1;
}

GoldenCase ordinary() {
    //                        l1 l2 l3 l4 l5 l6  l7  l8
    return {"padrao", ordinaryCheck(), kWords1234, QStringLiteral("Março"),
            layout({2, 4, 5, 7, 9, 12, 12, 15}, {55, 8, 0, 8, 30, 52, 56, 70, 5, 50, 5})};
}

// Items at columns 79 and 80: pushed back to end by column 80 (the amount with its
// "R$", the bank with its hyphen, the first line of words), the check number to end at
// 79, a long payee right-aligned, a short city running past 80, the second line of
// words at 80 left out, and back lines asked for line 20 moved up to end on line 21.
GoldenCase edges() {
    CheckOnScreen check = ordinaryCheck();
    check.valor = QStringLiteral("123.456,78");
    check.cidade = QStringLiteral("Recife");
    check.data = QStringLiteral("31/12/99");
    // With its "Nº" prefix this number is 12 characters, so ending at 79 puts it at column 67.
    check.numero = QStringLiteral("0001234567");
    check.verso = {QStringLiteral("Linha um"), QStringLiteral("Linha dois"), QStringLiteral("Linha três")};
    return {"bordas", check, kWords123456, QStringLiteral("Dezembro"),
            layout({1, 3, 5, 7, 9, 11, 13, 20}, {80, 79, 80, 79, 79, 5, 8, 20, 79, 79, 0})};
}

// The amount in words on two lines, no check number, back lines past the end.
GoldenCase longWords() {
    CheckOnScreen check = ordinaryCheck();
    check.valor = QStringLiteral("9.876.543.210,99");
    // A cleared number is written as "Nº(Sem Numero)", as the near-edge cases show.
    check.numero.clear();
    check.data = QStringLiteral("28/02/25");
    check.verso = {QStringLiteral("Pagável somente ao favorecido"), QStringLiteral("Depositar em conta"),
                   QStringLiteral("Ref.: NF 4471")};
    return {"extenso-longo", check, kWordsBillions, QStringLiteral("Fevereiro"),
            layout({1, 3, 4, 6, 8, 10, 10, 25}, {60, 0, 4, 10, 10, 40, 43, 53, 2, 40, 10})};
}

INSTANTIATE_TEST_SUITE_P(Layouts, GoldenCopies, ::testing::Values(ordinary(), edges(), longWords()),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "extenso-longo" becomes "extensolongo".
                             return QString::fromLatin1(info.param.name).remove(u'-').toStdString();
                         });

// ---- Placing items ------------------------------------------------------------------

TEST(Composicao, AmountAtLineTwoColumnTenIsTenBlanksAndTheAmount) {
    CopyLayout lay = spreadOut();
    lay.linhas[0] = QStringLiteral("2");
    lay.colunas[0] = QStringLiteral("10");
    const Composition result = compose(ordinaryCheck(), lay);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(linesOf(result.text)[1], QStringLiteral("          R$1.234,56"));
}

// Where an item ends up when its column is near the right edge.
TEST(Composicao, ItemsNearTheRightEdge) {
    // Each case moves one item of spreadOut to a column, gives it a text and reads its line back.
    // The expected string shows whether the item keeps its column and runs past 80, is moved to
    // end at 80 (79 for the check number), or is left out. "R$123.456,78" is 12 characters, so
    // ending at 80 gives 68 blanks. One character can decide: an 11-character payee at 79 runs on,
    // while a 12-character one is moved to start at 68.
    struct Case {
        const char* what;
        int item; // 0 amount, 1 bank, 2 words, 3 number, 4 payee
        int column;
        QString text;  // the field's text
        QString shown; // the copy line; empty: the item is not in the copy
    } cases[] = {
        {"amount pushed ends at 80 with its R$", 0, 80, QStringLiteral("123.456,78"),
         QString(68, u' ') + QStringLiteral("R$123.456,78")},
        {"amount at 79 that is not pushed runs on", 0, 79, QStringLiteral("1.234,56"),
         QString(79, u' ') + QStringLiteral("R$1.234,56")},
        {"amount at 85 pushed", 0, 85, QStringLiteral("50,00"),
         QString(73, u' ') + QStringLiteral("R$50,00")},
        {"amount at 85 not pushed is left out", 0, 85, QStringLiteral("5,00"), QString()},
        {"bank pushed ends at 80 with its hyphen", 1, 75, QStringLiteral("Banco Itaú Unibanco"),
         QString(57, u' ') + QStringLiteral("341-Banco Itaú Unibanco")},
        {"short words at 79 run on", 2, 79, QStringLiteral("Um Real"),
         QString(79, u' ') + QStringLiteral("Um Real")},
        {"long words pushed end at 80", 2, 70, kWords1234, QString(15, u' ') + kWords1234},
        {"number pushed ends at 79", 3, 79, QStringLiteral("0001234567"),
         QString(67, u' ') + QStringLiteral("Nº0001234567")},
        // Column + length + 3 reaching 90 pushes the number back; one less keeps its column.
        {"number at the boundary pushed", 3, 77, QStringLiteral("0001234567"),
         QString(67, u' ') + QStringLiteral("Nº0001234567")},
        {"number one short of the boundary stays", 3, 76, QStringLiteral("0001234567"),
         QString(76, u' ') + QStringLiteral("Nº0001234567")},
        {"no number is not pushed but set to end at 80", 3, 79, QString(),
         QString(66, u' ') + QStringLiteral("Nº(Sem Numero)")},
        {"payee of 11 at 79 runs on", 4, 79, QStringLiteral("Ana Ribeiro"),
         QString(79, u' ') + QStringLiteral("Ana Ribeiro")},
        {"payee of 12 at 79 ends at 80", 4, 79, QStringLiteral("Ana Ribeirao"),
         QString(68, u' ') + QStringLiteral("Ana Ribeirao")},
        {"payee at 80 is left out", 4, 80, QStringLiteral("Ana"), QString()},
        {"payee at 90 is left out", 4, 90, QStringLiteral("Ana"), QString()},
    };
    for (const Case& c : cases) {
        CheckOnScreen check = ordinaryCheck();
        CopyLayout lay = spreadOut();
        QString words = kWords1234;
        int line = 0;
        // The lines are spreadOut's: amount on 1, words on 3, payee on 6, bank on 10, check number
        // on 12.
        switch (c.item) {
        case 0:
            check.valor = c.text;
            lay.colunas[0] = QString::number(c.column);
            line = 1;
            break;
        case 1:
            // Code 341 makes the written item "341-" plus the name, 23 characters here, so ending
            // at 80 starts it at 57.
            check.banco = QStringLiteral("341");
            check.nomeBanco = c.text;
            lay.colunas[8] = QString::number(c.column);
            line = 10;
            break;
        case 2:
            words = c.text;
            lay.colunas[1] = QString::number(c.column);
            line = 3;
            break;
        case 3:
            check.numero = c.text;
            lay.colunas[9] = QString::number(c.column);
            line = 12;
            break;
        case 4:
            check.favorecido = c.text;
            lay.colunas[3] = QString::number(c.column);
            line = 6;
            break;
        }
        const Composition result = compose(check, lay, words);
        ASSERT_TRUE(result.ok()) << c.what;
        EXPECT_EQ(linesOf(result.text)[line - 1], c.shown) << c.what;
    }
}

TEST(Composicao, LaterItemInTheSameCellReplacesTheEarlier) {
    CopyLayout lay = spreadOut();
    lay.colunas[5] = lay.colunas[4]; // the day on the city's cell
    const Composition result = compose(ordinaryCheck(), lay);
    ASSERT_TRUE(result.ok());
    // The day takes the cell whole: nothing of "São Paulo" is left after the "5", while month and
    // year keep their columns 33 and 45.
    EXPECT_EQ(linesOf(result.text)[7], QStringLiteral("5").leftJustified(33) + QStringLiteral("Março") +
                                           QString(7, u' ') + QStringLiteral("2024"));
}

TEST(Composicao, BackLinesStayWithinTheCopy) {
    struct Case {
        int l8;
        int first; // copy line of back line 1
    } cases[] = {{1, 1}, {16, 16}, {19, 19}, {20, 19}, {21, 19}, {22, 19}, {99, 19}};
    for (const Case& c : cases) {
        CheckOnScreen check = ordinaryCheck();
        // Three non-empty back lines, so each of the three copy lines can be checked.
        check.verso = {QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres")};
        //                        l1  l2  l3  l4  l5  l6  l7  l8
        CopyLayout lay = layout({2, 4, 5, 7, 9, 11, 11, c.l8}, {0, 0, 0, 0, 0, 30, 33, 45, 0, 40, 60});
        const Composition result = compose(check, lay);
        ASSERT_TRUE(result.ok()) << c.l8;
        const QStringList lines = linesOf(result.text);
        ASSERT_EQ(lines.size(), 21);
        // Back lines are at column 60, so whatever follows the 60th character is the back line
        // alone.
        EXPECT_EQ(lines[c.first - 1].mid(60), QStringLiteral("um")) << c.l8;
        EXPECT_EQ(lines[c.first].mid(60), QStringLiteral("dois")) << c.l8;
        EXPECT_EQ(lines[c.first + 1].mid(60), QStringLiteral("tres")) << c.l8;
    }
}

// ---- Words and dates -----------------------------------------------------------------

TEST(Composicao, WordsAreCutAtTheLastBlankWithinEightyOneCharacters) {
    // 79 characters and a blank, 80 in all.
    const QString eighty = QString(79, u'x') + u' ';
    // Text under 80 characters stays whole with an empty second line. Text of 80 or more is cut at
    // the last blank among the first 81 characters; that blank is dropped and the second line
    // loses its trailing blanks. With no such blank there is no result, even at exactly 80.
    struct Case {
        const char* what;
        QString words;
        bool splits;
        QString first, second;
    } cases[] = {
        {"79 characters stay whole", QString(79, u'a'), true, QString(79, u'a'), QString()},
        {"95 with a blank at 81", QString(80, u'a') + u' ' + QString(14, u'b'), true, QString(80, u'a'),
         QString(14, u'b')},
        {"exactly 80 is cut too", QString(40, u'a') + u' ' + QString(39, u'b'), true, QString(40, u'a'),
         QString(39, u'b')},
        {"80 ending in a blank", eighty, true, QString(79, u'x'), QString()},
        {"second line keeps its leading blanks", QString(80, u'a') + QStringLiteral("   b  "), true,
         QString(80, u'a'), QStringLiteral("  b")},
        {"the real billions", kWordsBillions, true,
         QStringLiteral("Nove Bilhões, Oitocentos e Setenta e Seis Milhões, Quinhentos e Quarenta e Três"),
         QStringLiteral("Mil, Duzentos e Dez Reais e Noventa e Nove Centavos")},
        {"no blank among the first 81", QString(81, u'a') + QStringLiteral(" b"), false, {}, {}},
        {"80 without a blank", QString(80, u'a'), false, {}, {}},
    };
    for (const Case& c : cases) {
        const auto lines = copies::splitWords(c.words);
        ASSERT_EQ(lines.has_value(), c.splits) << c.what;
        if (!lines) continue;
        EXPECT_EQ(lines->first, c.first) << c.what;
        EXPECT_EQ(lines->second, c.second) << c.what;
        // Whatever the input, the first line never exceeds 80 characters.
        EXPECT_LE(lines->first.size(), 80) << c.what;
    }
}

TEST(Composicao, CheckDatesGiveDayAndFourDigitYear) {
    // Two-digit years from 50 read as 19xx and those below as 20xx, so 49 gives 2049. Single-digit
    // day and month and a four-digit year are accepted, and impossible days such as 29/02/23 or
    // 31/04/24 give no date.
    struct Case {
        const char* date;
        int day, month;
        const char* year; // nullptr: no date
    } cases[] = {
        {"05/03/24", 5, 3, "2024"},  {"31/12/99", 31, 12, "1999"},  {"01/01/50", 1, 1, "1950"},
        {"01/01/49", 1, 1, "2049"},  {"29/02/24", 29, 2, "2024"},   {"29/02/00", 29, 2, "2000"},
        {"5/3/24", 5, 3, "2024"},    {"15/03/2024", 15, 3, "2024"}, {"29/02/23", 0, 0, nullptr},
        {"31/04/24", 0, 0, nullptr}, {"05/13/24", 0, 0, nullptr},   {"", 0, 0, nullptr},
        {"05/03", 0, 0, nullptr},    {"aa/bb/cc", 0, 0, nullptr},   {"05/03/2", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        const auto date = copies::readCheckDate(QString::fromLatin1(c.date));
        ASSERT_EQ(date.has_value(), c.year != nullptr) << c.date;
        if (!date) continue;
        EXPECT_EQ(date->day, c.day) << c.date;
        EXPECT_EQ(date->month, c.month) << c.date;
        EXPECT_EQ(date->year, QString::fromLatin1(c.year)) << c.date;
    }
}

// ---- Failures ------------------------------------------------------------------------

TEST(Composicao, FailuresSayHowFarTheCompositionWent) {
    // Outcomes follow the order of work: the date is read first, then the words are split and the
    // back lines taken, then the layout is checked. Date and words failures leave wordsLine1 empty
    // and backLinesTaken false, layout failures already have both, and no failure writes text.
    struct Case {
        const char* what;
        // The change gets the layout as an optional so the "no layout" case can empty it.
        std::function<void(CheckOnScreen&, std::optional<CopyLayout>&, QString&)> change;
        Composition::Outcome outcome;
        bool wordsSplit;
    } cases[] = {
        {"date is no date", [](auto& c, auto&, auto&) { c.data = QStringLiteral("31/02/24"); },
         Composition::BadDate, false},
        {"date empty", [](auto& c, auto&, auto&) { c.data.clear(); }, Composition::BadDate, false},
        {"words with nowhere to cut", [](auto&, auto&, auto& w) { w = QString(90, u'x'); },
         Composition::WordsUnsplittable, false},
        {"no layout", [](auto&, auto& l, auto&) { l.reset(); }, Composition::NoLayout, true},
        {"empty line", [](auto&, auto& l, auto&) { l->linhas[0].clear(); }, Composition::BadPosition, true},
        {"column not a number", [](auto&, auto& l, auto&) { l->colunas[4] = QStringLiteral("1x"); },
         Composition::BadPosition, true},
        {"line 0", [](auto&, auto& l, auto&) { l->linhas[3] = QStringLiteral("0"); },
         Composition::BadPosition, true},
        {"line 23", [](auto&, auto& l, auto&) { l->linhas[3] = QStringLiteral("23"); },
         Composition::BadPosition, true},
        {"back lines from line 0", [](auto&, auto& l, auto&) { l->linhas[7] = QStringLiteral("0"); },
         Composition::BadPosition, true},
        {"column 91", [](auto&, auto& l, auto&) { l->colunas[3] = QStringLiteral("91"); },
         Composition::BadPosition, true},
        {"column -1", [](auto&, auto& l, auto&) { l->colunas[3] = QStringLiteral("-1"); },
         Composition::BadPosition, true},
        {"bank name too long to push back",
         [](auto& c, auto& l, auto&) {
             // The bank item would be "001-" plus 85 characters, 89 in all, more than the 80
             // columns it could be moved back into.
             c.nomeBanco = QString(85, u'B');
             l->colunas[8] = QStringLiteral("10");
         },
         Composition::BadPosition, true},
        {"second line of words off the grid",
         [](auto&, auto& l, auto& w) {
             w = kWordsBillions;
             l->linhas[2] = QStringLiteral("30");
         },
         Composition::BadPosition, true},
    };
    for (const Case& c : cases) {
        CheckOnScreen check = ordinaryCheck();
        std::optional<CopyLayout> lay = spreadOut();
        QString words = kWords1234;
        c.change(check, lay, words);
        // composeCopy is called directly so the optional layout, empty in one case, can be passed.
        const Composition result = composeCopy(check, words, QStringLiteral("Março"), lay);
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(result.wordsLine1.has_value(), c.wordsSplit) << c.what;
        EXPECT_EQ(result.backLinesTaken, c.wordsSplit) << c.what;
        EXPECT_FALSE(result.written) << c.what;
        EXPECT_TRUE(result.text.isEmpty()) << c.what;
    }
}

TEST(Composicao, UnusedSecondLineOfWordsNeedsNoPosition) {
    CopyLayout lay = spreadOut();
    // kWords1234 fits one line, so the empty line and the non-numeric column of the second words
    // line are never read.
    lay.linhas[2].clear();
    lay.colunas[2] = QStringLiteral("abc");
    EXPECT_TRUE(compose(ordinaryCheck(), lay).ok());
}

TEST(Composicao, OverlapKeepsWhatWasWrittenBeforeIt) {
    // The city at column 10 runs to column 30; the day starts inside it at 25.
    CheckOnScreen check = ordinaryCheck();
    check.cidade = QStringLiteral("Ribeirão das Neves 1"); // 20 characters
    CopyLayout lay = spreadOut();
    lay.colunas[4] = QStringLiteral("10");
    lay.colunas[5] = QStringLiteral("25");
    const Composition result = compose(check, lay);
    // Composition stops at the overlap yet still marks the text written, and keeps it up to the
    // line of the clash without the clashing day.
    EXPECT_EQ(result.outcome, Composition::Overlap);
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.wordsLine1, kWords1234);
    const QStringList lines = linesOf(result.text);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("R$1.234,56"));
    EXPECT_EQ(lines[6], QString());
    EXPECT_EQ(lines[7], QString(10, u' ') + check.cidade);
}

TEST(Composicao, NothingMayFollowARightAlignedItemOnItsLine) {
    // A payee of 45 characters at column 50 would reach 95: it is set to end at 80,
    // and the city after it on the same line has no room left.
    CheckOnScreen check = ordinaryCheck();
    check.favorecido = QString(45, u'P');
    CopyLayout lay = spreadOut();
    lay.linhas[3] = lay.linhas[4];
    lay.colunas[3] = QStringLiteral("50");
    lay.colunas[4] = QStringLiteral("78");
    lay.colunas[5] = QStringLiteral("0");
    lay.colunas[6] = QStringLiteral("2");
    lay.colunas[7] = QStringLiteral("10");
    const Composition result = compose(check, lay);
    EXPECT_EQ(result.outcome, Composition::Overlap);
    // Day, month and year at 0, 2 and 10 end at column 14, so 21 blanks bring the payee to 35, and
    // 35 + 45 = 80. The text ends there because the city at 78 is not written.
    EXPECT_TRUE(result.text.endsWith(QString(21, u' ') + QString(45, u'P'))) << qPrintable(result.text);
}
