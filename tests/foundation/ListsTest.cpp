/*
 * Checks how lists are built and filled. LinhaHistorico lays out a fixed-width 138-character
 * history line. CarregaLista(tipo) fills the target that DefineDestinoLista registered for that
 * kind: kind 3 lists the Log and totals valid checks in TotalCheques, and kinds 0, 1, 2 and 9 list
 * register tables as "Codigo - Nome" lines in case-insensitive order. That order is compared with
 * a slow reference fold, and also with the KXNOCASE collation and the kxfold SQL function.
 * replaceLines and keepLineSizes must leave a QListWidget exactly as a plain clear and refill
 * would. Rows are inserted with SQL before AbreBanco opens the record sets.
 */
#include "foundation/Lists.h"

#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "platform/SqliteText.h"
#include "support/AppFixture.h"
#include "support/WindowTestSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStringListModel>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

// A run of n spaces, used to build the expected padded columns.
QString blanks(int n) {
    return QString(n, u' ');
}

// One Log row as SQL literal texts; a nullptr field is passed to sqlLiteral for a NULL cell, which
// the null-payee case relies on.
struct LogRow {
    const char* StCancel;
    const char* NRCH;
    const char* Banco;
    const char* V_CH;
    const char* Data;
    const char* Favor;
    const char* Index;
};

// The kinds that have a list; TearDown releases each one, and KindsWithoutAListTouchNothing
// registers a counting target for each.
constexpr int kKinds[] = {0, 1, 2, 3, 9};

} // namespace

class ListsTest : public AppFixture {
protected:
    // Targets are released before the base teardown, so no registration outlives the widgets of a
    // finished test.
    void TearDown() override {
        for (int tipo : kKinds)
            LiberaDestinoLista(tipo);
        AppFixture::TearDown();
    }

    // Codigo is the last five characters of Index, for example "0000000042" gives "00042", or NULL
    // when Index is NULL.
    void addLog(const LogRow& r) const {
        sql(QStringLiteral("INSERT INTO Log (StCancel, NRCH, Banco, V_CH, Data, Favor, \"Index\", Codigo) "
                           "VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                .arg(sqlLiteral(r.StCancel), sqlLiteral(r.NRCH), sqlLiteral(r.Banco), sqlLiteral(r.V_CH),
                     sqlLiteral(r.Data), sqlLiteral(r.Favor), sqlLiteral(r.Index),
                     sqlLiteral(r.Index ? QByteArray(r.Index).right(5).constData() : nullptr)));
    }
    void addRegister(const QString& table, const char* codigo, const char* nome) const {
        sql(QStringLiteral("INSERT INTO %1 (Codigo, Nome) VALUES (%2, %3)")
                .arg(table, sqlLiteral(codigo), sqlLiteral(nome)));
    }
};

// ---- The history line ----

struct LineCase {
    const char* what;
    LogLineFields row;
    // Expected columns, separators apart.
    QString status, nrch, banco, amount, data, favor, index;
};

