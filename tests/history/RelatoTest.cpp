/*
 * Drives the history window through its buttons, list and detail boxes against a test database
 * holding banks 001 and 237, with a mock check-printer driver installed for each test. RelatoTest
 * opens the window as the main window does and reads back what it lists, shows and hands on; its
 * helpers find rows by key or by payee column and read the eleven detail boxes.
 * RelatoSelectionTest scripts what an operator does to the list (keys, clicks, drags, filters and
 * reports) as ListStep sequences. It then presses Re-Imprimir, Excluir Cheque or Cancelar Cheque
 * and checks which check each one takes. Any test that reads the main window's boxes opens the
 * main window before the history window.
 */
#include "history/Relato.h"

#include "HistoryFixture.h"
#include "foundation/WordsAndDates.h"
#include "history/ExcluiRel.h"
#include "history/Filtro.h"
#include "history/HistoryQueries.h"
#include "support/ListKeys.h"
#include "support/MainWindowSupport.h"
#include "support/MockDriver.h"
#include "support/OptionSetSupport.h"
#include "support/ReportDestinationsFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

using platform::Forms::find;
using platform::Forms::isLoaded;
using ::testing::NiceMock;

namespace {

// Compared word for word with the question Excluir Cheque asks before it deletes anything.
const QString kDeleteQuestion = QStringLiteral(
    "Este Cheque Será Eliminado Da Base de Dados de seu computador!Tem Certeza que deseja Eliminá-lo?");
// Asked by Re-Imprimir for a check whose status is cancelled; an OK/Cancel answer decides whether
// the check is handed back.
const QString kCancelledQuestion =
    QStringLiteral("O cheque atual possui status de cancelado!\nConfirma reimpressao?");
// Shown after the cancelled-check question when the check's bank code is not in the bank table.
const QString kNoBank = QStringLiteral("Banco inexistente, não é possível re-imprimir!");
// Shown both when the window opens without the database file and when Re-Imprimir cannot open its
// tables again.
const QString kNoDatabase = QStringLiteral("O Banco de dados \"KX41.MDB\" nao foi encontrado!");

class RelatoTest : public HistoryFixture {
protected:
    void SetUp() override {
        HistoryFixture::SetUp();
        // The mock answers as a healthy printer and is installed only after the base fixture has
        // set up the database.
        m_printer.answerAsHealthyPrinter();
        kx4132::setDriver(&m_printer);
        addBank("001", "Banco do Brasil");
        addBank("237", "Bradesco");
    }
    void TearDown() override {
        HistoryFixture::TearDown();
        // The driver is uninstalled after the base teardown, so nothing keeps a pointer to the
        // member mock once it is destroyed.
        kx4132::setDriver(nullptr);
    }

    // The window as the main window opens it, active.
    Relato* open() {
        // A QPointer becomes null if the window goes away while it is shown. Activation is only
        // awaited when the database was found (BancoAusente is 0).
        QPointer<Relato> relato = platform::Forms::show<Relato>();
        if (relato && BancoAusente == 0) EXPECT_TRUE(QTest::qWaitForWindowActive(relato));
        settle();
        return relato;
    }

    // The main window started, its start-up messages forgotten.
    Main* openMain() {
        // Start-up messages from the main window are cleared, so a test counts only the messages
        // its own actions cause.
        Main* main = loadMain();
        m_boxes.clear();
        return main;
    }

    // Clicks the centre of the row's rectangle in the viewport, as a mouse would, then settles so
    // the window's selection handlers have run before the caller looks.
    static void clickLine(Relato* relato, int row, Qt::KeyboardModifiers modifiers = {}) {
        QListView* list = relato->List1();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
        settle();
    }

    // "Cancelar Cheque", then "Confirmar" on the option given ("Último enviado" 0, "Todos"
    // 1), or on its opening choice, "Cheque selecionado".
    static void cancelOn(Relato* relato, int option = 2) {
        relato->SSCommand4()->click();
        settle();
        auto* dialog = find<ExcluiRel>();
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(dialog->RadioBox01(2)->isChecked()) << "Cheque selecionado";
        if (option != 2) dialog->RadioBox01(option)->click();
        dialog->BtnCmd(0)->click();
        settle();
    }
    static void cancelSelected(Relato* relato) { cancelOn(relato); }

    // The row of the line of that Index.
    static int rowOf(Relato* relato, const QString& index) {
        // Matches on the key the window itself reads from a line, so a line without a logged Index
        // is found with an empty key; -1 means no line has that key.
        for (int row = 0; row < relato->ListCount(); ++row)
            if (history::chaveDaLinha(relato->List(row)) == index) return row;
        return -1;
    }

    // The row of the line of that payee (columns 55 to 128).
    static int rowOfPayee(Relato* relato, const QString& payee) {
        // mid(54, 74) takes 0-based positions 54 to 127, which are columns 55 to 128, trimmed of
        // the padding.
        for (int row = 0; row < relato->ListCount(); ++row)
            if (relato->List(row).mid(54, 74).trimmed() == payee) return row;
        return -1;
    }

    // Returns the keys in list order, which is how the sort order is checked.
    static QStringList keys(Relato* relato) {
        QStringList out;
        for (const QString& line : relato->linhasLista())
            out << history::chaveDaLinha(line);
        return out;
    }

    // Returns boxes 0 to 10 in order; box 5 holds the list total, not a field of the check shown.
    static QStringList details(Relato* relato) {
        QStringList out;
        for (int i = 0; i <= 10; ++i)
            out << relato->Text1(i)->text();
        return out;
    }

    // Four checks: one with three comment lines, one of bank 237, one of bank 999 that is not in
    // the bank table and is cancelled, and one with empty fields and a null status. The cancelled
    // check stays out of the total: 1.234,50 + 50,00 + 12,30 = 1.296,80.
    void standardLog() {
        addLog({"0000000001", "001", "1234,5", "01/03/24", "JOSÉ DA SILVA", "São Paulo", "10", " ",
                "Linha um", "Linha dois", "Linha três"});
        addLog({"0000000002", "237", "50,", "05/03/24", "MERCADO", "Campinas", "9"});
        addLog({"0000000003", "999", "999,99", "10/03/24", "SEM BANCO", "Santos", "5", "C"});
        addLog({"0000000004", "001", "12,3", "", "", "", "", nullptr});
    }

