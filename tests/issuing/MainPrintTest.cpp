/*
 * Drives the main window through printing the face and the back of a check, checking the front,
 * running the other menu items and opening the help. The printer is replaced by a mock driver or
 * by an emulated one. Each test starts the window with start(), fills the front fields through
 * fill() without running leaving rules, installs a driver with kx4132::setDriver, and presses
 * print one of three ways through print(). Message boxes are scripted by the fixture's m_boxes.
 * Results are read from the boxes shown, the focus, the order of the driver calls and the Log
 * rows. A test that installs a local mock puts the fixture's m_printer back before closing
 * windows, because the mock dies at the end of its block.
 */
#include "issuing/Main.h"

#include "copies/CmpCopia.h"
#include "copies/Script.h"
#include "foundation/CodePage.h"
#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "foundation/PrinterProcedures.h"
#include "foundation/Sobre.h"
#include "history/Relato.h"
#include "issuing/CmpExtra.h"
#include "issuing/Help.h"
#include "issuing/SingleInstance.h"
#include "kx4132/EmulatedKx41.h"
#include "support/AppFixture.h"
#include "support/MainWindowSupport.h"
#include "support/MockDriver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <functional>
#include <utility>

using platform::Forms::isLoaded;
using ::testing::_;
using ::testing::InSequence;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::StrictMock;

namespace {

// Title carried by the main window's own message boxes.
const QString kMainTitle = QStringLiteral("QUILLMAR - Document Printer");
const QString kInsira = QStringLiteral("Insira o Documento.");
const QString kChequeTitle = QStringLiteral("Impressão do Cheque");
const QString kProblemas = QStringLiteral("Problemas com a impressao do cheque");
const QString kProblemasTitle = QStringLiteral("Impressão do Cheque (000)");

// Caption colours of the back lines: black once the print loop has passed a line, blue before
// that.
const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);

// A check that passes every front test.
struct Cheque {
    QString bank = QStringLiteral("001");
    QString amount = QStringLiteral("1.234,56");
    QString payee = QStringLiteral("José da Conceição");
    QString city = QStringLiteral("São Paulo");
    // Already in dd/mm/yy form, so the date's rules have nothing to change.
    QString date = QStringLiteral("15/03/24");
    QString number = QStringLiteral("000123");
};

// The three ways the operator prints a check from the main window.
enum class Press { Button, AccessKey, Menu };

// Names the way of pressing in failure messages. The final return covers a value outside the three
// cases.
const char* pressName(Press p) {
    switch (p) {
    case Press::Button:
        return "button";
    case Press::AccessKey:
        return "access key";
    case Press::Menu:
        return "menu";
    }
    return "";
}

// Fixture for the print tests. It registers bank 001 and routes the help viewer into m_opened, so
// no document is really opened.
class MainPrintTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The bank of the good check, so that leaving its field finds it.
        addBank("001", "Banco do Brasil");
        // Every URL the help would open is recorded and reported as opened.
        help::setDocumentViewer([this](const QUrl& url) {
            m_opened << url;
            return true;
        });
    }

    void TearDown() override {
        MainWindowFixture::TearDown();
        // The viewer is reset after the base teardown, so no later test records into this
        // fixture's list.
        help::setDocumentViewer({});
    }

    // The main window started, its start-up messages forgotten.
    Main* start() {
        Main* main = loadMain();
        // Boxes shown at start-up are forgotten, so each test sees only its own.
        m_boxes.clear();
        return main;
    }

    // The fields as the program puts text into them: no leaving rule runs.
    static void fill(Main* main, const Cheque& c) {
        main->Text1(0)->setText(c.bank);
        main->Text1(1)->setText(c.amount);
        main->Text1(2)->setText(c.payee);
        main->Text1(3)->setText(c.city);
        main->Text1(4)->setText(c.date);
        // Index 5 is not set. The check number goes in field 6.
        main->Text1(6)->setText(c.number);
    }

    // Presses "Imprime C&heque" the given way, from wherever the focus is.
    static void print(Main* main, Press how) {
        switch (how) {
        case Press::Button:
            QTest::mouseClick(main->Opcoes(0), Qt::LeftButton);
            break;
        case Press::AccessKey:
            // The access key goes to whatever widget holds the focus, so a field being typed sees
            // it first.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
            break;
        case Press::Menu:
            main->MenuItem("Imp_Cheque")->trigger();
            break;
        }
        // Lets queued events, such as deferred focus changes and print work, run before the test
        // looks.
        QTest::qWait(0);
    }

    // Caption colour as shown by the label's palette.
    static QColor colour(QLabel* label) { return label->palette().color(QPalette::WindowText); }

    // URLs the help tried to open, in order.
    QList<QUrl> m_opened;
};

} // namespace

// ---- Checking the front ------------------------------------------------------------