// Fixed columns: 0-2 mark ("C |" or "  |"), 3-14 check number right-aligned, 15-17 separator,
// 18-20 bank, 21-23 separator, 24-39 amount right-aligned with dot groups and two decimals, 40-42
// separator, 43-50 date, 51-53 separator, 54-127 payee, and 128-137 index right-aligned, with no
// separator before the index.
TEST(LinhaHistorico, EveryColumnKeepsItsPlaceWhateverTheFieldHolds) {
    const QString longPayee = QString(70, u'P') + QStringLiteral("ABCDEFGH"); // 78 characters
    // Worked cases: "1234,5" becomes "1.234,50"; ",5" becomes "0,50"; a 14-digit check number
    // keeps its right 12; "0012" keeps its left 3; "9999999999,99" fills all 16 columns exactly;
    // "12345678901,00" cannot fit and shows 16 asterisks instead of a cut figure.
    const LineCase cases[] = {
        {"valid check, amount regrouped and right-aligned",
         {" ", "123456", "001", "1234,5", "15/03/24", "JOSE DA SILVA", "0000000042"},
         "  |",
         "      123456",
         "001",
         "        1.234,50",
         "15/03/24",
         QStringLiteral("JOSE DA SILVA") + blanks(61),
         "0000000042"},
        {"cancelled check",
         {"C", "7", "237", "100,00", "01/01/24", "X", "0000000001"},
         "C |",
         "           7",
         "237",
         "          100,00",
         "01/01/24",
         QStringLiteral("X") + blanks(73),
         "0000000001"},
        {"empty fields give blanks of their width",
         {"", "", "", "", "", "", ""},
         "  |",
         blanks(12),
         blanks(3),
         blanks(16),
         blanks(8),
         blanks(74),
         blanks(10)},
        {"one-blank check number, as logged when none was typed",
         {" ", " ", "001", ",5", "15/03/24", ".", "0000000003"},
         "  |",
         blanks(12),
         "001",
         "            0,50",
         "15/03/24",
         QStringLiteral(".") + blanks(73),
         "0000000003"},
        {"an amount that does not read as one shows blanks",
         {" ", "1", "001", "12x", "15/03/24", "A", "0000000004"},
         "  |",
         "           1",
         "001",
         blanks(16),
         "15/03/24",
         QStringLiteral("A") + blanks(73),
         "0000000004"},
        {"lower-case c is not the cancelled mark",
         {"c", "1", "001", "1", "15/03/24", "A", "1"},
         "  |",
         "           1",
         "001",
         "            1,00",
         "15/03/24",
         QStringLiteral("A") + blanks(73),
         "         1"},
        {"too long: left-aligned fields keep their left, keys their right",
         {" ", "12345678901234", "0012", "9999999999,99", "15/03/2024", longPayee.toUtf8().constData(),
          "000000000042"},
         "  |",
         "345678901234",
         "001",
         "9.999.999.999,99",
         "15/03/20",
         longPayee.left(74),
         "0000000042"},
        {"short bank code is padded on the right",
         {" ", "1", "1", "0", "1/3/24", "A", "42"},
         "  |",
         "           1",
         "1  ",
         "            0,00",
         "1/3/24  ",
         QStringLiteral("A") + blanks(73),
         "        42"},
        {"an amount too wide for its columns is not cut into another figure",
         {" ", "1", "001", "12345678901,00", "15/03/24", "A", "0000000005"},
         "  |",
         "           1",
         "001",
         QString(16, u'*'),
         "15/03/24",
         QStringLiteral("A") + blanks(73),
         "0000000005"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString line = LinhaHistorico(c.row);
        // Every line is 138 characters long, whatever its fields hold.
        ASSERT_EQ(line.size(), 138) << line.toStdString();
        EXPECT_EQ(line.mid(0, 3), c.status);
        EXPECT_EQ(line.mid(3, 12), c.nrch);
        EXPECT_EQ(line.mid(15, 3), " | ");
        EXPECT_EQ(line.mid(18, 3), c.banco);
        EXPECT_EQ(line.mid(21, 3), " | ");
        EXPECT_EQ(line.mid(24, 16), c.amount);
        EXPECT_EQ(line.mid(40, 3), " | ");
        EXPECT_EQ(line.mid(43, 8), c.data);
        EXPECT_EQ(line.mid(51, 3), " | ");
        EXPECT_EQ(line.mid(54, 74), c.favor);
        EXPECT_EQ(line.mid(128, 10), c.index);
    }
}

// ---- The history list ----

TEST_F(ListsTest, HistoryListsTheLogInItsOrderAndTotalsTheValidChecks) {
    // One cancelled row, two valid ones (one with a NULL mark) and one with an unreadable amount.
    // Only 10,00 + 2,50 counts, giving 1250 in cents.
    addLog({"C", "900", "237", "100,00", "02/03/24", "CANCELADO", "0000000001"});
    addLog({" ", "17", "001", "10,", "01/03/24", "PRIMEIRO", "0000000002"});
    addLog({nullptr, "SEQ:00003", "104", "2,5", "03/03/24", nullptr, "0000000003"});
    addLog({" ", "18", "001", "quinze", "04/03/24", "SEM VALOR", "0000000004"});
    // The fourth flag opens the Log, which the later RsLog checks rely on; a null result means the
    // call succeeded.
    ASSERT_TRUE(AbreBanco(0, 0, 0, 1, 0).isNull());

    // The preset line and total show that a fill replaces what was there.
    QStringListModel model(QStringList{"left over"});
    QLineEdit total;
    DefineDestinoLista(3, listModelTarget(&model, &total));
    TotalCheques = 99999;
    CarregaLista(3);

    const QStringList lines = model.stringList();
    ASSERT_EQ(lines.size(), 4);
    QStringList keys, marks;
    for (const QString& line : lines) {
        // From column 128 on is the index key, which gives the listed order.
        keys.append(line.mid(128));
        marks.append(line.left(3));
    }
    EXPECT_EQ(keys, QStringList({"0000000001", "0000000002", "0000000003", "0000000004"})) << "not sorted";
    // A NULL mark lists as a valid check.
    EXPECT_EQ(marks, QStringList({"C |", "  |", "  |", "  |"}));
    EXPECT_EQ(lines[2].mid(54, 74), blanks(74)) << "Null payee";
    EXPECT_EQ(TotalCheques, 1250) << "10,00 + 2,50; the cancelled 100,00 and the unreadable amount left out";
    EXPECT_EQ(total.text(), "12,50");
    // A fill leaves the Log record set at its end.
    EXPECT_TRUE(RsLog.isEOF());

    // A located row replaces the record set; the next fill lists only it.
    ASSERT_EQ(LocalizaCodigo("0000000001", 3), 1);
    CarregaLista(3);
    EXPECT_EQ(model.stringList().size(), 1);
    EXPECT_EQ(TotalCheques, 0);
    EXPECT_EQ(total.text(), "0,00");
}

// Both a Log never opened and an opened but empty one clear the list, show "0,00" and zero the
// total.
TEST_F(ListsTest, EmptyOrClosedLogEmptiesTheListAndShowsZero) {
    QStringListModel model(QStringList{"left over"});
    QLineEdit total("123,00");
    DefineDestinoLista(3, listModelTarget(&model, &total));

    TotalCheques = 500;
    CarregaLista(3); // RsLog never opened
    EXPECT_TRUE(model.stringList().isEmpty());
    EXPECT_EQ(total.text(), "0,00");
    EXPECT_EQ(TotalCheques, 0);

    ASSERT_TRUE(AbreBanco(0, 0, 0, 1, 0).isNull());
    model.setStringList({"left over"});
    TotalCheques = 500;
    CarregaLista(3);
    EXPECT_TRUE(model.stringList().isEmpty());
    EXPECT_EQ(total.text(), "0,00");
    EXPECT_EQ(TotalCheques, 0);
}

// No target is registered for kind 3 here, yet the fill still walks the Log and sums it: 1.000,01
// + (-0,01) gives 100000 cents, so dot groups and negative amounts are both read.
TEST_F(ListsTest, TotalIsComputedWithNoHistoryWindow) {
    addLog({" ", "1", "001", "1.000,01", "01/03/24", "A", "0000000001"});
    addLog({" ", "2", "001", "-0,01", "01/03/24", "B", "0000000002"});
    ASSERT_TRUE(AbreBanco(0, 0, 0, 1, 0).isNull());
    CarregaLista(3);
    EXPECT_EQ(TotalCheques, 100000);
    EXPECT_TRUE(RsLog.isEOF());
}

// ---- The register lists ----

TEST_F(ListsTest, RegisterListsShowCodeAndNameAsStoredSortedByText) {
    // Each register kind together with the table it lists and the record set the fill walks.
    struct Kind {
        int tipo;
        const char* table;
        platform::RecordSet* rs;
    };
    const Kind kinds[] = {{0, "Favorecido", &RsFavorecido},
                          {1, "Cidade", &RsCidade},
                          {2, "Bancos", &RsBancos},
                          {9, "Script", &RsScript}};
    for (const Kind& k : kinds) {
        // The same five rows go into every table, including a NULL name, a blank-padded name and
        // codes that differ only in case.
        addRegister(k.table, "010", "alfa");
        addRegister(k.table, "002", " Beta  ");
        addRegister(k.table, "ABD", "Y");
        addRegister(k.table, "001", nullptr);
        addRegister(k.table, "abc", "X");
    }
    ASSERT_TRUE(AbreBanco(1, 1, 1, 0, 0).isNull());
    // An empty filter on kind 9 leaves all five Script rows, which the loop below expects.
    FiltraTabela("", 9);

    // Letter case does not lead the order: "abc" before "ABD".
    const QStringList expected{"001 - ", "002 -  Beta  ", "010 - alfa", "abc - X", "ABD - Y"};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.table);
        QListWidget list;
        list.addItem("left over");
        DefineDestinoLista(k.tipo, listWidgetTarget(&list));
        CarregaLista(k.tipo);
        EXPECT_EQ(linesOf(&list), expected);
        // After a fill no line is current.
        EXPECT_EQ(list.currentRow(), -1) << "no line chosen";
        EXPECT_TRUE(k.rs->isEOF());
        // The fill walks to the end without dropping rows.
        EXPECT_EQ(k.rs->RecordCount(), 5);
    }

    // A prefix filter leaves fewer rows; the list follows it.
    QListWidget list;
    DefineDestinoLista(0, listWidgetTarget(&list));
    // Only codes starting with "00" remain, so "010" and the letter codes drop out.
    FiltraTabela("00", 0);
    CarregaLista(0);
    EXPECT_EQ(linesOf(&list), QStringList({"001 - ", "002 -  Beta  "}));
}

