/*
 * Tests the cancel-options dialog that the history window's SSCommand4 button opens: its initial
 * choices, how the printer box and the three options constrain each other, and what "Confirmar"
 * does to the Log rows, the printer and the list. The fixture lays down six checks whose Index
 * runs 1 to 6 while their check numbers run 60 down to 10, so the list's order is the reverse of
 * the Index order. Each test opens the dialog with openDialog, sets boxes and options, then
 * confirm clicks "Confirmar" and lets queued work run before the checks. The printer is a strict
 * mock: a test that ticks "Impressora" must first expect, in order, the port being opened, the
 * report entry being dropped and the port being closed, and any other driver call fails the test.
 */
#include "history/ExcluiRel.h"

#include "HistoryFixture.h"
#include "history/HistoryQueries.h"
#include "history/Relato.h"
#include "support/MockDriver.h"
#include "support/OptionSetSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using platform::Forms::isLoaded;
using ::testing::InSequence;
using ::testing::Return;
using ::testing::StrictMock;

namespace {

// Shared setup for every dialog test. The history window is already open and active over the six
// checks, and the message boxes recorded during setup are cleared.
class ExcluiRelTest : public HistoryFixture {
protected:
    void SetUp() override {
        HistoryFixture::SetUp();
        // TearDown runs the base teardown first and then removes this driver.
        kx4132::setDriver(&m_printer);
        // Every IniciaPorta expectation below checks for this port name.
        PortaSerial = QStringLiteral("COM1");
        addBank("001", "Banco do Brasil");
        // Six checks whose list order (by check number) differs from their Index order.
        const char* numbers[] = {"60", "50", "40", "30", "20", "10"};
        for (int i = 0; i < 6; ++i) {
            // i = 0 gives Index "0000000001", amount "1,00" and check number "60". Check 60 sorts
            // last, so the last line shows Index 1.
            const QByteArray index = QByteArray::number(i + 1).rightJustified(10, '0');
            const QByteArray amount = QByteArray::number(i + 1) + ",00";
            addLog({index.constData(), "001", amount.constData(), "01/03/24", "FULANO", "SAO PAULO",
                    numbers[i]});
        }
        m_relato = platform::Forms::show<Relato>();
        ASSERT_TRUE(m_relato);
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_relato));
        m_boxes.clear();
    }
    void TearDown() override {
        HistoryFixture::TearDown();
        kx4132::setDriver(nullptr);
    }

    ExcluiRel* openDialog() {
        m_relato->SSCommand4()->click();
        settle();
        return platform::Forms::find<ExcluiRel>();
    }

    void confirm(ExcluiRel* dialog) {
        dialog->BtnCmd(0)->click();
        settle();
    }

    // Marks the lines as the operator would: a click on the first, Ctrl+click on the others.
    void selectLines(const QList<int>& rows) {
        // The first click replaces any selection, and each Ctrl+click adds a line. Rows are
        // counted from 0 in the list's current order.
        QListView* list = m_relato->List1();
        for (int k = 0; k < rows.size(); ++k) {
            const QRect rect = list->visualRect(list->model()->index(rows[k], 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, k == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              rect.center());
        }
        settle();
    }

    // Index is padded to ten digits, so stCancel(3) reads the row "0000000003".
    QString stCancel(int i) const {
        return logField(QString::number(i).rightJustified(10, u'0'), QStringLiteral("StCancel"));
    }
    // Returns the one-digit Indexes whose row holds "C", in ascending order. Tests therefore
    // compare against sorted lists.
    QStringList cancelled() const {
        QStringList out;
        for (int i = 1; i <= 6; ++i)
            if (stCancel(i) == "C") out << QString::number(i);
        return out;
    }
    // Counts from the list's own text rather than the database, so it checks what the refilled
    // list shows.
    int linesMarkedC() const {
        int n = 0;
        for (const QString& line : m_relato->linhasLista())
            n += history::linhaCancelada(line) ? 1 : 0;
        return n;
    }

    StrictMock<MockDriver> m_printer;
    QPointer<Relato> m_relato;
};

