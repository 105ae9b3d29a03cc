/*
 * Drives the options window with real focus, key and mouse events, and checks three things: what
 * it shows, what it writes to the settings file, and which program-wide values it changes. Each
 * test opens the window through AbreOpcoes and takes the shown instance. TearDown closes every
 * window before the fixture's own cleanup, so no window is carried into the next test. Numbers are
 * entered with typeInto, which moves focus away afterwards, because the boxes only correct their
 * text and move their spinner once focus leaves them. Stored keys are read back through opcao, and
 * message boxes are checked through the fixture's recorded boxes.
 */
#include "foundation/OpSoft.h"
#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "foundation/Openers.h"
#include "support/AppFixture.h"
#include "support/WindowTestSupport.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Reads one key from the options section with an empty default and returns the raw text, so a
// stored leading zero such as 045 stays visible to the assertions.
QString opcao(const char* key) {
    return LeGravaIni(QStringLiteral("Opcoes"), QString::fromLatin1(key), QString());
}

} // namespace

class OpSoftTest : public AppFixture {
protected:
    void TearDown() override {
        closeAllWindows();
        AppFixture::TearDown();
    }

    // The first open in a test is checked with ASSERT_TRUE before use; later reopenings rely on
    // the window having been shown.
    OpSoft* open() {
        AbreOpcoes();
        return shownWindow<OpSoft>();
    }
    // Enters the box, types over its text and leaves it for the next box.
    static void typeInto(OpSoft* w, int index, const char* text) {
        QLineEdit* box = w->Text01(index);
        box->setFocus(Qt::TabFocusReason);
        // Selecting first makes the typed characters replace the old text rather than join it, so
        // typing 045 over 30 leaves 045.
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
        // Moving focus to the check box is what makes the box correct its value and update its
        // spinner, so the next call starts from settled values.
        w->CheckImpInv()->setFocus(Qt::TabFocusReason);
    }
    // Returns the three texts in index order, so expectations can be written as list literals such
    // as {"30", "30", "55"}.
    QStringList boxes(const OpSoft* w) const {
        return {w->Text01(0)->text(), w->Text01(1)->text(), w->Text01(2)->text()};
    }
};

TEST_F(OpSoftTest, FirstUseShowsTheDefaultsAndConfirmingStoresOnlyTheTwoCheckBoxes) {
    OpSoft* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Opçoes do Software");
    // Each spinner must sit on the number of its box, for example spinner 2 at 55 when box 2 shows
    // 55.
    EXPECT_EQ(boxes(w), QStringList({"30", "30", "55"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w->PosicaoSpinner(i), w->Text01(i)->text().toInt()) << i;
    EXPECT_TRUE(w->CheckImpInv()->isChecked());
    EXPECT_TRUE(w->CheckUsarNum()->isChecked());

    // BtnCmd(0) confirms: the window closes, and only the two check-box keys are written because
    // none of the numbers differs from memory.
    QTest::mouseClick(w->BtnCmd(0), Qt::LeftButton);
    settle();
    EXPECT_FALSE(platform::Forms::isLoaded<OpSoft>());
    // The file is compared byte for byte, so the CRLF endings and the order UsarImpInv before
    // NumCObrig are part of the expectation.
    EXPECT_EQ(readFile(QStringLiteral("KX41.ini")), "[Opcoes]\r\nUsarImpInv=1\r\nNumCObrig=1\r\n");
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(OpSoftTest, BoxesTakeDigitsOnlyAndAreBroughtIntoRangeOnLeaving) {
    // Each row gives the box, the characters typed, the text expected before focus leaves and the
    // text expected after. Non-digits are dropped while typing: 12a3 shows 123 and -7 shows 7.
    // Boxes 0 and 1 stop at four digits and box 2 at three, so 99999 shows 9999 and 1000 shows
    // 100. On leaving, an empty box or zero becomes 1 and 3651 becomes 3650, while an in-range 045
    // keeps its zero.
    const struct {
        int box;
        const char* typed;
        const char* whileTyping;
        const char* left;
    } cases[] = {
        {0, "12a3", "123", "123"},    {0, "", "", "1"},
        {0, "0", "0", "1"},           {0, "3651", "3651", "3650"},
        {0, "99999", "9999", "3650"}, {0, "045", "045", "045"},
        {1, "-7", "7", "7"},          {1, "3650", "3650", "3650"},
        {1, "0000", "0000", "1"},     {2, "5", "5", "5"},
        {2, "999", "999", "999"},     {2, "1000", "100", "100"},
        {2, "0", "0", "1"},           {2, "x", "", "1"},
    };
    OpSoft* w = open();
    ASSERT_TRUE(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + " " + c.typed);
        QLineEdit* box = w->Text01(c.box);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        // Clearing after selecting makes sure the empty-input rows really start from no text.
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.whileTyping));
        w->CheckUsarNum()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.left));
        // The spinner must follow the corrected number, not the typed one, e.g. 3650 after 3651
        // was typed.
        EXPECT_EQ(w->PosicaoSpinner(c.box), QString::fromLatin1(c.left).toInt()) << "spinner follows";
    }
    EXPECT_TRUE(m_boxes.shown().isEmpty()) << "corrected silently";
}