TEST_F(MainPrintTest, ValidaChequeRefusesTheFirstFaultyFieldInOrder) {
    Main* main = start();
    ASSERT_TRUE(main);
    // Each case changes one field of a good check. message is the only box expected, focus -1
    // means the focus stays on the print button, and laidOut is the field's text after
    // ValidaCheque reformats it, as 290224 becomes 29/02/24.
    const struct {
        const char* name;
        int field; // the field changed from a good check
        const char* value;
        int numChequeObrig;
        const char* message;           // nullptr: none
        int focus;                     // -1: stays on the button
        const char* laidOut = nullptr; // the field's text after; nullptr: left as it is
    } cases[] = {
        {"empty bank", 0, "", 1, "O número do banco não pode ser vazio", 0},
        {"zero amount", 1, "0,00", 1, "O valor não pode ser igual a zero (0,00).", 1},
        {"empty amount", 1, "", 1, "O valor não pode ser vazio", 1},
        {"negative amount", 1, "-5,00", 1, "Valor inválido", 1},
        {"zero written otherwise", 1, "0", 1, "Valor inválido", 1},
        {"amount that does not read", 1, "12x", 1, "Valor inválido", 1},
        {"amount beyond the box", 1, "10000000000", 1, "Valor inválido", 1},
        {"fifty cents", 1, "0,50", 1, nullptr, -1},
        {"largest amount", 1, "9.999.999.999,99", 1, nullptr, -1},
        {"amount as the command line gives it", 1, "150,00", 1, nullptr, -1},
        {"empty payee", 2, "", 1, nullptr, -1},
        {"empty city", 3, "", 1, "A cidade não pode ser vazia", 3},
        {"empty date", 4, "", 1, "A data não pode ser vazia", 4},
        {"31 February", 4, "31/02/26", 1, nullptr, 4},
        {"date that is no date", 4, "abc", 1, nullptr, 4},
        {"date as six digits", 4, "290224", 1, nullptr, -1, "29/02/24"},
        {"date with a four-digit year", 4, "15/03/2024", 1, nullptr, -1, "15/03/24"},
        {"date of seven digits", 4, "1503241", 1, nullptr, 4},
        {"no check number, required", 6, "", 1, nullptr, 6},
        {"no check number, optional", 6, "", 0, nullptr, -1},
    };
    // Each case starts again from a good check with the focus on the print button.
    for (const auto& c : cases) {
        // The field the last case left the focus in is left in good order.
        fill(main, Cheque());
        focus(main->Opcoes(0));
        main->Text1(c.field)->setText(QString::fromUtf8(c.value));
        // NumChequeObrig is the global that makes the check number required. With 0, an empty
        // number passes.
        NumChequeObrig = c.numChequeObrig;
        m_boxes.clear();

        // ValidaCheque returns 1 only when no box is shown and the focus stays on the button. A
        // refusal with a box gives 0, and so does a silent focus move, as for 31/02/26.
        EXPECT_EQ(main->ValidaCheque(), c.message || c.focus >= 0 ? 0 : 1) << c.name;
        QTest::qWait(0);
        if (c.message) {
            ASSERT_EQ(m_boxes.shown().size(), 1) << c.name;
            EXPECT_EQ(m_boxes.shown()[0].text, QString::fromUtf8(c.message)) << c.name;
            // Each refusal box is expected with style 48 under the main window's title.
            EXPECT_EQ(m_boxes.shown()[0].style, 48) << c.name;
            EXPECT_EQ(m_boxes.shown()[0].title, kMainTitle) << c.name;
        } else {
            EXPECT_TRUE(m_boxes.shown().isEmpty()) << c.name;
        }
        // The cast gives both branches of the conditional the type QWidget pointer.
        QWidget* expected = c.focus >= 0 ? static_cast<QWidget*>(main->Text1(c.focus)) : main->Opcoes(0);
        EXPECT_EQ(QApplication::focusWidget(), expected) << c.name;
        // Without laidOut the field must still hold the typed value, even when it was refused.
        EXPECT_EQ(main->Text1(c.field)->text(), QString::fromUtf8(c.laidOut ? c.laidOut : c.value)) << c.name;
    }

    // The first failing test decides.
    Cheque none;
    // With bank, amount and city all empty, only the bank message appears, so the checks stop at
    // the first failure.
    none.bank.clear();
    none.amount.clear();
    none.city.clear();
    fill(main, none);
    m_boxes.clear();
    EXPECT_EQ(main->ValidaCheque(), 0);
    EXPECT_EQ(m_boxes.texts(), QStringList{"O número do banco não pode ser vazio"});
}

TEST_F(MainPrintTest, AmountTheLeavingRuleNeverSawIsRefusedFromTheMenu) {
    Main* main = start();
    ASSERT_TRUE(main);
    fill(main, Cheque());
    focus(main->Text1(2));
    // receivePoke sets the amount as a hand-over would, so the amount's leaving rule never runs on
    // it, yet the menu print must still refuse it.
    main->receivePoke("Text1(1)", "12x");
    // The strict mock fails the test on any printer call.
    StrictMock<MockDriver> printer;
    kx4132::setDriver(&printer);

    main->MenuItem("Imp_Cheque")->trigger();
    QTest::qWait(0);
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, "Valor inválido");
    EXPECT_EQ(m_boxes.shown()[0].title, kMainTitle);
    EXPECT_TRUE(main->Text1(1)->hasFocus());
    // A refused check adds no log row.
    EXPECT_TRUE(logRows().isEmpty());
}

// ---- The field being typed has its say first ----------------------------------------

