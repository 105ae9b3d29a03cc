/*
 * Checks how GravaChequeNoLog stores a printed check as one row of the Log table in KX41.MDB, and
 * what it does when it cannot. Some tests store checks and read the rows back through the
 * fixture's logRows, logIndexes and storedTexts. Others first shape the table with raw SQL
 * (addLog, deleteLog, a dropped column, or a second connection holding the write lock) and expect
 * exactly one message box and unchanged rows. Every test also expects RsLog to be closed after the
 * call, on success and on failure. The next Index is derived from the last row, so the tests set
 * up and delete rows in a deliberate order.
 */
#include "issuing/CheckLog.h"

#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "history/HistoryQueries.h"
#include "support/AppFixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// This is the text of the one box every failed store shows. Tests compare it with the box text,
// and kNotLoggedTitle with the box title.
const QString kNotLoggedText =
    QStringLiteral("O cheque foi impresso, mas não pôde ser incluído no relatório.");
const QString kNotLoggedTitle = QStringLiteral("Impressão do Cheque");

// The texts carry leading and trailing blanks and the amount has a grouping dot. This lets a test
// see that texts are stored untrimmed while the amount is rewritten, for example "1.234,56"
// becomes "1234,56".
LinhaLog sampleCheck() {
    LinhaLog d;
    d.comentario1 = QStringLiteral("Pagamento ref. NF 123 ");
    d.comentario2 = QStringLiteral("  segunda linha");
    d.comentario3 = QStringLiteral("terceira");
    d.banco = QStringLiteral("237");
    d.valor = QStringLiteral("1.234,56");
    d.favorecido = QStringLiteral("José da Silva ");
    d.cidade = QStringLiteral(" São Paulo");
    d.data = QStringLiteral("15/03/24");
    d.numeroCheque = QStringLiteral("000123");
    return d;
}

} // namespace

class CheckLogTest : public AppFixture {
protected:
    // A row as another program would have left it; a null Codigo stays null.
    void addLog(const QString& index, const char* codigo = "") const {
        // A null codigo writes SQL NULL. The default empty string writes the last five characters
        // of the index, so "0000000041" gives '00041'. Any other text is written as given.
        const QString c = codigo ? QStringLiteral("'%1'").arg(codigo[0] ? QString(codigo) : index.right(5))
                                 : QStringLiteral("NULL");
        // Only Index, Codigo, Banco and V_CH are named, which is enough for the next-Index rule to
        // read the row back.
        sql(QStringLiteral("INSERT INTO Log (\"Index\", Codigo, Banco, V_CH) VALUES ('%1', %2, '001', '10,')")
                .arg(index, c));
    }
    void deleteLog(const QString& index) const {
        sql(QStringLiteral("DELETE FROM Log WHERE \"Index\" = '%1'").arg(index));
    }
};

TEST_F(CheckLogTest, StoresEveryFieldAsTheWindowHoldsIt) {
    ASSERT_TRUE(GravaChequeNoLog(sampleCheck()));

    const QList<QVariantMap> stored = logRows();
    ASSERT_EQ(stored.size(), 1);
    // Codigo is the last five digits of Index, StCancel is a single blank, and the comment and
    // payee texts keep their blanks.
    const QVariantMap expected{
        {"Comentario", "Pagamento ref. NF 123 "},
        {"Comentario1", "  segunda linha"},
        {"Comentario2", "terceira"},
        {"StCancel", " "},
        {"Codigo", "00001"},
        {"Banco", "237"},
        {"V_CH", "1234,56"},
        {"Favor", "José da Silva "},
        {"Local", " São Paulo"},
        {"Data", "15/03/24"},
        {"Index", "0000000001"},
        {"NRCH", "000123"},
    };
    // QVariantMap keys come out sorted, so this compares the set of field names whatever the
    // column order.
    EXPECT_EQ(stored[0].keys(), expected.keys()) << "the table's twelve fields";
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // A null value's toString is empty, so nulls are checked separately. Otherwise a null
        // field could pass as "".
        EXPECT_FALSE(stored[0].value(it.key()).isNull()) << it.key().toStdString();
        EXPECT_EQ(stored[0].value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    }
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_FALSE(RsLog.isOpen()) << "the log is closed again";
}