    MainStartForTests m_mainStart;
    // NiceMock lets calls no test expects pass without warnings, answered as set in SetUp.
    NiceMock<MockDriver> m_printer;
};

// The numbers 10, 5 and 9 sort as numbers (9 before 10), with the cancelled check last. The total
// leaves it out: 10,00 + 2,00 = 12,00.
TEST_F(RelatoTest, OpensWithEveryCheckSortedAndTheTotal) {
    addLog({"0000000001", "001", "10,", "01/03/24", "A", "X", "10"});
    addLog({"0000000002", "001", "1,5", "01/03/24", "B", "X", "5", "C"});
    addLog({"0000000003", "001", "2,", "01/03/24", "C", "X", "9"});
    Relato* relato = open();
    ASSERT_TRUE(relato);
    EXPECT_EQ(relato->windowTitle(), "Relatório de Cheques Transmitidos");
    EXPECT_EQ(keys(relato), (QStringList{"0000000003", "0000000001", "0000000002"}))
        << "9, then 10, then the cancelled 5";
    EXPECT_EQ(relato->Text1(5)->text(), "12,00");
    // No line is chosen when the window opens, so no check is shown.
    EXPECT_EQ(relato->ListIndex(), -1);
    EXPECT_TRUE(relato->OpCmd(1)->isChecked()) << "Normal";
    EXPECT_TRUE(relato->OpCmd(0)->isChecked()) << "KX41";
    EXPECT_FALSE(relato->formatoCompacto());
    EXPECT_EQ(relato->destinoRelatorio(), Relato::DestinoKX41);
    // A fixed-pitch font keeps the list columns under the heading, and rowOfPayee relies on those
    // fixed columns.
    EXPECT_TRUE(QFontInfo(relato->List1()->font()).fixedPitch());
    EXPECT_TRUE(RsLog.isOpen());
    EXPECT_TRUE(RsBancos.isOpen());
    for (int i = 0; i <= 10; ++i)
        if (i != 5) EXPECT_EQ(relato->Text1(i)->text(), "") << i;
}

TEST_F(RelatoTest, EmptyLogShowsZero) {
    Relato* relato = open();
    ASSERT_TRUE(relato);
    EXPECT_EQ(relato->ListCount(), 0);
    EXPECT_EQ(relato->Text1(5)->text(), "0,00");
}

TEST_F(RelatoTest, MissingDatabaseIsToldAndFlagged) {
    // The database file is removed before the window opens, so it finds no database.
    ASSERT_TRUE(QFile::remove(path("KX41.MDB")));
    Relato* relato = platform::Forms::show<Relato>();
    // The window raises the BancoAusente flag and tells the operator itself; closing is left to
    // the main window.
    EXPECT_EQ(BancoAusente, 1);
    EXPECT_EQ(m_boxes.texts(), QStringList{kNoDatabase});
    ASSERT_TRUE(relato);
    EXPECT_EQ(relato->ListCount(), 0);
    // What the main window does when it sees the flag.
    platform::Forms::unload<Relato>();
    // The flag is reset by hand, as the main window would reset it, so later tests open normally.
    BancoAusente = 0;
    EXPECT_FALSE(isLoaded<Relato>());
    EXPECT_FALSE(QFile::exists(path("KX41.MDB"))) << "no empty file is made";
}

TEST_F(RelatoTest, ClickingOrMovingToALineShowsItsCheck) {
    standardLog();
    Relato* relato = open();
    ASSERT_TRUE(relato);

    clickLine(relato, rowOf(relato, "0000000001"));
    EXPECT_EQ(details(relato),
              (QStringList{"001 - Banco do Brasil", "1.234,50", "JOSÉ DA SILVA", "São Paulo", "01/03/24",
                           "1.296,80", "10", " ", "Linha um", "Linha dois", "Linha três"}))
        << "the total stays in box 5";
    EXPECT_EQ(LinhaComentario1, "Linha um");
    EXPECT_EQ(LinhaComentario3, "Linha três");
    EXPECT_EQ(relato->chaveMostrada(), "0000000001");
    // While a check is shown, the log record set is narrowed to that one row, but the list keeps
    // all four lines.
    EXPECT_EQ(RsLog.RecordCount(), 1) << "the log record set holds the row shown";
    EXPECT_EQ(relato->ListCount(), 4) << "the list is not changed";

    // The keyboard moves the selection and shows each line reached.
    const int from = relato->ListIndex();
    // Down moves the current line and the selection one row, and the check shown follows it.
    QTest::keyClick(relato->List1(), Qt::Key_Down);
    settle();
    ASSERT_EQ(relato->ListIndex(), from + 1);
    EXPECT_EQ(relato->chaveMostrada(), history::chaveDaLinha(relato->List(from + 1)));

    clickLine(relato, rowOf(relato, "0000000003"));
    // A bank code missing from the bank table shows as "Inexistente", and a check with no comment
    // lines empties the three comment boxes.
    EXPECT_EQ(details(relato), (QStringList{"999 - Inexistente", "999,99", "SEM BANCO", "Santos", "10/03/24",
                                            "1.296,80", "5", "C", "", "", ""}));
    EXPECT_EQ(LinhaComentario1, "");

    clickLine(relato, rowOf(relato, "0000000004"));
    // Empty text fields and the null status show a single blank, while the comment boxes stay
    // empty.
    EXPECT_EQ(details(relato), (QStringList{"001 - Banco do Brasil", "12,30", " ", " ", " ", "1.296,80", " ",
                                            " ", "", "", ""}))
        << "empty fields show a blank, a null mark too";
}

TEST_F(RelatoTest, ALineTakenOutOfTheSelectionIsNotShown) {
    standardLog();
    Relato* relato = open();
    ASSERT_TRUE(relato);
    const int first = rowOf(relato, "0000000001");
    const int second = rowOf(relato, "0000000002");
    clickLine(relato, first);
    // Ctrl+click adds the second line to the selection and makes it the line shown.
    clickLine(relato, second, Qt::ControlModifier);
    ASSERT_TRUE(relato->Selected(first));
    ASSERT_TRUE(relato->Selected(second));
    ASSERT_EQ(relato->chaveMostrada(), "0000000002");

    // Ctrl+click on a highlighted line takes it out of the selection; the check of the line that
    // stays highlighted remains shown.
    clickLine(relato, first, Qt::ControlModifier);
    ASSERT_FALSE(relato->Selected(first));
    EXPECT_EQ(relato->chaveMostrada(), "0000000002") << "the line taken out is not shown";
    EXPECT_EQ(relato->Text1(2)->text(), "MERCADO");

    // Clicked back in, it is shown again.
    clickLine(relato, first, Qt::ControlModifier);
    EXPECT_TRUE(relato->Selected(first));
    EXPECT_EQ(relato->chaveMostrada(), "0000000001");
}

// What the operator does in the history window, by the keyboard and the mouse, before a
// button: one step of a sequence.
struct ListStep {
    // Each kind is carried out by RelatoSelectionTest::run; only the fields its comment names are
    // read for that kind.
    enum Kind { Enter, Key, Click, Drag, FilterToNothing, FilterToPayee, Report } kind;
    int row = -1; // Click: the line; Drag: where it starts
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int to = -1;                                   // Drag: the line it reaches
    QString payee;                                 // FilterToPayee
    Relato::Destino destino = Relato::DestinoKX41; // Report
    bool givenUp = false;                          // Report: Cancel at its first prompt or dialog
};

// The helpers below fill the fields in declaration order (kind, row, key, modifiers, to), so an
// omitted field keeps its default.
ListStep enterList() {
    return {ListStep::Enter};
}
ListStep key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return {ListStep::Key, -1, k, m};
}
ListStep click(int row, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return {ListStep::Click, row, Qt::Key_unknown, m};
}
ListStep drag(int from, int to, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return {ListStep::Drag, from, Qt::Key_unknown, m, to};
}
ListStep filterToNothing() {
    return {ListStep::FilterToNothing};
}
ListStep filterTo(const char* payee) {
    ListStep step{ListStep::FilterToPayee};
    // The payee is read as Latin-1, so the filter gets the exact bytes of the logged name.
    step.payee = QString::fromLatin1(payee);
    return step;
}
// "Enviar Lista" on that destination, in the normal form, through to the end or given up
// at its first question ("Insira o Documento.", Save As, the print dialog).
ListStep report(Relato::Destino destino, bool givenUp = false) {
    ListStep step{ListStep::Report};
    step.destino = destino;
    step.givenUp = givenUp;
    return step;
}

