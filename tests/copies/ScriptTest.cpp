/*
 * Drives the copy-layout window through its opener AbreLayoutCopia, using real clicks and keys on
 * its boxes, buttons, search box and list, and checks both the widgets and the Script table in the
 * database. Each test seeds rows with store(), usually through threeLayouts(), whose insertion
 * order differs from code order, so table order (RsScript, table()) can be told apart from list
 * order. The Text1 boxes are indexed differently from the table's fields, so boxes() maps them
 * back through kBoxOf before comparing with layout(). Message boxes are captured in m_boxes, and
 * the answer to a question must be queued before the key that raises it.
 */
#include "copies/Script.h"

#include "copies/AjusteScript.h"
#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "support/AppFixture.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

// The Script table's 21 columns in stored order; store() and table() rely on the same count and
// order.
const char* const kFieldNames[21] = {"Codigo", "Nome", "l1", "l2", "l3", "l4", "l5", "l6", "l7",  "l8", "c1",
                                     "c2",     "c3",   "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c11"};
// The box of each field above.
const int kBoxOf[21] = {0, 1, 2, 3, 4, 7, 8, 5, 6, 9, 10, 11, 12, 15, 16, 18, 19, 20, 13, 14, 17};

// Clicks the centre of the row as drawn, so the list reacts as it would to a user's click rather
// than to a programmatic row change; the ASSERT only leaves this helper, so the caller carries on
// if the row is missing.
void clickLine(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    ASSERT_TRUE(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Select-all makes the typed text replace the box's content; with empty text only Return is sent.
void typeAndEnter(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    if (!text.isEmpty()) QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    settle();
}

} // namespace

// TearDown closes every window before the base teardown, so no window outlives the fixture's own
// cleanup.
class ScriptTest : public AppFixture {
protected:
    void TearDown() override {
        closeAllWindows();
        AppFixture::TearDown();
    }

    // A layout whose every position tells its field and layout apart: "a2" is l2 of code
    // "..a"'s layout.
    static QStringList layout(const QString& code, const QString& name) {
        QStringList f{code, name};
        const QString tag = code.right(1);
        for (int i = 1; i <= 8; ++i)
            f << tag + QStringLiteral("l") + QString::number(i);
        // The code tag goes only on c1 to c9: for layout("010", "Banco do Sul") the list runs
        // "0l1".."0l8", "0c1".."0c9", then "c10" and "c11", which are the same in every layout.
        for (int i = 1; i <= 11; ++i)
            f << (i < 10 ? tag + QStringLiteral("c") : QStringLiteral("c")) + QString::number(i);
        return f;
    }

    // Values must come in the table's column order; each is wrapped in single quotes, so every
    // value goes in as text.
    void store(const QStringList& fields) {
        QStringList quoted;
        for (const QString& f : fields)
            quoted << QStringLiteral("'") + f + QStringLiteral("'");
        sql(QStringLiteral("INSERT INTO Script VALUES (") + quoted.join(u',') + u')');
    }

    // Three layouts stored out of code order.
    void threeLayouts() {
        // Inserted as 002, 001, 010, so rowid order differs from the code order the list uses.
        store(layout("002", "Contas"));
        store(layout("001", "Padrão"));
        store(layout("010", "Banco do Sul"));
    }

    // Every row of Script in table order, each as its 21 fields.
    QList<QStringList> table() {
        QList<QStringList> rows;
        QSqlQuery q(BancoDados());
        // Rowid order is insertion order, so after threeLayouts() the rows come back as 002, 001,
        // 010; a failed query yields no rows.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM Script ORDER BY rowid")));
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < 21; ++c)
                row << q.value(c).toString();
            rows << row;
        }
        return rows;
    }

    // Reads the boxes in field order through kBoxOf: field 5 (l4) comes from Text1[7] and field 20
    // (c11) from Text1[17], so the result compares directly with layout() and table() rows.
    QStringList boxes(Script* w) {
        QStringList f;
        for (int i = 0; i < 21; ++i)
            f << w->Text1[kBoxOf[i]]->text();
        return f;
    }

    // Returns the window or null; the EXPECTs only record a failure, and each caller stops itself
    // with ASSERT_TRUE.
    Script* open() {
        Script* w = AbreLayoutCopia();
        EXPECT_TRUE(w);
        if (w) EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        settle();
        return w;
    }

    // The browsing state: the code box is locked, while the four Command3D1 buttons and Ajuste
    // Gráfico are usable.
    static bool browsing(Script* w) {
        return !w->Text1[0]->isEnabled() && w->Command3D1[0]->isEnabled() && w->Command3D1[1]->isEnabled() &&
               w->Command3D1[2]->isEnabled() && w->Command3D1[3]->isEnabled() && w->Command3D2->isEnabled();
    }
};