TEST_F(MainPrintTest, FieldThatRefusesToBeLeftStopsThePrint) {
    // Each field gets a value its leaving rule rejects. The bank and the date say why in a box,
    // while the amount refuses without one.
    const struct {
        const char* name;
        int field;
        const char* typed;
        const char* message; // nullptr: the field refuses silently
    } fields[] = {
        {"unknown bank", 0, "9", "Banco Inexistente..."},
        {"amount that does not read", 1, "12x", nullptr},
        {"31 February", 4, "310226", "Data Inválida."},
    };
    // Every way of pressing print is tried, with a fresh window for each field.
    for (Press how : {Press::AccessKey, Press::Menu, Press::Button}) {
        for (const auto& f : fields) {
            Main* main = start();
            ASSERT_TRUE(main);
            fill(main, Cheque());
            StrictMock<MockDriver> printer;
            kx4132::setDriver(&printer);
            // The value is typed into the field, so leaving it on the way to print is what refuses
            // it.
            retype(main->Text1(f.field), f.typed);
            m_boxes.clear();

            print(main, how);
            QTest::qWait(0);
            const QStringList expected =
                f.message ? QStringList{QString::fromUtf8(f.message)} : QStringList();
            EXPECT_EQ(m_boxes.texts(), expected) << pressName(how) << ", " << f.name << ": nothing printed";
            EXPECT_TRUE(main->Text1(f.field)->hasFocus()) << pressName(how) << ", " << f.name;
            // A refused field is emptied and keeps the focus.
            EXPECT_EQ(main->Text1(f.field)->text(), "") << pressName(how) << ", " << f.name;
            // The local mock goes out of scope at the end of the body, so the fixture's driver is
            // put back first.
            kx4132::setDriver(&m_printer);
            closeAllWindows();
        }
    }
    // No case logged a row.
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(MainPrintTest, OpeningTheMenuLeavesNoFieldChoosingTheCommandDoes) {
    Main* main = start();
    ASSERT_TRUE(main);
    fill(main, Cheque());
    StrictMock<MockDriver> printer;
    kx4132::setDriver(&printer);
    retype(main->Text1(1), "12x");

    QTest::keyClick(main->Text1(1), Qt::Key_I, Qt::AltModifier);
    QTest::qWait(0);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_TRUE(menu);
    EXPECT_EQ(main->Text1(1)->text(), "12x") << "the menu bar only borrows the focus";
    // Choosing C in the popup runs the command. Only then is the amount refused, silently, and
    // emptied.
    QTest::keyClick(menu, Qt::Key_C);
    QTest::qWait(0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(m_boxes.shown().isEmpty()) << m_boxes.texts().join(", ").toStdString();
    EXPECT_EQ(main->Text1(1)->text(), "") << "refused when the command ran";
    EXPECT_TRUE(main->Text1(1)->hasFocus());
}

// The typed field is formatted by its leaving rule before the driver is called, so the driver gets
// the formatted text.
TEST_F(MainPrintTest, FieldBeingTypedIsFormattedBeforeItPrints) {
    const struct {
        const char* name;
        int field;
        const char* typed;
        const char* shown; // the field afterwards, also what the driver receives
        // Expected V_CH in the log. For the amount typed as 1234,5 the driver gets 1.234,50 but
        // the log keeps 1234,5. The good check's 1.234,56 is logged as 1234,56.
        const char* vch;
    } fields[] = {
        {"amount", 1, "1234,5", "1.234,50", "1234,5"},
        // Left empty, the date takes today and would send the focus on to the number.
        {"empty date", 4, "", "15/03/24", "1234,56"},
    };
    // The log is not cleared between cases, so rows build up one per print.
    int rows = 0;
    for (Press how : {Press::AccessKey, Press::Menu, Press::Button}) {
        for (const auto& f : fields) {
            Main* main = start();
            ASSERT_TRUE(main);
            fill(main, Cheque());
            StrictMock<MockDriver> printer;
            {
                const QByteArray shown(f.shown);
                InSequence order;
                // InSequence requires the port to be opened, the check printed and the port
                // closed, in that order. The port is COM2.
                EXPECT_CALL(printer, IniciaPorta(QByteArray("COM2"))).WillOnce(Return(1));
                // Only the retyped field carries the formatted text. The other keeps the good
                // check's value.
                EXPECT_CALL(printer, ImprimeCheque(QByteArray("001"), f.field == 1 ? shown : "1.234,56", _, _,
                                                   f.field == 4 ? shown : "15/03/24", QByteArray()))
                    .WillOnce(Return(1));
                EXPECT_CALL(printer, FechaPorta()).WillOnce(Return(1));
            }
            kx4132::setDriver(&printer);
            retype(main->Text1(f.field), f.typed);

            print(main, how);
            QTest::qWait(0);
            EXPECT_EQ(main->Text1(f.field)->text(), f.shown) << pressName(how) << ", " << f.name;
            EXPECT_EQ(m_boxes.texts(), QStringList{kInsira}) << pressName(how) << ", " << f.name;
            // After a print the focus goes back to the bank field, even for the empty date that
            // would otherwise pass it on to the number.
            EXPECT_TRUE(main->Text1(0)->hasFocus())
                << pressName(how) << ", " << f.name << ": the focus ends in the bank field";
            ::testing::Mock::VerifyAndClearExpectations(&printer);
            kx4132::setDriver(&m_printer);
            closeAllWindows();
            ++rows;
            ASSERT_EQ(logRows().size(), rows);
            EXPECT_EQ(logRows().last().value("V_CH").toString(), f.vch) << pressName(how) << ", " << f.name;
        }
    }
}

// ---- Printing the face -----------------------------------------------------------

TEST_F(MainPrintTest, PrintedCheckIsLoggedWhileTheBoxIsTicked) {
    Main* main = start();
    ASSERT_TRUE(main);
    // The log box starts ticked.
    ASSERT_TRUE(main->CheckBox()->isChecked());
    fill(main, Cheque());
    main->Text2(0)->setText("Cruzado");
    main->Text2(2)->setText("Nominal");
    StrictMock<MockDriver> printer;
    {
        InSequence order;
        EXPECT_CALL(printer, IniciaPorta(QByteArray("COM2"))).WillOnce(Return(1));
        // Payee and city go through ConverteTexto, while bank, amount and date go as plain bytes.
        // The last argument is empty.
        EXPECT_CALL(printer, ImprimeCheque(QByteArray("001"), QByteArray("1.234,56"),
                                           ConverteTexto("José da Conceição"), ConverteTexto("São Paulo"),
                                           QByteArray("15/03/24"), QByteArray()))
            .WillOnce(Return(1));
        EXPECT_CALL(printer, FechaPorta()).WillOnce(Return(1));
    }
    kx4132::setDriver(&printer);
    focus(main->Text1(6));

    print(main, Press::AccessKey);
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, kInsira);
    // The prompt is expected with style 65 under the check's title.
    EXPECT_EQ(m_boxes.shown()[0].style, 65);
    EXPECT_EQ(m_boxes.shown()[0].title, kChequeTitle);
    EXPECT_EQ(main->Gauge1Colour(), kIndicatorRed);
    EXPECT_TRUE(main->Text1(0)->hasFocus());
    // The back lines are copied into the LinhaComentario globals at print time, with an empty line
    // copied as empty.
    EXPECT_EQ(LinhaComentario1, "Cruzado");
    EXPECT_EQ(LinhaComentario2, "");
    EXPECT_EQ(LinhaComentario3, "Nominal");

    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap& row = rows[0];
    // V_CH is logged without the thousands dot, while the field keeps 1.234,56.
    EXPECT_EQ(row.value("V_CH").toString(), "1234,56");
    EXPECT_EQ(row.value("Banco").toString(), "001");
    EXPECT_EQ(row.value("Favor").toString(), "José da Conceição");
    EXPECT_EQ(row.value("Local").toString(), "São Paulo");
    EXPECT_EQ(row.value("Data").toString(), "15/03/24");
    EXPECT_EQ(row.value("NRCH").toString(), "000123");
    // Here Comentario logs the first back line and Comentario2 the third.
    EXPECT_EQ(row.value("Comentario").toString(), "Cruzado");
    EXPECT_EQ(row.value("Comentario2").toString(), "Nominal");
    // StCancel holds a single blank, and Index is the row's number zero-padded to ten digits.
    EXPECT_EQ(row.value("StCancel").toString(), " ");
    EXPECT_EQ(row.value("Index").toString(), "0000000001");

    // The fields keep the check: it can be printed again.
    EXPECT_EQ(main->Text1(1)->text(), "1.234,56");
}

// What came by the command line never left its field: the check still prints and logs
// a date dd/mm/yy, so the history, its filter and the purges can read it, and a payee
// without the invisible characters that came with it, composed and with plain blanks:
// the paper says what the history says.
TEST_F(MainPrintTest, CommandLineValuesArePrintedAndLoggedAsTheFieldsHoldThem) {
    // Each payee comes through /F. The second case mixes invisible characters, one outside the BMP
    // given as a surrogate pair. The third has a decomposed accent, a no-break space and a tab.
    // All must come out as composed text with single plain spaces.
    const struct {
        const char* what;
        QString payee; // as given
        QString shown; // in its field, printed and logged
    } cases[] = {
        {"plain payee", "Fulano", "Fulano"},
        {"invisible characters dropped from the payee",
         QStringLiteral("Fu\u00ADla\u2060no") + QChar(QChar::highSurrogate(0xE0041)) +
             QChar(QChar::lowSurrogate(0xE0041)) + QStringLiteral("\uFDD0 da\u061C Silva"),
         "Fulano da Silva"},
        {"accent apart from its letter, no-break space and tab in the payee",
         QStringLiteral("JOSE\u0301 A\u00A0B C\tD"), QStringLiteral("JOSÉ A B C D")},
    };
    // The driver's calls are checked, and the check goes on to an emulated printer's paper.
    kx4132::EmulatedKx41 paper(path("KX41PRN"));
    // The emulated printer's port is opened once here, because only ImprimeCheque is forwarded to
    // it below.
    ASSERT_EQ(paper.IniciaPorta("COM1"), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty Log, so the single row read back is its own.
        sql("DELETE FROM Log");
        // The arguments are set before start(), and the loaded window already holds them.
        Main::setProcessArguments(
            QStringList{"/B001", "/V10,00", "/F" + c.payee, "/LCampinas", "/D141226", "/C5"});
        Main* main = start();
        ASSERT_TRUE(main);
        // The date arrives as six digits and stays so until the print turns it into 14/12/26.
        ASSERT_EQ(main->Text1(4)->text(), "141226");
        EXPECT_EQ(main->Text1(2)->text(), c.shown);
        // The driver sees 10,00 as given, the cleaned payee and the formatted date. The call is
        // forwarded to the emulated printer so its paper can be read.
        EXPECT_CALL(m_printer, ImprimeCheque(_, QByteArray("10,00"), ConverteTexto(c.shown), _,
                                             QByteArray("14/12/26"), _))
            .WillOnce(::testing::Invoke(&paper, &kx4132::EmulatedKx41::ImprimeCheque));
        print(main, Press::Button);
        ::testing::Mock::VerifyAndClearExpectations(&m_printer);
        EXPECT_EQ(main->Text1(4)->text(), "14/12/26");
        const auto rows = logRows();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].value("Data").toString(), "14/12/26");
        EXPECT_EQ(rows[0].value("Favor").toString(), c.shown);
        // Sorted by name, the last sheet is the one this case printed.
        const QStringList sheets = QDir(paper.paperFolder()).entryList(QDir::Files, QDir::Name);
        ASSERT_FALSE(sheets.isEmpty());
        QFile sheet(paper.paperFolder() + "/" + sheets.last());
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        const QStringList face = QString::fromUtf8(sheet.readAll()).split(u'\n');
        // Some line of the sheet, trimmed, must be exactly the cleaned payee.
        EXPECT_TRUE(std::any_of(face.begin(), face.end(), [&](const QString& line) {
            return line.trimmed() == c.shown;
        })) << face.join(u'\n').toStdString();
        closeAllWindows();
    }
}

