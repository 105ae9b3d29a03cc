/*
 * Drives the post-dated checks window through the fixture's helpers and states what the operator
 * should see: the layout and tab chain, loading and storing through the settings file, the top
 * line that builds the schedule of offsets, dates and values, the editable rows, the bank, city
 * and payee boxes, the fixed day and the checks run before printing. Most tests open the window
 * with open() and type or press keys through the helpers so that the leave and key handlers run.
 * They then compare box texts, the focused widget and the messages recorded in m_boxes. m_boxes is
 * cleared before each step whose messages are compared, so earlier messages do not mix in.
 */
#include "issuing/ChePrz.h"

#include "ChePrzSupport.h"
#include "foundation/LeGravaIni.h"
#include "issuing/Main.h"
#include "registers/Pesquisa.h"
#include "support/MainWindowSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using platform::Forms::isLoaded;

namespace {

// Expected when typing runs past a box's length; the text is already cut to the limit when it
// shows, as the offset case where 1234 becomes 123 proves.
const QString kTooLong = QStringLiteral("Tamanho Máximo deste campo...");
// Shared by the base date, the fixed day and Imprimir's refusal; the double blank inside is part
// of the expected text, so keep it when matching.
const QString kBadDate = QStringLiteral("Esta Data  é Inválida");
// Expected both as the window title and as the title of the step and count messages.
const QString kTitle = QStringLiteral("Impressão de Cheques a Prazo");
// Shown for F3 outside the bank, city and payee boxes, as in the fifth offset box and the first
// value box.
const QString kSearchOnly = QStringLiteral("Pesquisa somente para Banco, Cidade e Favorecido!");

// Adds readers for the twelve offset boxes and the date and value columns, so a test compares a
// whole column in one line.
class ChePrzTest : public ChePrzFixture {
protected:
    // Writes the settings file as raw bytes, CRLF line ends included.
    void writeIni(const QByteArray& text) { writeFile(QStringLiteral("KX41.ini"), text); }

    // Offset boxes are Text1(1) to Text1(12); Text1(0) is the total, so index 0 is skipped.
    static QStringList offsets(ChePrz* w) {
        QStringList out;
        for (int k = 1; k <= 12; ++k)
            out << w->Text1(k)->text();
        return out;
    }
    // Dates start at Text1(13) and values at Text2(0), so row k's date is Text1(12 + k) and its
    // value Text2(k - 1); first is a 0-based row and count the rows read.
    static QStringList column(ChePrz* w, int first, int count, bool values) {
        QStringList out;
        for (int k = 0; k < count; ++k)
            out << (values ? w->Text2(first + k) : w->Text1(13 + first + k))->text();
        return out;
    }
    // Both read from the first row onward.
    static QStringList values(ChePrz* w, int count) { return column(w, 0, count, true); }
    static QStringList dates(ChePrz* w, int count) { return column(w, 0, count, false); }
};

} // namespace

// ---- The window and its opening ---------------------------------------------------

TEST_F(ChePrzTest, WindowLayoutAndTabOrder) {
    ChePrz* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), kTitle);
    // No maximize button together with equal minimum and maximum sizes makes a window of fixed
    // size.
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    // The dot count after the label differs between rows, so each expected text is spelled out as
    // it appears.
    EXPECT_EQ(w->findChild<QLabel*>("Label1_row1")->text(), "1º Cheque P/..:");
    EXPECT_EQ(w->findChild<QLabel*>("Label1_row10")->text(), "10º Cheque P/.:");
    EXPECT_EQ(w->findChild<QLabel*>("Label1_row12")->text(), "12º Cheque P/..:");
    EXPECT_EQ(w->findChild<QLabel*>("Panel3D2_text")->text(),
              "F3 - Pesquisa  |  F8 - Limpa Campo  |  F4 - Grava Linha");
    EXPECT_EQ(w->Frame1()->title(), "Programação dia Fixo");
    EXPECT_EQ(w->Command3D1(0)->text(), "&Imprimir");
    EXPECT_EQ(w->Command3D1(1)->text(), "&Fechar");
    EXPECT_EQ(w->Command3D1(2)->text(), "&Limpar");
    // On screen the order is Imprimir, Limpar, Fechar, which is not the index order 0, 1, 2.
    EXPECT_LT(w->Command3D1(0)->x(), w->Command3D1(2)->x());
    EXPECT_LT(w->Command3D1(2)->x(), w->Command3D1(1)->x());

    // Tab runs across the top line, then the twelve offsets, then row by row date, value and check
    // number, then bank, city, payee, fixed day and the buttons in their screen order.
    QList<QWidget*> order{w->Text1(0), w->DataPre(), w->prazo(), w->parcelas()};
    for (int k = 1; k <= 12; ++k)
        order << w->Text1(k);
    for (int k = 1; k <= 12; ++k)
        order << w->Text1(12 + k) << w->Text2(k - 1) << w->Text4(k - 1);
    order << w->Text3(0) << w->Text3(1) << w->Text3(2) << w->Text5() << w->Command3D1(0) << w->Command3D1(2)
          << w->Command3D1(1);
    EXPECT_EQ(focusChainOrder(order), order);
}