TEST_F(ScriptTest, OpensWithEveryLayoutInCodeOrderAndTheFirstOneShown) {
    threeLayouts();
    Script* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Layout para Cópia do Cheque");
    EXPECT_FALSE(w->isModal());
    // List lines are in code order, with padding between code and dash, unlike the "code - name"
    // lines that a search produces in later tests.
    EXPECT_EQ(linesOf(w->List1),
              QStringList({"001        -Padrão", "002        -Contas", "010        -Banco do Sul"}));
    EXPECT_EQ(w->List1->currentRow(), 0);
    EXPECT_EQ(boxes(w), layout("001", "Padrão"));
    EXPECT_TRUE(browsing(w));
    // RsScript holds every row in table order, back on its first.
    EXPECT_EQ(RsScript.RecordCount(), 3);
    EXPECT_EQ(RsScript.position(), 0);
    // Position 0 is the first row inserted, 002, not the first line shown, 001.
    EXPECT_EQ(RsScript.field("Codigo"), "002");
    EXPECT_TRUE(m_boxes.shown().isEmpty());

    // Each line shows its own layout, found by its code, every field in its own box.
    clickLine(w->List1, 2);
    // Row 2 is 010; its boxes are filled by a lookup on the code, not from RsScript's position.
    EXPECT_EQ(boxes(w), layout("010", "Banco do Sul"));
    QTest::keyClick(w->List1, Qt::Key_Up);
    // The Up key changes the row just as a click does, and RsScript is left on the row that lookup
    // found.
    EXPECT_EQ(boxes(w), layout("002", "Contas"));
    EXPECT_EQ(RsScript.field("Codigo"), "002");
}

TEST_F(ScriptTest, WindowKeepsItsPlacesAndTabOrder) {
    Script* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->size(), QSize(487, 424));
    EXPECT_EQ(w->Text1[1]->maxLength(), 30);
    EXPECT_EQ(w->Text1[20]->maxLength(), 3);
    // Text1[7] and Text1[13] are the boxes of fields l4 and c9; expected geometry is given in
    // twips and converted by platform::twipsRect.
    EXPECT_EQ(w->Text1[7]->geometry(), platform::twipsRect(5265, 1080, 495, 285));
    EXPECT_EQ(w->Text1[13]->geometry(), platform::twipsRect(2385, 2580, 495, 285));
    EXPECT_EQ(w->List1->geometry(), platform::twipsRect(120, 4320, 7095, 1785));
    EXPECT_EQ(w->Command3D2->text(), "Ajuste Gráfico");
    const char* captions[4] = {"&Incluir", "&Alterar", "&Excluir", "Fecha&r"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->Command3D1[i]->text(), QString::fromUtf8(captions[i]));

    QList<QWidget*> order;
    // Tab order differs from index order: boxes 18 to 20 come right after 9, while Enter during an
    // inclusion walks 0 to 20.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 18, 19, 20, 10, 11, 12, 13, 14, 15, 16, 17})
        order << w->Text1[i];
    order << w->Command3D2 << w->Command3D1[0] << w->Command3D1[1] << w->Command3D1[2] << w->Command3D1[3]
          << w->Text2 << w->List1;
    EXPECT_EQ(focusChainOrder(order), order);
}