// A sequence and what the window then shows and takes: the payee shown, the check that
// Re-Imprimir hands back and the one "Excluir Cheque" deletes (empty: none), and the
// checks "Cheque selecionado" cancels.
struct SelectionCase {
    // name is given to SCOPED_TRACE, so a failure says which sequence it came from.
    const char* name;
    std::vector<ListStep> steps;
    // shown is the payee in box 2 after the steps; taken and cancelled are payees too, with
    // cancelled sorted.
    QString shown;
    QString taken;
    QStringList cancelled;
};

// With the report destinations scripted: m_dialogs answers Save As, m_printer is the
// desktop printer.
class RelatoSelectionTest : public ReportDestinationsFixture<RelatoTest> {
protected:
    // Each SelectionCase is checked once with each of these buttons.
    enum class Button { ReImprimir, Excluir, Cancelar };

    static const QStringList& payees() {
        // Keeps the five payees in log order; Excluir's result is found by taking the payees still
        // logged off this list.
        static const QStringList names{"ALFA", "BRAVO", "CHARLIE", "DELTA", "ECHO"};
        return names;
    }

    // Lines 1 to 5: ALFA to ECHO, by default; more lines each take a payee of its number.
    void logChecks(int count = 5) {
        // The log is emptied first, so it holds only these checks on every run.
        sql("DELETE FROM Log");
        for (int i = 0; i < count; ++i) {
            const QByteArray index = QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0')).toLatin1();
            const QByteArray payee = payeeOf(i).toLatin1();
            // Check numbers rise with the line (1, 2, 3...), and none is cancelled, so the list
            // shows the lines in this order: row 0 is ALFA and row 4 is ECHO.
            const QByteArray number = QByteArray::number(i + 1);
            addLog({index.constData(), "001", "10,", "01/03/24", payee.constData(), "X", number.constData()});
        }
    }
    static QString payeeOf(int line) {
        return line < payees().size() ? payees()[line] : QStringLiteral("FAVORECIDO %1").arg(line + 1);
    }

    static void mouseEvent(QWidget* viewport, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
                           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // A move carries no button of its own, only the held buttons; a press or release names the
        // left button.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, modifiers);
        // sendEvent delivers the event at once, so a drag's press, moves and release reach the
        // list in order.
        QApplication::sendEvent(viewport, &event);
    }

    void runReport(Relato* relato, const ListStep& step) {
        // Normal is always chosen, so the page size is the normal one for each destination.
        relato->OpCmd(1)->setChecked(true);
        switch (step.destino) {
        case Relato::DestinoKX41:
            relato->OpCmd(0)->setChecked(true);
            // Cancel answers the check printer's first prompt to insert the document.
            if (step.givenUp) m_boxes.queueAnswer(platform::vbCancel);
            break;
        case Relato::DestinoArquivo:
            relato->OpCmd01(0)->setChecked(true);
            // Save As is given either a Cancel or a file name before the button is pressed.
            if (step.givenUp)
                m_dialogs.queueCancel();
            else
                m_dialogs.queueFileName(path(QStringLiteral("relatorio.txt")));
            break;
        case Relato::DestinoImpressoraWin:
            relato->OpCmd02(0)->setChecked(true);
            // The fake desktop printer's dialog is set to be cancelled.
            if (step.givenUp) m_printer.cancelDialog();
            break;
        }
        relato->SSCommand1()->click();
        // Failures scripted on the desktop printer are cleared, so they cannot reach a later step
        // or case.
        m_printer.clearFailures();
    }

    void run(Relato* relato, const ListStep& step) {
        QListView* list = relato->List1();
        auto centre = [list](int row) { return list->visualRect(list->model()->index(row, 0)).center(); };
        switch (step.kind) {
        case ListStep::Enter:
            // Focus goes to Excluir Cheque and Tab moves it on, so the list is entered by the
            // keyboard as an operator would enter it.
            focus(relato->Elimina());
            QTest::keyClick(relato->Elimina(), Qt::Key_Tab);
            ASSERT_TRUE(list->hasFocus());
            break;
        case ListStep::Key:
            ListKey{"", step.key, step.modifiers}.click(list);
            break;
        case ListStep::Click:
            clickLine(relato, step.row, step.modifiers);
            break;
        case ListStep::Drag: {
            // The button held from one line to another, the pointer passing the lines
            // between.
            QWidget* viewport = list->viewport();
            mouseEvent(viewport, QEvent::MouseButtonPress, centre(step.row), Qt::LeftButton, step.modifiers);
            // way is -1 upward and 1 downward. The loop moves over each row after the start, up to
            // and including the end row: drag(1, 3) presses on 1, moves over 2 and 3, and releases
            // on 3.
            const int way = step.to < step.row ? -1 : 1;
            for (int row = step.row + way; row != step.to + way; row += way)
                mouseEvent(viewport, QEvent::MouseMove, centre(row), Qt::LeftButton, step.modifiers);
            mouseEvent(viewport, QEvent::MouseButtonRelease, centre(step.to), Qt::NoButton, step.modifiers);
            break;
        }
        case ListStep::FilterToNothing:
            // Bank 555 matches no logged check, so the filter leaves no line.
            FiltraRelatorio("555", "", "", "", "", "", "", "");
            ASSERT_EQ(relato->ListCount(), 0);
            break;
        case ListStep::FilterToPayee:
            // The sixth filter field is the payee; each payee is logged once, so one line is left.
            FiltraRelatorio("", "", "", "", "", step.payee, "", "");
            ASSERT_EQ(relato->ListCount(), 1);
            break;
        case ListStep::Report:
            runReport(relato, step);
            break;
        }
        // Settling after each step lets the window's queued handlers run before the next step.
        settle();
    }