TEST_F(OpSoftTest, ChangedNumbersAreStoredAsTypedAndTakeEffectAtOnce) {
    OpSoft* w = open();
    ASSERT_TRUE(w);
    // 045 is written to the file as typed, while the global takes its numeric value, 45.
    typeInto(w, 0, "045");
    // 030 equals the 30 already in memory, so no key is written for this box and reading it gives
    // -2.
    typeInto(w, 1, "030"); // the same number as in memory
    typeInto(w, 2, "40");
    // One click clears the preset CheckUsarNum, so NumCObrig is stored as 0 and NumChequeObrig
    // becomes 0, while UsarImpInv is written as 1.
    QTest::mouseClick(w->CheckUsarNum(), Qt::LeftButton);
    QTest::mouseClick(w->BtnCmd(0), Qt::LeftButton);

    EXPECT_EQ(opcao("PeriodoRelExc"), "045");
    EXPECT_EQ(opcao("PeriodoCopExc"), "-2") << "not stored: same number";
    EXPECT_EQ(opcao("NumChkPgRel"), "40");
    EXPECT_EQ(opcao("NumCObrig"), "0");
    EXPECT_EQ(opcao("UsarImpInv"), "1");
    EXPECT_EQ(PeriodoRelExc, 45);
    EXPECT_EQ(PeriodoCopExc, 30);
    EXPECT_EQ(NumChkPgRel, 40);
    EXPECT_EQ(NumChequeObrig, 0);
    EXPECT_EQ(OpcImpInv, 1);

    // Opened again, it shows the values in memory.
    settle();
    w = open();
    // Reopened, the boxes are filled from the globals, so the first box shows 45 without the
    // leading zero that was stored.
    EXPECT_EQ(boxes(w), QStringList({"45", "30", "40"}));
    EXPECT_FALSE(w->CheckUsarNum()->isChecked());
}

TEST_F(OpSoftTest, CancelStoresNothingAndChangesNothing) {
    OpSoft* w = open();
    ASSERT_TRUE(w);
    typeInto(w, 0, "90");
    QTest::mouseClick(w->CheckImpInv(), Qt::LeftButton);
    // BtnCmd(1) cancels: the typed 90 and the cleared check box are dropped, no settings file is
    // created, and the globals and a reopened window keep the defaults.
    QTest::mouseClick(w->BtnCmd(1), Qt::LeftButton);
    settle();
    EXPECT_FALSE(QFile::exists(ArquivoIni));
    EXPECT_EQ(PeriodoRelExc, 30);
    EXPECT_EQ(OpcImpInv, 1);
    w = open();
    EXPECT_EQ(boxes(w), QStringList({"30", "30", "55"}));
    EXPECT_TRUE(w->CheckImpInv()->isChecked());
}

