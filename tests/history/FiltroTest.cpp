/*
 * Tests the history filter dialog in two layers. First come the free functions that decide what
 * leaving a date, amount or bank box makes of its text and which message goes with it. Then come
 * dialog tests that drive the real form, opened through the history window's SSCommand6 button,
 * over three logged checks. Boxes 0 to 7 are addressed by index: 0 is the bank, 1 and 2 dates, 3
 * and 4 amounts, and 5 to 7 free text. The dialog tests cover length limits while typing,
 * formatting or refusal on leaving, where the focus goes after a refusal, Enter navigation, and
 * when OK filters the list or is held back. Every message box is recorded by the fixture instead
 * of shown, so tests compare texts, styles and titles.
 */
#include "history/Filtro.h"

#include "HistoryFixture.h"
#include "foundation/WordsAndDates.h"
#include "history/HistoryQueries.h"
#include "history/Relato.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using platform::Forms::isLoaded;

namespace {

const QString kTooLong = QStringLiteral("Tamanho Máximo deste campo...");
const QString kBadBank = QStringLiteral("Banco Inválido...");
const QString kBadForm = QStringLiteral("Voce deve entrar com (ddmmaa) diamesano...");
const QString kBadDate = QStringLiteral("Data Inválida...");
const QString kBadAmount = QStringLiteral("O valor especificado não é um valor válido!");

// ---- What leaving a box makes of its text ----

// A refused date is shown while its message is up when it is a date that does not
// exist; a text of the wrong length is gone before its message.
TEST(FiltroLeaving, DateBoxes) {
    // mesAno gives the month and year used when a day is typed alone. For example, "5" with "0300"
    // becomes "05/03/00". Only one or two characters (a day) or six (ddmmaa) are read as a date.
    // Any other length is emptied and answered with kBadForm. A day that does not exist is padded
    // out, e.g. "31" becomes "310400", kept in view and answered with kBadDate. focusBack is set
    // exactly when there is a message.
    const struct {
        const char* typed;
        const char* mesAno;
        const char* text;
        QString message;
    } cases[] = {
        {"5", "0300", "05/03/00", ""},
        {"31", "0400", "310400", kBadDate}, // April has 30 days
        {"0", "0300", "000300", kBadDate},  // day 00
        {"ab", "0300", "000300", kBadDate}, // no leading digits: 0
        {"123", "0300", "", kBadForm},
        {"12345", "0300", "", kBadForm},
        {"1234567", "0300", "", kBadForm},
        {"01/01/99", "0300", "", kBadForm},
        {"290200", "0300", "29/02/00", ""},
        {"290201", "0300", "290201", kBadDate},
        {"311299", "0300", "31/12/99", ""},
        {"1a0324", "0300", "1a0324", kBadDate}, // only digits make a date
        // A day counts by its leading digits alone: no sign, no decimals, no rounding.
        {"1a", "0300", "01/03/00", ""},
        {"9.", "0300", "09/03/00", ""},
        {"5 ", "0300", "05/03/00", ""},
        {".9", "0300", "000300", kBadDate},
        {"1.", "0300", "01/03/00", ""},
        {"-1", "0300", "000300", kBadDate},
        {"+5", "0300", "000300", kBadDate},
        {" 5", "0300", "000300", kBadDate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const history::LeavingResult r = history::leaveDateBox(c.typed, c.mesAno);
        EXPECT_EQ(r.text, QString::fromUtf8(c.text));
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.focusBack, !c.message.isEmpty());
    }
}

TEST(FiltroLeaving, AmountBoxes) {
    // An accepted amount is shown with thousands dots and two decimals. A refused one keeps the
    // text typed and gets kBadAmount. "99999999999" is refused because formatted it would pass the
    // box's 16 places.
    const struct {
        const char* typed;
        const char* text; // "" refused
    } cases[] = {
        {"1234,5", "1.234,50"},
        {"1.234,50", "1.234,50"},
        {"12", "12,00"},
        {",5", "0,50"},
        {"-3", "-3,00"},
        {"9999999999,99", "9.999.999.999,99"},
        {"abc", ""},
        {"12,3,4", ""},
        {"99999999999", ""}, // would not fit its 16 places
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const history::LeavingResult r = history::leaveAmountBox(c.typed);
        EXPECT_EQ(r.text, *c.text ? QString::fromUtf8(c.text) : QString::fromUtf8(c.typed))
            << "a refused amount stays in view while its message is up";
        EXPECT_EQ(r.message, *c.text ? QString() : kBadAmount);
    }
}

TEST(FiltroLeaving, BankBox) {
    // A code is taken from the leading digits after blanks and padded to three places, so " 41x"
    // gives "041". Text with no digits, zero, negatives and numbers above the largest 64-bit value
    // give nothing. Longer numbers within that range come back as typed.
    EXPECT_EQ(history::bankBoxCode("7").value_or("none"), "007");
    EXPECT_EQ(history::bankBoxCode(" 41x").value_or("none"), "041");
    EXPECT_EQ(history::bankBoxCode("0.4").value_or("none"), "000");
    // The box has no length limit: a long number is looked up as typed, never as a
    // number its digits overflowed into.
    EXPECT_EQ(history::bankBoxCode("99999999999999999").value_or("none"), "99999999999999999");
    EXPECT_EQ(history::bankBoxCode("9223372036854775807").value_or("none"), "9223372036854775807");
    for (const char* dropped : {"abc", "0", "-5", "", "99999999999999999999", "9223372036854775808"})
        EXPECT_FALSE(history::bankBoxCode(dropped).has_value()) << dropped;
}

// ---- The dialog ----

class FiltroTest : public HistoryFixture {
protected:
    // CarregaDataAtual sets March 2024 as the current date, which fills in the month and year of a
    // typed day. Rows 1 and 2 differ in bank and date. Row 2's name carries blanks at both ends.
    void SetUp() override {
        HistoryFixture::SetUp();
        CarregaDataAtual(); // March 2024
        addBank("007", "Banco Sete");
        addBank("237", "Bradesco");
        addLog({"0000000001", "007", "10,", "01/03/24", "FULANO"});
        addLog({"0000000002", "237", "20,", "05/03/24", " FULANO "});
        addLog({"0000000003", "237", "30,", "05/03/24", "BELTRANO"});
        m_relato = platform::Forms::show<Relato>();
        ASSERT_TRUE(m_relato);
        // Opens the filter from the history window. Messages recorded before the test body are
        // then cleared.
        m_relato->SSCommand6()->click();
        m_filtro = platform::Forms::find<Filtro>();
        ASSERT_TRUE(m_filtro);
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_filtro));
        settle();
        m_boxes.clear();
    }

    QLineEdit* box(int i) const { return m_filtro->Text1(i); }

    // Enters the box as Tab or a click would, and types.
    void typeInto(int i, const QString& text) {
        // A Tab focus reason takes the same entry path as the operator, so the box's own entry
        // handling runs before the keys arrive.
        box(i)->setFocus(Qt::TabFocusReason);
        settle();
        QTest::keyClicks(box(i), text);
    }
    // Leaves the focused box for another control, then lets queued work run.
    static void leaveFor(QWidget* to) {
        to->setFocus(Qt::TabFocusReason);
        settle();
    }
    static void clickButton(QPushButton* b) {
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }

    QPointer<Relato> m_relato;
    QPointer<Filtro> m_filtro;
};