    // The sequence on a fresh window, then the button; what each button takes is seen
    // in the main window and in the log.
    void check(const SelectionCase& c, Button button) {
        SCOPED_TRACE(c.name);
        // The log is rebuilt for each case and button, so a check deleted or cancelled by one run
        // is back for the next.
        logChecks();
        Main* main = platform::Forms::find<Main>();
        ASSERT_TRUE(main);
        // The main window's payee box is cleared, so a hand-back by Re-Imprimir can be told from
        // nothing.
        main->Text1(2)->clear();
        Relato* relato = open();
        ASSERT_TRUE(relato);
        for (const ListStep& step : c.steps)
            run(relato, step);
        EXPECT_EQ(relato->Text1(2)->text(), c.shown) << "the check shown";
        // A check that a button should take must also be on a highlighted line.
        if (!c.taken.isEmpty()) EXPECT_TRUE(relato->Selected(rowOfPayee(relato, c.taken))) << "highlighted";
        // Only messages raised by the button itself are counted.
        m_boxes.clear();
        switch (button) {
        case Button::ReImprimir:
            relato->SSCommand3()->click();
            settle();
            // When no line is taken: with no check shown, nothing is said; with a check still
            // shown, only the unknown-bank refusal may appear, and the main window's payee box
            // must stay empty.
            if (c.taken.isEmpty()) {
                // With no check shown it does nothing, and says nothing.
                EXPECT_EQ(m_boxes.texts(), c.shown.isEmpty() ? QStringList() : QStringList{kNoBank})
                    << "Re-Imprimir";
                EXPECT_EQ(main->Text1(2)->text(), "") << "Re-Imprimir";
            } else {
                EXPECT_TRUE(m_boxes.texts().isEmpty()) << m_boxes.texts().join('|').toStdString();
                EXPECT_EQ(main->Text1(2)->text(), c.taken) << "Re-Imprimir";
            }
            break;
        case Button::Excluir: {
            // Yes is queued for the delete question. Taking the payees still logged off the list
            // of five leaves the deleted one, or an empty string if none was deleted.
            m_boxes.queueAnswer(platform::vbYes);
            relato->Elimina()->click();
            settle();
            QStringList gone = payees();
            for (const QString& index : logIndexes())
                gone.removeOne(logField(index, "Favor"));
            EXPECT_EQ(gone.join(','), c.taken) << "Excluir Cheque";
            break;
        }
        case Button::Cancelar: {
            cancelSelected(relato);
            QStringList cancelled;
            // A check counts as cancelled when its StCancel is "C"; names are sorted so the order
            // of the log does not matter.
            for (const QString& index : logIndexes())
                if (logField(index, "StCancel") == u"C") cancelled << logField(index, "Favor");
            cancelled.sort();
            EXPECT_EQ(cancelled, c.cancelled) << "Cheque selecionado";
            break;
        }
        }
        // The cancel dialog may still be loaded, so it is unloaded with the window before the next
        // run.
        platform::Forms::unload<ExcluiRel>();
        platform::Forms::unload<Relato>();
        settle();
    }

    void checkEveryButton(const std::vector<SelectionCase>& cases) {
        // The main window is opened once and kept for every case, since Re-Imprimir hands its
        // check to it.
        ASSERT_TRUE(openMain());
        for (const SelectionCase& c : cases)
            for (Button button : {Button::ReImprimir, Button::Excluir, Button::Cancelar})
                check(c, button);
    }
};

// A click or a key that takes the shown line out of the selection shows the line the
// window now takes; with no line highlighted no button takes the check still shown.
TEST_F(RelatoSelectionTest, NoButtonTakesACheckWhoseLineIsNotHighlighted) {
    const auto ctrl = Qt::ControlModifier;
    // Rows are 0-based: click(1) is the second line, BRAVO, and click(3) is DELTA.
    checkEveryButton({
        {"click 2, Ctrl+click 4, Ctrl+click 4",
         {click(1), click(3, ctrl), click(3, ctrl)},
         "BRAVO",
         "BRAVO",
         {"BRAVO"}},
        {"Down, Down, Ctrl+Space: nothing selected",
         {enterList(), key(Qt::Key_Down), key(Qt::Key_Down), key(Qt::Key_Space, ctrl)},
         "BRAVO",
         "",
         {}},
        {"click 2, Ctrl+click 2: nothing selected", {click(1), click(1, ctrl)}, "BRAVO", "", {}},
        {"Down, then a filter that leaves no line",
         {enterList(), key(Qt::Key_Down), filterToNothing()},
         "ALFA",
         "",
         {}},
        {"Ctrl+A, then Ctrl+click the line shown",
         {enterList(), key(Qt::Key_A, ctrl), click(0, ctrl)},
         "BRAVO",
         "BRAVO",
         {"BRAVO", "CHARLIE", "DELTA", "ECHO"}},
        {"Shift+click range, its shown line taken out",
         {click(1), click(3, Qt::ShiftModifier), click(3, ctrl)},
         "BRAVO",
         "BRAVO",
         {"BRAVO", "CHARLIE"}},
        // Ctrl+click makes the line current while still highlighted, then takes it out:
        // the line shown before stays.
        {"Shift+click range, Ctrl+click takes another line out",
         {click(1), click(3, Qt::ShiftModifier), click(2, ctrl)},
         "DELTA",
         "DELTA",
         {"BRAVO", "DELTA"}},
        {"Shift+click range, Ctrl+drag takes the shown line out",
         {click(1), click(3, Qt::ShiftModifier), drag(2, 3, ctrl)},
         "BRAVO",
         "BRAVO",
         {"BRAVO"}},
    });
}

// "Enviar Lista" leaves the line it reported last highlighted: it is chosen as a click
// chooses it, whatever was chosen before and on every destination. A report given up at
// its first question moves nothing.
TEST_F(RelatoSelectionTest, TheLineAReportRestsOnIsChosen) {
    // A completed report ends on ECHO, the last line, on every destination. A report given up at
    // its first question leaves BRAVO, and a fresh window that gives up chooses no line.
    checkEveryButton({
        {"click 2, Arquivo", {click(1), report(Relato::DestinoArquivo)}, "ECHO", "ECHO", {"ECHO"}},
        {"click 2, KX41", {click(1), report(Relato::DestinoKX41)}, "ECHO", "ECHO", {"ECHO"}},
        {"click 2, Impressora do Win",
         {click(1), report(Relato::DestinoImpressoraWin)},
         "ECHO",
         "ECHO",
         {"ECHO"}},
        {"a fresh window, Arquivo", {report(Relato::DestinoArquivo)}, "ECHO", "ECHO", {"ECHO"}},
        {"click 2, a filter, KX41",
         {click(1), filterTo("CHARLIE"), report(Relato::DestinoKX41)},
         "CHARLIE",
         "CHARLIE",
         {"CHARLIE"}},
        {"click 2, KX41 given up",
         {click(1), report(Relato::DestinoKX41, true)},
         "BRAVO",
         "BRAVO",
         {"BRAVO"}},
        {"click 2, Arquivo given up",
         {click(1), report(Relato::DestinoArquivo, true)},
         "BRAVO",
         "BRAVO",
         {"BRAVO"}},
        {"click 2, Impressora do Win given up",
         {click(1), report(Relato::DestinoImpressoraWin, true)},
         "BRAVO",
         "BRAVO",
         {"BRAVO"}},
        {"a fresh window, Arquivo given up", {report(Relato::DestinoArquivo, true)}, "", "", {}},
    });
}