// Message boxes that run some of the test's work while one of them waits for the
// operator, as another process would go on meanwhile.
class BoxesThatWait : public platform::ScriptedMessageBoxes {
public:
    // Arms a piece of work to run once, when a box with this text is shown.
    void whileShowing(const QString& text, std::function<void()> work) {
        m_text = text;
        m_work = std::move(work);
    }
    int show(const QString& text, int style, const QString& title) override {
        // std::exchange empties m_work before calling it, so the work runs at most once even if it
        // shows the same box again.
        if (text == m_text && m_work) std::exchange(m_work, {})();
        // After the work, the box answers as the scripted base does.
        return ScriptedMessageBoxes::show(text, style, title);
    }

private:
    QString m_text;
    std::function<void()> m_work;
};

// A second instance hands its command line over while "Insira o Documento." waits: the
// check prints and logs what was checked, and the fields take the new values after.
TEST_F(MainPrintTest, ValuesHandedOverDuringThePromptWaitForThePrint) {
    // The name carries the process id, so each test process has its own instance name.
    const QString name = QStringLiteral("MainPrintTest-%1").arg(QCoreApplication::applicationPid());
    Main::setSingleInstanceCheck(true);
    Main::setInstanceName(name);
    Main* main = start();
    ASSERT_TRUE(main);
    fill(main, Cheque());
    BoxesThatWait boxes;
    platform::setMessageBoxes(&boxes);
    instance::HandOver handed = instance::HandOver::Failed;
    // The hand-over is sent while the insert prompt waits, after the front has passed its checks
    // but before the driver is called.
    boxes.whileShowing(kInsira, [&] {
        ParamLinhaComando params;
        // These values, such as bank 999 and amount 0,001, must reach the fields only after the
        // print.
        LeLinhaComando("/B999 /V0,001 /FOutro /D311299", params);
        // The hand-over blocks its thread; this one serves it as a waiting box does.
        QEventLoop loop;
        // handOver blocks, so it runs on another thread while this thread's event loop serves it,
        // quitting when that thread finishes.
        QThread* thread = QThread::create([&] { handed = instance::handOver(name, params, 5000); });
        QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
        thread->start();
        loop.exec();
        // wait() makes sure the thread has fully ended before it is deleted.
        thread->wait();
        delete thread;
    });
    // The print still uses the values that were checked.
    EXPECT_CALL(m_printer, ImprimeCheque(QByteArray("001"), QByteArray("1.234,56"),
                                         ConverteTexto("José da Conceição"), _, QByteArray("15/03/24"), _));

    print(main, Press::Button);
    // The fixture's boxes are restored before the local ones go out of scope.
    platform::setMessageBoxes(&m_boxes);
    EXPECT_EQ(handed, instance::HandOver::HandedOver);
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("Banco").toString(), "001");
    EXPECT_EQ(rows[0].value("V_CH").toString(), "1234,56");
    EXPECT_EQ(rows[0].value("Favor").toString(), "José da Conceição");
    // After the print the fields hold the handed-over values as given, unformatted.
    EXPECT_EQ(main->Text1(0)->text(), "999");
    EXPECT_EQ(main->Text1(1)->text(), "0,001");
    EXPECT_EQ(main->Text1(2)->text(), "Outro");
    EXPECT_EQ(main->Text1(4)->text(), "311299");
}