TEST_F(FiltroTest, OpensEmptyWithItsControls) {
    EXPECT_EQ(m_filtro->windowTitle(), "Filtro");
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(box(i)->text(), "") << i;
    EXPECT_EQ(m_filtro->Label2()->text(), "");
    EXPECT_EQ(m_filtro->Command3D1(0)->text(), "&OK");
    EXPECT_EQ(m_filtro->Command3D1(1)->text(), "&Cancelar");
    EXPECT_TRUE(box(0)->hasFocus());
    // Tab order: the five boxes of the first rows, the buttons, then the text boxes.
    QList<QWidget*> order{
        box(0), box(1), box(2), box(3), box(4), m_filtro->Command3D1(0), m_filtro->Command3D1(1),
        box(5), box(6), box(7)};
    auto nextByTab = [](QWidget* w) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible());
        return w;
    };
    for (int k = 1; k < order.size(); ++k)
        EXPECT_EQ(nextByTab(order[k - 1]), order[k]) << k;
}

TEST_F(FiltroTest, TypingLimitsOfTheBankAndDateBoxes) {
    // The bank box takes three characters and the date boxes eight. The next key brings up
    // kTooLong with style 48 and title "Erro". The amount box stops at 16 without a word, and box
    // 5 takes 60 characters.
    typeInto(0, "1234");
    EXPECT_EQ(box(0)->text(), "123");
    EXPECT_EQ(m_boxes.texts(), QStringList{kTooLong});
    EXPECT_EQ(m_boxes.shown()[0].style, 48);
    EXPECT_EQ(m_boxes.shown()[0].title, "Erro");
    // The box is emptied so that leaving it later triggers no lookup or refusal.
    box(0)->clear(); // nothing to check when it is left
    m_boxes.clear();
    typeInto(1, "123456789");
    EXPECT_EQ(box(1)->text(), "12345678");
    EXPECT_EQ(m_boxes.texts(), QStringList{kTooLong});
    box(1)->clear();
    m_boxes.clear();
    typeInto(3, QString(20, u'1'));
    EXPECT_EQ(box(3)->text(), QString(16, u'1')) << "the box's own limit, no message";
    box(3)->clear();
    typeInto(5, QString(60, u'x'));
    EXPECT_EQ(box(5)->text().size(), 60);
    EXPECT_TRUE(m_boxes.texts().isEmpty());
}