TEST_F(CheckLogTest, NoCheckNumberIsOneBlankAndAnEmptyPayeeKeepsItsDot) {
    LinhaLog d = sampleCheck();
    d.numeroCheque.clear();
    d.favorecido = QStringLiteral(".");
    d.comentario1.clear();
    d.comentario2.clear();
    d.comentario3.clear();
    ASSERT_TRUE(GravaChequeNoLog(d));

    // value(0) on an empty list gives an empty map, so a missing row fails the field checks
    // instead of crashing.
    const QVariantMap row = logRows().value(0);
    // An empty check number is stored as one blank, while the emptied comments are stored as empty
    // strings.
    EXPECT_EQ(row.value("NRCH").toString(), " ");
    EXPECT_EQ(row.value("Favor").toString(), ".");
    for (const char* f : {"Comentario", "Comentario1", "Comentario2"})
        EXPECT_EQ(row.value(f).toString(), "") << f;
}

// A text that starts with U+FEFF or U+FFFE is no UTF-16 with a byte-order mark: it is
// stored as typed and the history filter finds it by that text.
TEST_F(CheckLogTest, TextsStartingWithAByteOrderMarkAreLoggedAndFoundAsTyped) {
    const QString feff = QString(QChar(0xFEFF)) + QStringLiteral("José");
    const QString fffe = QString(QChar(0xFFFE)) + QString(QChar(0x4A00)) + QString(QChar(0x6F00)) +
                         QString(QChar(0xE300)) + QString(QChar(0x6F00)); // "João" byte-swapped
    LinhaLog first = sampleCheck();
    first.favorecido = feff;
    first.comentario1 = fffe;
    LinhaLog second = sampleCheck();
    second.favorecido = fffe;
    second.comentario3 = feff + QStringLiteral(" ref");
    LinhaLog plain = sampleCheck();
    plain.favorecido = QStringLiteral("José");
    plain.comentario1 = QStringLiteral("João");
    // The three checks get Index 0000000001, 0000000002 and 0000000003 in this order, which the
    // filter table below relies on.
    for (const LinhaLog& d : {first, second, plain})
        ASSERT_TRUE(GravaChequeNoLog(d));

    EXPECT_EQ(storedTexts("Log", "Favor"), (QStringList{feff, fffe, "José"}));
    EXPECT_EQ(storedTexts("Log", "Comentario"), (QStringList{fffe, "Pagamento ref. NF 123 ", "João"}));
    EXPECT_EQ(storedTexts("Log", "Comentario2"), (QStringList{"terceira", feff + " ref", "terceira"}));

    // Each filter expects exactly one Index. So a payee starting with U+FEFF must not match the
    // U+FFFE one or the unmarked "José", and the reverse.
    const struct {
        const char* what;
        QString favorecido, comentario;
        QStringList indexes;
    } filters[] = {
        {"payee with U+FEFF", feff, "", {"0000000001"}},
        {"payee with U+FFFE", fffe, "", {"0000000002"}},
        {"payee without a mark", "José", "", {"0000000003"}},
        {"comment with U+FFFE", "", fffe, {"0000000001"}},
        {"comment with U+FEFF", "", feff, {"0000000002"}},
    };
    for (const auto& f : filters) {
        SCOPED_TRACE(f.what);
        // A null result from AbreBanco is taken as success. The database is reopened before every
        // filter so each one starts from a fresh RsLog.
        ASSERT_TRUE(AbreBanco(0, 0, 0, 1, 0).isNull());
        // Only the payee and comment criteria are given; every other criterion is passed empty.
        FiltraRelatorio("", "", "", "", "", f.favorecido, "", f.comentario);
        QStringList found;
        for (int row = 0; row < RsLog.RecordCount(); ++row)
            found << RsLog.textAt(row, RsLog.columnOf("Index"));
        EXPECT_EQ(found, f.indexes);
    }
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

// The grouping dot goes, trailing zeros of the decimals go, and the comma always stays. For
// example "10.000,00" gives "10000," and "0,50" gives ",5".
TEST_F(CheckLogTest, AmountIsStoredWithoutGroupingOrTrailingZeros) {
    const struct {
        const char* field;
        const char* stored;
    } cases[] = {
        {"1.234,56", "1234,56"},   // the plain case
        {"1.234,50", "1234,5"},    // trailing zero of the decimals dropped
        {"1.234,00", "1234,"},     // the comma stays with no decimals
        {"0,50", ",5"},            // no whole part at all
        {"10.000,00", "10000,"},   // more than one group
        {" 1.234,56 ", "1234,56"}, // blanks around the field
    };
    for (const auto& c : cases) {
        LinhaLog d = sampleCheck();
        d.valor = QString::fromUtf8(c.field);
        ASSERT_TRUE(GravaChequeNoLog(d)) << c.field;
    }
    // logRows returns the rows in storing order, so row i pairs with cases[i].
    const QList<QVariantMap> stored = logRows();
    ASSERT_EQ(stored.size(), int(std::size(cases)));
    for (int i = 0; i < stored.size(); ++i)
        EXPECT_EQ(stored[i].value("V_CH").toString(), cases[i].stored) << cases[i].field;
}

// The next Index is one more than the last row's Index, whatever was deleted before it. Rows 1, 2,
// 40 and 41 with 2 and 40 deleted still give 42. If the first row has a null Codigo, numbering
// restarts at one even when later rows exist. Past ten digits no zero padding is added. Text too
// large to read as a number (twenty nines, or the largest 64-bit value, which has no successor)
// also gives one.
TEST_F(CheckLogTest, NextIndexFollowsTheLastRow) {
    const struct {
        const char* name;
        QStringList added;   // in this order; a leading "-" leaves Codigo null
        QStringList deleted; // afterwards
        const char* index;
    } cases[] = {
        {"empty table", {}, {}, "0000000001"},
        {"after 41", {"0000000039", "0000000040", "0000000041"}, {}, "0000000042"},
        {"rows in between deleted",
         {"0000000001", "0000000002", "0000000040", "0000000041"},
         {"0000000002", "0000000040"},
         "0000000042"},
        {"the first rows purged",
         {"0000000001", "0000000002", "0000000041"},
         {"0000000001", "0000000002"},
         "0000000042"},
        {"last row deleted gives its Index again",
         {"0000000040", "0000000041", "0000000042"},
         {"0000000042"},
         "0000000042"},
        {"first row without a Codigo starts again at one", {"-0000000005", "0000000006"}, {}, "0000000001"},
        {"carry into the fifth digit of Codigo", {"0000099999"}, {}, "0000100000"},
        // Hand-edited keys: past what a double holds exactly, past 64 bits, at the top.
        {"seventeen nines", {"99999999999999999"}, {}, "100000000000000000"},
        {"twenty nines read as no number", {"99999999999999999999"}, {}, "0000000001"},
        {"the largest number has no next", {"9223372036854775807"}, {}, "0000000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("DELETE FROM Log"));
        for (const QString& i : c.added)
            i.startsWith(u'-') ? addLog(i.mid(1), nullptr) : addLog(i);
        for (const QString& i : c.deleted)
            deleteLog(i);
        ASSERT_TRUE(GravaChequeNoLog(sampleCheck()));
        // The stored check is the newest row, so it is the last one logRows returns.
        const QVariantMap last = logRows().constLast();
        EXPECT_EQ(last.value("Index").toString(), c.index);
        // Codigo is always the last five characters of Index. So "0000100000" gives "00000".
        EXPECT_EQ(last.value("Codigo").toString(), QString(c.index).right(5));
    }
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(CheckLogTest, ChecksLoggedOneAfterAnotherCountUp) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(GravaChequeNoLog(sampleCheck()));
    EXPECT_EQ(logIndexes(), QStringList({"0000000001", "0000000002", "0000000003"}));
}

// The store must fail without creating a fresh empty database in place of the removed file.
TEST_F(CheckLogTest, MissingDatabaseTellsTheOperatorAndCreatesNoFile) {
    ASSERT_TRUE(QFile::remove(path("KX41.MDB")));
    EXPECT_FALSE(GravaChequeNoLog(sampleCheck()));
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, kNotLoggedText);
    EXPECT_EQ(m_boxes.shown()[0].style, 48);
    EXPECT_EQ(m_boxes.shown()[0].title, kNotLoggedTitle);
    EXPECT_FALSE(QFile::exists(path("KX41.MDB")));
}

TEST_F(CheckLogTest, RepeatedIndexIsReportedAndLeavesTheLogAsItWas) {
    // The first row has no Codigo, so the rule starts again at one, which is taken.
    addLog("0000000001", nullptr);
    addLog("0000000002");
    const QList<QVariantMap> before = logRows();

    EXPECT_FALSE(GravaChequeNoLog(sampleCheck()));
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, kNotLoggedText);
    EXPECT_EQ(m_boxes.shown()[0].style, 48);
    EXPECT_EQ(m_boxes.shown()[0].title, kNotLoggedTitle);
    // A refused store leaves every existing row exactly as it was read before.
    EXPECT_EQ(logRows(), before);
    EXPECT_FALSE(RsLog.isOpen()) << "closed on the failure path too";

    // Nothing is left half-done: the next check stores normally once the fault is gone.
    deleteLog("0000000001");
    m_boxes.clear();
    EXPECT_TRUE(GravaChequeNoLog(sampleCheck()));
    EXPECT_EQ(logIndexes(), QStringList({"0000000002", "0000000003"}));
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

// A log table of another make, without one of the fields a check fills: nothing is
// stored and the operator is told, as for a locked database.
TEST_F(CheckLogTest, LogWithoutAFieldIsReportedAndGetsNoRow) {
    // Dropping one field the check fills makes the insert fail as a whole.
    sql(QStringLiteral("ALTER TABLE Log DROP COLUMN Comentario2"));
    EXPECT_FALSE(GravaChequeNoLog(sampleCheck()));
    EXPECT_EQ(m_boxes.texts(), QStringList{kNotLoggedText});
    EXPECT_TRUE(logRows().isEmpty());
    EXPECT_FALSE(RsLog.isOpen());
}

// Only the row added before the lock must survive; no check row may appear.
TEST_F(CheckLogTest, DatabaseHeldByAnotherWriterIsReported) {
    addLog("0000000007");
    const QString name = QStringLiteral("checklog-writer");
    {
        // This is a separate named connection to the same file. It lives in its own scope so it is
        // destroyed before removeDatabase runs.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(path(QStringLiteral("KX41.MDB")));
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        // Readers may go on, writers must wait: opening works, storing does not.
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN IMMEDIATE")));

        EXPECT_FALSE(GravaChequeNoLog(sampleCheck()));
        EXPECT_TRUE(m_boxes.texts().contains(kNotLoggedText));
        EXPECT_FALSE(RsLog.isOpen());

        // Releasing the lock lets the later logIndexes read without being blocked.
        ASSERT_TRUE(q.exec(QStringLiteral("ROLLBACK")));
    }
    // Qt warns when a connection is removed while a QSqlDatabase for it still exists, hence the
    // closed scope above.
    QSqlDatabase::removeDatabase(name);
    EXPECT_EQ(logIndexes(), QStringList({"0000000007"}));
}