// A report that stops part way rests on the last line it reported, which is chosen: Cancel
// at "Insira novo Documento...", a page the desktop printer or the check printer refuses.
TEST_F(RelatoSelectionTest, AReportStoppedPartWayChoosesTheLineItRestsOn) {
    Main* main = openMain();
    ASSERT_TRUE(main);
    // checks is the number of logged checks, prepare scripts how the report stops, and restsOn is
    // the 0-based row the report ends on.
    const struct {
        const char* name;
        int checks;
        ListStep step;
        std::function<void()> prepare;
        int restsOn;
    } cases[] = {
        {"KX41, Cancel at the second page", 14, report(Relato::DestinoKX41),
         [this] {
             m_boxes.queueAnswer(platform::vbOK);
             m_boxes.queueAnswer(platform::vbCancel);
         },
         12},
        {"Impressora do Win, two a page, the second refused", 5, report(Relato::DestinoImpressoraWin),
         [this] {
             // With two checks a page, the refused second page holds rows 2 and 3, and the report
             // rests on row 3.
             NumChkPgRel = 2;
             m_printer.failAt(QStringLiteral("print"), 482, 2);
         },
         3},
        // Last: the check printer refuses every page from here on.
        {"KX41, the first page refused", 14, report(Relato::DestinoKX41),
         [this] { ON_CALL(m_driver, FormataTX).WillByDefault(::testing::Return(qint16(0))); }, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logChecks(c.checks);
        main->Text1(2)->clear();
        Relato* relato = open();
        ASSERT_TRUE(relato);
        run(relato, click(1));
        m_boxes.clear();
        c.prepare();
        run(relato, c.step);
        const QString expected = payeeOf(c.restsOn);
        // The row the report rests on must be current and highlighted, and its payee must be
        // shown.
        EXPECT_EQ(relato->ListIndex(), c.restsOn);
        EXPECT_TRUE(relato->Selected(c.restsOn));
        EXPECT_EQ(relato->Text1(2)->text(), expected);
        // Re-Imprimir then hands that same check to the main window.
        relato->SSCommand3()->click();
        settle();
        EXPECT_EQ(main->Text1(2)->text(), expected) << "Re-Imprimir";
        // Set back to 55 so later windows do not report two checks a page.
        NumChkPgRel = 55;
        platform::Forms::unload<Relato>();
        settle();
    }
}

// Lines the program takes out or lists anew never show a check: the boxes change only as
// each operation empties them.
TEST_F(RelatoSelectionTest, NoRemovalOrRefillShowsACheck) {
    Main* main = openMain();
    ASSERT_TRUE(main);
    const struct {
        const char* name;
        std::function<void(Relato*)> operation;
        // Box 5 is left out of this list; its total is read back after each operation.
        QList<int> emptied; // detail boxes the operation empties
    } cases[] = {
        {"Último enviado", [](Relato* r) { cancelOn(r, 0); }, {}},
        {"Todos", [](Relato* r) { cancelOn(r, 1); }, {}},
        {"Cheque selecionado", [](Relato* r) { cancelOn(r); }, {0, 1, 2, 3, 4, 6}},
        {"Excluir Cheque",
         [this](Relato* r) {
             m_boxes.queueAnswer(platform::vbYes);
             r->Elimina()->click();
             settle();
         },
         {0, 1, 2, 3, 4, 6}},
        {"Filtro", [](Relato*) { FiltraRelatorio("001", "", "", "", "", "", "", ""); }, {}},
        {"Lista Completa", [](Relato* r) { r->SSCommand5()->click(); }, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logChecks();
        Relato* relato = open();
        ASSERT_TRUE(relato);
        // ECHO, the check sent last, shown below DELTA, both highlighted.
        run(relato, click(3));
        // DELTA is clicked and ECHO Ctrl+clicked, so both are highlighted and ECHO's check is
        // shown.
        run(relato, click(4, Qt::ControlModifier));
        QStringList expected = details(relato);
        ASSERT_EQ(expected[2], "ECHO");
        c.operation(relato);
        settle();
        for (int box : c.emptied)
            expected[box].clear();
        // The total is recomputed when the list is rebuilt, so it is taken from the window rather
        // than predicted.
        expected[5] = relato->Text1(5)->text(); // the total, listed anew
        EXPECT_EQ(details(relato), expected);
        platform::Forms::unload<ExcluiRel>();
        platform::Forms::unload<Relato>();
        settle();
    }
}

// Shift pressed alone (as X11 gives it, with its own modifier) on the line the list shows
// as it is entered chooses no line: "Cheque selecionado" then finds no current line and
// leaves the boxes as they were.
TEST_F(RelatoSelectionTest, ShiftAloneOnTheEntryLineChoosesNoLine) {
    ASSERT_TRUE(openMain());
    logChecks();
    Relato* relato = open();
    ASSERT_TRUE(relato);
    run(relato, click(1));
    // The filter keeps all five lines (all are bank 001) and clears the list's selection.
    FiltraRelatorio("001", "", "", "", "", "", "", "");
    ASSERT_EQ(relato->ListCount(), 5);
    run(relato, enterList());
    QListView* list = relato->List1();
    ASSERT_EQ(list->currentIndex().row(), 0) << "the entry line";
    // A bare Shift press on the current line must leave no current line and no selection.
    ListKey{"Shift", Qt::Key_Shift}.click(list);
    settle();
    EXPECT_EQ(relato->ListIndex(), -1);
    EXPECT_FALSE(list->selectionModel()->hasSelection());
    // With no current line, Cheque selecionado changes neither the boxes nor any StCancel.
    cancelSelected(relato);
    EXPECT_EQ(relato->Text1(2)->text(), "BRAVO") << "the boxes keep their texts";
    for (const QString& index : logIndexes())
        EXPECT_EQ(logField(index, "StCancel"), " ") << index.toStdString();
}

// Keys over lines already selected: the check shown, handed back, deleted and cancelled
// is always of a highlighted line.
TEST_F(RelatoSelectionTest, KeysOverASelectionShowAndTakeAHighlightedLine) {
    const auto ctrl = Qt::ControlModifier;
    const QStringList all = payees();
    // all expects every one of the five checks to be cancelled after Ctrl+A.
    checkEveryButton({
        {"Ctrl+A from the entry line", {enterList(), key(Qt::Key_A, ctrl)}, "ALFA", "ALFA", all},
        {"Ctrl+A on a current line not selected",
         {enterList(), key(Qt::Key_Down), key(Qt::Key_Down, ctrl), key(Qt::Key_Down, ctrl),
          key(Qt::Key_A, ctrl)},
         "CHARLIE",
         "CHARLIE",
         all},
        {"Shift+Down twice, then Ctrl+Space takes the current line out",
         {enterList(), key(Qt::Key_Down), key(Qt::Key_Down, Qt::ShiftModifier),
          key(Qt::Key_Down, Qt::ShiftModifier), key(Qt::Key_Space, ctrl)},
         "ALFA",
         "ALFA",
         {"ALFA", "BRAVO"}},
        {"two ranges, the one shown taken out",
         {enterList(), key(Qt::Key_Down), key(Qt::Key_Down, Qt::ShiftModifier), key(Qt::Key_Down, ctrl),
          key(Qt::Key_Down, ctrl), key(Qt::Key_Space, ctrl), key(Qt::Key_Space, ctrl)},
         "ALFA",
         "ALFA",
         {"ALFA", "BRAVO"}},
        // Reached by Ctrl+Up, BRAVO is the selected line with the focus, shown until
        // taken out.
        {"two ranges, a line of the other reached and taken out",
         {enterList(), key(Qt::Key_Down), key(Qt::Key_Down, Qt::ShiftModifier), key(Qt::Key_Down, ctrl),
          key(Qt::Key_Down, ctrl), key(Qt::Key_Space, ctrl), key(Qt::Key_Up, ctrl), key(Qt::Key_Up, ctrl),
          key(Qt::Key_Space, ctrl)},
         "ALFA",
         "ALFA",
         {"ALFA", "DELTA"}},
        {"Ctrl+Down past the selection",
         {enterList(), key(Qt::Key_Down), key(Qt::Key_Down), key(Qt::Key_Down, ctrl),
          key(Qt::Key_Down, ctrl)},
         "BRAVO",
         "BRAVO",
         {"BRAVO"}},
        // The line shown stays while highlighted, below the topmost line selected.
        {"a range, Ctrl+Down past it",
         {enterList(), key(Qt::Key_Down), key(Qt::Key_Down, Qt::ShiftModifier),
          key(Qt::Key_Down, Qt::ShiftModifier), key(Qt::Key_Down, ctrl)},
         "CHARLIE",
         "CHARLIE",
         {"ALFA", "BRAVO", "CHARLIE"}},
        {"a key, then a drag",
         {enterList(), key(Qt::Key_Down), drag(1, 3)},
         "DELTA",
         "DELTA",
         {"BRAVO", "CHARLIE", "DELTA"}},
    });
}

TEST_F(RelatoTest, LineWithoutIndexOrGoneFromTheLog) {
    addLog({"0000000001", "001", "1,00", "01/03/24", "A"});
    // A null Index gives a line whose key columns are blank; rowOf finds it with an empty key.
    addLog({nullptr, "001", "2,00", "01/03/24", "SEM INDICE"});
    Relato* relato = open();
    ASSERT_TRUE(relato);
    clickLine(relato, rowOf(relato, "0000000001"));
    const QStringList shown = details(relato);
    clickLine(relato, rowOf(relato, ""));
    EXPECT_EQ(details(relato), shown) << "a line with blank key columns changes nothing";

    // Deleting the row behind the window leaves its line listed; clicking it must then show
    // nothing.
    sql("DELETE FROM Log WHERE \"Index\" = '0000000001'");
    clickLine(relato, rowOf(relato, "0000000001"));
    EXPECT_EQ(relato->chaveMostrada(), "");
    EXPECT_EQ(relato->Text1(0)->text(), "") << "nothing of a deleted row is left shown";
}

TEST_F(RelatoTest, FilterKeepsTheCheckShownAndListaCompletaEmptiesPartOfIt) {
    standardLog();
    Relato* relato = open();
    ASSERT_TRUE(relato);
    clickLine(relato, rowOf(relato, "0000000001"));
    const QStringList shown = details(relato);

    // Filtering to bank 237 keeps only check 2, and the total becomes its 50,00, while the boxes
    // of check 1 stay.
    FiltraRelatorio("237", "", "", "", "", "", "", "");
    EXPECT_EQ(keys(relato), QStringList{"0000000002"});
    EXPECT_EQ(relato->Text1(5)->text(), "50,00");
    QStringList expected = shown;
    expected[5] = "50,00";
    EXPECT_EQ(details(relato), expected) << "the check shown stays shown";
    EXPECT_EQ(relato->ListIndex(), -1);

    // Lista Completa lists the whole log again and empties boxes 0 to 4; box 5 gets the full total
    // back and boxes 6 to 10 keep their text.
    relato->SSCommand5()->click();
    settle();
    EXPECT_EQ(relato->ListCount(), 4);
    EXPECT_EQ(details(relato), (QStringList{"", "", "", "", "", "1.296,80", "10", " ", "Linha um",
                                            "Linha dois", "Linha três"}));
    EXPECT_EQ(relato->chaveMostrada(), "");
}

TEST_F(RelatoTest, ExcluirDeletesExactlyTheCheckShown) {
    standardLog();
    Relato* relato = open();
    ASSERT_TRUE(relato);

    // With no check shown, Excluir asks nothing and deletes nothing.
    relato->Elimina()->click();
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << "nothing shown: no question";

    clickLine(relato, rowOf(relato, "0000000002"));
    // No is queued, so the question is asked but the log keeps its four checks.
    m_boxes.queueAnswer(platform::vbNo);
    relato->Elimina()->click();
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, kDeleteQuestion);
    EXPECT_EQ(m_boxes.shown()[0].style, platform::vbYesNo + platform::vbQuestion);
    EXPECT_EQ(m_boxes.shown()[0].title, "Atenção");
    EXPECT_EQ(logIndexes().size(), 4);

    // Filtered away, no line selected: the check still shown is not deleted.
    FiltraRelatorio("001", "", "", "", "", "", "", "");
    ASSERT_EQ(relato->chaveMostrada(), "0000000002");
    m_boxes.clear();
    relato->Elimina()->click();
    EXPECT_TRUE(m_boxes.texts().isEmpty());
    EXPECT_EQ(logIndexes().size(), 4);

    clickLine(relato, rowOf(relato, "0000000004"));
    // With Yes, check 4 is deleted and the whole log is listed again. The total drops by 12,30:
    // 1.296,80 − 12,30 = 1.284,50.
    m_boxes.queueAnswer(platform::vbYes);
    relato->Elimina()->click();
    settle();
    EXPECT_EQ(m_boxes.texts(), QStringList{kDeleteQuestion});
    EXPECT_EQ(logIndexes(), (QStringList{"0000000001", "0000000002", "0000000003"}));
    EXPECT_EQ(keys(relato).size(), 3) << "the whole log again, filter dropped";
    EXPECT_EQ(relato->Text1(5)->text(), "1.284,50");
    for (int i : {0, 1, 2, 3, 4, 6})
        EXPECT_EQ(relato->Text1(i)->text(), "") << i;
    // Box 7 is left holding a single blank rather than emptied.
    EXPECT_EQ(relato->Text1(7)->text(), " ");
}

TEST_F(RelatoTest, ReImprimirHandsTheCheckBackToTheMainWindow) {
    standardLog();
    Main* main = openMain();
    ASSERT_TRUE(main);
    // The main window's date box gets focus and bad text; handing a check back must not run that
    // box's check when it loses focus.
    main->Text1(4)->setFocus(); // the date box would check its text when left
    main->Text1(4)->setText("garbage");
    Relato* relato = open();
    ASSERT_TRUE(relato);
    clickLine(relato, rowOf(relato, "0000000001"));
    // The guard becomes null if the window is deleted on closing, so the visibility check is never
    // made on a freed window.
    QPointer<Relato> guard(relato);

    relato->SSCommand3()->click();
    settle();
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << m_boxes.texts().join('|').toStdString();
    EXPECT_TRUE(!guard || !guard->isVisible()) << "the history window closes";
    EXPECT_FALSE(isLoaded<Relato>());
    EXPECT_EQ(main->Text1(0)->text(), "001");
    EXPECT_EQ(main->Label1(6)->text(), "Banco do Brasil");
    EXPECT_EQ(main->Text1(1)->text(), "1.234,50");
    EXPECT_EQ(main->Text1(2)->text(), "JOSÉ DA SILVA");
    EXPECT_EQ(main->Text1(3)->text(), "São Paulo");
    EXPECT_EQ(main->Text1(4)->text(), "01/03/24");
    EXPECT_EQ(main->Text1(6)->text(), "10");
    EXPECT_EQ(main->Text2(0)->text(), "Linha um");
    EXPECT_EQ(main->Text2(1)->text(), "Linha dois");
    EXPECT_EQ(main->Text2(2)->text(), "Linha três");
    // Handing a check back unchecks the main window's CheckBox and then gives it focus; the focus
    // is waited for because it arrives later.
    EXPECT_FALSE(main->CheckBox()->isChecked());
    EXPECT_TRUE(QTest::qWaitFor([main] { return main->CheckBox()->hasFocus(); }, 2000));
    settle();
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << "no leaving rule ran";
    EXPECT_EQ(logIndexes().size(), 4);
}

// Entered by Tab from "Excluir Cheque", the list shows its first line unselected. Space
// or Shift+Down there selects that line alone, and its check is the one Re-Imprimir
// hands back and the one "Cheque selecionado" cancels. Ctrl+Space, as on a list with no
// current line, selects nothing, so nothing is shown, handed back or cancelled.
TEST_F(RelatoTest, FirstKeyOnTheLineTheEntryShowsTakesThatLinesCheck) {
    addLog({"0000000001", "001", "10,", "01/03/24", "PRIMEIRO", "X", "10"});
    addLog({"0000000002", "237", "20,", "02/03/24", "SEGUNDO", "Y", "11"});
    Main* main = openMain();
    ASSERT_TRUE(main);
    const struct {
        ListKey key;
        bool takesFirst;
    } cases[] = {{{"Space", Qt::Key_Space}, true},
                 {{"Ctrl+Space", Qt::Key_Space, Qt::ControlModifier}, false},
                 {{"Shift+Down", Qt::Key_Down, Qt::ShiftModifier}, true}};
    // Each key is tried first with Re-Imprimir and then with Cancelar Cheque.
    for (const bool cancel : {false, true}) {
        for (const auto& [key, takesFirst] : cases) {
            SCOPED_TRACE(testing::Message() << key.name << (cancel ? ", Cancelar Cheque" : ", Re-Imprimir"));
            // All statuses are reset, since a previous cancel would otherwise carry into this run.
            sql("UPDATE Log SET StCancel = ' '");
            main->Text1(2)->clear();
            Relato* relato = open();
            ASSERT_TRUE(relato);
            focus(relato->Elimina());
            QTest::keyClick(relato->Elimina(), Qt::Key_Tab);
            QListView* list = relato->List1();
            ASSERT_TRUE(list->hasFocus());
            ASSERT_EQ(list->currentIndex().row(), 0);
            // Entered by Tab, the first line is current but not selected.
            ASSERT_FALSE(list->selectionModel()->hasSelection());
            const QString first = history::chaveDaLinha(relato->List(0));
            const QString second = history::chaveDaLinha(relato->List(1));
            ASSERT_EQ(first, "0000000001");

            key.click(list);
            settle();
            EXPECT_EQ(relato->Selected(0), takesFirst);
            EXPECT_FALSE(relato->Selected(1));
            EXPECT_EQ(relato->ListIndex(), takesFirst ? 0 : -1);
            EXPECT_EQ(relato->chaveMostrada(), takesFirst ? first : QString());
            if (cancel) {
                cancelSelected(relato);
                EXPECT_EQ(logField(first, "StCancel"), takesFirst ? "C" : " ");
                EXPECT_EQ(logField(second, "StCancel"), " ");
            } else {
                relato->SSCommand3()->click();
                settle();
                // Re-Imprimir closes the window only when it hands a check back.
                EXPECT_EQ(isLoaded<Relato>(), !takesFirst);
                EXPECT_EQ(main->Text1(2)->text(), takesFirst ? "PRIMEIRO" : "");
            }
            platform::Forms::unload<ExcluiRel>();
            platform::Forms::unload<Relato>();
            settle();
        }
    }
}

TEST_F(RelatoTest, ReImprimirRunsNoLeavingRuleEvenWithTheMainWindowActive) {
    standardLog();
    Main* main = openMain();
    ASSERT_TRUE(main);
    Relato* relato = open();
    ASSERT_TRUE(relato);
    // Check 4 has no date, so handing it back writes a blank into the main window's date box.
    clickLine(relato, rowOf(relato, "0000000004")); // no date: the date box's rule would refuse it
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    main->Text1(4)->setFocus(Qt::TabFocusReason);
    settle();
    m_boxes.clear();
    main->Text1(4)->setText("garbage");

    // The handler is called directly while the main window is active and its date box holds focus
    // and bad text.
    relato->ReImprimir_Click();
    settle();
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << m_boxes.texts().join('|').toStdString();
    // The check's own date field, a blank, replaces the bad text without any refusal.
    EXPECT_EQ(main->Text1(4)->text(), " ");
    EXPECT_TRUE(main->CheckBox()->hasFocus());
    EXPECT_FALSE(isLoaded<Relato>());
}

TEST_F(RelatoTest, ReImprimirWritesTheShownFieldsAsShownAndAsksForACancelledCheck) {
    standardLog();
    // Check 5 is cancelled and has only a bank and a value, so the main window receives blanks
    // exactly as the boxes show them.
    addLog({"0000000005", "237", "7,", "", "", "", "", "C"});
    Main* main = openMain();
    ASSERT_TRUE(main);
    Relato* relato = open();
    ASSERT_TRUE(relato);
    clickLine(relato, rowOf(relato, "0000000005"));

    // Cancel at the question must leave the window open and the main window untouched.
    m_boxes.queueAnswer(platform::vbCancel);
    relato->ReImprimir_Click();
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, kCancelledQuestion);
    EXPECT_EQ(m_boxes.shown()[0].style, platform::vbOKCancel);
    EXPECT_TRUE(isLoaded<Relato>());
    EXPECT_EQ(main->Text1(0)->text(), "") << "Cancel leaves everything as it was";

    m_boxes.clear();
    // With OK, the check is handed back and the window closes.
    m_boxes.queueAnswer(platform::vbOK);
    relato->ReImprimir_Click();
    settle();
    EXPECT_EQ(m_boxes.texts(), QStringList{kCancelledQuestion});
    EXPECT_FALSE(isLoaded<Relato>());
    EXPECT_EQ(main->Text1(0)->text(), "237");
    EXPECT_EQ(main->Text1(1)->text(), "7,00");
    EXPECT_EQ(main->Text1(2)->text(), " ") << "as shown: a blank for an empty field";
    EXPECT_EQ(main->Text1(6)->text(), " ");
    EXPECT_EQ(main->Text2(0)->text(), "");
}

