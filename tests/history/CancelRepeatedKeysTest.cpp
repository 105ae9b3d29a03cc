// The cancel dialog on a log whose keys repeat, in their text or in their number: which
// rows "Todos" and "Último enviado" mark.
#include "HistoryFixture.h"
#include "history/ExcluiRel.h"
#include "history/HistoryQueries.h"
#include "history/Relato.h"
#include "support/MockDriver.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using ::testing::StrictMock;

namespace {

class CancelRepeatedKeysTest : public HistoryFixture {
protected:
    void SetUp() override {
        HistoryFixture::SetUp();
        // No call is expected: the printer box stays unticked.
        kx4132::setDriver(&m_printer);
        addBank("001", "Banco do Brasil");
        // A log laid down without its unique key on Index.
        sql("CREATE TABLE LogCopy AS SELECT * FROM Log");
        sql("DROP TABLE Log");
        sql("ALTER TABLE LogCopy RENAME TO Log");
    }
    void TearDown() override {
        HistoryFixture::TearDown();
        kx4132::setDriver(nullptr);
    }

    // Lays down the rows in this order, each with its check number, and opens the
    // history over them.
    void start(const QList<std::pair<const char*, const char*>>& rows) {
        for (const auto& [index, number] : rows)
            addLog({index, "001", "1,00", "01/03/24", "FULANO", "SAO PAULO", number});
        m_relato = platform::Forms::show<Relato>();
        ASSERT_TRUE(m_relato);
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_relato));
        ASSERT_EQ(m_relato->ListCount(), rows.size());
        m_boxes.clear();
    }

    QStringList listedKeys() const {
        QStringList keys;
        for (int row = 0; row < m_relato->ListCount(); ++row)
            keys << history::chaveDaLinha(m_relato->List(row));
        return keys;
    }

    // "Confirmar" with "Banco de Dados" alone and the option given.
    void confirm(int option) {
        m_relato->SSCommand4()->click();
        settle();
        ExcluiRel* dialog = platform::Forms::find<ExcluiRel>();
        ASSERT_TRUE(dialog);
        dialog->RadioBox01(option)->click();
        dialog->BtnCmd(0)->click();
        settle();
    }

    // Each row's Index and mark, in the log's order.
    QStringList marks() const {
        QStringList out;
        for (const QVariantMap& row : logRows())
            out << row.value("Index").toString() + u'=' + row.value("StCancel").toString();
        return out;
    }

    StrictMock<MockDriver> m_printer;
    Relato* m_relato = nullptr;
};

// Each listed line is cancelled as a lookup of its key would: the first row of that key
// in the log's order, however often the key is listed and whatever its shape; a key of
// ten digits and a shorter one of the same number are two keys.
TEST_F(CancelRepeatedKeysTest, AllMarksTheFirstRowOfEachKeyListedTwice) {
    start({{"A1", "1"},
           {"77", "2"},
           {"A1", "3"},
           {"000000001", "4"},
           {"77", "5"},
           {"000000001", "6"},
           {"0000000077", "7"},
           {"x y", "8"},
           {"x y", "9"}});

    confirm(1);

    EXPECT_TRUE(m_boxes.texts().isEmpty()) << m_boxes.texts().join(", ").toStdString();
    EXPECT_EQ(marks(), (QStringList{"A1=C", "77=C", "A1= ", "000000001=C",
                                    "77= ", "000000001= ", "0000000077=C", "x y=C", "x y= "}));
    EXPECT_EQ(m_relato->ListCount(), 9) << "the whole log again";
}

// "0000000010" and "10" are the same number, the highest listed: the later of the two
// in the list is the last sent, as the list's last line is when no number tells, and only
// the row of its own key is marked.
TEST_F(CancelRepeatedKeysTest, LastSentOfTwoKeysOfTheSameNumberIsTheLaterListed) {
    const struct {
        const char* what;
        const char* tenDigitsNumber; // check numbers, which set the list's order
        const char* shortNumber;
        QString marked;
    } cases[] = {
        {"the ten-digit key listed later", "5", "4", "0000000010"},
        {"the short key listed later", "4", "5", "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sql("DELETE FROM Log");
        start({{"0000000003", "1"},
               {"0000000010", c.tenDigitsNumber},
               {"10", c.shortNumber},
               {"0000000007", "6"}});
        const QStringList listed = listedKeys();
        ASSERT_EQ(listed.indexOf(c.marked), 2) << listed.join(", ").toStdString();

        confirm(0);

        EXPECT_TRUE(m_boxes.texts().isEmpty());
        QStringList expected;
        for (const char* key : {"0000000003", "0000000010", "10", "0000000007"})
            expected << QString::fromUtf8(key) + (c.marked == QLatin1String(key) ? "=C" : "= ");
        EXPECT_EQ(marks(), expected);
        closeAllWindows();
    }
}

} // namespace