namespace {

// The order the lists and the KXNOCASE collation have always had, worked out the long
// way: both texts composed and case-folded, compared by their letters without accents,
// then as folded; equal only when folded alike.
QString referenceFolded(const QString& s) {
    // Reference fold: compose to NFC, then case-fold the whole text at once.
    return s.normalized(QString::NormalizationForm_C).toCaseFolded();
}

// Three tiers: texts that fold alike are equal; otherwise the folded texts are compared with their
// non-spacing marks removed after NFD; if those tie, the folded texts themselves decide. "Sântos"
// against "Santos" ties at the second tier and sorts after it at the third, because "â" comes
// after "a".
int referenceNoCase(const QString& a, const QString& b) {
    const auto base = [](const QString& s) {
        QString out;
        for (const QChar c : s.normalized(QString::NormalizationForm_D))
            if (c.category() != QChar::Mark_NonSpacing) out += c;
        return out;
    };
    const QString fa = referenceFolded(a), fb = referenceFolded(b);
    if (fa == fb) return 0;
    if (const int byBase = QString::compare(base(fa), base(fb))) return byBase < 0 ? -1 : 1;
    return QString::compare(fa, fb) < 0 ? -1 : 1;
}

// Lines the fold calls equal fall back to their raw text, so "00001 - SANTOS" comes before "00001
// - Santos" ('A' is below 'a').
bool referenceLess(const QString& a, const QString& b) {
    const int byText = referenceNoCase(a, b);
    return byText != 0 ? byText < 0 : QString::compare(a, b) < 0;
}

struct OrderCase {
    const char* what;
    const char* line;
};

// Lines chosen where case folding, composition or code-point order is easy to get wrong; each is
// paired with every other one below.
const OrderCase kOrderCases[] = {
    {"plain", "00001 - Santos"},
    {"capitals", "00001 - SANTOS"},
    {"same letters, other case", "00001 - santos"},
    {"accent beside its letter", "00001 - Sântos"},
    {"accent in capitals", "00001 - SÂNTOS"},
    {"combining accent, same folded text", "00001 - Sa\u0302ntos"},
    {"combining accent on a capital", "00001 - SA\u0302NTOS"},
    {"two combining accents in either order", "00001 - Sa\u0323\u0302ntos"},
    {"two combining accents, other order", "00001 - Sa\u0302\u0323ntos"},
    {"leading blank", " 00001 - Santos"},
    {"two leading blanks", "  00001 - Santos"},
    {"name with leading blanks", "00001 -   Santos"},
    {"trailing blank", "00001 - Santos "},
    {"empty name", "00001 - "},
    {"empty line", ""},
    {"digits after the code", "00001 - 2 Irmãos"},
    {"digits order", "00010 - Ana"},
    {"digits order, shorter", "0001 - Ana"},
    {"letters as code", "ABCDE - Ana"},
    {"lower letters as code", "abcde - ana"},
    {"accented capital first", "Édson"},
    {"plain base", "Edson"},
    {"lower accented", "édson"},
    {"sorts after e", "ELIO"},
    {"cedilla", "Conceição"},
    {"cedilla in capitals", "CONCEIÇÃO"},
    {"without cedilla", "Conceicao"},
    {"sharp s", "Straße"},
    {"capital sharp s", "STRAẞE"},
    {"ss", "Strasse"},
    {"micro sign folds to Greek mu", "µm"},
    {"Greek mu", "μm"},
    {"n with apostrophe folds to two letters", "ŉa"},
    {"dotted capital I", "İris"},
    {"dotless i", "ıris"},
    {"ligature", "ﬁm"},
    {"Latin Extended-B", "ǅabc"},
    {"spacing modifier", "ʼabc"},
    {"between Z and a", "_Ana"},
    {"bracket", "[Ana"},
    {"backquote", "`Ana"},
    {"tilde", "~Ana"},
    {"non-breaking space", "\u00A0Ana"},
    {"byte-order mark after the code", "00002 - \uFEFFAna"},
    {"beyond the BMP, a surrogate pair", "\U0001D400na"},
    {"private use, above the surrogates", "\uE000na"},
    {"Z and accent", "Zé"},
    {"Z plain", "ze"},
};

} // namespace