TEST_F(ExcluiRelTest, OpensWithItsInitialChoices) {
    ExcluiRel* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Opções de Cancelamento");
    EXPECT_FALSE(dialog->CheckBox01(0)->isChecked());
    EXPECT_TRUE(dialog->CheckBox01(1)->isChecked());
    EXPECT_TRUE(dialog->RadioBox01(2)->isChecked());
    EXPECT_EQ(dialog->CheckBox01(0)->text(), "Impressora");
    EXPECT_EQ(dialog->CheckBox01(1)->text(), "Banco de Dados");
    EXPECT_EQ(dialog->RadioBox01(0)->text(), "Último enviado");
    EXPECT_EQ(dialog->RadioBox01(1)->text(), "Todos");
    EXPECT_EQ(dialog->RadioBox01(2)->text(), "Cheque selecionado");
    EXPECT_EQ(dialog->BtnCmd(0)->text(), "Confirmar");
    EXPECT_EQ(dialog->BtnCmd(1)->text(), "Cancelar");

    // "Cancelar" after changing the choices: nothing happens, and they are not kept.
    dialog->RadioBox01(1)->click();
    dialog->CheckBox01(1)->click();
    dialog->BtnCmd(1)->click();
    settle();
    EXPECT_FALSE(isLoaded<ExcluiRel>());
    EXPECT_TRUE(cancelled().isEmpty());
    dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->RadioBox01(2)->isChecked());
    EXPECT_TRUE(dialog->CheckBox01(1)->isChecked());
}

// Ticking the printer box moves the choice from "Cheque selecionado" to "Último enviado". Choosing
// "Cheque selecionado" unticks the printer box. The database box affects neither.
TEST_F(ExcluiRelTest, PrinterAndSelectedCheckNeverStandTogether) {
    ExcluiRel* dialog = openDialog();
    ASSERT_TRUE(dialog);
    dialog->CheckBox01(0)->click();
    EXPECT_TRUE(dialog->CheckBox01(0)->isChecked());
    EXPECT_TRUE(dialog->RadioBox01(0)->isChecked()) << "Último enviado takes over";
    EXPECT_FALSE(dialog->RadioBox01(2)->isChecked());

    dialog->RadioBox01(1)->click();
    EXPECT_TRUE(dialog->CheckBox01(0)->isChecked()) << "Todos goes with the printer";
    dialog->RadioBox01(2)->click();
    EXPECT_FALSE(dialog->CheckBox01(0)->isChecked());
    EXPECT_TRUE(dialog->RadioBox01(2)->isChecked());

    dialog->CheckBox01(1)->click();
    EXPECT_TRUE(dialog->RadioBox01(2)->isChecked()) << "the database box changes nothing else";
}

TEST_F(ExcluiRelTest, TabEntersTheOptionsOnTheChosenOneHoweverItWasChosen) {
    ExcluiRel* dialog = openDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    const QList<QRadioButton*> options{dialog->RadioBox01(0), dialog->RadioBox01(1), dialog->RadioBox01(2)};
    // The Tab helpers come from the option-set support. They take the control before the options,
    // the options themselves and the control after them; {1, 2, 0, 2} is the sequence of choices
    // made.
    expectTabFollowsTheChoice(dialog->CheckBox01(1), options, dialog->BtnCmd(0), {1, 2, 0, 2});
    // Ticking the printer box moves the choice to "Último enviado", and the Tab stop with it.
    dialog->CheckBox01(0)->click();
    ASSERT_TRUE(dialog->RadioBox01(0)->isChecked());
    expectTabStopsOnTheChosenOption(dialog->CheckBox01(1), options, dialog->BtnCmd(0));
}