TEST_F(MainPrintTest, UnloggedCheckIsDroppedFromThePrintersReport) {
    Main* main = start();
    ASSERT_TRUE(main);
    main->CheckBox()->setChecked(false);
    fill(main, Cheque());
    StrictMock<MockDriver> printer;
    {
        InSequence order;
        EXPECT_CALL(printer, IniciaPorta(QByteArray("COM2"))).WillOnce(Return(1));
        EXPECT_CALL(printer, ImprimeCheque(_, _, _, _, _, _)).WillOnce(Return(1));
        EXPECT_CALL(printer, FechaPorta()).WillOnce(Return(1));
        // With the box unticked, a second port cycle follows and calls CancelaRel with U. Its
        // returns of 0 raise no box and add no row.
        EXPECT_CALL(printer, IniciaPorta(QByteArray("COM2"))).WillOnce(Return(0));
        EXPECT_CALL(printer, CancelaRel(QByteArray("U"))).WillOnce(Return(0));
        EXPECT_CALL(printer, FechaPorta()).WillOnce(Return(1));
    }
    kx4132::setDriver(&printer);

    print(main, Press::Button);
    EXPECT_EQ(m_boxes.texts(), QStringList{kInsira}) << "the answers of that cycle are not looked at";
    EXPECT_TRUE(logRows().isEmpty());
}

// ImprimeCheque returning 2 is a failure, whether the box is ticked or not. The port is still
// closed, the problem box follows the prompt, and the strict mock proves that no CancelaRel
// follows.
TEST_F(MainPrintTest, PrinterFailureIsToldAndNothingIsLoggedOrDropped) {
    for (bool ticked : {true, false}) {
        Main* main = start();
        ASSERT_TRUE(main);
        main->CheckBox()->setChecked(ticked);
        fill(main, Cheque());
        StrictMock<MockDriver> printer;
        {
            InSequence order;
            EXPECT_CALL(printer, IniciaPorta(_)).WillOnce(Return(1));
            EXPECT_CALL(printer, ImprimeCheque(_, _, _, _, _, _)).WillOnce(Return(2));
            EXPECT_CALL(printer, FechaPorta()).WillOnce(Return(1));
        }
        kx4132::setDriver(&printer);

        print(main, Press::Menu);
        ASSERT_EQ(m_boxes.shown().size(), 2) << ticked;
        EXPECT_EQ(m_boxes.shown()[1].text, kProblemas);
        EXPECT_EQ(m_boxes.shown()[1].style, 48);
        EXPECT_EQ(m_boxes.shown()[1].title, kProblemasTitle);
        EXPECT_TRUE(logRows().isEmpty()) << ticked;
        kx4132::setDriver(&m_printer);
        closeAllWindows();
    }
}

TEST_F(MainPrintTest, CancelAtThePromptLeavesThePrinterAlone) {
    Main* main = start();
    ASSERT_TRUE(main);
    Cheque c;
    c.payee.clear();
    // The payee is left empty to show when the point is put in.
    fill(main, c);
    for (int i = 0; i < 3; ++i)
        main->Text2(i)->setText(QStringLiteral("linha %1").arg(i + 1));
    StrictMock<MockDriver> printer;
    kx4132::setDriver(&printer);
    // The prompt is answered with Cancel, so the strict mock proves that no driver call is made.
    m_boxes.queueAnswer(platform::vbCancel);

    print(main, Press::AccessKey);
    EXPECT_EQ(m_boxes.texts(), QStringList{kInsira});
    // The back lines are copied into the globals before the prompt, so Cancel leaves them set.
    EXPECT_EQ(LinhaComentario1, "linha 1");
    EXPECT_EQ(LinhaComentario2, "linha 2");
    EXPECT_EQ(LinhaComentario3, "linha 3");
    EXPECT_EQ(main->Text1(2)->text(), "") << "the payee is set only once printing goes on";
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(MainPrintTest, EmptyPayeeIsPrintedAndLoggedAsAPoint) {
    Main* main = start();
    ASSERT_TRUE(main);
    Cheque c;
    c.payee.clear();
    c.number.clear();
    // An empty check number passes only because it is optional here.
    NumChequeObrig = 0;
    fill(main, c);
    // The fixture's own driver must receive a single point as the payee.
    EXPECT_CALL(m_printer, ImprimeCheque(_, _, QByteArray("."), _, _, _)).WillOnce(Return(1));

    print(main, Press::Button);
    EXPECT_EQ(main->Text1(2)->text(), ".");
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("Favor").toString(), ".");
    // An empty check number is logged as a single blank.
    EXPECT_EQ(rows[0].value("NRCH").toString(), " ");
}