// The lists and the collation fold each text once, or letter by letter from a table;
// their order must stay the one above, pair by pair, for a whole list whatever order
// the lines came in, and in the database's ORDER BY.
TEST_F(ListsTest, ListOrderIsTheFoldedOrderItAlwaysWas) {
    QStringList lines;
    for (const OrderCase& c : kOrderCases)
        lines.append(QString::fromUtf8(c.line));

    // The production fold must give the reference text for every case.
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(platform::foldCase(lines[i]), referenceFolded(lines[i])) << kOrderCases[i].what;

    // compareNoCase may return any magnitude, so only its sign is compared.
    const auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    for (qsizetype i = 0; i < lines.size(); ++i)
        for (qsizetype j = 0; j < lines.size(); ++j) {
            const QString& a = lines[i];
            const QString& b = lines[j];
            SCOPED_TRACE(std::string(kOrderCases[i].what) + " / " + kOrderCases[j].what);
            EXPECT_EQ(sign(platform::compareNoCase(a, b)), referenceNoCase(a, b));
            EXPECT_EQ(listLineLess(a, b), referenceLess(a, b));
            QStringList pair{a, b};
            sortListLines(pair);
            // When neither line is less, the pair keeps its given order.
            EXPECT_EQ(pair, referenceLess(b, a) ? QStringList({b, a}) : QStringList({a, b}));
        }

    QStringList expected = lines;
    std::stable_sort(expected.begin(), expected.end(), referenceLess);
    // A fixed seed makes the twenty shuffles the same on every run.
    std::mt19937 shuffler(7);
    for (int round = 0; round < 20; ++round) {
        QStringList sorted = lines;
        std::shuffle(sorted.begin(), sorted.end(), shuffler);
        sortListLines(sorted);
        EXPECT_EQ(sorted, expected) << "round " << round;
    }

    // The collation compares the stored UTF-8; ties keep the order of insertion.
    ASSERT_TRUE(AbreBanco(0, 0, 0, 0, 0).isNull());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QSqlQuery insert(BancoDados());
        insert.prepare(QStringLiteral("INSERT INTO Cidade (Codigo, Nome) VALUES (?, ?)"));
        insert.addBindValue(QString::number(i));
        insert.addBindValue(lines[i]);
        ASSERT_TRUE(insert.exec());
    }
    QStringList byName = lines;
    // The collation alone leaves ties, which rowid breaks in insertion order; a stable sort of the
    // inserted order by referenceNoCase reproduces that.
    std::stable_sort(byName.begin(), byName.end(),
                     [](const QString& a, const QString& b) { return referenceNoCase(a, b) < 0; });
    QSqlQuery select(BancoDados());
    ASSERT_TRUE(select.exec(QStringLiteral("SELECT Nome FROM Cidade ORDER BY Nome COLLATE KXNOCASE, rowid")));
    QStringList stored;
    while (select.next())
        stored.append(select.value(0).toString());
    EXPECT_EQ(stored, byName);

    // The SQL function folds the stored UTF-8 the same way.
    ASSERT_TRUE(select.exec(QStringLiteral("SELECT Nome, kxfold(Nome) FROM Cidade ORDER BY rowid")));
    // Rows come back in insertion order, so index i names the case the row came from.
    for (qsizetype i = 0; select.next(); ++i)
        EXPECT_EQ(select.value(1).toString(), referenceFolded(select.value(0).toString()))
            << kOrderCases[i].what;
}