TEST_F(RelatoTest, ReImprimirRefusesAnUnknownBankAfterTheQuestion) {
    standardLog();
    Main* main = openMain();
    ASSERT_TRUE(main);
    Relato* relato = open();
    ASSERT_TRUE(relato);
    clickLine(relato, rowOf(relato, "0000000003")); // bank 999, cancelled

    // No answer is queued, and the test still expects both messages: the cancelled question and
    // then the unknown-bank refusal for 999.
    relato->ReImprimir_Click();
    ASSERT_EQ(m_boxes.shown().size(), 2);
    EXPECT_EQ(m_boxes.shown()[0].text, kCancelledQuestion);
    EXPECT_EQ(m_boxes.shown()[1].text, kNoBank);
    EXPECT_EQ(m_boxes.shown()[1].style, platform::vbExclamation);
    EXPECT_EQ(m_boxes.shown()[1].title, "Erro");
    EXPECT_TRUE(isLoaded<Relato>());
    EXPECT_EQ(main->Text1(0)->text(), "");
    EXPECT_EQ(main->Text1(2)->text(), "");
    // After the refusal the main window's CheckBox is still checked, so nothing was handed back.
    EXPECT_TRUE(main->CheckBox()->isChecked());
}

TEST_F(RelatoTest, ReImprimirWithoutTheBankTableWritesNothing) {
    standardLog();
    Main* main = openMain();
    ASSERT_TRUE(main);
    Relato* relato = open();
    ASSERT_TRUE(relato);
    clickLine(relato, rowOf(relato, "0000000002"));
    // The open connection still reads the file; opening the tables again fails.
    ASSERT_TRUE(QFile::remove(path("KX41.MDB")));

    relato->ReImprimir_Click();
    EXPECT_EQ(m_boxes.texts(), QStringList{kNoDatabase});
    EXPECT_TRUE(isLoaded<Relato>());
    for (int i : {0, 1, 2, 3, 4, 6})
        EXPECT_EQ(main->Text1(i)->text(), "") << i;
    EXPECT_EQ(main->Label1(6)->text(), "");
    EXPECT_TRUE(main->CheckBox()->isChecked());
}