TEST_F(ScriptTest, EmptyTableOpensWithNoLineAndEmptyBoxes) {
    Script* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->List1->count(), 0);
    // With no rows, every box is empty and no message is raised.
    EXPECT_EQ(boxes(w), QStringList(21, QString()));
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(ScriptTest, OpeningAgainRefillsTheOpenWindowAndKeepsItsButtons) {
    threeLayouts();
    Script* w = open();
    ASSERT_TRUE(w);
    QTest::mouseClick(w->Command3D1[0], Qt::LeftButton); // an inclusion under way
    settle();
    // A search narrowed RsScript; the menu brings all rows back.
    QTest::keyClicks(w->Text2, "01");
    // The search box narrows the list as each key is typed, using the search's own line format.
    EXPECT_EQ(linesOf(w->List1), QStringList({"010 - Banco do Sul"}));

    // A second opening returns the window already open instead of a new one, and refills it from
    // every row.
    EXPECT_EQ(AbreLayoutCopia(), w);
    settle();
    EXPECT_EQ(linesOf(w->List1),
              QStringList({"001        -Padrão", "002        -Contas", "010        -Banco do Sul"}));
    EXPECT_EQ(RsScript.RecordCount(), 3);
    EXPECT_EQ(boxes(w), layout("001", "Padrão"));
    // The refill keeps the inclusion's button state: Incluir, Alterar and Excluir stay locked and
    // the code box stays open.
    EXPECT_FALSE(w->Command3D1[0]->isEnabled());
    EXPECT_FALSE(w->Command3D1[1]->isEnabled());
    EXPECT_FALSE(w->Command3D1[2]->isEnabled());
    EXPECT_TRUE(w->Text1[0]->isEnabled());
}

TEST_F(ScriptTest, MissingDatabaseShowsItsMessageAndOpensNothing) {
    // Removing the database file makes the opener fail: it returns null, loads no Script window
    // and shows exactly one message naming the file.
    ASSERT_TRUE(QFile::remove(path("KX41.MDB")));
    EXPECT_EQ(AbreLayoutCopia(), nullptr);
    EXPECT_FALSE(platform::Forms::isLoaded<Script>());
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, "O Banco de dados \"KX41.MDB\" nao foi encontrado!");
}

TEST_F(ScriptTest, IncluirEmptiesTheBoxesAndLocksTheButtonsButFechar) {
    threeLayouts();
    Script* w = open();
    ASSERT_TRUE(w);
    QTest::mouseClick(w->Command3D1[0], Qt::LeftButton);
    settle();
    // Incluir clears all 21 boxes and opens the code box for typing; of the buttons only Fechar
    // stays usable, and the list keeps its three lines.
    EXPECT_EQ(boxes(w), QStringList(21, QString()));
    EXPECT_TRUE(w->Text1[0]->isEnabled());
    EXPECT_TRUE(w->Text1[0]->hasFocus());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(w->Command3D1[i]->isEnabled()) << i;
    EXPECT_FALSE(w->Command3D2->isEnabled());
    EXPECT_TRUE(w->Command3D1[3]->isEnabled());
    EXPECT_EQ(linesOf(w->List1).size(), 3);
    EXPECT_TRUE(w->isIncluding());

    // Choosing a line brings "Ajuste Gráfico" back.
    clickLine(w->List1, 1);
    // Choosing a line during an inclusion re-enables Ajuste Gráfico, while Incluir stays locked.
    EXPECT_TRUE(w->Command3D2->isEnabled());
    EXPECT_FALSE(w->Command3D1[0]->isEnabled());
}