TEST_F(OpSoftTest, ValuesNoBoxCanHoldAreShownInRangeAndStoredSoWhenConfirmed) {
    // As a hand-edited settings file leaves them in memory at start-up.
    PeriodoRelExc = 0;
    PeriodoCopExc = 12345;
    NumChkPgRel = 1000;
    OpcImpInv = 0;
    NumChequeObrig = 2;
    OpSoft* w = open();
    ASSERT_TRUE(w);
    // Values no box can hold are clamped for display, so 0 shows as 1, 12345 as 3650 and 1000 as
    // 999, with the spinners matching.
    EXPECT_EQ(boxes(w), QStringList({"1", "3650", "999"}));
    EXPECT_EQ(w->PosicaoSpinner(0), 1);
    EXPECT_EQ(w->PosicaoSpinner(1), 3650);
    EXPECT_EQ(w->PosicaoSpinner(2), 999);
    // OpcImpInv 0 shows unchecked, and NumChequeObrig 2 shows checked.
    EXPECT_FALSE(w->CheckImpInv()->isChecked());
    EXPECT_TRUE(w->CheckUsarNum()->isChecked());

    // Calling the handler directly confirms without a click. The clamped numbers differ from
    // memory, so all three keys are written, and NumChequeObrig comes out as 1.
    w->BtnCmd_Click(0);
    EXPECT_EQ(opcao("PeriodoRelExc"), "1");
    EXPECT_EQ(opcao("PeriodoCopExc"), "3650");
    EXPECT_EQ(opcao("NumChkPgRel"), "999");
    EXPECT_EQ(PeriodoRelExc, 1);
    EXPECT_EQ(PeriodoCopExc, 3650);
    EXPECT_EQ(NumChkPgRel, 999);
    EXPECT_EQ(NumChequeObrig, 1);
}

TEST_F(OpSoftTest, SpinnersStepTheirBoxWithinItsRange) {
    const struct {
        int box;
        const char* start;
        Qt::Key key;
        int presses;
        const char* shown;
    } cases[] = {
        {0, "30", Qt::Key_Up, 2, "32"},  {0, "30", Qt::Key_Down, 1, "29"}, {1, "3649", Qt::Key_Up, 3, "3650"},
        {1, "2", Qt::Key_Down, 3, "1"},  {2, "998", Qt::Key_Up, 3, "999"}, {2, "2", Qt::Key_Down, 2, "1"},
        {0, "045", Qt::Key_Up, 1, "46"},
    };
    OpSoft* w = open();
    ASSERT_TRUE(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + " " + c.start);
        typeInto(w, c.box, c.start);
        QScrollBar* spinner = w->VScroll01(c.box);
        spinner->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < c.presses; ++i)
            QTest::keyClick(spinner, c.key);
        EXPECT_EQ(w->Text01(c.box)->text(), QString::fromLatin1(c.shown));
        w->CheckImpInv()->setFocus(Qt::TabFocusReason);
    }

    // The upper arrow raises, the lower one lowers.
    typeInto(w, 0, "10");
    QScrollBar* spinner = w->VScroll01(0);
    // A click two pixels below the spinner's top hits the upper arrow and raises 10 to 11; two
    // clicks near the bottom then lower it to 9.
    QTest::mouseClick(spinner, Qt::LeftButton, {}, QPoint(spinner->width() / 2, 2));
    EXPECT_EQ(w->Text01(0)->text(), "11");
    QTest::mouseClick(spinner, Qt::LeftButton, {}, QPoint(spinner->width() / 2, spinner->height() - 3));
    QTest::mouseClick(spinner, Qt::LeftButton, {}, QPoint(spinner->width() / 2, spinner->height() - 3));
    EXPECT_EQ(w->Text01(0)->text(), "9");
}

TEST_F(OpSoftTest, SettingsThatCannotBeWrittenAreTold) {
    writeFile(QStringLiteral("KX41.ini"), "[Opcoes]\r\n");
    // With the settings file read-only, confirming shows exactly one kIniNaoGravado message, yet
    // the new 60 is already in the global.
    makeIniReadOnly();
    OpSoft* w = open();
    ASSERT_TRUE(w);
    typeInto(w, 0, "60");
    QTest::mouseClick(w->BtnCmd(0), Qt::LeftButton);
    EXPECT_EQ(m_boxes.texts(), QStringList{kIniNaoGravado});
    EXPECT_EQ(PeriodoRelExc, 60) << "in use until the application ends";
}

TEST_F(OpSoftTest, TabGoesThroughBoxesChecksButtonsThenSpinners) {
    OpSoft* w = open();
    ASSERT_TRUE(w);
    // Tab order follows the layout rather than the indexes: box 2 comes after both check boxes,
    // and the three spinners come last, after the buttons.
    const QList<QWidget*> order = {w->Text01(0),    w->Text01(1),   w->CheckImpInv(), w->CheckUsarNum(),
                                   w->Text01(2),    w->BtnCmd(0),   w->BtnCmd(1),     w->VScroll01(0),
                                   w->VScroll01(1), w->VScroll01(2)};
    EXPECT_EQ(focusChainOrder(order), order);
}