TEST_F(RelatoTest, NothingShownNothingHandedBack) {
    standardLog();
    Main* main = openMain();
    ASSERT_TRUE(main);
    Relato* relato = open();
    ASSERT_TRUE(relato);
    // This call comes before any click, so no check is shown.
    relato->ReImprimir_Click();
    clickLine(relato, rowOf(relato, "0000000002"));
    // Lista Completa empties the check shown, so the second Re-Imprimir has nothing to hand back.
    relato->ListaCompleta_Click();
    relato->ReImprimir_Click();
    EXPECT_TRUE(m_boxes.texts().isEmpty());
    EXPECT_TRUE(isLoaded<Relato>());
    EXPECT_EQ(main->Text1(0)->text(), "");
}

TEST_F(RelatoTest, DialogsAndRecordSetsCloseWithTheWindow) {
    standardLog();
    Relato* relato = open();
    ASSERT_TRUE(relato);
    // Filtro and Cancelar Cheque each open their dialog beside the window.
    relato->SSCommand6()->click();
    relato->SSCommand4()->click();
    settle();
    ASSERT_TRUE(isLoaded<Filtro>());
    ASSERT_TRUE(isLoaded<ExcluiRel>());
    EXPECT_TRUE(find<Filtro>()->isVisible());
    EXPECT_TRUE(find<ExcluiRel>()->isVisible());

    relato->SSCommand6()->click(); // brought forward, not loaded again
    EXPECT_TRUE(isLoaded<Filtro>());

    // Fechar unloads the window, both dialogs and both record sets.
    relato->SSCommand2()->click();
    settle();
    EXPECT_FALSE(isLoaded<Relato>());
    EXPECT_FALSE(isLoaded<Filtro>());
    EXPECT_FALSE(isLoaded<ExcluiRel>());
    EXPECT_FALSE(RsLog.isOpen());
    EXPECT_FALSE(RsBancos.isOpen());

    // The close box does the same.
    relato = open();
    ASSERT_TRUE(relato);
    // Closing through the window itself also closes both record sets.
    relato->close();
    settle();
    EXPECT_FALSE(RsLog.isOpen());
    EXPECT_FALSE(RsBancos.isOpen());
}

