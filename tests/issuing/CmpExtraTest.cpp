/*
 * Drives the field-position window CmpExtra through real clicks and keystrokes and checks what it
 * keeps in section FrenteInfo of KX41.ini. The window has three options, one per extra field, a
 * line box, a column box, and the buttons Salvar and Fechar. Choosing an option loads that field's
 * stored position into the boxes, and Salvar writes the boxes back under the chosen field's keys.
 * The fixture's recorder m_boxes shows what the operator was told, and stored() reads keys back so
 * a test can see what a save left behind.
 */
#include "issuing/CmpExtra.h"

#include "foundation/LeGravaIni.h"
#include "support/AppFixture.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using platform::Forms::show;

namespace {

// Message shown when a box is already at its length and another digit arrives, or when a pasted
// text has to be cut.
const QString kTooLong = QStringLiteral("Tamanho Máximo deste campo...");

class CmpExtraTest : public AppFixture {
protected:
    void TearDown() override {
        closeAllWindows();
        AppFixture::TearDown();
    }

    // Reads a key of section FrenteInfo; a key that was never written reads as "-2", as the
    // refused saves below show.
    static QString stored(const char* key) { return LeGravaIni("FrenteInfo", key, ""); }

    // Replaces a box's whole text as typed keys would: focus, select all, then type over the
    // selection. An empty text sends Delete instead, since typing no keys would leave the old
    // selection in place.
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
    }

    // Clicks an option, as the operator does.
    static void choose(CmpExtra* w, int index) {
        QTest::mouseClick(w->CmdNumCampo(index), Qt::LeftButton, {}, QPoint(8, 8));
    }

    // Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions
    // returning void; callers ASSERT on the result.
    CmpExtra* open() {
        CmpExtra* w = show<CmpExtra>();
        EXPECT_NE(w, nullptr);
        return w;
    }
};

} // namespace

TEST_F(CmpExtraTest, OpensSmallFixedWithNothingChosen) {
    CmpExtra* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Programa Campo");
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_FALSE(w->isModal());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w->CmdNumCampo(i)->text(), QStringLiteral("Campo %1").arg(i + 1));
        EXPECT_FALSE(w->CmdNumCampo(i)->isChecked());
    }
    // No option is checked, yet the selected field is 0, so a save goes to the Campo00 keys.
    EXPECT_EQ(w->CampoSelecionado(), 0);
    EXPECT_TRUE(w->PosText(0)->text().isEmpty());
    EXPECT_TRUE(w->PosText(1)->text().isEmpty());
    EXPECT_EQ(w->BtnCmd(0)->text(), "Salvar");
    EXPECT_EQ(w->BtnCmd(2)->text(), "Fechar");
    // Only buttons 0 and 2 exist; index 1 has no button.
    EXPECT_EQ(w->BtnCmd(1), nullptr);

    // Tab order: the options, line, column, Salvar, Fechar. Tab leaves the option group
    // after the option in hand, as on Windows, so the options' order is the focus chain's.
    const QList<QWidget*> order = {w->CmdNumCampo(0), w->CmdNumCampo(1), w->CmdNumCampo(2), w->PosText(0),
                                   w->PosText(1),     w->BtnCmd(0),      w->BtnCmd(2)};
    EXPECT_EQ(focusChainOrder(order), order);
    // Tab moves focus only within the active window, so the test waits for activation before
    // pressing it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Starts on the last option; each Tab from there must reach the next widget of the list, from
    // the line box to Fechar.
    order[2]->setFocus();
    for (int i = 3; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "stop " << i;
    }
}