// Cells the fast line builder leaves to the record set's own reading: each line must
// read as Codigo, " - " and Nome do through textAt.
TEST_F(ListsTest, RegisterLinesReadEveryCellAsTheRecordSetDoes) {
    // Each cell is an SQL expression pasted as it stands, so blobs cast to text, numbers and NULL
    // reach the table with their own storage types.
    struct Case {
        const char* what;
        const char* codigo; // SQL expressions
        const char* nome;
    };
    const Case cases[] = {
        {"accented", "'00001'", "'Conceição'"},
        {"null name", "'00002'", "NULL"},
        {"empty name", "'00003'", "''"},
        {"blanks kept", "'00004'", "'  Ana  '"},
        {"leading byte-order mark kept", "'00005'", "CAST(X'EFBBBF416E61' AS TEXT)"},
        {"two leading marks", "'00006'", "CAST(X'EFBBBFEFBBBF416E61' AS TEXT)"},
        {"mark inside", "'00007'", "CAST(X'41EFBBBF6E61' AS TEXT)"},
        {"broken UTF-8", "'00008'", "CAST(X'41C3' AS TEXT)"},
        {"stray continuation byte", "'00009'", "CAST(X'4180' AS TEXT)"},
        {"number as code", "10", "'Dez'"},
        {"real as name", "'00011'", "1.5"},
        {"beyond the BMP", "'00012'", "'\U0001D400'"},
        {"three-byte letter", "'00013'", "'10 €'"},
        {"first and last two-byte letters", "'00014'", "'\u0080\u07FF'"},
        {"overlong encoding", "'00015'", "CAST(X'41C0AF' AS TEXT)"},
        {"lead byte before a plain letter", "'00016'", "CAST(X'C341' AS TEXT)"},
    };
    for (const Case& c : cases)
        sql(QStringLiteral("INSERT INTO Favorecido (Codigo, Nome) VALUES (%1, %2)")
                .arg(QString::fromUtf8(c.codigo), QString::fromUtf8(c.nome)));
    ASSERT_TRUE(AbreBanco(0, 1, 0, 0, 0).isNull());
    // Every inserted row, broken UTF-8 included, must reach the record set.
    ASSERT_EQ(RsFavorecido.RecordCount(), int(std::size(cases)));

    const int codigo = RsFavorecido.columnOf(QStringLiteral("Codigo"));
    const int nome = RsFavorecido.columnOf(QStringLiteral("Nome"));
    QStringList expected;
    // Expected lines come from textAt on each row, then are sorted by listLineLess; registerLines
    // must match them line for line.
    for (int r = 0; r < RsFavorecido.RecordCount(); ++r)
        expected.append(RsFavorecido.textAt(r, codigo) + QStringLiteral(" - ") +
                        RsFavorecido.textAt(r, nome));
    std::stable_sort(expected.begin(), expected.end(), listLineLess);
    const QStringList lines = registerLines(RsFavorecido);
    ASSERT_EQ(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i;
    // An empty record set gives no lines.
    EXPECT_TRUE(registerLines(platform::RecordSet()).isEmpty());
}

// A refilled list box is left as a cleared and refilled one would be: the same lines,
// no current or selected line, and the same scroll position, whatever changed.
TEST(ReplaceLines, LeavesTheListAsClearingAndAddingWould) {
    // Sixty long lines, so a 200 by 120 list scrolls both ways.
    QStringList many;
    for (int i = 0; i < 60; ++i)
        many << QStringLiteral("%1 - Nome %2 com um texto bem comprido para rolar")
                    .arg(i, 5, 10, QChar(u'0'))
                    .arg(i);
    auto without = [&many](qsizetype at) {
        QStringList lines = many;
        lines.removeAt(at);
        return lines;
    };
    auto with = [&many](qsizetype at, const QString& line) {
        QStringList lines = many;
        lines.insert(at, line);
        return lines;
    };
    auto changed = [&many](qsizetype at) {
        QStringList lines = many;
        lines[at] += QStringLiteral(" novo");
        return lines;
    };
    struct Case {
        const char* what;
        QStringList before;
        QStringList after;
    };
    const Case cases[] = {
        {"unchanged", many, many},
        {"one added in the middle", many, with(30, QStringLiteral("00029 - Zeca"))},
        {"one deleted in the middle", many, without(30)},
        {"one changed", many, changed(30)},
        {"first deleted", many, without(0)},
        {"last added", many, with(60, QStringLiteral("99999 - Zeca"))},
        {"filtered to a few", many, many.mid(10, 3)},
        {"emptied", many, {}},
        {"filled from empty", {}, many},
        {"a repeated line dropped", {"a", "a", "b"}, {"a", "b"}},
        {"a line repeated", {"a", "b"}, {"a", "a", "b"}},
    };
    // One list is refilled by clear and addItems, its twin by replaceLines, and every visible
    // state must then match.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QListWidget cleared, replaced;
        QList<int> pickedRows[2];
        QListWidget* lists[2] = {&cleared, &replaced};
        for (int k = 0; k < 2; ++k) {
            QListWidget* list = lists[k];
            list->resize(200, 120);
            list->addItems(c.before);
            list->show();
            settle();
            // Only lists long enough get a current row and a horizontal offset, which the refill
            // must reset exactly as clearing does.
            if (list->count() > 40) {
                list->setCurrentRow(40);
                list->horizontalScrollBar()->setValue(20);
            }
            settle();
            // Connected after the setup, so only rows that become current during the refill are
            // recorded; row -1 is left out.
            QObject::connect(list, &QListWidget::currentRowChanged, list, [&pickedRows, k](int row) {
                if (row >= 0) pickedRows[k] << row;
            });
        }
        cleared.clear();
        cleared.addItems(c.after);
        replaceLines(&replaced, c.after);
        // Lets queued layout run before the scroll bars are read.
        settle();
        EXPECT_EQ(linesOf(&replaced), c.after);
        EXPECT_EQ(replaced.currentRow(), cleared.currentRow());
        EXPECT_TRUE(replaced.selectedItems().isEmpty());
        EXPECT_EQ(replaced.verticalScrollBar()->value(), cleared.verticalScrollBar()->value());
        EXPECT_EQ(replaced.horizontalScrollBar()->value(), cleared.horizontalScrollBar()->value());
        EXPECT_EQ(pickedRows[1], pickedRows[0]) << "no line becomes current by itself";
    }
}