TEST_F(ChePrzTest, ButtonAndMenuOfTheMainWindowOpenOneWindow) {
    MainStartForTests mainStart;
    Main* main = loadMain();
    ASSERT_TRUE(main);
    // Opcoes(5) is the main window's button for this window.
    QTest::mouseClick(main->Opcoes(5), Qt::LeftButton);
    settle();
    ChePrz* w = platform::Forms::find<ChePrz>();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    // A marker in the total tells whether the second opening reused this window or built a new
    // one.
    w->Text1(0)->setText("10,00");

    // The menu on an already open window must not reload it, or the marker would be gone.
    main->MenuItem("ch_pr")->trigger();
    settle();
    EXPECT_EQ(platform::Forms::find<ChePrz>(), w) << "the open window is only brought forward";
    EXPECT_EQ(w->Text1(0)->text(), "10,00");

    // The box "Incluir no relatório" is shared as it changes, by the operator or not.
    main->CheckBox()->setChecked(false);
    // A change made in code already moves the global; the click then moves it back.
    EXPECT_FALSE(IncluiNoRelatorio);
    main->CheckBox()->click();
    EXPECT_TRUE(IncluiNoRelatorio);
}

// ---- Loading, clearing and remembering ------------------------------------------

TEST_F(ChePrzTest, LoadsTheDefaultOffsetsAndTheRememberedValues) {
    // P2=0 and P3=abc are dropped, so rows 2 and 3 stay empty while row 4 gets 120.
    writeIni("[Prazos]\r\nP1=30\r\nP2=0\r\nP3=abc\r\nP4=120\r\n");
    ChePrz* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(offsets(w).mid(0, 5), QStringList({"30", "", "", "120", ""})) << "only those above 0";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w->Text3(i)->text(), "") << i;
    EXPECT_EQ(w->Label2()->text(), "");
    // Closing unloads the window, so the next open() reads the rewritten file afresh.
    w->close();
    settle();

    // prazo3 is a single blank, which ends the stored list; row 3 then falls back to P3's 50 and
    // row 4 to P4's 120, and prazo4=99 is never read.
    writeIni("[Prazos]\r\nP1=30\r\nP2=45\r\nP3=50\r\nP4=120\r\n"
             "[FrentePrazo]\r\nCodigo=341\r\nbanco=Banco Ita\xfa\r\nCidade=Curvelo\r\nFavorecido=Fulano\r\n"
             "prazo1=15\r\nprazo2=60\r\nprazo3= \r\nprazo4=99\r\n");
    w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(offsets(w).mid(0, 5), QStringList({"15", "60", "50", "120", ""}))
        << "the stored offsets stop at the first blank; the defaults stay beyond";
    EXPECT_EQ(w->Text3(0)->text(), "341");
    // Code 341 is not among the test's banks, which hold only 001, so a lookup would have emptied
    // the label.
    EXPECT_EQ(w->Label2()->text(), "Banco Itaú") << "stored, not looked up";
    EXPECT_EQ(w->Text3(1)->text(), "Curvelo");
    EXPECT_EQ(w->Text3(2)->text(), "Fulano");
}

TEST_F(ChePrzTest, F4RemembersAndAReopenedWindowShowsIt) {
    ChePrz* w = open();
    ASSERT_TRUE(w);
    // Rows set directly skip the leave handlers; one F4 in an offset box then stores all twelve
    // offsets, the empty ones as empty.
    w->Text1(1)->setText("00");
    w->Text1(2)->setText("30");
    w->Text1(3)->setText("60");
    focus(w->Text1(2));
    press(w->Text1(2), Qt::Key_F4);
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(LeGravaIni("FrentePrazo", "prazo" + QString::number(k), ""),
                  k <= 3 ? QStringList({"00", "30", "60"})[k - 1] : "")
            << k;

    // Enter on the code box runs the lookup that fills Label2, which F4 in the code box stores as
    // banco.
    typeEnter(w->Text3(0), "1");
    ASSERT_EQ(w->Label2()->text(), "Banco do Brasil");
    focus(w->Text3(0));
    press(w->Text3(0), Qt::Key_F4);
    retype(w->Text3(1), "Curvelo");
    press(w->Text3(1), Qt::Key_F4);
    focus(w->Text3(2));
    press(w->Text3(2), Qt::Key_F4);
    // F4 in an empty payee box writes one blank to the box and to the file; the raw read shows the
    // blank is not trimmed on writing.
    EXPECT_EQ(w->Text3(2)->text(), " ") << "an empty box becomes one blank";
    EXPECT_TRUE(readFile("KX41.ini").contains("Favorecido= \r\n"));
    EXPECT_EQ(LeGravaIni("FrentePrazo", "Codigo", ""), "001");
    EXPECT_EQ(LeGravaIni("FrentePrazo", "banco", ""), "Banco do Brasil");
    EXPECT_EQ(LeGravaIni("FrentePrazo", "Cidade", ""), "Curvelo");

    // F8 clears the box, not what is remembered.
    press(w->Text3(2), Qt::Key_F8);
    EXPECT_EQ(w->Text3(2)->text(), "");

    // Nothing is saved on closing; the reopened window loads what F4 stored.
    w->Text1(4)->setText("90");
    // Row 4 was set after the last F4 and is not on disk, so it comes back empty.
    w->close();
    settle();
    w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(offsets(w).mid(0, 4), QStringList({"00", "30", "60", ""}));
    EXPECT_EQ(w->Text3(0)->text(), "001");
    EXPECT_EQ(w->Label2()->text(), "Banco do Brasil");
    EXPECT_EQ(w->Text3(1)->text(), "Curvelo");
    // The stored single blank comes back as an empty box.
    EXPECT_EQ(w->Text3(2)->text(), "");
}