TEST_F(ScriptTest, EnterInTheCodeBoxPadsItAndRefusesAStoredCode) {
    // The stored codes 001 and 00A give a numeric code and a letter code to collide with.
    store(layout("001", "Padrão"));
    store(layout("00A", "Letra"));
    Script* w = open();
    ASSERT_TRUE(w);
    // Each case types into the code box and presses Enter; codes are left-padded with zeros to
    // three characters ("7" becomes "007", "B" becomes "00B"), and a padded code that is already
    // stored ("1" as "001", "A" as "00A", and "00a" against "00A") is refused and the box emptied.
    const struct {
        const char* typed;
        const char* code;
        bool taken;
    } cases[] = {
        {"7", "007", false}, {"12", "012", false}, {"A", "", true},   {"123", "123", false},
        {"1", "", true},     {"001", "", true},    {"00a", "", true}, {"B", "00B", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QTest::mouseClick(w->Command3D1[0], Qt::LeftButton);
        settle();
        m_boxes.clear();
        typeAndEnter(w->Text1[0], QString::fromUtf8(c.typed));
        EXPECT_EQ(w->Text1[0]->text(), QString::fromUtf8(c.code));
        // A refused code shows one message, keeps the focus in the code box and leaves the name
        // box empty; an accepted code moves the focus to the name box without any message.
        if (c.taken) {
            ASSERT_EQ(m_boxes.shown().size(), 1);
            EXPECT_EQ(m_boxes.shown()[0].text, "Este Codigo Já Existe");
            EXPECT_EQ(m_boxes.shown()[0].style, 0);
            EXPECT_EQ(m_boxes.shown()[0].title, "Quillmar");
            EXPECT_TRUE(w->Text1[0]->hasFocus());
            EXPECT_TRUE(w->Text1[1]->text().isEmpty());
        } else {
            EXPECT_TRUE(m_boxes.shown().isEmpty());
            EXPECT_TRUE(w->Text1[1]->hasFocus());
        }
        // Back to browsing for the next case.
        clickLine(w->List1, 0);
        w->Text1[20]->setFocus();
        m_boxes.queueAnswer(platform::vbNo);
        QTest::keyClick(w->Text1[20], Qt::Key_Return);
        settle();
    }
    // No case stored anything, so only the two seeded rows remain.
    EXPECT_EQ(table().size(), 2);
}

TEST_F(ScriptTest, AnEmptyCodeBoxKeepsTheFocus) {
    Script* w = open();
    ASSERT_TRUE(w);
    QTest::mouseClick(w->Command3D1[0], Qt::LeftButton);
    settle();
    // Enter with an empty code box neither moves on nor warns.
    QTest::keyClick(w->Text1[0], Qt::Key_Return);
    settle();
    EXPECT_TRUE(w->Text1[0]->hasFocus());
    EXPECT_TRUE(m_boxes.shown().isEmpty());

    // Clicking into another box comes back to the code box.
    QTest::mouseClick(w->Text1[5], Qt::LeftButton);
    settle();
    EXPECT_TRUE(w->Text1[0]->hasFocus());
    // So does leaving any box while the code box is empty.
    w->Text1[3]->setFocus();
    settle();
    EXPECT_TRUE(w->Text1[0]->hasFocus());
}

TEST_F(ScriptTest, EnterWalksTheBoxesInIndexOrderAndYesStoresTheNewLayout) {
    threeLayouts();
    Script* w = open();
    ASSERT_TRUE(w);
    w->Text2->setText("0"); // a narrowed record set still shows the new line afterwards
    settle();
    QTest::mouseClick(w->Command3D1[0], Qt::LeftButton);
    settle();
    // The code "5" becomes "005" and the focus moves to the name box.
    typeAndEnter(w->Text1[0], "5");
    ASSERT_TRUE(w->Text1[1]->hasFocus());
    // Enter in box i moves to box i+1, so the walk follows the indexes, not the Tab chain; every
    // box except the name box gets its own index as text.
    for (int i = 1; i < 20; ++i) {
        ASSERT_TRUE(w->Text1[i]->hasFocus()) << i;
        QTest::keyClicks(w->Text1[i], i == 1 ? QStringLiteral("Novo") : QString::number(i));
        QTest::keyClick(w->Text1[i], Qt::Key_Return);
        settle();
    }
    ASSERT_TRUE(w->Text1[20]->hasFocus());
    QTest::keyClicks(w->Text1[20], "20");
    // Nothing is asked before Enter is pressed in the last box.
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    // The question is answered from this queue, so the answer must be queued before the key that
    // raises it.
    m_boxes.queueAnswer(platform::vbYes);
    QTest::keyClick(w->Text1[20], Qt::Key_Return);
    settle();

    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, "Deseja Guardar este Script?");
    EXPECT_EQ(m_boxes.shown()[0].style, 4);
    EXPECT_EQ(m_boxes.shown()[0].title, "Cadastro de Script");
    const QList<QStringList> rows = table();
    ASSERT_EQ(rows.size(), 4);
    // Box k got the text k, so field i holds kBoxOf[i]: l4 (field 5) is stored as "7" and c11
    // (field 20) as "17".
    QStringList expected{"005", "Novo"};
    for (int i = 2; i < 21; ++i)
        expected << QString::number(kBoxOf[i]);
    // The new row is appended, last in rowid order.
    EXPECT_EQ(rows[3], expected);
    // The refill shows all four lines even though the search "0" had narrowed the set; the boxes
    // go back to the first line and the focus to Incluir.
    EXPECT_EQ(linesOf(w->List1), QStringList({"001        -Padrão", "002        -Contas", "005        -Novo",
                                              "010        -Banco do Sul"}));
    EXPECT_EQ(boxes(w), layout("001", "Padrão"));
    EXPECT_TRUE(browsing(w));
    EXPECT_FALSE(w->isIncluding());
    EXPECT_TRUE(w->Command3D1[0]->hasFocus());
}