// An accepted code is padded and its bank name shown in Label2. Codes that give nothing are
// emptied without a message. An unknown code shows kBadBank and keeps the previous name. Unlike
// the other boxes, the focus does not come back.
TEST_F(FiltroTest, BankBoxIsLookedUpWhenLeft) {
    typeInto(0, "7");
    leaveFor(box(1));
    EXPECT_EQ(box(0)->text(), "007");
    EXPECT_EQ(m_filtro->Label2()->text(), "Banco Sete");
    EXPECT_TRUE(m_boxes.texts().isEmpty());

    for (const char* dropped : {"abc", "0", "-5"}) {
        typeInto(0, dropped);
        leaveFor(box(1));
        EXPECT_EQ(box(0)->text(), "") << dropped;
        EXPECT_TRUE(m_boxes.texts().isEmpty()) << dropped;
    }

    typeInto(0, "999");
    leaveFor(box(1));
    EXPECT_EQ(box(0)->text(), "");
    EXPECT_EQ(m_boxes.texts(), QStringList{kBadBank});
    EXPECT_EQ(m_filtro->Label2()->text(), "Banco Sete") << "the name last accepted stays";
    EXPECT_TRUE(box(1)->hasFocus()) << "the focus goes where the operator moved it";
}

TEST_F(FiltroTest, EnteringABoxEmptiesIt) {
    typeInto(6, "Campinas");
    leaveFor(box(7));
    EXPECT_EQ(box(6)->text(), "Campinas");
    // A mouse entry also empties a box that already holds text.
    box(6)->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_EQ(box(6)->text(), "");
}