// Lines given one after another are compared with those given before; a list changed
// by other code meanwhile is read back instead, whatever that code did to it.
TEST(ReplaceLines, ListChangedByOtherCodeMeanwhileEndsAsGiven) {
    QStringList lines;
    for (int i = 0; i < 12; ++i)
        lines << QStringLiteral("%1 - Nome %2").arg(i, 5, 10, QChar(u'0')).arg(i);
    QStringList fewer = lines;
    fewer.removeAt(4);
    const struct {
        const char* what;
        std::function<void(QListWidget&)> meanwhile;
    } cases[] = {
        {"nothing", {}},
        {"a line's text set", [](QListWidget& l) { l.item(3)->setText(QStringLiteral("outra")); }},
        {"a line added", [](QListWidget& l) { l.addItem(QStringLiteral("00003 - Nome 3")); }},
        {"a line taken", [](QListWidget& l) { delete l.takeItem(7); }},
        {"a line taken and another added",
         [](QListWidget& l) {
             delete l.takeItem(0);
             l.addItem(QStringLiteral("zzz"));
         }},
        {"cleared", [](QListWidget& l) { l.clear(); }},
        {"sorted the other way", [](QListWidget& l) { l.sortItems(Qt::DescendingOrder); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QListWidget list;
        // The first call fills the list; the change made meanwhile must not stop the next call
        // from ending with exactly the given lines.
        replaceLines(&list, lines);
        if (c.meanwhile) c.meanwhile(list);
        replaceLines(&list, fewer);
        EXPECT_EQ(linesOf(&list), fewer);
        // Going back to the full set checks the state left by the previous call as well.
        replaceLines(&list, lines);
        EXPECT_EQ(linesOf(&list), lines);
    }
}

// Sizes kept by text must be the ones the view would measure, also after the font
// changes.
TEST(KeepLineSizes, ListIsLaidOutAsWithoutIt) {
    QListWidget measured, kept;
    // Only this twin keeps line sizes; the other is measured by the view as usual.
    keepLineSizes(&kept);
    const QStringList shortLines{"00001 - Ana", "00002 - Bia"};
    const QStringList longLines{"00001 - Ana", "00002 - " + QString(60, u'W'), "00003 - Bia"};
    // The scroll range and each line's rectangle must match the measured twin after layout.
    auto compare = [&](const char* step) {
        settle();
        ASSERT_EQ(kept.count(), measured.count()) << step;
        EXPECT_EQ(kept.horizontalScrollBar()->maximum(), measured.horizontalScrollBar()->maximum()) << step;
        for (int i = 0; i < kept.count(); ++i)
            EXPECT_EQ(kept.visualItemRect(kept.item(i)), measured.visualItemRect(measured.item(i)))
                << step << ", line " << i;
    };
    for (QListWidget* list : {&measured, &kept}) {
        list->resize(200, 120);
        list->addItems(shortLines);
        list->show();
    }
    compare("first fill");
    for (QListWidget* list : {&measured, &kept})
        replaceLines(list, longLines);
    compare("a long line added");
    // A doubled font changes every line's size, so sizes kept from before must not be reused.
    for (QListWidget* list : {&measured, &kept}) {
        QFont bigger = list->font();
        bigger.setPointSizeF(bigger.pointSizeF() * 2);
        list->setFont(bigger);
    }
    compare("font made larger");
    for (QListWidget* list : {&measured, &kept})
        replaceLines(list, shortLines);
    compare("the long line gone");
    // Text set on an item directly, not through replaceLines, must also be measured again.
    for (QListWidget* list : {&measured, &kept})
        list->item(1)->setText("00002 - " + QString(40, u'M'));
    compare("a line's text changed in place");
    // clear and addItems bypass replaceLines, and new lines must get their own sizes.
    for (QListWidget* list : {&measured, &kept}) {
        list->clear();
        list->addItems({"00009 - " + QString(50, u'W'), "00010 - i"});
    }
    compare("every line replaced by others");
}

// Kinds 4, 5, 8, 10 and -1 have no list: filling them calls no target, leaves the total alone and
// moves no record set.
TEST_F(ListsTest, KindsWithoutAListTouchNothing) {
    addLog({" ", "1", "001", "5,00", "01/03/24", "A", "0000000001"});
    addRegister("Transferencia", "001", "A");
    ASSERT_TRUE(AbreBanco(1, 1, 1, 1, 1).isNull());

    int calls = 0;
    // Counts both kinds of callback, the one given lines and the one given text.
    const ListTarget counting{[&](const QStringList&) { ++calls; }, [&](const QString&) { ++calls; }};
    for (int tipo : kKinds)
        DefineDestinoLista(tipo, counting);
    // Kind 4 takes no registration, so this target is never called through it.
    DefineDestinoLista(4, counting); // ignored: kind 4 has no list
    TotalCheques = 777;

    for (int tipo : {4, 5, 8, 10, -1})
        CarregaLista(tipo);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TotalCheques, 777);
    EXPECT_EQ(RsLog.position(), 0);
    EXPECT_EQ(RsTransferencia.position(), 0);
}

TEST_F(ListsTest, ReleasedOrDeletedTargetsAreNotFilled) {
    addRegister("Cidade", "001", "Santos");
    ASSERT_TRUE(AbreBanco(0, 0, 1, 0, 0).isNull());

    // The widget is destroyed while still registered; the fill must not reach it, yet it still
    // walks RsCidade to its end.
    auto list = std::make_unique<QListWidget>();
    DefineDestinoLista(1, listWidgetTarget(list.get()));
    list.reset();
    CarregaLista(1); // the window went away without releasing its list
    EXPECT_TRUE(RsCidade.isEOF());

    QListWidget kept;
    DefineDestinoLista(1, listWidgetTarget(&kept));
    // Once released, the target gets no lines, so the list stays empty.
    LiberaDestinoLista(1);
    CarregaLista(1);
    EXPECT_EQ(kept.count(), 0);
}