TEST_F(ScriptTest, NoToTheSaveQuestionKeepsTheTypedLayoutUnstored) {
    store(layout("001", "Padrão"));
    Script* w = open();
    ASSERT_TRUE(w);
    QTest::mouseClick(w->Command3D1[0], Qt::LeftButton);
    settle();
    typeAndEnter(w->Text1[0], "9");
    typeAndEnter(w->Text1[1], "Rascunho");
    w->Text1[20]->setFocus();
    QTest::keyClicks(w->Text1[20], "33");
    m_boxes.queueAnswer(platform::vbNo);
    QTest::keyClick(w->Text1[20], Qt::Key_Return);
    settle();

    // No stores nothing but leaves the typed values in the boxes, with the code still padded, and
    // returns to browsing.
    EXPECT_EQ(table().size(), 1);
    EXPECT_EQ(w->Text1[0]->text(), "009");
    EXPECT_EQ(w->Text1[1]->text(), "Rascunho");
    EXPECT_EQ(w->Text1[20]->text(), "33");
    EXPECT_TRUE(browsing(w));
    EXPECT_TRUE(w->Command3D1[0]->hasFocus());

    // The unstored layout is nobody's row: Alterar and Excluir touch no stored layout.
    const QList<QStringList> before = table();
    QTest::mouseClick(w->Command3D1[1], Qt::LeftButton);
    QTest::mouseClick(w->Command3D1[2], Qt::LeftButton);
    settle();
    EXPECT_EQ(table(), before);
    // The boxes are not refilled either: the unstored code stays in its box.
    EXPECT_EQ(w->Text1[0]->text(), "009");

    // Enter in the last box outside an inclusion asks nothing.
    m_boxes.clear();
    w->Text1[20]->setFocus();
    QTest::keyClick(w->Text1[20], Qt::Key_Return);
    settle();
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_EQ(table(), before);
}

TEST_F(ScriptTest, YesNeverStoresASecondRowWithAStoredCode) {
    threeLayouts();
    Script* w = open();
    ASSERT_TRUE(w);
    QTest::mouseClick(w->Command3D1[0], Qt::LeftButton);
    settle();
    // The code "4" is accepted, since 004 is not stored.
    typeAndEnter(w->Text1[0], "4");
    // A stored layout chosen from the list during the inclusion fills the boxes, its code too.
    clickLine(w->List1, 1);
    ASSERT_EQ(w->Text1[0]->text(), "002");
    w->Text1[20]->setFocus();
    m_boxes.queueAnswer(platform::vbYes);
    QTest::keyClick(w->Text1[20], Qt::Key_Return);
    settle();
    // The stored code is refused only after Yes is answered: the table keeps three rows, the
    // inclusion goes on, and the code box is emptied for a new code.
    EXPECT_EQ(m_boxes.texts(), QStringList({"Deseja Guardar este Script?", "Este Codigo Já Existe"}));
    EXPECT_EQ(table().size(), 3);
    EXPECT_TRUE(w->isIncluding());
    EXPECT_TRUE(w->Text1[0]->text().isEmpty());
    EXPECT_TRUE(w->Text1[0]->hasFocus());

    // A code cut short by hand after its Enter is padded before it is stored.
    QTest::keyClicks(w->Text1[0], "7");
    w->Text1[20]->setFocus();
    m_boxes.clear();
    m_boxes.queueAnswer(platform::vbYes);
    QTest::keyClick(w->Text1[20], Qt::Key_Return);
    settle();
    // The other boxes keep the values the chosen line filled in, hence the name Contas under code
    // 007.
    ASSERT_EQ(table().size(), 4);
    EXPECT_EQ(table()[3][0], "007");
    EXPECT_EQ(table()[3][1], "Contas");
}