TEST_F(MainPrintTest, ExtraFieldsGoToThePrinterBeforeTheCheck) {
    // Extra fields with line and column are printed by ImprimeCampoX before the port is opened for
    // the check. They are numbered from 1 for Campo00, so Campo02 goes as 3.
    writeFile("KX41.ini", "[FrenteInfo]\r\nCampo00=Extra um\r\nCampo02=Extra tres\r\n"
                          "Campo00Lin=5\r\nCampo00Col=10\r\nCampo02Lin=20\r\nCampo02Col=30\r\n");
    Main* main = start();
    ASSERT_TRUE(main);
    fill(main, Cheque());
    StrictMock<MockDriver> printer;
    {
        InSequence order;
        EXPECT_CALL(printer, ImprimeCampoX(1, 5, 10, QByteArray("Extra um"))).WillOnce(Return(1));
        EXPECT_CALL(printer, ImprimeCampoX(3, 20, 30, QByteArray("Extra tres"))).WillOnce(Return(1));
        EXPECT_CALL(printer, IniciaPorta(_)).WillOnce(Return(1));
        EXPECT_CALL(printer, ImprimeCheque(_, _, _, _, _, _)).WillOnce(Return(1));
        EXPECT_CALL(printer, FechaPorta()).WillOnce(Return(1));
    }
    kx4132::setDriver(&printer);

    print(main, Press::AccessKey);
    EXPECT_EQ(m_boxes.texts(), QStringList{kInsira});
    // The positions window stays closed when every position is known.
    EXPECT_FALSE(isLoaded<CmpExtra>());
}

TEST_F(MainPrintTest, ExtraFieldWithoutPositionOpensThePositionsWindowInstead) {
    // Campo00 has a column but no line.
    writeFile("KX41.ini", "[FrenteInfo]\r\nCampo00=Extra um\r\nCampo00Col=10\r\n");
    Main* main = start();
    ASSERT_TRUE(main);
    fill(main, Cheque());
    StrictMock<MockDriver> printer;
    kx4132::setDriver(&printer);

    // Nothing reaches the printer. A box names field 1 and the CmpExtra window opens visibly
    // instead.
    print(main, Press::Button);
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, "Valores de posicao nao cadastrados na impressao do campo 1!\n");
    EXPECT_EQ(m_boxes.shown()[0].title, kChequeTitle);
    EXPECT_TRUE(isLoaded<CmpExtra>());
    EXPECT_TRUE(platform::Forms::find<CmpExtra>()->isVisible());
    EXPECT_TRUE(logRows().isEmpty());
}