TEST_F(FiltroTest, DatesAndAmountsAreFormattedOrRefusedWithTheFocusBack) {
    typeInto(1, "5");
    leaveFor(box(2));
    EXPECT_EQ(box(1)->text(), "05/03/24");

    typeInto(3, "1234,5");
    leaveFor(box(4));
    EXPECT_EQ(box(3)->text(), "1.234,50");

    // The last date is left for a box that holds a value: the focus only passes through
    // it on its way back, and it keeps its value.
    typeInto(2, "31/02/24");
    box(3)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(box(2)->text(), "");
    settle();
    EXPECT_EQ(m_boxes.texts(), QStringList{kBadForm});
    EXPECT_TRUE(box(2)->hasFocus());
    EXPECT_EQ(box(3)->text(), "1.234,50");

    m_boxes.clear();
    QTest::keyClicks(box(2), "310224");
    leaveFor(box(3));
    EXPECT_EQ(m_boxes.texts(), QStringList{kBadDate});
    EXPECT_TRUE(box(2)->hasFocus());

    m_boxes.clear();
    typeInto(4, "abc");
    leaveFor(box(5));
    EXPECT_EQ(m_boxes.texts(), QStringList{kBadAmount});
    EXPECT_EQ(m_boxes.shown()[0].style, 48);
    EXPECT_EQ(m_boxes.shown()[0].title, "Erro");
    EXPECT_EQ(box(4)->text(), "");
    EXPECT_TRUE(box(4)->hasFocus());
}

// Records what the refused box held while each message was up.
class BoxWatchingMessages : public platform::MessageBoxSeam {
public:
    BoxWatchingMessages(platform::MessageBoxSeam& answers, QLineEdit* box) : m_answers(answers), m_box(box) {}
    int show(const QString& text, int style, const QString& title) override {
        m_seen << (m_box ? m_box->text() : QStringLiteral("<gone>"));
        return m_answers.show(text, style, title);
    }
    QStringList seen() const { return m_seen; }

private:
    platform::MessageBoxSeam& m_answers;
    QPointer<QLineEdit> m_box;
    QStringList m_seen;
};

// Bad dates and bad amounts stay in view while their message is up and are emptied afterwards. A
// date of the wrong length and an unknown bank are emptied first. A day typed alone is shown
// completed with the current month and year, e.g. "32" shows "320324". Every case ends with an
// empty box.
TEST_F(FiltroTest, ARefusedBoxIsEmptiedBeforeOrAfterItsMessage) {
    const struct {
        int box;
        const char* typed;
        QString message;
        const char* duringMessage;
    } cases[] = {
        {1, "310224", kBadDate, "310224"}, // shown, then emptied
        {2, "32", kBadDate, "320324"},     // the day typed alone as it was read
        {3, "abc", kBadAmount, "abc"},     {4, "1,2,3", kBadAmount, "1,2,3"},
        {1, "123", kBadForm, ""}, // emptied, then shown
        {0, "999", kBadBank, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        m_boxes.clear();
        BoxWatchingMessages watching(m_boxes, box(c.box));
        typeInto(c.box, c.typed);
        platform::setMessageBoxes(&watching);
        leaveFor(box(5));
        platform::setMessageBoxes(&m_boxes);
        EXPECT_EQ(m_boxes.texts(), QStringList{c.message});
        EXPECT_EQ(watching.seen(), QStringList{c.duringMessage});
        EXPECT_EQ(box(c.box)->text(), "");
        EXPECT_EQ(box(c.box)->hasFocus(), c.box != 0) << "the focus returns, but for the bank";
    }
}

// Each Enter moves the focus one box on, and from box 6 to OK. Enter in box 7 also goes to OK. OK
// is not pressed, so the dialog stays open.
TEST_F(FiltroTest, EnterMovesThroughTheBoxesAndOnToOK) {
    box(0)->setFocus(Qt::TabFocusReason);
    settle();
    const QList<QWidget*> expected{box(1), box(2), box(3), box(4), box(5), box(6), m_filtro->Command3D1(0)};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    box(7)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box(7), Qt::Key_Return);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), m_filtro->Command3D1(0));
    EXPECT_TRUE(isLoaded<Filtro>()) << "Enter only moves the focus";
}