TEST_F(ScriptTest, AlterarStoresTheBoxesIntoTheShownLayoutOnly) {
    threeLayouts();
    Script* w = open();
    ASSERT_TRUE(w);
    clickLine(w->List1, 1); // 002
    w->Text1[1]->setText("Contas a Pagar");
    // Text1[7] is field l4 and Text1[17] is field c11, hence changed[5] and changed[20] below.
    w->Text1[7]->setText("12");
    w->Text1[17]->setText("40");
    // The copy dialog reopens RsScript meanwhile: its current row is no longer 002.
    ASSERT_TRUE(RsScript.open(BancoDados(), "Script", "ORDER BY rowid"));
    // RsScript now sits on its last row, 010, so Alterar must find 002 by the code in its box.
    RsScript.MoveLast();
    QTest::mouseClick(w->Command3D1[1], Qt::LeftButton);
    settle();

    QStringList changed = layout("002", "Contas a Pagar");
    changed[5] = "12";  // l4
    changed[20] = "40"; // c11
    // Only 002's row changes, the rowid order stays the same, and no message is shown.
    EXPECT_EQ(table(), QList<QStringList>({changed, layout("001", "Padrão"), layout("010", "Banco do Sul")}));
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    // The list is refilled and shows the first line's layout.
    EXPECT_EQ(linesOf(w->List1),
              QStringList({"001        -Padrão", "002        -Contas a Pagar", "010        -Banco do Sul"}));
    EXPECT_EQ(boxes(w), layout("001", "Padrão"));
}

TEST_F(ScriptTest, AlterarAfterASearchThatLeftTheShownLayoutOutStillChangesOnlyIt) {
    threeLayouts();
    Script* w = open();
    ASSERT_TRUE(w);
    clickLine(w->List1, 2); // 010
    QTest::keyClicks(w->Text2, "00");
    // The code prefix "00" leaves 010 out of the narrowed set, yet 010's layout stays in the
    // boxes.
    ASSERT_EQ(linesOf(w->List1), QStringList({"001 - Padrão", "002 - Contas"}));
    EXPECT_EQ(boxes(w), layout("010", "Banco do Sul")); // the search keeps the boxes
    w->Text1[2]->setText("99");
    QTest::mouseClick(w->Command3D1[1], Qt::LeftButton);
    settle();
    QStringList changed = layout("010", "Banco do Sul");
    // Field 2 (l1) is box 2, so only that value changes in 010's row.
    changed[2] = "99";
    EXPECT_EQ(table(), QList<QStringList>({layout("002", "Contas"), layout("001", "Padrão"), changed}));
    // Refilled from the narrowed record set, in the window's own format.
    EXPECT_EQ(linesOf(w->List1), QStringList({"001        -Padrão", "002        -Contas"}));
}

TEST_F(ScriptTest, ExcluirDeletesTheShownLayoutAndShowsTheNewFirstLine) {
    threeLayouts();
    Script* w = open();
    ASSERT_TRUE(w);
    clickLine(w->List1, 0); // 001
    QTest::mouseClick(w->Command3D1[2], Qt::LeftButton);
    settle();
    EXPECT_TRUE(m_boxes.shown().isEmpty()); // no question asked
    // Deleting 001 leaves the other rows in rowid order, and the refill shows the new first line,
    // 002.
    EXPECT_EQ(table(), QList<QStringList>({layout("002", "Contas"), layout("010", "Banco do Sul")}));
    EXPECT_EQ(linesOf(w->List1), QStringList({"002        -Contas", "010        -Banco do Sul"}));
    EXPECT_EQ(boxes(w), layout("002", "Contas"));

    // After a search that left it out, the shown layout is still the one deleted.
    clickLine(w->List1, 1); // 010
    QTest::keyClicks(w->Text2, "Co");
    ASSERT_EQ(linesOf(w->List1), QStringList({"002 - Contas"}));
    // The row deleted is the shown 010, not 002, the only line listed.
    QTest::mouseClick(w->Command3D1[2], Qt::LeftButton);
    settle();
    EXPECT_EQ(table(), QList<QStringList>({layout("002", "Contas")}));
    // The refill keeps to the narrowed set.
    EXPECT_EQ(linesOf(w->List1), QStringList({"002        -Contas"}));

    // Deleting the last layout leaves an empty list and empty boxes.
    QTest::mouseClick(w->Command3D1[2], Qt::LeftButton);
    // This Excluir deletes 002, which the last refill put in the boxes, leaving the table empty.
    settle();
    EXPECT_TRUE(table().isEmpty());
    EXPECT_EQ(w->List1->count(), 0);
    EXPECT_EQ(boxes(w), QStringList(21, QString()));
}