TEST_F(ExcluiRelTest, SelectedChecksAreCancelledAndTheWholeLogListed) {
    ASSERT_TRUE(m_relato->ListCount() == 6);
    // Lines 2, 3 and 5 (counted from 1), two of them adjacent.
    const QStringList lines = m_relato->linhasLista();
    QStringList expected{history::chaveDaLinha(lines[1]).right(1), history::chaveDaLinha(lines[2]).right(1),
                         history::chaveDaLinha(lines[4]).right(1)};
    expected.sort();
    // Filtering by the bank keeps all six lines but puts a filter in force. The test then checks
    // that the confirm drops it.
    FiltraRelatorio("001", "", "", "", "", "", "", ""); // a filter in force is dropped afterwards
    selectLines({1, 2, 4});
    ASSERT_FALSE(m_relato->Text1(0)->text().isEmpty());

    ExcluiRel* dialog = openDialog();
    confirm(dialog);
    EXPECT_FALSE(isLoaded<ExcluiRel>());
    EXPECT_EQ(cancelled(), expected);
    EXPECT_EQ(m_relato->ListCount(), 6);
    EXPECT_EQ(linesMarkedC(), 3);
    for (int i : {0, 1, 2, 3, 4, 6})
        EXPECT_EQ(m_relato->Text1(i)->text(), "") << i;
    EXPECT_TRUE(m_boxes.texts().isEmpty());
}

// "Cheque selecionado" with no line chosen closes the dialog and marks nothing. With a line chosen
// but the database box unticked, the dialog stays open and the list and labels stay as they were.
TEST_F(ExcluiRelTest, SelectedCheckNeedsACurrentLineAndTheDatabaseBox) {
    ExcluiRel* dialog = openDialog();
    confirm(dialog);
    EXPECT_FALSE(isLoaded<ExcluiRel>()) << "no line clicked yet: closes";
    EXPECT_TRUE(cancelled().isEmpty());

    selectLines({0});
    const QString shown = m_relato->Text1(0)->text();
    dialog = openDialog();
    dialog->CheckBox01(1)->click();
    confirm(dialog);
    EXPECT_TRUE(isLoaded<ExcluiRel>()) << "database unticked: stays open";
    EXPECT_TRUE(cancelled().isEmpty());
    EXPECT_EQ(m_relato->Text1(0)->text(), shown);
    EXPECT_EQ(m_relato->ListCount(), 6);
}

// After a refill no line is the operator's choice, even once the list takes the focus
// again (which makes its first line current).
TEST_F(ExcluiRelTest, SelectedCheckAfterARefillWaitsForALineToBeChosen) {
    selectLines({0});
    const QString shown = m_relato->Text1(0)->text();
    ASSERT_FALSE(shown.isEmpty());
    FiltraRelatorio("001", "", "", "", "", "", "", "");
    ASSERT_EQ(m_relato->ListCount(), 6);
    ExcluiRel* dialog = openDialog();
    m_relato->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_relato));
    m_relato->List1()->setFocus(Qt::TabFocusReason);
    settle();
    // Giving the list the focus makes Qt set a current index. ListIndex still reports -1, so this
    // line does not count as the operator's choice.
    ASSERT_TRUE(m_relato->List1()->currentIndex().isValid()) << "Qt made a line current";
    EXPECT_EQ(m_relato->ListIndex(), -1);

    confirm(dialog);
    EXPECT_FALSE(isLoaded<ExcluiRel>());
    EXPECT_TRUE(cancelled().isEmpty());
    EXPECT_EQ(m_relato->Text1(0)->text(), shown) << "the detail labels keep their text";

    // A line chosen by the keyboard counts: Down from the entry line takes the first.
    dialog = openDialog();
    m_relato->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_relato));
    m_relato->List1()->setFocus(Qt::TabFocusReason);
    // Down from the list's entry selects row 0, and ListIndex follows. This time the confirm
    // cancels that line's check.
    QTest::keyClick(m_relato->List1(), Qt::Key_Down);
    settle();
    ASSERT_EQ(m_relato->ListIndex(), 0);
    const QString key = history::chaveDaLinha(m_relato->List(0));
    confirm(dialog);
    EXPECT_EQ(cancelled(), QStringList{key.right(1)});
}