// The whole road on the emulated printer, read back from its paper and its report.
TEST_F(MainPrintTest, FaceOnTheEmulatedPrinter) {
    kx4132::EmulatedKx41 printer(path("KX41PRN"));
    kx4132::setDriver(&printer);
    Main* main = start();
    ASSERT_TRUE(main);

    // Typing 1 and Return in the bank field finds the bank registered in SetUp and shows its name.
    retype(main->Text1(0), "1");
    QTest::keyClick(main->Text1(0), Qt::Key_Return);
    QTest::qWait(0);
    ASSERT_EQ(main->Label1(6)->text(), "Banco do Brasil");
    QTest::keyClicks(main->Text1(1), "1234,56");
    QTest::keyClick(main->Text1(1), Qt::Key_Return);
    typeInto(main->Text1(2), "José da Conceição");
    QTest::keyClick(main->Text1(2), Qt::Key_Return);
    typeInto(main->Text1(3), "São Paulo");
    QTest::keyClick(main->Text1(3), Qt::Key_Return);
    // Return on the empty date lets its leaving rule fill the date in. The face is later expected
    // to show Mar and 2024.
    QTest::keyClick(main->Text1(4), Qt::Key_Return);
    QTest::qWait(0);
    QTest::keyClicks(main->Text1(6), "123");
    print(main, Press::AccessKey);
    ASSERT_EQ(m_boxes.texts(), QStringList{kInsira});

    const QStringList sheets = QDir(printer.paperFolder()).entryList(QDir::Files);
    ASSERT_EQ(sheets.size(), 1);
    QFile sheet(printer.paperFolder() + "/" + sheets[0]);
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    const QString face = QString::fromUtf8(sheet.readAll());
    // The face shows the amount in figures and in words, the payee, the city, and the month and
    // year of the date.
    for (const char* text : {"1.234,56", "Mil, Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos",
                             "José da Conceição", "São Paulo", "Mar", "2024"})
        EXPECT_TRUE(face.contains(QString::fromUtf8(text))) << text << "\n" << face.toStdString();
    // The ticked print adds one report entry and one log row.
    EXPECT_EQ(printer.reportEntries().size(), 1);
    ASSERT_EQ(logRows().size(), 1);
    EXPECT_EQ(logRows()[0].value("V_CH").toString(), "1234,56");

    // Unticked, the printer's report drops the check again and the log takes no row.
    main->CheckBox()->setChecked(false);
    // The unticked print makes a second sheet, yet the report is back to one entry and no row is
    // added.
    print(main, Press::AccessKey);
    EXPECT_EQ(QDir(printer.paperFolder()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(printer.reportEntries().size(), 1);
    EXPECT_EQ(logRows().size(), 1);
}

// ---- The back --------------------------------------------------------------------

TEST_F(MainPrintTest, BackLinesKeepTheirPlacesUpToTheLastFilledOne) {
    // The back is printed with Alt+V from a front field. The expected text pads each line with
    // fifteen spaces, keeps the empty second line as a blank line, and stops after the third, the
    // last filled.
    Main* main = start();
    ASSERT_TRUE(main);
    main->Text2(0)->setText("Cruzado");
    main->Text2(2)->setText("Nominal à empresa");
    StrictMock<MockDriver> printer;
    {
        InSequence order;
        EXPECT_CALL(printer, IniciaPorta(QByteArray("COM2"))).WillOnce(Return(1));
        // TravaDoc(1) comes before the FormataTX call and TravaDoc(0) after it, inside one port
        // cycle. FormataTX gets mode 3 and zeros.
        EXPECT_CALL(printer, TravaDoc(1)).WillOnce(Return(1));
        EXPECT_CALL(printer,
                    FormataTX(ConverteTexto("               Cruzado\n\n               Nominal à empresa\n"),
                              3, 0, 0, 0, 0))
            .WillOnce(Return(1));
        EXPECT_CALL(printer, TravaDoc(0)).WillOnce(Return(1));
        EXPECT_CALL(printer, FechaPorta()).WillOnce(Return(1));
    }
    kx4132::setDriver(&printer);
    focus(main->Text1(2));

    QTest::keyClick(main->Text1(2), Qt::Key_V, Qt::AltModifier);
    QTest::qWait(0);
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, kInsira);
    EXPECT_EQ(m_boxes.shown()[0].style, 65);
    EXPECT_EQ(m_boxes.shown()[0].title, "Impressão do Verso");
    // After the back is printed, the focus goes to the first back line.
    EXPECT_TRUE(main->Text2(0)->hasFocus());
    // The captions of the lines handled (one past the last filled) end black.
    for (int i = 7; i <= 10; ++i)
        EXPECT_EQ(colour(main->Label1(i)), kBlack) << i;
    // Label1(11), past the lines handled, keeps the window's text colour.
    EXPECT_EQ(colour(main->Label1(11)), main->palette().color(QPalette::WindowText));
}

TEST_F(MainPrintTest, BackCaptionsTurnBlackOnlyWhereTheLoopWent) {
    // Captions from 7 on belong to back lines from 1 on. The loop blackens one caption past the
    // last filled line, only the first when all are empty, and none when the prompt is cancelled.
    const struct {
        const char* name;
        int filled; // -1: none
        bool cancel;
        int blackUpTo; // last caption index turned black; 6 for none
        bool prints;
    } cases[] = {
        {"line 1 only", 0, false, 8, true},
        {"all empty", -1, false, 7, false},
        {"cancel", 0, true, 6, false},
        {"line 10 only", 9, false, 16, true},
    };
    for (const auto& c : cases) {
        Main* main = start();
        ASSERT_TRUE(main);
        if (c.filled >= 0) main->Text2(c.filled)->setText("x");
        StrictMock<MockDriver> printer;
        if (c.prints) {
            EXPECT_CALL(printer, IniciaPorta(_)).WillOnce(Return(1));
            EXPECT_CALL(printer, TravaDoc(_)).Times(2).WillRepeatedly(Return(1));
            EXPECT_CALL(printer, FormataTX(_, 3, 0, 0, 0, 0)).WillOnce(Return(1));
            EXPECT_CALL(printer, FechaPorta()).WillOnce(Return(1));
        }
        kx4132::setDriver(&printer);
        if (c.cancel) m_boxes.queueAnswer(platform::vbCancel);

        main->MenuItem("Verso")->trigger();
        QTest::qWait(0);
        // The prompt is shown in every case, even when nothing is printed after it.
        EXPECT_EQ(m_boxes.texts(), QStringList{kInsira}) << c.name;
        for (int i = 7; i <= 9; ++i)
            EXPECT_EQ(colour(main->Label1(i)), i <= c.blackUpTo ? kBlack : kBlue)
                << c.name << " caption " << i;
        ::testing::Mock::VerifyAndClearExpectations(&printer);
        kx4132::setDriver(&m_printer);
        closeAllWindows();
    }
}

TEST_F(MainPrintTest, BackOnTheEmulatedPrinterInModeThree) {
    // The back printed through Opcoes_Click(1) lands on the emulated paper as the same text the
    // mock test above expects.
    kx4132::EmulatedKx41 printer(path("KX41PRN"));
    kx4132::setDriver(&printer);
    Main* main = start();
    ASSERT_TRUE(main);
    main->Text2(0)->setText("Cruzado");
    main->Text2(2)->setText("Não à ordem");
    main->Opcoes_Click(1);

    const QStringList sheets = QDir(printer.paperFolder()).entryList(QDir::Files);
    ASSERT_EQ(sheets.size(), 1);
    QFile sheet(printer.paperFolder() + "/" + sheets[0]);
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(sheet.readAll()), "               Cruzado\n\n               Não à ordem\n");
}

// ---- Menus and the other buttons -----------------------------------------------------