TEST_F(ScriptTest, SearchNarrowsByCodeOrNameAndKeepsTheBoxes) {
    threeLayouts();
    // 110 starts with 1 but contains 0, and its name shares "Co" with Contas, which tells prefix
    // matching apart from substring matching.
    store(layout("110", "Conta Corrente"));
    Script* w = open();
    ASSERT_TRUE(w);
    clickLine(w->List1, 1);
    const QStringList shown = boxes(w);
    // The text is matched case-blind as a prefix of the code or the name: "0" leaves out 110, "co"
    // leaves out Banco do Sul, the trailing space in "Conta " is kept so Contas is left out, and
    // the quoted SQL text matches nothing.
    const struct {
        const char* typed;
        QStringList lines;
    } cases[] = {
        {"0", {"001 - Padrão", "002 - Contas", "010 - Banco do Sul"}},
        {"01", {"010 - Banco do Sul"}},
        {"1", {"110 - Conta Corrente"}},
        {"Co", {"002 - Contas", "110 - Conta Corrente"}},
        {"co", {"002 - Contas", "110 - Conta Corrente"}},
        {"Conta ", {"110 - Conta Corrente"}},
        {"x'; DROP TABLE Script; --", {}},
        {"", {"001 - Padrão", "002 - Contas", "010 - Banco do Sul", "110 - Conta Corrente"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Select-all plus Delete empties the search box through key events, as a user would.
        w->Text2->selectAll();
        QTest::keyClick(w->Text2, Qt::Key_Delete);
        QTest::keyClicks(w->Text2, QString::fromUtf8(c.typed));
        EXPECT_EQ(linesOf(w->List1), c.lines);
        // Each search leaves no line selected and the boxes as they were.
        EXPECT_EQ(w->List1->currentRow(), -1);
        EXPECT_EQ(boxes(w), shown);
    }
    // Tabbing into the list chooses no line by itself.
    w->List1->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(boxes(w), shown);
    // Nothing typed into the search changed the table, the quoted text included.
    EXPECT_EQ(table().size(), 4);
}

TEST_F(ScriptTest, AjusteGraficoHandsTheBoxesAsTheyStand) {
    threeLayouts();
    Script* w = open();
    ASSERT_TRUE(w);
    clickLine(w->List1, 2);
    w->Text1[7]->setText("x"); // typed, not stored
    // Ajuste Gráfico copies the boxes as they stand into the PosL and PosC globals, the typed x
    // included, and stores nothing.
    QTest::mouseClick(w->Command3D2, Qt::LeftButton);
    settle();
    // Text1[7] is field l4, so PosL4 takes the x; PosC10 and PosC11 carry no code tag, following
    // layout()'s rule.
    EXPECT_EQ(QStringList({PosL1, PosL2, PosL3, PosL4, PosL5, PosL6, PosL7, PosL8}),
              QStringList({"0l1", "0l2", "0l3", "x", "0l5", "0l6", "0l7", "0l8"}));
    EXPECT_EQ(QStringList({PosC1, PosC2, PosC3, PosC4, PosC5, PosC6, PosC7, PosC8, PosC9, PosC10, PosC11}),
              QStringList({"0c1", "0c2", "0c3", "0c4", "0c5", "0c6", "0c7", "0c8", "0c9", "c10", "c11"}));
    AjusteScript* a = platform::Forms::find<AjusteScript>();
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isVisible());
    // The adjust window is shown, headed with the line's code and name.
    EXPECT_EQ(a->Panel3D3->text(), "010 - Banco do Sul");
    EXPECT_EQ(table().size(), 3);
    EXPECT_EQ(table()[2], layout("010", "Banco do Sul"));
}

TEST_F(ScriptTest, FecharClosesAndLeavesRsScriptOpen) {
    threeLayouts();
    Script* w = open();
    ASSERT_TRUE(w);
    QTest::mouseClick(w->Command3D1[3], Qt::LeftButton);
    settle();
    // Fechar closes the window and shows no message, but leaves the global RsScript open.
    EXPECT_FALSE(platform::Forms::isLoaded<Script>());
    EXPECT_TRUE(RsScript.isOpen());
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}