// Each F4 that the settings file does not take is told once, however many values it keeps.
TEST_F(ChePrzTest, F4TellsOnceWhatTheSettingsFileCannotKeep) {
    // The file is made read-only after writing, so every F4 fails and the content must stay
    // exactly as written.
    writeIni("[FrentePrazo]\r\nCidade=Natal\r\n");
    makeIniReadOnly();
    ChePrz* w = open();
    ASSERT_TRUE(w);
    w->Text1(2)->setText("30");
    focus(w->Text1(2));
    // One offset F4 covers twelve keys yet yields a single message.
    press(w->Text1(2), Qt::Key_F4);
    EXPECT_EQ(m_boxes.texts(), QStringList{kIniNaoGravado}) << "the offsets";

    // The lookup gives the code box both a code and a name, so its F4 stores two keys under one
    // message.
    typeEnter(w->Text3(0), "1");
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        m_boxes.clear();
        focus(w->Text3(row));
        press(w->Text3(row), Qt::Key_F4);
        EXPECT_EQ(m_boxes.texts(), QStringList{kIniNaoGravado});
    }
    EXPECT_EQ(readFile("KX41.ini"), "[FrentePrazo]\r\nCidade=Natal\r\n");
}

TEST_F(ChePrzTest, LimparClearsAllButTheFixedDay) {
    // P1=30 is the default offset that Limpar puts back in row 1 while clearing every other
    // offset.
    writeIni("[Prazos]\r\nP1=30\r\n");
    ChePrz* w = open();
    ASSERT_TRUE(w);
    fill(w, 3);
    w->Text1(0)->setText("3.703,68");
    w->DataPre()->setText("15/03/24");
    w->Text4(0)->setText("100");
    w->Text5()->setText("10");
    QTest::mouseClick(w->Command3D1(2), Qt::LeftButton);
    settle();
    EXPECT_EQ(offsets(w), QStringList({"30", "", "", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(dates(w, 3), QStringList({"", "", ""}));
    EXPECT_EQ(values(w, 3), QStringList({"", "", ""}));
    EXPECT_EQ(w->Text1(0)->text(), "");
    EXPECT_EQ(w->DataPre()->text(), "");
    EXPECT_EQ(w->Text4(0)->text(), "");
    EXPECT_EQ(w->Text3(0)->text(), "");
    // The fixed day, Text5, is the one box Limpar leaves alone.
    EXPECT_EQ(w->Text5()->text(), "10");

    // Fechar unloads the window rather than hiding it.
    QTest::mouseClick(w->Command3D1(1), Qt::LeftButton);
    settle();
    EXPECT_FALSE(isLoaded<ChePrz>());
}

// A base date that is no date is refused when left for any control but Limpar, which
// empties it, and Fechar, which drops it.
TEST_F(ChePrzTest, LimparAndFecharActOnAWindowWithABaseDateThatIsNoDate) {
    ChePrz* w = open();
    ASSERT_TRUE(w);
    // Any ImprimeCheque call fails the test, so each refusal must stop before printing.
    EXPECT_CALL(m_printer, ImprimeCheque).Times(0);
    fill(w, 3);
    // 320101 is laid out as 32/01/01, but day 32 is no date.
    retype(w->DataPre(), "320101");
    // Clicking Imprimir leaves the base date, whose check refuses and takes the focus back before
    // printing starts.
    QTest::mouseClick(w->Command3D1(0), Qt::LeftButton);
    settle();
    EXPECT_EQ(m_boxes.texts(), QStringList{kBadDate}) << "Imprimir";
    EXPECT_EQ(focused(), w->DataPre());
    EXPECT_EQ(w->DataPre()->text(), "32/01/01");

    m_boxes.clear();
    // Limpar empties the bad date without a message.
    QTest::mouseClick(w->Command3D1(2), Qt::LeftButton);
    settle();
    EXPECT_TRUE(m_boxes.shown().isEmpty()) << "Limpar";
    EXPECT_EQ(w->DataPre()->text(), "");
    EXPECT_EQ(values(w, 3), QStringList({"", "", ""}));
    EXPECT_EQ(w->Text3(0)->text(), "");

    // Month 13; Fechar closes without the base date's check speaking.
    retype(w->DataPre(), "15/13/24");
    QTest::mouseClick(w->Command3D1(1), Qt::LeftButton);
    settle();
    EXPECT_TRUE(m_boxes.shown().isEmpty()) << "Fechar";
    EXPECT_FALSE(isLoaded<ChePrz>());
}

// ---- The top line ----------------------------------------------------------------

TEST_F(ChePrzTest, TotalIsAnAmountThatFitsItsBox) {
    ChePrz* w = open();
    ASSERT_TRUE(w);
    QLineEdit* total = w->Text1(0);
    // 1234567,89 has ten characters, within the limit shown below, so its refusal is not one of
    // length.
    for (const char* bad : {"abc", "1234567,89"}) {
        SCOPED_TRACE(bad);
        m_boxes.clear();
        typeEnter(total, bad);
        EXPECT_EQ(m_boxes.texts(), QStringList{"Valor inválido."});
        EXPECT_EQ(m_boxes.shown()[0].style, 48);
        EXPECT_EQ(m_boxes.shown()[0].title, "Quillmar");
        EXPECT_EQ(total->text(), "");
        EXPECT_EQ(focused(), total);
    }
    m_boxes.clear();
    // The amount is laid out with a thousands dot, and Enter moves on to the base date.
    typeEnter(total, "3703,68");
    EXPECT_EQ(total->text(), "3.703,68");
    EXPECT_EQ(focused(), w->DataPre());

    // Left holding no amount: emptied and the focus back, without a message.
    retype(total, "12x");
    // Unlike Enter above, which shows Valor inválido, Tab clears quietly.
    press(total, Qt::Key_Tab);
    EXPECT_EQ(total->text(), "");
    EXPECT_EQ(focused(), total);
    EXPECT_TRUE(m_boxes.shown().isEmpty());

    // Eleven digits: the box keeps ten and then shows kTooLong, which settle lets appear.
    retype(total, "12345678901");
    settle();
    EXPECT_EQ(total->text(), "1234567890");
    EXPECT_EQ(m_boxes.texts(), QStringList{kTooLong});
}

TEST_F(ChePrzTest, BaseDateIsTodayOrAValidDate) {
    ChePrz* w = open();
    ASSERT_TRUE(w);
    QLineEdit* base = w->DataPre();
    // Empty takes today's date; six digits are laid out with slashes; four digits get the format
    // hint, then kBadDate and an empty box; eight digits stay as typed and are refused; 310201 is
    // laid out but that day is not in the month.
    const struct {
        const char* typed;
        const char* shown;
        QStringList messages;
        bool stays;
    } cases[] = {
        {"", "15/03/24", {}, false},
        {"150301", "15/03/01", {}, false},
        {"15/03/01", "15/03/01", {}, false},
        {"1503", "", {"Por favor, digite a data no seguinte formato, DD/MM/AA", kBadDate}, true},
        {"15032001", "15032001", {kBadDate}, true},
        {"310201", "31/02/01", {kBadDate}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        m_boxes.clear();
        typeEnter(base, c.typed);
        EXPECT_EQ(base->text(), c.shown);
        EXPECT_EQ(m_boxes.texts(), c.messages);
        // Every message of the base date is expected with style 0, unlike the total's.
        for (const auto& shown : m_boxes.shown())
            EXPECT_EQ(shown.style, 0);
        EXPECT_EQ(focused(), c.stays ? base : w->prazo());
    }

    // Left holding no date: told, and the focus back, the text kept to be mended.
    m_boxes.clear();
    retype(base, "320101");
    press(base, Qt::Key_Tab);
    EXPECT_EQ(m_boxes.texts(), QStringList{kBadDate});
    EXPECT_EQ(focused(), base);
    EXPECT_EQ(base->text(), "32/01/01");

    m_boxes.clear();
    // A valid date left by Tab is laid out without a message.
    retype(base, "010224");
    press(base, Qt::Key_Tab);
    EXPECT_EQ(base->text(), "01/02/24");
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(ChePrzTest, StepAndCountAreRefusedWithTheirMessages) {
    ChePrz* w = open();
    ASSERT_TRUE(w);
    // Letters and 40000 share one message titled with the window title.
    for (const char* bad : {"abc", "40000"}) {
        SCOPED_TRACE(bad);
        m_boxes.clear();
        typeEnter(w->prazo(), bad);
        EXPECT_EQ(m_boxes.texts(), QStringList{"Valor inválido para a quantidade de dias."});
        EXPECT_EQ(m_boxes.shown()[0].title, kTitle);
        EXPECT_EQ(w->prazo()->text(), "");
        EXPECT_EQ(focused(), w->prazo());
    }
    m_boxes.clear();
    typeEnter(w->prazo(), "30");
    EXPECT_EQ(focused(), w->parcelas());

    // 13 is over the twelve rows; letters and -1 get another message and another style.
    const struct {
        const char* typed;
        QString message;
        int style;
    } refused[] = {
        {"13", "O Programa Calcula Somente até 12 Parcelas", 0},
        {"abc", "Valor inválido para o número de parcelas", 48},
        {"-1", "Valor inválido para o número de parcelas", 48},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        m_boxes.clear();
        // An offset and a date are set before each try, to show that a refused count empties them
        // first.
        w->Text1(1)->setText("00");
        w->Text1(13)->setText("15/03/24");
        typeEnter(w->parcelas(), c.typed);
        ASSERT_EQ(m_boxes.texts(), QStringList{c.message});
        EXPECT_EQ(m_boxes.shown()[0].style, c.style);
        EXPECT_EQ(w->parcelas()->text(), "");
        EXPECT_EQ(focused(), w->parcelas());
        EXPECT_EQ(w->Text1(1)->text(), "") << "offsets and dates are emptied first";
        EXPECT_EQ(w->Text1(13)->text(), "");
    }

    // More than one instalment needs a step; one is paid on the base date and needs none.
    const struct {
        const char* count;
        QStringList messages;
        QStringList offsets; // 1 to 3
        QWidget* focus;
    } noStep[] = {
        {"3", {"Valor inválido para a quantidade de dias."}, {"", "", ""}, w->prazo()},
        {"2", {"Valor inválido para a quantidade de dias."}, {"", "", ""}, w->prazo()},
        {"1", {}, {"00", "", ""}, w->Text1(13)},
    };
    // With the step cleared, counts 3 and 2 fill no offsets and send the focus back to the step;
    // count 1 writes 00 in row 1, puts the whole total on the base date and goes to the first
    // date.
    for (const auto& c : noStep) {
        SCOPED_TRACE(c.count);
        m_boxes.clear();
        w->prazo()->clear();
        w->Text1(0)->setText("250,00");
        w->DataPre()->setText("10/01/01");
        typeEnter(w->parcelas(), c.count);
        EXPECT_EQ(m_boxes.texts(), c.messages);
        EXPECT_EQ(offsets(w).mid(0, 3), c.offsets);
        EXPECT_EQ(focused(), c.focus);
    }
    // Row 2 stays empty because one instalment takes the whole 250,00.
    EXPECT_EQ(values(w, 2), QStringList({"250,00", ""}));
    EXPECT_EQ(dates(w, 2), QStringList({"10/01/01", ""}));
}

TEST_F(ChePrzTest, CountFillsTheScheduleFromTheStep) {
    ChePrz* w = open();
    ASSERT_TRUE(w);
    // A stray value in row 6 shows that a count of 4 clears values beyond it.
    w->Text2(5)->setText("9,99");
    typeEnter(w->Text1(0), "1000");
    typeEnter(w->DataPre(), "100101");
    typeEnter(w->prazo(), "30");
    // 1000 over 4 gives 250,00 each, and the dates are the base date plus 0, 30, 60 and 90 days.
    typeEnter(w->parcelas(), "4");
    EXPECT_EQ(offsets(w).mid(0, 5), QStringList({"00", "30", "60", "90", ""}));
    EXPECT_EQ(values(w, 6), QStringList({"250,00", "250,00", "250,00", "250,00", "", ""}));
    EXPECT_EQ(dates(w, 5), QStringList({"10/01/01", "09/02/01", "11/03/01", "10/04/01", ""}));
    EXPECT_EQ(focused(), w->Text1(13)) << "the empty offset box after the last sends the focus to the dates";
    EXPECT_TRUE(m_boxes.shown().isEmpty());

    // Offsets longer than their box are cut, and the chain goes on from the cut value.
    typeEnter(w->prazo(), "400");
    // Step 400: row 3 gets 800, row 4's 1200 is cut by its three-character box to 120, and row 5
    // adds 400 to that cut value for 520.
    typeEnter(w->parcelas(), "5");
    EXPECT_EQ(offsets(w).mid(0, 6), QStringList({"00", "400", "800", "120", "520", ""}));
    EXPECT_EQ(m_boxes.texts(), QStringList{kTooLong});

    // Twelve: the last offset box takes the simulated Enter.
    m_boxes.clear();
    typeEnter(w->prazo(), "30");
    // 1000 over 12 is 83,33 with 0,04 over; the first value takes it as 83,37, so the twelve add
    // up to 1000, and the last offset is 30 × 11 = 330.
    typeEnter(w->parcelas(), "12");
    EXPECT_EQ(offsets(w).last(), "330");
    EXPECT_EQ(values(w, 12).first(), "83,37");
    EXPECT_EQ(values(w, 12).last(), "83,33");
    // With all twelve filled there is no empty offset box after the last, yet the focus still ends
    // on the first date.
    EXPECT_EQ(focused(), w->Text1(13));
}

// ---- The rows --------------------------------------------------------------------

TEST_F(ChePrzTest, OffsetBoxes) {
    ChePrz* w = open();
    ASSERT_TRUE(w);
    // The box after it holds an offset: leaving an empty one would send the focus away.
    w->Text1(3)->setText("30");
    // A single digit is padded to two.
    retype(w->Text1(2), "5");
    press(w->Text1(2), Qt::Key_Tab);
    EXPECT_EQ(w->Text1(2)->text(), "05");
    // Letters empty the box and hold the focus.
    retype(w->Text1(2), "ab");
    press(w->Text1(2), Qt::Key_Tab);
    EXPECT_EQ(w->Text1(2)->text(), "");
    EXPECT_EQ(focused(), w->Text1(2));
    // Four digits are cut to the box's three.
    retype(w->Text1(2), "1234");
    settle();
    EXPECT_EQ(w->Text1(2)->text(), "123");
    EXPECT_EQ(m_boxes.texts(), QStringList{kTooLong});

    // An empty offset box left sends the focus to the first date.
    focus(w->Text1(5));
    // Text1(5) is empty, so leaving it jumps straight to the first date, past the remaining
    // offsets.
    press(w->Text1(5), Qt::Key_Tab);
    EXPECT_EQ(focused(), w->Text1(13));

    m_boxes.clear();
    // F3 in the fourth offset box shows a hint about offsets; the fifth offset and the first value
    // show kSearchOnly.
    focus(w->Text1(4));
    press(w->Text1(4), Qt::Key_F3);
    focus(w->Text1(5));
    press(w->Text1(5), Qt::Key_F3);
    focus(w->Text2(0));
    press(w->Text2(0), Qt::Key_F3);
    EXPECT_EQ(
        m_boxes.texts(),
        QStringList({"Prazos para pagamento ex: Cheque p/ 30 dias / 60 dias / 90 dias / 120 dias (até 4x)",
                     kSearchOnly, kSearchOnly}));
    focus(w->Text1(2));
    press(w->Text1(2), Qt::Key_F8);
    EXPECT_EQ(w->Text1(2)->text(), "");
}

TEST_F(ChePrzTest, DateBoxesComputeTheScheduleAndLayOutWhatIsTyped) {
    ChePrz* w = open();
    ASSERT_TRUE(w);
    // No base date is set, so the schedule counts from today; entering a date box computes values
    // and dates.
    w->Text1(0)->setText("100,00");
    w->Text1(1)->setText("00");
    w->Text1(2)->setText("30");
    w->Text1(3)->setText("60");
    focus(w->Text1(14));
    // 100,00 over 3 is 33,33 with 0,01 over, which goes to the first value.
    EXPECT_EQ(values(w, 3), QStringList({"33,34", "33,33", "33,33"}));
    EXPECT_EQ(dates(w, 3), QStringList({"15/03/24", "14/04/24", "14/05/24"})) << "from today";

    // Hand-edited dates survive while the values add up.
    retype(w->Text1(14), "5");
    press(w->Text1(14), Qt::Key_Tab);
    EXPECT_EQ(w->Text1(14)->text(), "05/03/24");
    retype(w->Text1(15), "320101");
    press(w->Text1(15), Qt::Key_Tab);
    EXPECT_EQ(w->Text1(15)->text(), "320101") << "refused silently, left as typed";
    // Entering the first date again recomputes the values but keeps the hand-edited dates.
    focus(w->Text1(13));
    EXPECT_EQ(dates(w, 3), QStringList({"15/03/24", "05/03/24", "320101"}));

    // Four-digit years are cut to two.
    w->Text1(16)->setText("15/03/2001");
    // setText alone, with no leaving, already cuts the year, so the cut runs on the text change.
    EXPECT_EQ(w->Text1(16)->text(), "15/03/01");
    EXPECT_TRUE(m_boxes.shown().isEmpty());

    // Enter past the count typed.
    w->parcelas()->setText("3");
    // The count was set by setText, which does not rebuild the schedule; Enter in row 4 is past
    // the count of 3.
    typeEnter(w->Text1(16), "10/10/24");
    EXPECT_EQ(m_boxes.texts(), QStringList{"Ultrapassou o limite de 3 parcela(s)"});
    EXPECT_EQ(w->Text1(16)->text(), "");
    EXPECT_EQ(focused(), w->Text3(0));

    m_boxes.clear();
    focus(w->Text1(14));
    // Enter inside the counted rows moves to the next date without a message.
    press(w->Text1(14), Qt::Key_Return);
    EXPECT_EQ(focused(), w->Text1(15));
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(ChePrzTest, EditedValueSharesTheRestSoTheValuesAddUp) {
    ChePrz* w = open();
    ASSERT_TRUE(w);
    w->Text1(0)->setText("100,00");
    for (int k = 1; k <= 4; ++k)
        w->Text1(k)->setText(QString::number(30 * (k - 1)));
    focus(w->Text1(13));
    ASSERT_EQ(values(w, 4), QStringList({"25,00", "25,00", "25,00", "25,00"}));

    // The other three rows share the remaining 50,00: 16,67, 16,67 and 16,66 add up to it.
    retype(w->Text2(0), "50");
    // The focus moves by mouse to another date box instead of by Tab.
    w->Text1(15)->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_EQ(values(w, 4), QStringList({"50,00", "16,67", "16,67", "16,66"}))
        << "the date box visited next keeps them";

    retype(w->Text2(1), "abc");
    press(w->Text2(1), Qt::Key_Tab);
    EXPECT_EQ(w->Text2(1)->text(), "");
    EXPECT_EQ(focused(), w->Text2(1));
    // Eleven characters, cut to ten.
    retype(w->Text2(1), "12345678901");
    settle();
    EXPECT_EQ(w->Text2(1)->text(), "1234567890");

    // Enter in the fourth value goes to the bank code even with six instalments.
    m_boxes.clear();
    // With six instalments, Enter in row 4's value still goes to the bank code.
    w->parcelas()->setText("6");
    focus(w->Text2(3));
    press(w->Text2(3), Qt::Key_Return);
    EXPECT_EQ(focused(), w->Text3(0));
    // With count 2, Enter in row 3's value is refused; this message lacks the (s) that the date
    // boxes use.
    w->parcelas()->setText("2");
    typeEnter(w->Text2(2), "1,00");
    EXPECT_EQ(m_boxes.texts().last(), "Ultrapassou o limite de 2 parcela");
    EXPECT_EQ(w->Text2(2)->text(), "");
    press(w->Text2(2), Qt::Key_F8);
}

TEST_F(ChePrzTest, CheckNumbersFollowTheFirst) {
    ChePrz* w = open();
    ASSERT_TRUE(w);
    // Enter in an empty first check number asks for one and holds the focus.
    w->parcelas()->setText("4");
    focus(w->Text4(0));
    press(w->Text4(0), Qt::Key_Return);
    EXPECT_EQ(m_boxes.texts(), QStringList{"Digite o número do cheque"});
    EXPECT_EQ(focused(), w->Text4(0));

    // 000100 is read as 100, so rows 2 to 4 of the four counted get 101 to 103 without zeros, and
    // row 5 is untouched.
    typeEnter(w->Text4(0), "000100");
    EXPECT_EQ(w->Text4(1)->text(), "101");
    EXPECT_EQ(w->Text4(2)->text(), "102");
    EXPECT_EQ(w->Text4(3)->text(), "103");
    EXPECT_EQ(w->Text4(4)->text(), "");
    EXPECT_EQ(focused(), w->Text3(0));

    // Twelve characters is this box's limit.
    retype(w->Text4(5), "1234567890123");
    EXPECT_EQ(w->Text4(5)->text(), "123456789012");

    // A number longer than 32 bits steps on as any other.
    typeEnter(w->Text4(0), "9999999999");
    // 9999999999 is past a 32-bit int, yet row 2 gets 10000000000 and row 4, two steps on,
    // 10000000002.
    EXPECT_EQ(w->Text4(1)->text(), "10000000000");
    EXPECT_EQ(w->Text4(3)->text(), "10000000002");
}

// The count typed bounds the rows Enter moves through: its last row moves on, the row
// after it is refused.
TEST_F(ChePrzTest, EnterInTheLastCountedRowMovesOnAndPastItIsRefused) {
    ChePrz* w = open();
    ASSERT_TRUE(w);
    enum Column { Date, Value, Number };
    // Maps a column and a 1-based row to its box: dates at Text1(12 + row), values and check
    // numbers at Text2 and Text4 with row - 1.
    const auto boxOf = [w](Column c, int row) {
        return c == Date ? w->Text1(12 + row) : c == Value ? w->Text2(row - 1) : w->Text4(row - 1);
    };
    // In the last counted row, Enter moves a date to the next date and a value to the next value,
    // but a check number to the bank code; at row 12 all three go to the bank code.
    const struct {
        const char* name;
        Column column;
        const char* count;
        int row;
        QWidget* next;
        QString refusal; // empty: moves on, the text kept
    } cases[] = {
        {"date, last of 3", Date, "3", 3, w->Text1(16), {}},
        {"date, last of 12", Date, "12", 12, w->Text3(0), {}},
        {"date, past 3", Date, "3", 4, w->Text3(0), "Ultrapassou o limite de 3 parcela(s)"},
        {"value, last of 3", Value, "3", 3, w->Text2(3), {}},
        {"value, last of 12", Value, "12", 12, w->Text3(0), {}},
        {"value, past 3", Value, "3", 4, w->Text3(0), "Ultrapassou o limite de 3 parcela"},
        {"check number, last of 3", Number, "3", 3, w->Text3(0), {}},
        {"check number, last of 12", Number, "12", 12, w->Text3(0), {}},
        {"check number, past 3", Number, "3", 4, w->Text3(0), "Ultrapassou o limite de 3 parcela"},
    };
    // Indexed by Column, so its order must match the enum.
    const QString typed[] = {"10/10/24", "1,00", "100"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // LimpaCampos resets the window between cases so that no row or count from an earlier case
        // carries over.
        w->LimpaCampos();
        w->parcelas()->setText(c.count);
        m_boxes.clear();
        QLineEdit* box = boxOf(c.column, c.row);
        typeEnter(box, typed[c.column]);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(m_boxes.shown().isEmpty());
            EXPECT_EQ(box->text(), typed[c.column]);
        } else {
            EXPECT_EQ(m_boxes.texts(), QStringList{c.refusal});
            EXPECT_EQ(box->text(), "");
        }
        EXPECT_EQ(focused(), c.next);
    }
}

// ---- Bank, city and payee ----------------------------------------------------------

TEST_F(ChePrzTest, BankCodeIsLookedUpWhenLeft) {
    ChePrz* w = open();
    ASSERT_TRUE(w);
    // 1 is padded to 001 and found among the test's banks.
    typeEnter(w->Text3(0), "1");
    EXPECT_EQ(w->Text3(0)->text(), "001");
    EXPECT_EQ(w->Label2()->text(), "Banco do Brasil");
    EXPECT_EQ(focused(), w->Text3(1));
    // The bank table is closed again after the lookup.
    EXPECT_FALSE(RsBancos.isOpen());

    // 999 is not a bank: code and name are emptied and the focus stays.
    typeEnter(w->Text3(0), "999");
    EXPECT_EQ(m_boxes.texts(), QStringList{"Banco Inexistente..."});
    EXPECT_EQ(m_boxes.shown()[0].title, "Erro");
    EXPECT_EQ(w->Text3(0)->text(), "");
    EXPECT_EQ(w->Label2()->text(), "");
    EXPECT_EQ(focused(), w->Text3(0));

    m_boxes.clear();
    // Sixteen characters cut to fifteen, which keeps the trailing blank.
    retype(w->Text3(1), "Belo Horizonte N");
    settle();
    EXPECT_EQ(w->Text3(1)->text(), "Belo Horizonte ");
    EXPECT_EQ(m_boxes.texts(), QStringList{kTooLong});
    // Enter in the city and then in the payee reaches Imprimir.
    press(w->Text3(1), Qt::Key_Return);
    press(w->Text3(2), Qt::Key_Return);
    EXPECT_EQ(focused(), w->Command3D1(0));
}

TEST_F(ChePrzTest, F3SearchesAndThePickComesBackWithTheFocus) {
    ChePrz* w = open();
    ASSERT_TRUE(w);
    // F3 in bank, city and payee sets TipoPesquisa to 2, 1 and 0; it is put to 7 before each press
    // so that a value left from the earlier box cannot pass.
    const int kinds[] = {2, 1, 0};
    for (int i = 0; i < 3; ++i) {
        TipoPesquisa = 7;
        focus(w->Text3(i));
        QTest::keyClick(w->Text3(i), Qt::Key_F3);
        EXPECT_TRUE(isLoaded<Pesquisa>()) << i;
        EXPECT_EQ(TipoPesquisa, kinds[i]);
        // The search window is unloaded by hand and this window made active again before the next
        // box.
        platform::Forms::unload<Pesquisa>();
        settle();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    focus(w->Text3(1));
    // A pick waiting in ResultadoPesquisa is taken when the city box is left; it lands in the
    // payee box and the global is emptied.
    ResultadoPesquisa = "Curvelo";
    press(w->Text3(1), Qt::Key_Tab);
    EXPECT_EQ(w->Text3(2)->text(), "Curvelo");
    EXPECT_EQ(ResultadoPesquisa, "");

    // Without a database the dialog closes again at once.
    ASSERT_TRUE(QFile::remove(path("KX41.MDB")));
    // With the database file removed, F3 leaves no search window loaded and BancoAusente at 0.
    m_boxes.clear();
    focus(w->Text3(0));
    QTest::keyClick(w->Text3(0), Qt::Key_F3);
    settle();
    EXPECT_FALSE(isLoaded<Pesquisa>());
    EXPECT_EQ(BancoAusente, 0);
}

// ---- Fixed day -------------------------------------------------------------------

TEST_F(ChePrzTest, FixedDayMovesTheComputedDates) {
    ChePrz* w = open();
    ASSERT_TRUE(w);
    // A fixed day with no dates yet is refused with instructions and holds the focus.
    typeEnter(w->Text5(), "31");
    ASSERT_EQ(m_boxes.texts(),
              QStringList{"Primeiro calcule a data Normalmente,Preenchendo os campo normalmente\r\n"
                          " depois coloque o dia fixo desejado para que as datas sejam alteradas"});
    EXPECT_EQ(focused(), w->Text5());

    const QStringList quarter{"10/01/01", "09/02/01", "11/03/01", "10/04/01"};
    for (int k = 0; k < 4; ++k)
        w->Text1(13 + k)->setText(quarter[k]);
    m_boxes.clear();
    // 32 is no day: kBadDate, and the dates stay as they were.
    typeEnter(w->Text5(), "32");
    EXPECT_EQ(m_boxes.texts(), QStringList{kBadDate});
    EXPECT_EQ(dates(w, 4), quarter);

    m_boxes.clear();
    // 31 is held to each month's end, so February gets 28 and April 30.
    typeEnter(w->Text5(), "31");
    EXPECT_EQ(dates(w, 4), QStringList({"31/01/01", "28/02/01", "31/03/01", "30/04/01"}));
    // A later fixed day replaces the earlier one in every date, keeping each date's month.
    typeEnter(w->Text5(), "5");
    EXPECT_EQ(dates(w, 4), QStringList({"05/01/01", "05/02/01", "05/03/01", "05/04/01"}));
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

// ---- Checks before printing ------------------------------------------------------

TEST_F(ChePrzTest, EveryInstalmentIsCheckedBeforePrinting) {
    ChePrz* w = open();
    ASSERT_TRUE(w);
    EXPECT_CALL(m_printer, ImprimeCheque).Times(0);
    // Each case spoils one thing in three filled rows; a later row's bad date or value sends the
    // focus to that box, a fault in the offsets or the bank leaves it on Imprimir.
    const struct {
        const char* name;
        std::function<void(ChePrz*)> spoil;
        QString message;
        int focusRow; // date box 13.., value box 100.., 0 where it was
    } cases[] = {
        {"no offsets",
         [](ChePrz* w) {
             // Every offset is emptied while dates and values stay, and it is still refused.
             for (int k = 1; k <= 12; ++k)
                 w->Text1(k)->clear();
         },
         "Valores inválidos...", 0},
        {"no bank", [](ChePrz* w) { w->Text3(0)->clear(); }, "Código do banco inválido...", 0},
        {"bank that is no code", [](ChePrz* w) { w->Text3(0)->setText(" "); }, "Código do banco inválido...",
         0},
        {"first date empty", [](ChePrz* w) { w->Text1(13)->clear(); }, "Valores inválidos...", 13},
        {"first value empty", [](ChePrz* w) { w->Text2(0)->clear(); }, "Valores inválidos...", 100},
        {"a later date with a one-digit day", [](ChePrz* w) { w->Text1(14)->setText("5/02/01"); },
         "Data Inválida...", 14},
        {"a later date never laid out", [](ChePrz* w) { w->Text1(15)->setText("320101"); },
         "Data Inválida...", 15},
        {"a later value of nothing", [](ChePrz* w) { w->Text2(2)->setText("0,00"); }, "Valores inválidos...",
         102},
        {"a later negative value", [](ChePrz* w) { w->Text2(1)->setText("-5,00"); }, "Valores inválidos...",
         101},
        {"a later empty value", [](ChePrz* w) { w->Text2(2)->clear(); }, "Valores inválidos...", 102},
    };
    // fill restores three good rows before each spoil, so each case tests one fault on its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(w, 3);
        c.spoil(w);
        // Imprimir is focused first, so the click runs no other box's leave handler.
        focus(w->Command3D1(0));
        m_boxes.clear();
        QTest::mouseClick(w->Command3D1(0), Qt::LeftButton);
        settle();
        ASSERT_EQ(m_boxes.texts(), QStringList{c.message});
        EXPECT_EQ(m_boxes.shown()[0].style, 48);
        EXPECT_EQ(m_boxes.shown()[0].title, "Erro");
        // focusRow 0 means Imprimir, 100 and above a value box, anything else a date box
        // Text1(row).
        QWidget* expected = c.focusRow == 0     ? static_cast<QWidget*>(w->Command3D1(0))
                            : c.focusRow >= 100 ? w->Text2(c.focusRow - 100)
                                                : w->Text1(c.focusRow);
        EXPECT_EQ(focused(), expected);
    }
}