// Box 5's text is matched with its blanks, so " FULANO " finds only row 2. A new opening starts
// empty, and OK with every box empty lists the whole log. Bank 237, day 5 and amount 30 leave row
// 3 alone, since row 2's amount is 20.
TEST_F(FiltroTest, OKFiltersWithTheTextsAsTheyStandAndCloses) {
    typeInto(5, " FULANO ");
    clickButton(m_filtro->Command3D1(0));
    EXPECT_FALSE(isLoaded<Filtro>());
    ASSERT_EQ(m_relato->ListCount(), 1);
    EXPECT_EQ(history::chaveDaLinha(m_relato->List(0)), "0000000002") << "the blanks typed are kept";

    m_relato->SSCommand6()->click();
    Filtro* again = platform::Forms::find<Filtro>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Text1(5)->text(), "") << "every opening starts empty";
    clickButton(again->Command3D1(0));
    EXPECT_EQ(m_relato->ListCount(), 3) << "all empty: the whole log";

    m_relato->SSCommand6()->click();
    m_filtro = platform::Forms::find<Filtro>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_filtro));
    typeInto(0, "237");
    typeInto(1, "5");
    typeInto(3, "30");
    clickButton(m_filtro->Command3D1(0));
    EXPECT_TRUE(m_boxes.texts().isEmpty());
    ASSERT_EQ(m_relato->ListCount(), 1);
    EXPECT_EQ(history::chaveDaLinha(m_relato->List(0)), "0000000003");
}

// A refused amount holds OK back: the message shows, the dialog stays open, the list is not
// filtered and the focus returns to box 3. An unknown bank left through Alt+O holds it back too.
// Once the bank is valid, OK filters with the amount box as it then stands, emptied, giving rows 2
// and 3.
TEST_F(FiltroTest, OKWaitsUntilARefusedBoxIsSeenTo) {
    typeInto(0, "237");
    typeInto(3, "abc");
    clickButton(m_filtro->Command3D1(0));
    EXPECT_TRUE(isLoaded<Filtro>());
    EXPECT_EQ(m_boxes.texts(), QStringList{kBadAmount});
    EXPECT_EQ(m_relato->ListCount(), 3) << "the list is not filtered wider than asked";
    EXPECT_TRUE(box(3)->hasFocus());

    // A bank refused on the way to OK by its access key.
    m_boxes.clear();
    typeInto(0, "999");
    QTest::keyClick(box(0), Qt::Key_O, Qt::AltModifier);
    settle();
    EXPECT_EQ(m_boxes.texts(), QStringList{kBadBank});
    EXPECT_TRUE(isLoaded<Filtro>());
    EXPECT_EQ(m_relato->ListCount(), 3);

    // Seen to: OK goes ahead with the boxes as they now stand.
    typeInto(0, "237");
    clickButton(m_filtro->Command3D1(0));
    EXPECT_FALSE(isLoaded<Filtro>());
    EXPECT_EQ(m_relato->ListCount(), 2);
}

// "Cancelar" closes the dialog, whether clicked or reached with Alt+C. The invalid text is not
// checked first, so no message appears and the list is left unfiltered.
TEST_F(FiltroTest, CancelarIsNeverHeldByABox) {
    typeInto(0, "237");
    leaveFor(box(3));
    QTest::keyClicks(box(3), "abc");
    clickButton(m_filtro->Command3D1(1));
    EXPECT_FALSE(isLoaded<Filtro>());
    EXPECT_TRUE(m_boxes.texts().isEmpty());
    EXPECT_EQ(m_relato->ListCount(), 3) << "the list is left as it was";

    m_relato->SSCommand6()->click();
    m_filtro = platform::Forms::find<Filtro>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_filtro));
    typeInto(1, "99");
    QTest::keyClick(box(1), Qt::Key_C, Qt::AltModifier);
    settle();
    EXPECT_FALSE(isLoaded<Filtro>());
    EXPECT_TRUE(m_boxes.texts().isEmpty());
}

} // namespace
