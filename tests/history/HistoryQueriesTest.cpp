/*
 * Exercises the check history: reading log dates, the fixed-column lines the history list shows,
 * their keys, order and packed storage, and the queries that filter, total, cancel and delete rows
 * of the Log table. The HistoryQueriesTest fixture seeds eight Log rows with odd amounts, dates
 * and nulls. It then requires AbreBanco to succeed and routes list destination 3 to a
 * QStringListModel, keeping each reported total. Each query test compares the Index digits RsLog
 * holds, the model's row count and the total. Cancelling runs both key by key and in one
 * statement, and both must leave the same marks.
 */
#include "history/HistoryQueries.h"

#include "HistoryFixture.h"
#include "foundation/Database.h"
#include "foundation/HistoryLines.h"
#include "foundation/Lists.h"
#include "history/ExcluiRel.h"
#include "history/HistoryListModel.h"
#include "platform/SqliteValues.h"
#include "platform/Text.h"

#include <QStringListModel>
#include <algorithm>
#include <numeric>
#include <random>

namespace {

// ---- Reading a log date ----

TEST(ReadLogDate, ReadsRealDatesOnly) {
    // Covers the 49/50 two-digit-year split, a leap day in 2000 but not 2001, impossible days and
    // months, wrong separators, extra digits or trailing text, and four-digit years.
    const struct {
        const char* text;
        int expected; // 0: does not read
    } cases[] = {
        {"01/03/99", 19990301},
        {"1/3/1999", 19990301},
        {" 01/03/24 ", 20240301},
        {"29/02/00", 20000229},
        {"31/12/49", 20491231},
        {"01/01/50", 19500101},
        {"29/02/01", 0},
        {"31/04/24", 0},
        {"00/01/24", 0},
        {"01/13/24", 0},
        {"01-03-99", 0},
        {"010399", 0},
        {"01/03/999", 0},
        {"01/03/", 0},
        {"", 0},
        {"xx/yy/zz", 0},
        {"01/03/99 x", 0},
        {"001/03/99", 0},
        {"+1/03/99", 0},
        {"01/03/2024", 20240301},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // readLogDate gives an optional yyyymmdd integer, so "1/3/1999" gives 19990301, and no
        // value when the text is not a real date.
        const auto date = platform::readLogDate(QString::fromUtf8(c.text));
        if (c.expected == 0)
            EXPECT_FALSE(date.has_value()) << *date;
        else
            EXPECT_EQ(date.value_or(-1), c.expected);
    }
}

// ---- Lines read back ----

TEST(HistoryLine, AmountColumnIsTheAmountPatternRightAligned) {
    // The list writes its amounts on its own, fast path; it must agree with the pattern.
    std::mt19937_64 random(11);
    // Edge amounts: zero, one cent of either sign, each step where a digit or a thousands group is
    // added, and a 15-digit value whose grouped form is wider than the column.
    QList<qint64> amounts{0,
                          1,
                          -1,
                          5,
                          99,
                          100,
                          999,
                          1000,
                          99999,
                          100000,
                          123456789,
                          -123456789,
                          999999999999,
                          1000000000000,
                          999999999999999};
    // random() % 2000000000000 lies in 0..1999999999999, so subtracting 1000000000000 spreads the
    // 2000 extra amounts over -1000000000000..999999999999 cents.
    for (int i = 0; i < 2000; ++i)
        amounts << qint64(random() % 2000000000000) - 1000000000000;
    for (const qint64 cents : amounts) {
        const QString pattern = platform::formatCents(cents, QStringLiteral("#,###,###,##0.00"));
        // The line is given the ungrouped form, as the V_CH field holds it, and must produce the
        // grouped column by itself.
        const QString vch = platform::formatCents(cents, QStringLiteral("###########0.00"));
        // The amount column is the 16 characters starting at position 24 of the built line.
        const QString column = LinhaHistorico({" ", "1", "001", vch, "01/03/24", "A", "1"}).mid(24, 16);
        // A grouped pattern wider than 16 characters cannot fit, so the column must then be 16
        // asterisks instead.
        EXPECT_EQ(column, pattern.size() <= 16 ? pattern.rightJustified(16) : QString(16, u'*')) << cents;
    }
}

TEST(HistoryLine, KeyAndBankAreReadFromTheirColumns) {
    // Fields go in this order: cancel mark, check number, bank, amount, date, payee, Index key; a
    // "C" as the first field marks the line cancelled.
    const QString line = LinhaHistorico({"C", "123", "237", "1,00", "01/03/24", "A", "0000000042"});
    EXPECT_EQ(history::chaveDaLinha(line), "0000000042");
    EXPECT_EQ(history::bancoDaLinha(line), "237");
    EXPECT_TRUE(history::linhaCancelada(line));
    // A blank first field and an empty key give an uncancelled line whose key reads back as empty.
    const QString noKey = LinhaHistorico({" ", "1", "001", "1,00", "01/03/24", "A", ""});
    EXPECT_EQ(history::chaveDaLinha(noKey), "");
    EXPECT_FALSE(history::linhaCancelada(noKey));
}

TEST(HistoryLine, LastSentIsTheHighestIndexWhateverTheOrder) {
    auto line = [](const char* index) {
        return LinhaHistorico({" ", "1", "001", "1,00", "01/03/24", "A", index});
    };
    // lastSentLine gives a position in the list, or -1 for an empty one: key 10 in the middle wins
    // at 1, key 9 at 0 beats a cancelled key 2, a keyed line beats keyless ones, and with no keys
    // the last position wins.
    const struct {
        const char* what;
        QStringList lines;
        int expected;
    } cases[] = {
        {"highest in the middle", {line("0000000003"), line("0000000010"), line("0000000007")}, 1},
        {"cancelled lines sort last but may hold an older check",
         {line("0000000009"), LinhaHistorico({"C", "1", "001", "1,00", "01/03/24", "A", "0000000002"})},
         0},
        {"lines without a key count only when no line has one", {line(""), line("0000000001"), line("")}, 1},
        {"no line with a key: the last line", {line(""), line("")}, 1},
        {"empty list", {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(history::lastSentLine(c.lines), c.expected);
    }
}

TEST(HistoryLine, ListedKeysAndLastSentReadFromPackedLinesAsFromTheirText) {
    // Lines held packed (ASCII and Latin-1) and kept whole, with keys that read as a
    // number and keys that do not; the model must read each as chaveDaLinha does.
    auto line = [](const char* payee, const char* index) {
        return LinhaHistorico(
            {" ", "1", "001", "1,00", "01/03/24", QString::fromUtf8(payee), QString::fromUtf8(index)});
    };
    // Keys include ten-digit numbers and shapes that are not numbers, such as "+951", "12 34",
    // "00é1" and "x", with payees in ASCII, Latin-1 and beyond Latin-1.
    const QStringList text{
        line("ANA", "0000000042"), line("JOSÉ", "0000000917"), line("Łukasz", "0000000950"),
        line("ANA", ""),           line("ANA", "+951"),        line("ANA", "12 34"),
        line("ANA", "00é1"),       line("Łukasz", "x"),        line("ANA", "9999999999"),
    };
    HistoryLines held;
    for (const QString& l : text)
        held.append(l);
    QVector<int> order(text.size());
    std::iota(order.begin(), order.end(), 0);
    std::reverse(order.begin(), order.end());
    HistoryListModel model;
    model.setLines(held, order);
    ASSERT_EQ(model.rowCount(), text.size());

    // keys() must give one key per model row, in row order, agreeing with key(row, buffer) and
    // with chaveDaLinha of the row's text.
    const history::ListedKeys keys = model.keys();
    ASSERT_EQ(keys.size(), text.size());
    // One buffer is handed to every key() call in the loop below.
    QByteArray buffer;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QByteArray expected = history::chaveDaLinha(model.line(row)).toUtf8();
        EXPECT_EQ(model.key(row, buffer).toByteArray(), expected) << row;
        EXPECT_EQ(keys.at(row).toByteArray(), expected) << row;
    }
    // The overload taking a row count and a key reader must pick the same row as the overload on
    // the lines' text.
    const int lastSent = history::lastSentLine(
        model.rowCount(), [&model](int row, QByteArray& b) { return model.key(row, b); });
    EXPECT_EQ(lastSent, history::lastSentLine(model.lines()));
    // "9999999999" is the expected winner, so keys that are not numbers, such as "x" or "+951",
    // must not outrank it.
    EXPECT_EQ(history::chaveDaLinha(model.line(lastSent)), "9999999999");
}

TEST(HistoryLine, SortKeepsTheListOrderFast) {
    // Valid checks by number, cancelled ones after them.
    QStringList lines{
        LinhaHistorico({" ", "10", "001", "1,00", "01/03/24", "A", "0000000001"}),
        LinhaHistorico({"C", "5", "001", "1,00", "01/03/24", "B", "0000000002"}),
        LinhaHistorico({" ", "9", "001", "1,00", "01/03/24", "C", "0000000003"}),
    };
    // Check numbers 10 and 9 sort as numbers, 9 before 10, and the cancelled check 5 goes after
    // both despite its lower number.
    history::sortHistoryLines(lines);
    EXPECT_EQ(history::chaveDaLinha(lines[0]), "0000000003");
    EXPECT_EQ(history::chaveDaLinha(lines[1]), "0000000001");
    EXPECT_EQ(history::chaveDaLinha(lines[2]), "0000000002");

    // Whatever the mix of case and accents, the same order as the register lists.
    const char* payees[] = {"ÉDSON", "edson", "Edson", "EDSON", "Zé",   "ze",
                            "ZE",    "Ana",   "ÁNA",   "ana",   "banco"};
    // 200 lines mix check numbers "2" (every third) and "1", cycle eleven payees and each carry a
    // distinct key i, so no two lines are equal and any correct sort gives one answer.
    QStringList mixed;
    for (int i = 0; i < 200; ++i)
        mixed << LinhaHistorico({" ", i % 3 ? "1" : "2", "001", "1,00", "01/03/24",
                                 payees[i % std::size(payees)], QByteArray::number(i).constData()});
    // A seeded shuffle keeps the input the same on every run.
    std::shuffle(mixed.begin(), mixed.end(), std::mt19937(7));
    QStringList expected = mixed;
    // listLineLess is the order the register lists use; sortHistoryLines must reproduce it
    // exactly.
    std::sort(expected.begin(), expected.end(), listLineLess);
    history::sortHistoryLines(mixed);
    EXPECT_EQ(mixed, expected);
}

TEST(HistoryLine, PackedLinesKeepTheListOrderAndEqualLinesTheirPlace) {
    // Lines held packed and lines kept whole (beyond Latin-1, or not of the history's
    // width) in one list; a repeated line must keep its place among its equals.
    const char* payees[] = {"Łukasz", "LUKASZ", "lukasz", "€ 5", "E 5", "Édson", "edson", "ÉDSON", "zé"};
    // Mark, check number and payee repeat with period 18 over 120 lines, so each distinct line
    // appears six or seven times, all with key "1".
    QStringList text;
    for (int i = 0; i < 120; ++i)
        text << LinhaHistorico({i % 2 ? " " : "C", i % 3 ? " " : "7", "001", "1,00", "01/03/24",
                                payees[i % std::size(payees)], "1"});
    // Three lines not of the history's width, which the list must keep whole rather than packed.
    text << QStringLiteral("  | curta") << QStringLiteral("  | CURTA") << QStringLiteral("C |");
    std::shuffle(text.begin(), text.end(), std::mt19937(11));
    HistoryLines held;
    for (const QString& line : std::as_const(text))
        held.append(line);
    ASSERT_EQ(held.toStringList(), text) << "every line reads back as given";

    // historyOrder returns positions into the held lines, not the lines themselves.
    const QVector<int> order = history::historyOrder(held);
    QVector<int> expected(text.size());
    std::iota(expected.begin(), expected.end(), 0);
    // stable_sort sets the expected places of repeated lines: equals must stay in their shuffled
    // order.
    std::stable_sort(expected.begin(), expected.end(),
                     [&text](int a, int b) { return listLineLess(text[a], text[b]); });
    EXPECT_EQ(order, expected);
}

// Lines filled again into the room of earlier ones, or into new room when far fewer
// come: only the new lines are there, packed or whole alike.
TEST(HistoryLine, LinesFilledAgainHoldOnlyTheNewOnes) {
    // Each batch ends with a short line, so both stored forms are present before and after.
    auto lines = [](int count, const char* payee) {
        QStringList text;
        for (int i = 0; i < count; ++i)
            text << LinhaHistorico({" ", "7", "001", "1,00", "01/03/24", payee, "1"});
        text << QStringLiteral("  | curta");
        return text;
    };
    // From 3000 lines to as many again, a few more, only 5, and from none to 40.
    const struct {
        const char* what;
        int before, after;
    } cases[] = {{"as many again", 3000, 3000},
                 {"a few more", 3000, 3100},
                 {"far fewer", 3000, 5},
                 {"from none", 0, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HistoryLines held;
        for (const QString& line : lines(c.before, "Łukasz"))
            held.append(line);
        const QStringList again = lines(c.after, "Édson");
        // clearFor is told how many lines are coming before they are appended; afterwards no
        // earlier Łukasz line may remain.
        held.clearFor(int(again.size()));
        for (const QString& line : again)
            held.append(line);
        EXPECT_EQ(held.toStringList(), again);
    }
}

// ---- The queries ----

class HistoryQueriesTest : public HistoryFixture {
protected:
    void SetUp() override {
        HistoryFixture::SetUp();
        // Row 1 has amount "1234,56" without dots, row 2 "1.234,56" with them, row 3 "50," with a
        // null mark and a comment only in its third back field, row 4 amount "abc" and cancelled,
        // row 5 an unreadable date, row 6 cancelled "1234,5", row 7 null amount, date, payee and
        // city, row 8 the impossible date 31/02/99.
        addLog({"0000000001", "001", "1234,56", "28/02/99", "JOSÉ DA SILVA", "São Paulo", "1", " ",
                "Aluguel março"});
        addLog({"0000000002", "237", "1.234,56", "01/03/99", "MARIA SOUZA", "Campinas", "2", " ", nullptr,
                "ref. ALUGUEL"});
        addLog({"0000000003", "001", "50,", "02/03/99", "josé da silva", "SÃO PAULO", "3", nullptr, nullptr,
                nullptr, "escritório central"});
        addLog({"0000000004", "001", "abc", "03/03/99", "X", "Rio", "4", "C", "100% pago"});
        addLog({"0000000005", "341", "10,5", "xx/03/99", "SILVA", "Rio", "5"});
        addLog({"0000000006", "001", "1234,5", "15/03/24", "Y", "Rio", "6", "C"});
        addLog({"0000000007", "104", nullptr, nullptr, nullptr, nullptr, "7"});
        addLog({"0000000008", "104", "7,00", "31/02/99", "Z", "Rio", "8"});
        // The rows are added before AbreBanco is called, and it must return a null value for the
        // tests to go on.
        ASSERT_TRUE(AbreBanco(0, 0, 0, 1, 0).isNull());
        // List destination 3 is pointed at m_model, and each total the queries report is kept in
        // m_total.
        ListTarget target = listModelTarget(&m_model);
        target.setTotal = [this](const QString& t) { m_total = t; };
        DefineDestinoLista(3, target);
    }
    void TearDown() override {
        // Destination 3 is released before the base teardown runs.
        LiberaDestinoLista(3);
        HistoryFixture::TearDown();
    }

    // The Index keys RsLog holds, in its order.
    static QStringList selected() {
        QStringList keys;
        // The eight seeded Index values differ only in their last digit, so that digit alone names
        // each row.
        const int column = RsLog.columnOf(QStringLiteral("Index"));
        for (int row = 0; row < RsLog.RecordCount(); ++row)
            keys << RsLog.textAt(row, column).right(1);
        return keys;
    }

    QStringListModel m_model;
    QString m_total;
};

TEST_F(HistoryQueriesTest, EachCriterionNarrowsTheLog) {
    // Criteria fields follow the argument order of the call below: bank, first date, last date,
    // lowest amount, highest amount, payee, city, comment.
    const struct {
        const char* what;
        history::Criteria criteria;
        // Worked cases: bank "1" misses "001"; 28/02/99..02/03/99 spans rows 1 to 3 across the
        // month; "1.234,50" finds row 6's "1234,5"; "%" finds only row 4's "100% pago".
        QStringList expected; // last digit of each Index
    } cases[] = {
        {"nothing given: every row", {}, {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"bank, equal as a whole", {"001"}, {"1", "3", "4", "6"}},
        {"bank typed shorter matches nothing", {"1"}, {}},
        {"payee ignores case, accented letters too", {"", "", "", "", "", "josé da silva"}, {"1", "3"}},
        {"payee is a whole field, not a part", {"", "", "", "", "", "SILVA"}, {"5"}},
        {"payee keeps the blanks typed", {"", "", "", "", "", " SILVA"}, {}},
        {"city ignores case, accented letters too", {"", "", "", "", "", "", "são paulo"}, {"1", "3"}},
        {"dates compare as dates across a month", {"", "28/02/99", "02/03/99"}, {"1", "2", "3"}},
        {"first date alone is that day", {"", "01/03/99"}, {"2"}},
        {"last date alone sets no condition", {"", "", "01/03/99"}, {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"two-digit years read 1950..2049", {"", "01/01/24", "31/12/24"}, {"6"}},
        {"reversed date range selects nothing", {"", "02/03/99", "28/02/99"}, {}},
        {"a date bound that does not read selects nothing", {"", "ab/cd/ef"}, {}},
        {"lowest amount alone, stored with or without dots", {"", "", "", "1.234,56"}, {"1", "2"}},
        {"an amount stored without its trailing zero", {"", "", "", "1.234,50"}, {"6"}},
        {"amount range, both ends included", {"", "", "", "10,50", "50,00"}, {"3", "5"}},
        {"highest amount alone sets no condition",
         {"", "", "", "", "5,00"},
         {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"an amount bound that does not read selects nothing", {"", "", "", "dez"}, {}},
        {"comment in the first or second back line, any case",
         {"", "", "", "", "", "", "", "aluguel"},
         {"1", "2"}},
        {"comment found only in the third back line", {"", "", "", "", "", "", "", "ESCRITÓRIO"}, {"3"}},
        {"comment wildcards stand for themselves", {"", "", "", "", "", "", "", "%"}, {"4"}},
        {"payee, city and comment together",
         {"", "", "", "", "", "JOSÉ DA SILVA", "SÃO PAULO", "central"},
         {"3"}},
        {"bank and comment together", {"237", "", "", "", "", "", "", "aluguel"}, {"2"}},
        {"every range and text at once",
         {"001", "01/02/99", "31/03/99", "1.000,00", "2.000,00", "José da Silva", "são paulo", "MARÇO"},
         {"1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const history::Criteria& k = c.criteria;
        FiltraRelatorio(k.banco, k.dataInicial, k.dataFinal, k.valorMinimo, k.valorMaximo, k.favorecido,
                        k.cidade, k.comentario);
        EXPECT_EQ(selected(), c.expected);
        // The model must show exactly the rows RsLog selected.
        EXPECT_EQ(m_model.rowCount(), c.expected.size());
    }
}

TEST_F(HistoryQueriesTest, GarbageDatesAndAmountsNeverMatchARangeAndAddNothing) {
    // Rows 4 (amount "abc"), 5 (date "xx/03/99"), 7 (both null) and 8 (31/02/99).
    FiltraRelatorio("", "01/01/1950", "31/12/2049", "", "", "", "", "");
    EXPECT_EQ(selected(), (QStringList{"1", "2", "3", "4", "6"}));
    // An amount range wide enough for every readable amount leaves out row 4 ("abc") and row 7
    // (null), while row 5's bad date no longer matters.
    FiltraRelatorio("", "", "", "-999.999,99", "9.999.999.999,99", "", "", "");
    EXPECT_EQ(selected(), (QStringList{"1", "2", "3", "5", "6", "8"}));
    EXPECT_EQ(m_total, "2.536,62") << "1.234,56 + 1.234,56 + 50,00 + 10,50 + 7,00; cancelled 6 left out";
}

TEST_F(HistoryQueriesTest, TotalLeavesCancelledAndUnreadableAmountsOut) {
    // With no criteria all eight rows are listed, while the total skips cancelled rows 4 and 6 and
    // row 7's null amount.
    ListaRelatorio("", "", "", "", "");
    EXPECT_EQ(m_model.rowCount(), 8);
    EXPECT_EQ(m_total, "2.536,62");
    // TotalCheques holds the same sum as a count of cents: 2.536,62 is 253662.
    EXPECT_EQ(TotalCheques, 253662);

    ListaRelatorio("001", "", "", "", "");
    EXPECT_EQ(m_total, "1.284,56") << "rows 1 and 3; 4 and 6 are cancelled";

    // A bank with no rows empties the list and sets the total to "0,00".
    ListaRelatorio("999", "", "", "", "");
    EXPECT_EQ(m_model.rowCount(), 0);
    EXPECT_EQ(m_total, "0,00");
}

TEST_F(HistoryQueriesTest, CancellingMarksTheRowsOfTheKeysGiven) {
    // Of the five keys, "0000009999" is absent and "" is empty, so exactly two not-registered
    // boxes are expected, yet the call reports a write because other rows were marked.
    const bool written =
        history::cancelLoggedChecks({"0000000002", "0000009999", "", "0000000004", "0000000003"});
    EXPECT_TRUE(written);
    EXPECT_EQ(m_boxes.texts(), (QStringList{"Cheque nao registrado!", "Cheque nao registrado!"}));
    // Every box uses style 0 and the same title.
    for (const auto& s : m_boxes.shown()) {
        EXPECT_EQ(s.style, 0);
        EXPECT_EQ(s.title, "Quillmar");
    }
    EXPECT_EQ(logField("0000000002", "StCancel"), "C");
    EXPECT_EQ(logField("0000000003", "StCancel"), "C") << "a null mark";
    EXPECT_EQ(logField("0000000004", "StCancel"), "C") << "already cancelled stays so";
    EXPECT_EQ(logField("0000000001", "StCancel"), " ");
    EXPECT_EQ(logField("0000000002", "Favor"), "MARIA SOUZA") << "no other field is written";
    EXPECT_EQ(logIndexes().size(), 8) << "no row is deleted";

    m_boxes.clear();
    // A lowercase "c" cancels too, while "X" leaves the mark as it was.
    CancelaChequeLog("0000000001", "c");
    EXPECT_EQ(logField("0000000001", "StCancel"), "C") << "the operation in any case";
    CancelaChequeLog("0000000005", "X");
    EXPECT_EQ(logField("0000000005", "StCancel"), " ");
    CancelaChequeLog("", "C");
    EXPECT_EQ(m_boxes.texts(), QStringList{"Cheque nao registrado!"}) << "an empty key is no key";
}

TEST_F(HistoryQueriesTest, AWholeListIsCancelledAsKeyByKey) {
    // StCancel of rows 1..8 as laid down: "-" stands for Null.
    const QString initial = QStringLiteral("  -C C  ");
    // written is false when no row gets marked; lastKeyRows is 1 when the last key tried was found
    // and 0 when it was missing or empty.
    const struct {
        const char* what;
        QStringList keys;
        QString marks; // StCancel of rows 1..8 afterwards
        int notLogged; // "Cheque nao registrado!" boxes
        bool written;
        int lastKeyRows; // what RsLog holds afterwards
    } cases[] = {
        {"found, missing, empty and already cancelled",
         {"0000000002", "0000009999", "", "0000000004", "0000000003"},
         " CCC C  ",
         2,
         true,
         1},
        {"a key listed twice is one check", {"0000000005", "0000000005"}, "  -CCC  ", 0, true, 1},
        {"a key with blanks is another key", {"0000000001 ", " 0000000001"}, initial, 2, false, 0},
        {"nothing found", {"0000009999", ""}, initial, 2, false, 0},
        {"the last key empty", {"0000000008", ""}, "  -C C C", 1, true, 0},
    };
    for (const auto& c : cases) {
        // Each case runs key by key and as one statement, and both must give the same marks,
        // boxes, result and RsLog.
        for (const bool wholeList : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (wholeList ? ", in one statement" : ", key by key"));
            // The marks are reset and the bank reopened before each run, so both runs start from
            // the same initial marks.
            sql(QStringLiteral("UPDATE Log SET StCancel = CASE \"Index\" WHEN '0000000003' THEN NULL "
                               "WHEN '0000000004' THEN 'C' WHEN '0000000006' THEN 'C' ELSE ' ' END"));
            ASSERT_TRUE(AbreBanco(0, 0, 0, 1, 0).isNull());
            m_boxes.clear();
            bool written;
            if (wholeList) {
                history::ListedKeys keys;
                // The whole-list call takes the keys as UTF-8 bytes.
                for (const QString& key : c.keys)
                    keys.append(key.toUtf8());
                written = history::cancelListedChecks(keys);
            } else {
                written = history::cancelLoggedChecks(c.keys);
            }
            QString marks;
            // Rows come back in the order they were added, so the marks string lines up with rows
            // 1..8.
            for (const QVariantMap& row : logRows()) {
                const QVariant mark = row.value(QStringLiteral("StCancel"));
                marks += mark.isNull() ? QStringLiteral("-") : mark.toString();
            }
            EXPECT_EQ(marks, c.marks);
            EXPECT_EQ(m_boxes.texts(), QStringList(c.notLogged, QStringLiteral("Cheque nao registrado!")));
            EXPECT_EQ(written, c.written);
            EXPECT_TRUE(RsLog.isOpen());
            EXPECT_EQ(RsLog.RecordCount(), c.lastKeyRows);
            EXPECT_EQ(logIndexes().size(), 8) << "no row is deleted";
        }
    }
}

TEST_F(HistoryQueriesTest, OfRowsSharingAKeyOnlyTheFirstIsCancelled) {
    // A log laid down without its unique key on Index.
    sql("CREATE TABLE LogCopy AS SELECT * FROM Log");
    sql("DROP TABLE Log");
    sql("ALTER TABLE LogCopy RENAME TO Log");
    addLog({"0000000002", "001", "5,00"});
    for (const bool wholeList : {false, true}) {
        SCOPED_TRACE(wholeList ? "in one statement" : "key by key");
        sql("UPDATE Log SET StCancel = ' '");
        if (wholeList) {
            history::ListedKeys keys;
            keys.append("0000000002");
            history::cancelListedChecks(keys);
        } else {
            history::cancelLoggedChecks({"0000000002"});
        }
        QStringList marks;
        for (const QVariantMap& row : logRows())
            if (row.value(QStringLiteral("Index")) == QStringLiteral("0000000002"))
                marks << row.value(QStringLiteral("StCancel")).toString();
        // Only the earlier of the two rows is marked, and no box appears since the key is found.
        EXPECT_EQ(marks, (QStringList{"C", " "}));
        EXPECT_TRUE(m_boxes.texts().isEmpty());
    }
}

// The log's rows in any Index order, and keys of any shape beside the ten-digit ones:
// one statement marks what a lookup per key marks.
TEST_F(HistoryQueriesTest, RowsOutOfOrderAndKeysOfAnyShapeAreCancelledAsKeyByKey) {
    // Indexes are stored out of order, with "A1", the nine-digit "000000001" and "1000000000"
    // beside ten-digit keys.
    const QStringList indexes = {"0000000050", "0000000003", "A1",         "000000001",  "0000000049",
                                 "0000000004", "0000000010", "0000000002", "1000000000", "0000000001"};
    // "0000000999" and "a1" match no row, the latter because case counts, so two boxes are
    // expected; rows 4 and 2 are not listed and must stay blank.
    const QStringList keys = {"0000000049", "A1",         "0000000001", "0000000999", "000000001",
                              "0000000003", "0000000010", "a1",         "1000000000", "0000000050"};
    // marks[false] holds the key-by-key result and marks[true] the one-statement result.
    QStringList marks[2];
    for (const bool wholeList : {false, true}) {
        sql("DELETE FROM Log");
        for (const QString& index : indexes) {
            const QByteArray text = index.toLatin1();
            addLog({text.constData(), "001", "5,00"});
        }
        sql("UPDATE Log SET StCancel = ' '");
        ASSERT_TRUE(AbreBanco(0, 0, 0, 1, 0).isNull());
        m_boxes.clear();
        if (wholeList) {
            history::ListedKeys listed;
            for (const QString& key : keys)
                listed.append(key.toUtf8());
            EXPECT_TRUE(history::cancelListedChecks(listed));
        } else {
            EXPECT_TRUE(history::cancelLoggedChecks(keys));
        }
        for (const QVariantMap& row : logRows())
            marks[wholeList] << row.value(QStringLiteral("Index")).toString() + u'=' +
                                    row.value(QStringLiteral("StCancel")).toString();
        EXPECT_EQ(m_boxes.texts(), QStringList(2, QStringLiteral("Cheque nao registrado!")));
    }
    // Both ways must mark exactly the same rows.
    EXPECT_EQ(marks[1], marks[0]);
    EXPECT_EQ(marks[0],
              (QStringList{"0000000050=C", "0000000003=C", "A1=C", "000000001=C", "0000000049=C",
                           "0000000004= ", "0000000010=C", "0000000002= ", "1000000000=C", "0000000001=C"}));
}

TEST_F(HistoryQueriesTest, DeletingTakesOnlyTheRowOfThatIndex) {
    // An empty or absent Index deletes nothing and returns false.
    EXPECT_FALSE(history::deleteLoggedCheck(""));
    EXPECT_FALSE(history::deleteLoggedCheck("0000009999"));
    EXPECT_EQ(logIndexes().size(), 8);
    // A present Index deletes only its own row, leaving the other seven in order.
    EXPECT_TRUE(history::deleteLoggedCheck("0000000005"));
    EXPECT_EQ(logIndexes(), (QStringList{"0000000001", "0000000002", "0000000003", "0000000004", "0000000006",
                                         "0000000007", "0000000008"}));
}

TEST_F(HistoryQueriesTest, NoDatabaseLeavesTheListAsItWas) {
    ListaRelatorio("", "", "", "", "");
    ASSERT_EQ(m_model.rowCount(), 8);
    // Closing the named connection leaves the next query without a database; the model and RsLog
    // must keep the eight rows from before.
    QSqlDatabase::database(kConnectionName, false).close();
    ListaRelatorio("001", "", "", "", "");
    EXPECT_EQ(m_model.rowCount(), 8);
    EXPECT_EQ(RsLog.RecordCount(), 8);
}

} // namespace