TEST_F(RelatoTest, WindowLayout) {
    Relato* relato = open();
    ASSERT_TRUE(relato);
    // Sizes are given in twips and converted for the screen by platform::twips.
    EXPECT_EQ(relato->size(), QSize(platform::twips(9270), platform::twips(7095)));
    const struct {
        QWidget* control;
        QString caption;
        // x, y, width and height in twips, relative to the window.
        QRect twips;
    } controls[] = {
        {relato->SSCommand3(), "Re-Imprimir", {165, 2595, 1695, 375}},
        {relato->SSCommand6(), "Filtro", {1965, 2595, 1695, 375}},
        {relato->SSCommand5(), "Lista Completa", {3765, 2595, 1695, 375}},
        {relato->SSCommand4(), "Cancelar Cheque", {5565, 2595, 1695, 375}},
        {relato->Elimina(), "Excluir Cheque", {7365, 2595, 1695, 375}},
        {relato->SSCommand1(), "Enviar Lista", {2520, 5880, 1695, 375}},
        {relato->SSCommand2(), "Fechar", {2520, 6360, 1695, 375}},
        {relato->criar(), "Criar Agora", {7680, 6600, 1215, 255}},
        {relato->OpCmd(0), "KX41", {4560, 6000, 1095, 255}},
        {relato->OpCmd01(0), "Arquivo", {4560, 6360, 1095, 195}},
        {relato->OpCmd02(0), "Impressora do Win", {4560, 6720, 2565, 195}},
        {relato->OpCmd(1), "Normal", {5790, 6060, 1215, 195}},
        {relato->OpCmd01(1), "Compacto", {5790, 6420, 1215, 195}},
        {relato->List1(), "", {120, 3600, 9015, 1980}},
        {relato->Text1(0), "", {1440, 120, 3135, 255}},
        {relato->Text1(5), "", {240, 6720, 2175, 255}},
        {relato->Text1(10), "", {1440, 1920, 6735, 255}},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.caption.toStdString() + " " + c.control->objectName().toStdString());
        if (auto* b = qobject_cast<QAbstractButton*>(c.control)) EXPECT_EQ(b->text(), c.caption);
        // The control's top-left is mapped into the window, so a control nested in a frame is
        // measured from the window too.
        const QRect at(c.control->mapTo(relato, QPoint(0, 0)), c.control->size());
        EXPECT_EQ(at, platform::twipsRect(c.twips.x(), c.twips.y(), c.twips.width(), c.twips.height()));
    }
    auto* heading = relato->findChild<QLabel*>("Label2");
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->text(),
              "Status    Nº Cheque |  Bco  |  Valor                        | Data          | Favorecido");

    // The two option groups are apart: choosing a form keeps the destination.
    relato->OpCmd01(1)->click();
    relato->OpCmd02(0)->click();
    EXPECT_TRUE(relato->formatoCompacto());
    EXPECT_EQ(relato->destinoRelatorio(), Relato::DestinoImpressoraWin);
    relato->OpCmd01(0)->click();
    EXPECT_TRUE(relato->OpCmd01(1)->isChecked());
    EXPECT_EQ(relato->destinoRelatorio(), Relato::DestinoArquivo);
}

TEST_F(RelatoTest, TabEntersEachOptionSetOnItsChosenOption) {
    Relato* relato = open();
    ASSERT_TRUE(relato);
    const QList<QRadioButton*> destino{relato->OpCmd(0), relato->OpCmd01(0), relato->OpCmd02(0)};
    const QList<QRadioButton*> formato{relato->OpCmd(1), relato->OpCmd01(1)};
    // Tab from Fechar must enter the destination set on its chosen option and leave it for the
    // chosen form. The second call goes from the chosen destination through the form set to Criar
    // Agora.
    expectTabFollowsTheChoice(relato->SSCommand2(), destino, chosenOption(formato), {2, 1, 0, 2});
    expectTabFollowsTheChoice(chosenOption(destino), formato, relato->criar(), {1, 0, 1});
}

} // namespace