// "Último enviado" goes by the highest Index (6), not by the last line. The last line holds Index
// 1 because check number 60 is the highest. The printer is told "u".
TEST_F(ExcluiRelTest, LastSentDropsThePrintersLastEntryAndCancelsTheHighestIndex) {
    {
        InSequence order;
        EXPECT_CALL(m_printer, IniciaPorta(QByteArray("COM1"))).WillOnce(Return(1));
        EXPECT_CALL(m_printer, CancelaRel(QByteArray("u"))).WillOnce(Return(1));
        EXPECT_CALL(m_printer, FechaPorta()).WillOnce(Return(1));
    }
    // Sorted by check number, the last line holds Index 1; the check sent last is 6.
    ASSERT_EQ(history::chaveDaLinha(m_relato->List(5)), "0000000001");
    ExcluiRel* dialog = openDialog();
    dialog->CheckBox01(0)->click();
    // Ticking the printer box alone has already moved the choice to "Último enviado".
    ASSERT_TRUE(dialog->RadioBox01(0)->isChecked());
    confirm(dialog);
    EXPECT_FALSE(isLoaded<ExcluiRel>());
    EXPECT_EQ(cancelled(), QStringList{"6"});
    EXPECT_EQ(m_relato->ListCount(), 6);
    EXPECT_EQ(linesMarkedC(), 1);
    EXPECT_TRUE(history::linhaCancelada(m_relato->List(5))) << "the cancelled line sorts last";
}

// The amount filter 2,00 to 4,00 lists Indexes 2, 3 and 4. The last sent is taken from the listed
// lines, so Index 4 is marked.
TEST_F(ExcluiRelTest, LastSentOfAFilteredListIsItsHighestListedIndex) {
    FiltraRelatorio("", "", "", "2,00", "4,00", "", "", "");
    ASSERT_EQ(m_relato->ListCount(), 3);
    ExcluiRel* dialog = openDialog();
    dialog->RadioBox01(0)->click();
    confirm(dialog);
    EXPECT_EQ(cancelled(), QStringList{"4"}) << "not 6, the log's last, which is not listed";
    EXPECT_EQ(m_relato->ListCount(), 6);
}

TEST_F(ExcluiRelTest, AllCancelsEveryListedCheckAndOnlyThose) {
    {
        InSequence order;
        EXPECT_CALL(m_printer, IniciaPorta(QByteArray("COM1"))).WillOnce(Return(1));
        EXPECT_CALL(m_printer, CancelaRel(QByteArray("*"))).WillOnce(Return(1));
        EXPECT_CALL(m_printer, FechaPorta()).WillOnce(Return(1));
    }
    FiltraRelatorio("", "", "", "2,00", "4,00", "", "", "");
    ASSERT_EQ(m_relato->ListCount(), 3);
    ExcluiRel* dialog = openDialog();
    dialog->RadioBox01(1)->click();
    dialog->CheckBox01(0)->click();
    confirm(dialog);
    EXPECT_EQ(cancelled(), (QStringList{"2", "3", "4"}));
    EXPECT_EQ(m_relato->ListCount(), 6) << "the whole log again";
    EXPECT_EQ(m_relato->Text1(5)->text(), "12,00") << "1 + 5 + 6";
}

// With the database box unticked, only the printer is told. No row is marked and the filtered list
// of three lines is not refilled.
TEST_F(ExcluiRelTest, PrinterAloneChangesNoRowAndLeavesTheList) {
    {
        InSequence order;
        EXPECT_CALL(m_printer, IniciaPorta(QByteArray("COM1"))).WillOnce(Return(1));
        EXPECT_CALL(m_printer, CancelaRel(QByteArray("*"))).WillOnce(Return(1));
        EXPECT_CALL(m_printer, FechaPorta()).WillOnce(Return(1));
    }
    FiltraRelatorio("", "", "", "2,00", "4,00", "", "", "");
    selectLines({0}); // the log record set now holds that one row
    ExcluiRel* dialog = openDialog();
    dialog->RadioBox01(1)->click();
    dialog->CheckBox01(0)->click();
    dialog->CheckBox01(1)->click();
    confirm(dialog);
    EXPECT_FALSE(isLoaded<ExcluiRel>());
    EXPECT_TRUE(cancelled().isEmpty());
    EXPECT_EQ(m_relato->ListCount(), 3) << "the filtered list stays as it was";
}

// With both boxes unticked, either option closes the dialog. The strict mock fails the test if the
// printer is called.
TEST_F(ExcluiRelTest, BothBoxesUntickedDoNothing) {
    for (int option : {0, 1}) {
        ExcluiRel* dialog = openDialog();
        dialog->RadioBox01(option)->click();
        dialog->CheckBox01(1)->click();
        confirm(dialog);
        EXPECT_FALSE(isLoaded<ExcluiRel>()) << option;
    }
    EXPECT_TRUE(cancelled().isEmpty());
    EXPECT_EQ(m_relato->ListCount(), 6);
}