TEST_F(CmpExtraTest, BoxesKeepDigitsOnlyAndCutAtTheirLength) {
    CmpExtra* w = open();
    ASSERT_TRUE(w);
    // The letter is dropped without a message: "1a2" keeps "12".
    type(w->PosText(0), "1a2");
    EXPECT_EQ(w->PosText(0)->text(), "12");
    EXPECT_TRUE(m_boxes.shown().isEmpty());

    // The line box holds two digits, so a third is refused and the message is shown once.
    QTest::keyClick(w->PosText(0), Qt::Key_3);
    EXPECT_EQ(w->PosText(0)->text(), "12");
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, kTooLong);
    EXPECT_EQ(m_boxes.shown()[0].style, 48);
    EXPECT_EQ(m_boxes.shown()[0].title, "Erro");

    // The column takes three; a pasted text is cleaned and cut with one message only.
    m_boxes.clear();
    type(w->PosText(1), "x1-0.9");
    EXPECT_EQ(w->PosText(1)->text(), "109");
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    // Set directly, "9z87654" is cleaned to "987654" and cut to three digits, with a single
    // message for the whole text.
    w->PosText(1)->setText("9z87654");
    EXPECT_EQ(w->PosText(1)->text(), "987");
    EXPECT_EQ(m_boxes.texts(), QStringList{kTooLong});

    // A letter typed in the middle leaves the cursor where it was.
    w->PosText(1)->setText("15");
    w->PosText(1)->setCursorPosition(1);
    QTest::keyClick(w->PosText(1), Qt::Key_Q);
    EXPECT_EQ(w->PosText(1)->text(), "15");
    EXPECT_EQ(w->PosText(1)->cursorPosition(), 1);
}

TEST_F(CmpExtraTest, SalvarRefusesEmptyOrOutOfRangeEntries) {
    // Each case breaks one rule: a line above 20, a column above 120, or an empty box.
    struct Case {
        const char* name;
        QString line, column;
    } cases[] = {
        {"line 21", "21", "40"},   {"line empty", "", "40"}, {"column 121", "5", "121"},
        {"column empty", "5", ""}, {"both empty", "", ""},
    };
    CmpExtra* w = open();
    ASSERT_TRUE(w);
    // Field index 1, whose keys Campo01Lin and Campo01Col are watched.
    choose(w, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        type(w->PosText(0), c.line);
        type(w->PosText(1), c.column);
        // Cleared after typing, so only Salvar's message is counted.
        m_boxes.clear();
        QTest::mouseClick(w->BtnCmd(0), Qt::LeftButton);
        ASSERT_EQ(m_boxes.shown().size(), 1);
        EXPECT_EQ(m_boxes.shown()[0].text, "Campo incorreto");
        EXPECT_EQ(m_boxes.shown()[0].style, 48);
        EXPECT_EQ(m_boxes.shown()[0].title, "Erro");
        // A refused save writes nothing: both keys still read as unset.
        EXPECT_EQ(stored("Campo01Lin"), "-2");
        EXPECT_EQ(stored("Campo01Col"), "-2");
    }
    // No refused save created the settings file at all.
    EXPECT_FALSE(QFile::exists(path("KX41.ini")));
}

TEST_F(CmpExtraTest, SalvarStoresTheTypedTextsForTheChosenField) {
    CmpExtra* w = open();
    ASSERT_TRUE(w);
    // No option chosen: field 1.
    type(w->PosText(0), "20");
    // 20 and 120 are the largest line and column accepted; the refused cases above are one past
    // them.
    type(w->PosText(1), "120");
    QTest::mouseClick(w->BtnCmd(0), Qt::LeftButton);
    EXPECT_EQ(stored("Campo00Lin"), "20");
    EXPECT_EQ(stored("Campo00Col"), "120");

    choose(w, 1);
    type(w->PosText(0), "5");
    type(w->PosText(1), "040");
    QTest::mouseClick(w->BtnCmd(0), Qt::LeftButton);
    EXPECT_EQ(stored("Campo01Lin"), "5");
    // The leading zero is kept on disk; reading it back turns it into 40, as the end of the test
    // shows.
    EXPECT_EQ(stored("Campo01Col"), "040") << "stored as typed";
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    // The window stays open with its boxes as they are.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->PosText(1)->text(), "040");

    // The kept values follow: back to field 2 shows them as numbers.
    choose(w, 2);
    // Field index 2 has nothing stored, so choosing it empties the boxes.
    EXPECT_TRUE(w->PosText(0)->text().isEmpty());
    choose(w, 1);
    // Back on index 1 the boxes are filled from the settings, not from what was on screen.
    EXPECT_EQ(w->PosText(0)->text(), "5");
    EXPECT_EQ(w->PosText(1)->text(), "40");
}