TEST_F(MainPrintTest, CopyOpensOnlyForACheckThatPasses) {
    // The copy is tried from the Opcoes(6) button and from the menu item.
    for (bool fromMenu : {false, true}) {
        Main* main = start();
        ASSERT_TRUE(main);
        StrictMock<MockDriver> printer;
        kx4132::setDriver(&printer);
        Cheque c;
        c.city.clear();
        // Without a city, the copy is refused with the city message and the focus, and the copy
        // window does not load.
        fill(main, c);
        auto copy = [&] {
            if (fromMenu)
                main->MenuItem("CopiaCheque")->trigger();
            else
                QTest::mouseClick(main->Opcoes(6), Qt::LeftButton);
            QTest::qWait(0);
        };

        copy();
        EXPECT_EQ(m_boxes.texts(), QStringList{"A cidade não pode ser vazia"}) << fromMenu;
        EXPECT_FALSE(isLoaded<CmpCopia>()) << fromMenu;
        EXPECT_TRUE(main->Text1(3)->hasFocus()) << fromMenu;

        // What the copy window itself does when it opens is its own affair.
        kx4132::setDriver(&m_printer);
        main->Text1(3)->setText("Curvelo");
        m_boxes.clear();
        copy();
        // Boxes from the copy window are allowed, but none may come from the main window's check.
        for (const auto& box : m_boxes.shown())
            EXPECT_NE(box.title, kMainTitle) << fromMenu << ": " << box.text.toStdString();
        EXPECT_TRUE(isLoaded<CmpCopia>()) << fromMenu;
        kx4132::setDriver(&m_printer);
        closeAllWindows();
    }
}

// Values handed over while the copy window is open reach the fields once it closes: the
// copy is of the check that was checked.
TEST_F(MainPrintTest, HandedOverValuesWaitForTheCopyWindow) {
    Main* main = start();
    ASSERT_TRUE(main);
    fill(main, Cheque());
    QTest::mouseClick(main->Opcoes(6), Qt::LeftButton);
    QTest::qWait(0);
    ASSERT_TRUE(isLoaded<CmpCopia>());
    // A hand-over while the copy window is open leaves the checked field alone. It lands when the
    // window closes.
    main->receivePoke("Text1(1)", "-5,00");
    EXPECT_EQ(main->Text1(1)->text(), "1.234,56");
    platform::Forms::find<CmpCopia>()->close();
    EXPECT_EQ(main->Text1(1)->text(), "-5,00");
}

TEST_F(MainPrintTest, ReportOpensFromTheButtonAndTheMenu) {
    for (bool fromMenu : {false, true}) {
        Main* main = start();
        ASSERT_TRUE(main);
        // The report opens both from the Relat item and from Alt+R on the window, and BancoAusente
        // is expected to stay 0.
        if (fromMenu)
            main->MenuItem("Relat")->trigger();
        else
            QTest::keyClick(main, Qt::Key_R, Qt::AltModifier);
        QTest::qWait(0);
        EXPECT_TRUE(isLoaded<Relato>()) << fromMenu;
        EXPECT_EQ(BancoAusente, 0);
        closeAllWindows();
    }
}

TEST_F(MainPrintTest, CopyLayoutItemOpensTheLayoutsOnce) {
    // Two layout rows are inserted out of code order.
    sql("INSERT INTO Script (Codigo, Nome) VALUES ('002', 'Segundo'), ('001', 'Primeiro')");
    Main* main = start();
    ASSERT_TRUE(main);
    for (int time = 0; time < 2; ++time) {
        main->MenuItem("Layout")->trigger();
        QTest::qWait(0);
        Script* script = platform::Forms::find<Script>();
        ASSERT_TRUE(script);
        // Both openings must show two items sorted by code, so a second opening adds no
        // duplicates.
        ASSERT_EQ(script->List1->count(), 2) << "opened " << time + 1 << " times";
        EXPECT_EQ(script->List1->item(0)->text(), "001        -Primeiro");
    }
}

TEST_F(MainPrintTest, HelpOpensTheHelpFileOrItsStandIn) {
    // Help is looked for under the name DUDIRODEDERE in any letter case. Both hlp and html win
    // over pdf, and a txt or another name opens nothing.
    const struct {
        QStringList onDisk;
        const char* opened; // nullptr: nothing opens
    } cases[] = {
        {{"DUDIRODEDERE.hlp"}, "DUDIRODEDERE.hlp"},
        {{"dudirodedere.HLP"}, "dudirodedere.HLP"},
        {{"DUDIRODEDERE.html"}, "DUDIRODEDERE.html"},
        {{"Dudirodedere.PDF"}, "Dudirodedere.PDF"},
        {{"DUDIRODEDERE.pdf", "DUDIRODEDERE.hlp"}, "DUDIRODEDERE.hlp"},
        {{"DUDIRODEDERE.pdf", "DUDIRODEDERE.html"}, "DUDIRODEDERE.html"},
        {{"DUDIRODEDERE.txt", "AJUDA.pdf"}, nullptr},
        {{}, nullptr},
    };
    for (const auto& c : cases) {
        // Help files left by the previous case are removed first, so each case sees only its own.
        for (const QString& name :
             QDir(path("")).entryList({"*.hlp", "*.HLP", "*.html", "*.pdf", "*.PDF", "*.txt"}, QDir::Files))
            QFile::remove(path(name));
        for (const QString& name : c.onDisk)
            writeFile(name, "help");
        m_opened.clear();

        MostraAjuda("Conteudo");
        const QString what = c.onDisk.join(", ");
        if (c.opened) {
            EXPECT_EQ(m_opened, QList<QUrl>{QUrl::fromLocalFile(path(c.opened))}) << what.toStdString();
        } else {
            EXPECT_TRUE(m_opened.isEmpty()) << what.toStdString();
        }
    }
    EXPECT_TRUE(m_boxes.shown().isEmpty()) << "a missing help file is not told";
}

TEST_F(MainPrintTest, F1OpensTheHelp) {
    writeFile("DUDIRODEDERE.html", "help");
    Main* main = start();
    ASSERT_TRUE(main);
    focus(main->Text1(2));
    // F1 in a field and the Topicos item each open the help once.
    QTest::keyClick(main->Text1(2), Qt::Key_F1);
    EXPECT_EQ(m_opened, QList<QUrl>{QUrl::fromLocalFile(path("DUDIRODEDERE.html"))});
    main->MenuItem("Topicos")->trigger();
    EXPECT_EQ(m_opened.size(), 2);
    // The Sair item's shortcut is Ctrl+S.
    EXPECT_EQ(main->MenuItem("Sair")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
}