// A printer that did not drop its entries is told as a port that does not open is: the
// operator would otherwise take its report for emptied. The port opened is still closed,
// and the database part still runs.
struct PrinterFault {
    const char* name;
    int option; // 0 "Último enviado", 1 "Todos"
    // 1 makes IniciaPorta succeed. Any other answer leaves the port closed, and then neither
    // CancelaRel nor FechaPorta is expected.
    qint16 portAnswer;
    qint16 cancelAnswer; // unused when the port does not open
};

// Googletest uses this to print the parameter in failure messages.
void PrintTo(const PrinterFault& fault, std::ostream* os) {
    *os << fault.name;
}

class ExcluiRelPrinterFaultTest : public ExcluiRelTest, public ::testing::WithParamInterface<PrinterFault> {};

TEST_P(ExcluiRelPrinterFaultTest, IsToldAndTheDatabasePartStillRuns) {
    const PrinterFault& fault = GetParam();
    const QByteArray qual = fault.option == 0 ? "u" : "*";
    {
        InSequence order;
        EXPECT_CALL(m_printer, IniciaPorta(QByteArray("COM1"))).WillOnce(Return(fault.portAnswer));
        if (fault.portAnswer == 1) {
            EXPECT_CALL(m_printer, CancelaRel(qual)).WillOnce(Return(fault.cancelAnswer));
            EXPECT_CALL(m_printer, FechaPorta()).WillOnce(Return(1));
        }
    }
    ExcluiRel* dialog = openDialog();
    ASSERT_TRUE(dialog);
    dialog->CheckBox01(0)->click(); // leaves "Último enviado" chosen
    dialog->RadioBox01(fault.option)->click();
    confirm(dialog);
    ASSERT_EQ(m_boxes.shown().size(), 1) << m_boxes.texts().join(", ").toStdString();
    EXPECT_EQ(m_boxes.shown()[0].text, "Erro de comunicação com a impressora.");
    EXPECT_EQ(m_boxes.shown()[0].style, platform::vbCritical);
    const QStringList expected =
        fault.option == 0 ? QStringList{"6"} : QStringList{"1", "2", "3", "4", "5", "6"};
    EXPECT_EQ(cancelled(), expected);
    EXPECT_FALSE(isLoaded<ExcluiRel>());
}

// The generator names each instance after its name field, e.g. "LastEntryNotDropped".
INSTANTIATE_TEST_SUITE_P(, ExcluiRelPrinterFaultTest,
                         ::testing::Values(PrinterFault{"PortDoesNotOpen", 0, 0, 0},
                                           PrinterFault{"LastEntryNotDropped", 0, 1, 0},
                                           PrinterFault{"EntriesNotDropped", 1, 1, 0}),
                         [](const ::testing::TestParamInfo<PrinterFault>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ExcluiRelTest, ALineWhoseCheckIsGoneIsToldAndTheOthersGoOn) {
    sql("DELETE FROM Log WHERE \"Index\" = '0000000003'");
    ExcluiRel* dialog = openDialog();
    dialog->RadioBox01(1)->click();
    confirm(dialog);
    EXPECT_EQ(m_boxes.texts(), QStringList{"Cheque nao registrado!"});
    EXPECT_EQ(cancelled(), (QStringList{"1", "2", "4", "5", "6"}));
    EXPECT_EQ(m_relato->ListCount(), 5);

    // Already cancelled: stays so, without a word.
    m_boxes.clear();
    dialog = openDialog();
    dialog->RadioBox01(1)->click();
    confirm(dialog);
    EXPECT_TRUE(m_boxes.texts().isEmpty());
    EXPECT_EQ(linesMarkedC(), 5);
}

// Lines are chosen while the dialog is open, and the confirm still cancels one check. The
// selection is therefore read when "Confirmar" is pressed.
TEST_F(ExcluiRelTest, TheSelectionIsReadWhenConfirmed) {
    ExcluiRel* dialog = openDialog();
    selectLines({3}); // chosen while the dialog is open
    confirm(dialog);
    EXPECT_EQ(cancelled().size(), 1);
}

} // namespace