TEST_F(CmpExtraTest, SalvarTellsWhenTheSettingsFileCannotKeepThePosition) {
    // A settings file that exists but cannot be written, so the save fails.
    writeFile("KX41.ini", "[FrenteInfo]\r\n");
    makeIniReadOnly();
    CmpExtra* w = open();
    ASSERT_TRUE(w);
    type(w->PosText(0), "20");
    type(w->PosText(1), "120");
    QTest::mouseClick(w->BtnCmd(0), Qt::LeftButton);
    // The operator is told the position was not kept, and the file's bytes are unchanged.
    EXPECT_EQ(m_boxes.texts(), QStringList{kIniNaoGravado});
    EXPECT_EQ(readFile("KX41.ini"), "[FrenteInfo]\r\n");
}

TEST_F(CmpExtraTest, ChoosingAFieldShowsItsStoredPositionOnlyWhenBothAreSet) {
    // Index 0 has both keys, index 1 only a line, and index 2 both keys with a line of 0.
    LeGravaIni("FrenteInfo", "Campo00Lin", "3");
    LeGravaIni("FrenteInfo", "Campo00Col", "15");
    LeGravaIni("FrenteInfo", "Campo01Lin", "7"); // column absent
    LeGravaIni("FrenteInfo", "Campo02Lin", "0");
    LeGravaIni("FrenteInfo", "Campo02Col", "9");
    CmpExtra* w = open();
    ASSERT_TRUE(w);

    choose(w, 0);
    EXPECT_EQ(w->CampoSelecionado(), 0);
    EXPECT_EQ(w->PosText(0)->text(), "3");
    EXPECT_EQ(w->PosText(1)->text(), "15");
    for (int field : {1, 2}) {
        SCOPED_TRACE(field);
        // Boxes are filled first, so the test proves that choosing clears them rather than leaving
        // old text.
        type(w->PosText(0), "4");
        type(w->PosText(1), "44");
        choose(w, field);
        EXPECT_EQ(w->CampoSelecionado(), field);
        EXPECT_TRUE(w->PosText(0)->text().isEmpty());
        EXPECT_TRUE(w->PosText(1)->text().isEmpty());
    }
}

TEST_F(CmpExtraTest, StoredValuesAreReadAsTheyLoad) {
    LeGravaIni("FrenteInfo", "Campo00Lin", "7.5"); // half to even: 8
    // Only the leading number of the text is read: "12abc" shows 12.
    LeGravaIni("FrenteInfo", "Campo00Col", "12abc");
    LeGravaIni("FrenteInfo", "Campo01Lin", "40000"); // beyond 16 bits: as not stored
    LeGravaIni("FrenteInfo", "Campo01Col", "10");
    CmpExtra* w = open();
    ASSERT_TRUE(w);
    choose(w, 0);
    EXPECT_EQ(w->PosText(0)->text(), "8");
    EXPECT_EQ(w->PosText(1)->text(), "12");
    choose(w, 1);
    // Field index 1 shows neither box, though its column 10 is valid: one unreadable value hides
    // both.
    EXPECT_TRUE(w->PosText(0)->text().isEmpty());
    EXPECT_TRUE(w->PosText(1)->text().isEmpty());
}

TEST_F(CmpExtraTest, FecharClosesAndReopeningLoadsWhatWasSaved) {
    CmpExtra* w = open();
    ASSERT_TRUE(w);
    choose(w, 2);
    type(w->PosText(0), "6");
    type(w->PosText(1), "33");
    QTest::mouseClick(w->BtnCmd(0), Qt::LeftButton);
    // Fechar after Salvar unloads the window.
    QTest::mouseClick(w->BtnCmd(2), Qt::LeftButton);
    EXPECT_FALSE(platform::Forms::isLoaded<CmpExtra>());
    // Runs the pending deleteLater calls so the closed window is destroyed before a new one is
    // shown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    w = open();
    ASSERT_TRUE(w);
    // The new window starts again on index 0 with empty boxes; only choosing index 2 brings back 6
    // and 33.
    EXPECT_EQ(w->CampoSelecionado(), 0);
    EXPECT_TRUE(w->PosText(0)->text().isEmpty());
    choose(w, 2);
    EXPECT_EQ(w->PosText(0)->text(), "6");
    EXPECT_EQ(w->PosText(1)->text(), "33");
}
