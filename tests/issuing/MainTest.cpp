/*
 * Drives the issuing program's main window through gtest, covering the areas the section headings
 * name, from start-up through the single-instance handover. Start-up draws on the KX41.ini
 * settings file and the command line. Each test loads the window with the fixture's loadMain and
 * acts on it with QTest key and mouse events or direct slot calls. It then reads back widget
 * state, globals such as PortaSerial and DataAtual, the settings file through LeGravaIni or ini(),
 * and the message boxes the fixture records in m_boxes. Printer traffic is checked by putting a
 * StrictMock driver in through kx4132::setDriver and restoring m_printer afterwards, so an
 * unexpected port call fails the test. Globals and the settings file outlive a loaded window, so
 * tests that loop close all windows and rewrite or remove the file between cases.
 */
#include "issuing/Main.h"

#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "foundation/PrinterProcedures.h"
#include "foundation/Sobre.h"
#include "issuing/SingleInstance.h"
#include "platform/Clock.h"
#include "registers/Pesquisa.h"
#include "support/AppFixture.h"
#include "support/FifoWatchdog.h"
#include "support/MainWindowSupport.h"
#include "support/MockDriver.h"
#include "support/OptionSetSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using platform::Forms::isLoaded;
using ::testing::_;
using ::testing::InSequence;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::StrictMock;

namespace {

// Message texts and the window title expected in boxes, compared verbatim with what m_boxes
// recorded.
const QString kTooLong = QStringLiteral("Tamanho Máximo deste campo...");
const QString kNoBank = QStringLiteral("Banco Inexistente...");
const QString kBadDate = QStringLiteral("Data Inválida.");
const QString kMainTitle = QStringLiteral("QUILLMAR - Document Printer");

// Builds the five-byte date-format command expected in ComandoTX, with the format digit as fourth
// byte; dateCommand('2') and dateCommand('4') differ only there.
QByteArray dateCommand(char digit) {
    const char bytes[] = {0x1B, char(0xAF), 'D', digit, 0x0D};
    // The length is passed explicitly because the array carries no terminating zero.
    return QByteArray(bytes, 5);
}

// Adds settings-file helpers and a key press that lets queued events run, on top of the shared
// main-window fixture.
class MainTest : public MainWindowFixture {
protected:
    // The file is named KX41.ini, the same name start-up puts in ArquivoIni, so these helpers read
    // and write what the window uses.
    void writeIni(const QByteArray& text) { writeFile(QStringLiteral("KX41.ini"), text); }
    QByteArray ini() const { return readFile(QStringLiteral("KX41.ini")); }

    // qWait(0) after the key lets queued focus changes and deferred slots run; without it a focus
    // check right after Tab could still see the old widget.
    static void press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(w, key, mods);
        QTest::qWait(0);
    }
};

} // namespace

// ---- Start-up -------------------------------------------------------------------

TEST_F(MainTest, StartsWithoutSettingsFileOnItsDefaults) {
    // A StrictMock with no expectations turns any driver call into a failure.
    StrictMock<MockDriver> printer;
    kx4132::setDriver(&printer); // no date format is sent
    Main* main = loadMain();
    ASSERT_TRUE(main);

    EXPECT_EQ(main->windowTitle(), "Quillmar Document Printer");
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->CheckBox()->isChecked());
    // COM2 is the default port, and the next two lines show [Sistema] being created with both keys
    // when no file existed.
    EXPECT_EQ(PortaSerial, "COM2");
    EXPECT_EQ(LeGravaIni("Sistema", "InRel", ""), "1");
    EXPECT_EQ(LeGravaIni("Sistema", "port", ""), "COM2");
    EXPECT_FALSE(ini().contains("[Opcoes]")) << "option defaults are not written back";
    EXPECT_EQ(PeriodoRelExc, 30);
    EXPECT_EQ(PeriodoCopExc, 30);
    EXPECT_EQ(OpcImpInv, 1);
    EXPECT_EQ(NumChequeObrig, 1);
    EXPECT_EQ(NumChkPgRel, 55);
    // None of the three date-format options is ticked when ConfiguraData is absent.
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(main->Option(n)->isChecked()) << n;
    // DataAtual is the load day as ddMMyy and MesAnoAtual its MMyy part: 15/03/24 gives 150324 and
    // 0324.
    EXPECT_EQ(DataAtual, "150324");
    EXPECT_EQ(MesAnoAtual, "0324");
    EXPECT_EQ(SobreInicial, 1);
    EXPECT_EQ(JanelaConfigurador, "0");
    EXPECT_EQ(ArquivoIni, DirAplicacao + "/KX41.ini");
    // ValidaAoSair starts at 1; later tests show a back line and Limpa Verso dropping it to 0.
    EXPECT_EQ(main->ValidaAoSair, 1);
    EXPECT_EQ(main->LogoAlternado, 1);
    // Timer1 starts at 2500 ms; the timer test shows it moving to 10000 ms at the second tick.
    EXPECT_TRUE(main->Timer1()->isActive());
    EXPECT_EQ(main->Timer1()->interval(), 2500);
    EXPECT_EQ(main->Label1(6)->text(), "");
    // Index 5 is skipped because Text1(5) does not exist, as the layout test checks.
    for (int i : {0, 1, 2, 3, 4, 6})
        EXPECT_EQ(main->Text1(i)->text(), "") << i;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(main->Text2(i)->text(), "") << i;
}

// Every [Opcoes] value is read as a number: PeriodoCopExc=7.6 rounds to 8, and UsarImpInv with a
// leading blank still reads 0.
TEST_F(MainTest, StartsFromTheStoredSettings) {
    writeIni("[Sistema]\r\nInRel=0\r\nport=COM10\r\n"
             "[Opcoes]\r\nPeriodoRelExc=45\r\nPeriodoCopExc=7.6\r\nUsarImpInv= 0\r\nNumCObrig=0\r\n"
             "NumChkPgRel=40\r\nConfiguraData=2\r\n"
             "[FrenteInfo]\r\nNumBanco=341\r\nValor=10,00\r\nFavorecido=Fulano\r\nCampo00=Extra um\r\n"
             "[Verso]\r\nLinha00=Cruzado\r\nLinha09=Ultima\r\n");
    StrictMock<MockDriver> printer;
    {
        // InSequence requires open, command, close in that order; ConfiguraData=2 selects the
        // digit '2' and Option(2).
        InSequence order;
        EXPECT_CALL(printer, IniciaPorta(QByteArray("COM1"))).WillOnce(Return(1));
        EXPECT_CALL(printer, ComandoTX(dateCommand('2'), 5)).WillOnce(Return(1));
        EXPECT_CALL(printer, FechaPorta()).WillOnce(Return(1));
    }
    kx4132::setDriver(&printer);
    Main* main = loadMain();
    ASSERT_TRUE(main);

    EXPECT_FALSE(main->CheckBox()->isChecked());
    EXPECT_EQ(PortaSerial, "COM1") << "the first four characters";
    EXPECT_TRUE(ini().contains("InRel=0\r\nport=COM10\r\n")) << "neither key is written back";
    EXPECT_EQ(PeriodoRelExc, 45);
    EXPECT_EQ(PeriodoCopExc, 8);
    EXPECT_EQ(OpcImpInv, 0);
    EXPECT_EQ(NumChequeObrig, 0);
    EXPECT_EQ(NumChkPgRel, 40);
    EXPECT_TRUE(main->Option(2)->isChecked());
    EXPECT_FALSE(main->Option(1)->isChecked());
    EXPECT_EQ(LeGravaIni("Opcoes", "ConfiguraData", ""), "2");

    // The defaults go in as they are: no bank lookup, no amount formatting.
    EXPECT_EQ(main->Text1(0)->text(), "341");
    EXPECT_EQ(main->Label1(6)->text(), "");
    EXPECT_EQ(main->Text1(1)->text(), "10,00");
    EXPECT_EQ(main->Text1(2)->text(), "Fulano");
    // The city box stays empty because this file has no Cidade key.
    EXPECT_EQ(main->Text1(3)->text(), "");
    // Campo00 fills TxtCpo(0) although that field is not shown.
    EXPECT_EQ(main->TxtCpo(0)->text(), "Extra um");
    EXPECT_EQ(main->Text2(0)->text(), "Cruzado");
    EXPECT_EQ(main->Text2(9)->text(), "Ultima");
    EXPECT_FALSE(main->TxtCpo(0)->isVisible());
}

// A stored 0 or a non-number leaves the box clear and the key as stored; any other number, -3
// included, ticks it and is rewritten as 1, and a missing key is written as 1.
TEST_F(MainTest, LoggingBoxFollowsTheStoredInRel) {
    const struct {
        const char* stored; // nullptr: key absent
        bool ticked;
        const char* after;
    } cases[] = {
        {nullptr, true, "1"}, {"0", false, "0"}, {"abc", false, "abc"}, {"5", true, "1"}, {"-3", true, "1"},
    };
    for (const auto& c : cases) {
        // Removing the file first makes the nullptr case start with no settings at all.
        QFile::remove(path("KX41.ini"));
        if (c.stored) writeIni(QByteArray("[Sistema]\r\nInRel=") + c.stored + "\r\nport=COM3\r\n");
        Main* main = loadMain();
        ASSERT_TRUE(main);
        EXPECT_EQ(main->CheckBox()->isChecked(), c.ticked) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(LeGravaIni("Sistema", "InRel", ""), c.after) << (c.stored ? c.stored : "absent");
        // Closing between cases makes the next loadMain read the file afresh.
        closeAllWindows();
    }
}

// Only 1, 2 and 4 tick options 1, 2 and 3 and resend the command; 3, a letter or 4.5 tick nothing,
// so a fraction is not rounded here, unlike PeriodoCopExc.
TEST_F(MainTest, StoredDateFormatIsSentAgainAtStartUp) {
    const struct {
        const char* stored;
        int option; // 0: none
        char digit;
    } cases[] = {{"4", 3, '4'}, {"1", 1, '1'}, {"2", 2, '2'}, {"3", 0, 0}, {"x", 0, 0}, {"4.5", 0, 0}};
    for (const auto& c : cases) {
        writeIni(QByteArray("[Opcoes]\r\nConfiguraData=") + c.stored + "\r\n");
        StrictMock<MockDriver> printer;
        // Expectations are set only for accepted digits, so the StrictMock requires the other
        // cases to open no port at all.
        if (c.option) {
            InSequence order;
            EXPECT_CALL(printer, IniciaPorta(QByteArray("COM2"))).WillOnce(Return(1));
            EXPECT_CALL(printer, ComandoTX(dateCommand(c.digit), 5)).WillOnce(Return(1));
            EXPECT_CALL(printer, FechaPorta()).WillOnce(Return(1));
        }
        kx4132::setDriver(&printer);
        Main* main = loadMain();
        ASSERT_TRUE(main);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(main->Option(n)->isChecked(), n == c.option) << c.stored << " option " << n;
        closeAllWindows();
        // m_printer goes back before the local mock is destroyed; VerifyAndClearExpectations then
        // checks this case's calls at once.
        kx4132::setDriver(&m_printer);
        ::testing::Mock::VerifyAndClearExpectations(&printer);
    }
}

// Arguments go in by prefix: /V amount, /F payee (the bare word Gerais joins it after a blank), /D
// date, /C check number; no field checked here takes /X5.
TEST_F(MainTest, CommandLineValuesOverTheDefaultsUnformatted) {
    writeIni("[FrenteInfo]\r\nNumBanco=341\r\nCidade=Belo Horizonte\r\n");
    Main::setProcessArguments(QStringList{"/V150,00", "/FServiços", "Gerais", "/D311226", "/C123", "/X5"});
    Main* main = loadMain();
    ASSERT_TRUE(main);
    // Bank and city come from the file since no argument sets them, and amount and date stay as
    // typed, unformatted.
    EXPECT_EQ(main->Text1(0)->text(), "341");
    EXPECT_EQ(main->Text1(1)->text(), "150,00");
    EXPECT_EQ(main->Text1(2)->text(), "Serviços Gerais");
    EXPECT_EQ(main->Text1(3)->text(), "Belo Horizonte");
    EXPECT_EQ(main->Text1(4)->text(), "311226");
    EXPECT_EQ(main->Text1(6)->text(), "123");
    for (const QString& slot : main->paramLinhaComando())
        EXPECT_TRUE(slot.isEmpty()) << "applied slots are emptied";
}

// ---- Timer ----------------------------------------------------------------------

TEST_F(MainTest, TimerEndsTheStartUpPhaseAtItsSecondTick) {
    // SobreInicial counts the start-up phase: 1 at load, 2 after the first tick, 0 after the
    // second, when the interval becomes 10000 ms and an about box opened during the phase is
    // closed.
    Main* main = loadMain();
    ASSERT_TRUE(main);
    main->MenuItem("Sobre_T")->trigger();
    ASSERT_TRUE(isLoaded<Sobre>()) << "opened during the start-up phase";

    main->Timer1_Timer();
    EXPECT_EQ(SobreInicial, 2);
    EXPECT_EQ(main->Timer1()->interval(), 2500);
    EXPECT_TRUE(isLoaded<Sobre>());

    main->Timer1_Timer();
    EXPECT_EQ(SobreInicial, 0);
    EXPECT_EQ(main->Timer1()->interval(), 10000);
    EXPECT_FALSE(isLoaded<Sobre>()) << "closed by the second tick";

    // Opened later, the about box stays through the ticks.
    main->MenuItem("Sobre_T")->trigger();
    main->Timer1_Timer();
    EXPECT_EQ(SobreInicial, 0);
    EXPECT_EQ(main->Timer1()->interval(), 10000);
    EXPECT_TRUE(isLoaded<Sobre>());
}

// A logo is shown only from a regular file of its exact name; anything else under that
// name (a FIFO, a folder) is no logo, and is never waited on.
TEST_F(MainTest, LogosAlternateWhenNamedExactly) {
    // The resources folder supplies the real bitmaps each case copies under the name it tests.
    const QString source = QStringLiteral(KX41_SOURCE_DIR "/resources/");
    enum class Second { File, Fifo, Folder }; // what stands under the second logo's name
    const struct {
        const char* first;  // name on disk of the first logo, nullptr for none
        const char* second; // of the second
        bool firstShown, secondShown;
        // laid defaults to File, so the first four cases need not give it.
        Second laid = Second::File;
    } cases[] = {
        {"KX31A.bmp", "nvlg01.bmp", true, true},
        {"kx31a.BMP", "NVLG01.bmp", false, false},
        {"KX31a.bmp", "nvlg01.bmp", false, true},
        {nullptr, nullptr, false, false},
        {"KX31A.bmp", "nvlg01.bmp", true, false, Second::Fifo},
        {"KX31A.bmp", "nvlg01.bmp", true, false, Second::Folder},
    };
    for (const auto& c : cases) {
        // Everything a previous case left under a bitmap name is removed; QDir::System also lists
        // FIFOs, and a folder, which QFile::remove refuses, goes through rmdir.
        for (const QString& name : QDir(path("")).entryList(
                 {"*.bmp", "*.BMP"}, QDir::Files | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot))
            if (!QFile::remove(path(name))) QDir(path("")).rmdir(name);
        if (c.first) ASSERT_TRUE(QFile::copy(source + "KX31A.bmp", path(c.first)));
        if (c.second && c.laid == Second::File)
            ASSERT_TRUE(QFile::copy(source + "nvlg01.bmp", path(c.second)));
        if (c.second && c.laid == Second::Fifo) ASSERT_TRUE(makeFifo(path(c.second)));
        if (c.second && c.laid == Second::Folder) ASSERT_TRUE(QDir(path("")).mkdir(c.second));
        // what labels each failure with the first logo's name and the kind of entry under the
        // second.
        const std::string what =
            std::string(c.first ? c.first : "none") + (c.laid == Second::Fifo     ? ", the second a FIFO"
                                                       : c.laid == Second::Folder ? ", the second a folder"
                                                                                  : "");
        // The watchdog is given the second logo's path so that the blocked() check below covers
        // the FIFO case.
        FifoWatchdog watch({path("nvlg01.bmp")});
        Main* main = loadMain();
        ASSERT_TRUE(main);
        EXPECT_EQ(main->logoFile(), "") << "built-in picture first";

        // Each tick flips LogoAlternado: the first tick sets 0 and tries the first logo, the
        // second sets 1 and tries the second.
        main->Timer1_Timer();
        EXPECT_EQ(main->LogoAlternado, 0);
        EXPECT_EQ(main->logoFile(), c.firstShown ? path(c.first) : QString()) << what;
        main->Timer1_Timer();
        EXPECT_EQ(main->LogoAlternado, 1);
        // An unusable second bitmap leaves whatever the first tick showed, or nothing if that
        // failed as well; a FIFO under nvlg01.bmp leaves KX31A.bmp shown.
        const QString afterSecond =
            c.secondShown ? path(c.second) : (c.firstShown ? path(c.first) : QString());
        EXPECT_EQ(main->logoFile(), afterSecond) << what << ": a missing bitmap leaves the picture";
        main->Timer1_Timer();
        // The third tick returns to the first logo; if that one is missing the picture keeps the
        // second tick's state.
        EXPECT_EQ(main->logoFile(), c.firstShown ? path(c.first) : afterSecond) << what;
        EXPECT_TRUE(main->findChild<QLabel*>("Image1")->isVisible());
        EXPECT_FALSE(watch.blocked()) << what;
        closeAllWindows();
    }
    // The last case left a folder under the second name, which plain remove cannot delete.
    if (!QFile::remove(path("nvlg01.bmp"))) QDir(path("")).rmdir("nvlg01.bmp");
}

// Each logo fills the picture box and keeps its drawing off the edges: nothing, the word
// mark included, is cut.
TEST(Logos, FitThePictureBoxWithAMarginAllRound) {
    for (const char* name : {"KX31A.bmp", "nvlg01.bmp"}) {
        SCOPED_TRACE(name);
        const QImage logo(QStringLiteral(KX41_SOURCE_DIR "/resources/") + name);
        ASSERT_FALSE(logo.isNull());
        EXPECT_EQ(logo.size(), QSize(140, 90)) << "2100 by 1350 twips";
        // The top-left pixel is taken as the background; FAIL returns at the first border pixel of
        // another colour and reports where it is.
        const QRgb background = logo.pixel(0, 0);
        for (int y = 0; y < logo.height(); ++y)
            for (int x = 0; x < logo.width(); ++x) {
                const bool edge = x < 3 || y < 3 || x >= logo.width() - 3 || y >= logo.height() - 3;
                if (edge && logo.pixel(x, y) != background) FAIL() << "drawn at " << x << "," << y;
            }
    }
}

// ---- Shutdown -------------------------------------------------------------------

TEST_F(MainTest, ClosingTheWindowStoresTheLoggingBox) {
    // The stored InRel=0 starts the box clear, so one click ticks it.
    writeIni("[Sistema]\r\nInRel=0\r\nport=COM1\r\n");
    Main* main = loadMain();
    ASSERT_TRUE(main);
    main->CheckBox()->click();
    EXPECT_EQ(LeGravaIni("Sistema", "InRel", ""), "0") << "stored only on leaving";
    // A field that would refuse to be left does not hold the window up.
    retype(main->Text1(0), "9");
    // Cleared just before closing so the final check sees only boxes raised by the close itself.
    m_boxes.clear();
    // close() returning true shows the close was accepted; qWait(0) then lets the window unload
    // before isLoaded is asked.
    EXPECT_TRUE(main->close());
    QTest::qWait(0);
    EXPECT_EQ(LeGravaIni("Sistema", "InRel", ""), "1");
    EXPECT_FALSE(isLoaded<Main>());
    EXPECT_TRUE(m_boxes.shown().isEmpty()) << m_boxes.texts().join(", ").toStdString();
}

TEST_F(MainTest, SairStoresTheLoggingBoxAndEndsEveryWindow) {
    Main* main = loadMain();
    ASSERT_TRUE(main);
    main->CheckBox()->setChecked(false);
    platform::Forms::show<Sobre>();
    // The window must be active for Ctrl+S to reach its menu item.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    // Ctrl+S is the menu item's shortcut.
    QTest::keyClick(main, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(LeGravaIni("Sistema", "InRel", ""), "0");
    EXPECT_FALSE(isLoaded<Main>());
    EXPECT_FALSE(isLoaded<Sobre>());
    EXPECT_EQ(main->MenuItem("Sair")->text(), "&Sair");
}

// The logging box is kept on leaving, by the close box or "Sair": a settings file that
// does not take it is told.
TEST_F(MainTest, LeavingTellsTheLoggingBoxNotKept) {
    // Both ways of leaving run on a read-only file: the window still ends, shows kIniNaoGravado
    // once, and the file keeps InRel=0.
    for (const bool sair : {false, true}) {
        SCOPED_TRACE(sair ? "Sair" : "close box");
        writeIni("[Sistema]\r\nInRel=0\r\nport=COM1\r\n");
        makeIniReadOnly();
        Main* main = loadMain();
        ASSERT_TRUE(main);
        main->CheckBox()->click();
        m_boxes.clear();
        if (sair) {
            main->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(main));
            QTest::keyClick(main, Qt::Key_S, Qt::ControlModifier);
        } else {
            EXPECT_TRUE(main->close());
        }
        QTest::qWait(0);
        EXPECT_FALSE(isLoaded<Main>());
        EXPECT_EQ(m_boxes.texts(), QStringList{kIniNaoGravado});
        EXPECT_EQ(LeGravaIni("Sistema", "InRel", ""), "0");
        closeAllWindows();
        // Removing the read-only file lets the next iteration's writeIni create it again.
        QFile::remove(path("KX41.ini"));
    }
}

// ---- Window ----------------------------------------------------------------------

TEST_F(MainTest, WindowLayoutAndControls) {
    // Sizes are in pixels; equal minimum and maximum sizes make the window fixed-size.
    Main* main = loadMain();
    ASSERT_TRUE(main);
    QWidget* client = main->findChild<QWidget*>("Client");
    ASSERT_TRUE(client);
    EXPECT_EQ(client->size(), QSize(600, 411)) << "9000 by 6165 twips";
    EXPECT_GE(client->y(), main->menuBar()->height()) << "the menu bar sits above the client area";
    EXPECT_EQ(main->minimumSize(), main->maximumSize());

    // Length limits: the bank box has none (its change handler keeps 3 characters).
    const struct { int index, limit; } limits[] = {{1, 16}, {2, 47}, {3, 20}, {6, 12}};
    for (const auto& l : limits)
        EXPECT_EQ(main->Text1(l.index)->maxLength(), l.limit) << l.index;
    // Only lower bounds are checked for the bank and date boxes, so any larger limit passes.
    EXPECT_GT(main->Text1(0)->maxLength(), 3);
    EXPECT_GT(main->Text1(4)->maxLength(), 100);
    EXPECT_EQ(main->Text1(5), nullptr);
    // Only the horizontal bits of the alignment are compared, so vertical alignment may vary.
    EXPECT_EQ(main->Text1(1)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(main->Text2(0)->maxLength(), 60);
    EXPECT_EQ(main->Text1(6)->objectName(), "Text1_6");
    EXPECT_EQ(main->Text2(3)->objectName(), "Text2_3");

    EXPECT_EQ(main->Label1(6)->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0x80));
    EXPECT_EQ(main->Label1(7)->text(), "Cmd1:");
    EXPECT_EQ(main->Label1(16)->text(), "Vrs10:");
    EXPECT_EQ(main->Label1(19)->text(), "Nº Cheque:");
    EXPECT_EQ(main->CheckBox()->text(), "Incluir no relatório");
    EXPECT_EQ(main->Option(1)->text(), "1 Digito 199_");
    EXPECT_EQ(main->Option(3)->text(), "4 Digitos ____");
    // The captions left of their boxes end a few pixels clear of them, in any font.
    for (int i : {0, 3, 19}) {
        QLabel* caption = main->Label1(i);
        SCOPED_TRACE(caption->text().toStdString());
        // Label1(19) captions the check-number box Text1(6); the other captions sit beside the box
        // of their own index.
        QLineEdit* box = main->Text1(i == 19 ? 6 : i);
        // end is the caption's left edge plus its text width in its own font, so the 4-pixel gap
        // must hold whatever font is in use.
        const qreal end = caption->x() + QFontMetricsF(caption->font()).horizontalAdvance(caption->text());
        EXPECT_LE(end + 4, box->x());
        EXPECT_EQ(caption->parentWidget(), box->parentWidget());
    }
    QLabel* help = main->findChild<QLabel*>("Panel3D2_text");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->text(), "F3 - Pesquisa  |  F8 - Limpa Campo  |  F4 - Grava Linha");

    // The status light lies beyond the right edge, and AnimaIndicador colours it.
    QWidget* gauge = main->findChild<QWidget*>("Gauge1");
    ASSERT_TRUE(gauge);
    // Mapped into the client area, the light starts at x 600 or more, past the 600-pixel-wide
    // client.
    EXPECT_GE(gauge->mapTo(client, QPoint(0, 0)).x(), 600);
    AnimaIndicador(1);
    EXPECT_EQ(main->Gauge1Colour(), kIndicatorRed);

    // Buttons top to bottom, and the whole tab order.
    const struct {
        int index;
        const char* caption;
    } buttons[] = {{0, "Imprime C&heque"}, {1, "Imprime &Verso"},       {6, "Imprime Có&pia"},
                   {5, "Cheque a Pra&zo"}, {7, "Cheque Transferência"}, {2, "&Relatório"},
                   {3, "Limpa Cheq&ue"},   {4, "Limpa Ver&so"}};
    // Buttons are listed in screen order, not index order: 6 and 5 come between 1 and 7, and each
    // must lie below the one before.
    int lastY = -1;
    for (const auto& b : buttons) {
        EXPECT_EQ(main->Opcoes(b.index)->text(), QString::fromUtf8(b.caption));
        EXPECT_GT(main->Opcoes(b.index)->y(), lastY) << b.caption;
        EXPECT_EQ(main->Opcoes(b.index)->size(), QSize(133, 25)) << "1995 by 375 twips";
        lastY = main->Opcoes(b.index)->y();
    }
    // Expected tab chain: front boxes, the check box, only the first date option, the ten back
    // lines, then the buttons as listed above.
    QList<QWidget*> order;
    for (int i : {0, 1, 2, 3, 4, 6})
        order << main->Text1(i);
    order << main->CheckBox() << main->Option(1);
    for (int i = 0; i < 10; ++i)
        order << main->Text2(i);
    for (const auto& b : buttons)
        order << main->Opcoes(b.index);
    // focusChainOrder follows the focus chain over these widgets, and the order reached must match
    // the list.
    EXPECT_EQ(focusChainOrder(order), order);
}

TEST_F(MainTest, MenuTreeCaptions) {
    Main* main = loadMain();
    ASSERT_TRUE(main);
    QStringList top;
    // Top-level captions keep their & mnemonics, so they are compared with the ampersands.
    for (QAction* a : main->menuBar()->actions())
        top << a->text();
    EXPECT_EQ(top, QStringList({"&Arquivo", "&Cadastro", "&Impressão", "Aju&da"}));

    const struct {
        const char* name;
        const char* caption;
    } items[] = {
        {"Conf_Kx41", "C&onfigurações"},
        {"MOpSoft", "Opções do Sof&tware"},
        {"Sair", "&Sair"},
        {"subChequeNormal", "Para Impressão de Cheque &Normal"},
        {"subChequeTransferencia", "Para Impressão de Cheque &Transferência"},
        {"Favor", "&Favorecidos"},
        {"Cidad", "&Cidades"},
        {"CpoX", "Campo &Extra"},
        {"Layout", "&Layout de Cópia"},
        {"Imp_Cheque", "&Cheque"},
        {"Imp_ChequeTransf", "Cheque &Transferência"},
        {"ch_pr", "Cheques a &Prazo"},
        {"CopiaCheque", "Cópia do C&heque"},
        {"Verso", "&Verso do Cheque"},
        {"Relat", "&Relatório"},
        {"Topicos", "Aj&uda do Sofware Quillmar"},
        {"Sobre_T", "&Sobre o Software Quillmar"},
    };
    for (const auto& item : items) {
        QAction* a = main->MenuItem(item.name);
        ASSERT_TRUE(a) << item.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(item.caption)) << item.name;
        // Every listed item is enabled except CpoX.
        EXPECT_EQ(a->isEnabled(), QByteArray(item.name) != "CpoX") << item.name;
    }
    EXPECT_EQ(main->MenuItem("Sair")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(main->MenuItem("Topicos")->shortcut(), QKeySequence(Qt::Key_F1));
}

// ---- Front fields ----------------------------------------------------------------

TEST_F(MainTest, BankNumberIsLookedUpWhenLeft) {
    // addBank puts bank 001 in KX41.MDB, which this test later removes to show leaving the field
    // without the database.
    addBank("001", "Banco do Brasil");
    Main* main = loadMain();
    ASSERT_TRUE(main);
    // Leaving the bank box: 0 or a non-number empties it quietly; 1 is padded to 001 and named; an
    // unknown 2 is emptied, raises the error, keeps the focus and leaves the earlier name on the
    // label.
    const struct {
        const char* typed;
        const char* shown;
        const char* name; // the name label afterwards
        bool message;     // "Banco Inexistente..." and the focus back
    } cases[] = {
        {"0", "", "", false},
        {"abc", "", "", false},
        {"1", "001", "Banco do Brasil", false},
        {"2", "", "Banco do Brasil", true},
    };
    for (const auto& c : cases) {
        m_boxes.clear();
        retype(main->Text1(0), c.typed);
        // The check runs when Tab takes the focus out of the bank box.
        press(main->Text1(0), Qt::Key_Tab);
        EXPECT_EQ(main->Text1(0)->text(), c.shown) << c.typed;
        EXPECT_EQ(main->Label1(6)->text(), c.name) << c.typed;
        if (c.message) {
            ASSERT_EQ(m_boxes.shown().size(), 1) << c.typed;
            EXPECT_EQ(m_boxes.shown()[0].text, kNoBank);
            EXPECT_EQ(m_boxes.shown()[0].style, 48);
            EXPECT_EQ(m_boxes.shown()[0].title, "Erro");
            EXPECT_TRUE(main->Text1(0)->hasFocus()) << c.typed;
        } else {
            EXPECT_TRUE(m_boxes.shown().isEmpty()) << c.typed;
            EXPECT_TRUE(main->Text1(1)->hasFocus()) << c.typed;
        }
    }
    EXPECT_EQ(main->Text1(1)->text(), "") << "the amount passed over keeps quiet";

    // Without the database the number stays, silently.
    closeAllWindows();
    ASSERT_TRUE(QFile::remove(path("KX41.MDB")));
    main = loadMain();
    ASSERT_TRUE(main);
    m_boxes.clear();
    retype(main->Text1(0), "7");
    press(main->Text1(0), Qt::Key_Tab);
    // Padding to three digits still happens without the database: 7 becomes 007.
    EXPECT_EQ(main->Text1(0)->text(), "007");
    EXPECT_EQ(main->Label1(6)->text(), "");
    EXPECT_FALSE(m_boxes.texts().contains(kNoBank));
    EXPECT_TRUE(main->Text1(1)->hasFocus());
}

// The cut happens as the text changes, not on leaving: no Tab is pressed before the checks.
TEST_F(MainTest, BankNumberKeepsThreeCharacters) {
    Main* main = loadMain();
    ASSERT_TRUE(main);
    m_boxes.clear();
    retype(main->Text1(0), "1234");
    EXPECT_EQ(main->Text1(0)->text(), "123");
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, kTooLong);
    EXPECT_EQ(m_boxes.shown()[0].style, 48);
    EXPECT_EQ(m_boxes.shown()[0].title, "Erro");
}

TEST_F(MainTest, AmountIsFormattedWhenLeft) {
    Main* main = loadMain();
    ASSERT_TRUE(main);
    const struct {
        const char* typed;
        const char* shown;
        bool keepsFocus;
    } cases[] = {
        {"1234,5", "1.234,50", false},
        {"", "", false},
        {"12x", "", true},
        {"10000000000", "", true},
        {"9999999999,99", "9.999.999.999,99", false},
    };
    for (const auto& c : cases) {
        retype(main->Text1(1), c.typed);
        press(main->Text1(1), Qt::Key_Tab);
        EXPECT_EQ(main->Text1(1)->text(), c.shown) << c.typed;
        EXPECT_EQ(main->Text1(1)->hasFocus(), c.keepsFocus) << c.typed;
    }
    // Refusals in the amount box raise no message box, unlike the bank and date boxes.
    EXPECT_TRUE(m_boxes.shown().isEmpty()) << m_boxes.texts().join(", ").toStdString();
}

TEST_F(MainTest, DateIsCheckedAndFormattedWhenLeft) {
    Main* main = loadMain();
    ASSERT_TRUE(main);
    // Dates are taken as ddMMyy, dd/MM/yy or dd/MM/yyyy and shown as dd/MM/yy; 29/02 passes only
    // in a leap year (24, not 25) and 31/02 fails. A failure empties the box, shows kBadDate under
    // the window title and keeps the focus.
    const struct {
        const char* typed;
        const char* shown;
        bool message;
    } cases[] = {
        {"311226", "31/12/26", false},
        {"31/12/26", "31/12/26", false},
        {"31/12/2026", "31/12/26", false},
        {"290224", "29/02/24", false},
        {"290225", "", true},
        {"310226", "", true},
    };
    for (const auto& c : cases) {
        m_boxes.clear();
        retype(main->Text1(4), c.typed);
        press(main->Text1(4), Qt::Key_Tab);
        EXPECT_EQ(main->Text1(4)->text(), c.shown) << c.typed;
        if (c.message) {
            ASSERT_EQ(m_boxes.shown().size(), 1) << c.typed;
            EXPECT_EQ(m_boxes.shown()[0].text, kBadDate);
            EXPECT_EQ(m_boxes.shown()[0].style, 48);
            EXPECT_EQ(m_boxes.shown()[0].title, kMainTitle);
            EXPECT_TRUE(main->Text1(4)->hasFocus()) << c.typed;
        } else {
            EXPECT_TRUE(m_boxes.shown().isEmpty()) << c.typed;
            // On success the focus passes over the missing Text1(5) to the check number.
            EXPECT_TRUE(main->Text1(6)->hasFocus()) << c.typed;
        }
    }
}

TEST_F(MainTest, EmptyDateTakesTodayAndSendsTheFocusToTheCheckNumber) {
    Main* main = loadMain();
    ASSERT_TRUE(main);
    // Left for the bank field, which only passes the focus on: its rule stays quiet.
    focus(main->Text1(4));
    main->Text1(0)->setText("7");
    m_boxes.clear();
    focus(main->Text1(0));
    // An empty date left is filled with today as dd/MM/yy, and the focus goes on to the check
    // number rather than to the bank box that was clicked.
    EXPECT_EQ(main->Text1(4)->text(), "15/03/24");
    EXPECT_TRUE(main->Text1(6)->hasFocus());
    EXPECT_EQ(main->Text1(0)->text(), "7");
    EXPECT_TRUE(m_boxes.shown().isEmpty()) << m_boxes.texts().join(", ").toStdString();

    // The window stays open past midnight into a new year: the day of the leaving counts,
    // while the start-up date kept for the purges stays.
    platform::setToday(QDate(2025, 1, 1));
    main->Text1(4)->clear();
    focus(main->Text1(4));
    focus(main->Text1(0));
    EXPECT_EQ(main->Text1(4)->text(), "01/01/25");
    EXPECT_TRUE(main->Text1(6)->hasFocus());
    EXPECT_EQ(DataAtual, "150324");
}

// Return moves to the next front field, except from an empty city box, where it stays; the check
// number sends it to Opcoes(0). The 150324 typed on the way is formatted as it is left.
TEST_F(MainTest, EnterMovesThroughTheFields) {
    Main* main = loadMain();
    ASSERT_TRUE(main);
    focus(main->Text1(0));
    const struct {
        QWidget* from;
        const char* text;
        QWidget* to;
    } steps[] = {
        {main->Text1(0), "", main->Text1(1)},        {main->Text1(1), "", main->Text1(2)},
        {main->Text1(2), "", main->Text1(3)},        {main->Text1(3), "", main->Text1(3)},
        {main->Text1(3), "Curvelo", main->Text1(4)}, {main->Text1(4), "150324", main->Text1(6)},
        {main->Text1(6), "", main->Opcoes(0)},
    };
    for (const auto& s : steps) {
        auto* box = static_cast<QLineEdit*>(s.from);
        // Steps with an empty text press Return on whatever the box already holds.
        if (*s.text) retype(box, s.text);
        ASSERT_TRUE(box->hasFocus()) << box->objectName().toStdString();
        press(box, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), s.to) << box->objectName().toStdString();
    }
    EXPECT_EQ(main->Text1(4)->text(), "15/03/24");

    focus(main->Text2(0));
    for (int i = 0; i < 10; ++i) {
        // Keypad Enter acts like Return on the back lines: each moves to the next, and the last to
        // Opcoes(0).
        press(main->Text2(i), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(QApplication::focusWidget(),
                  i < 9 ? static_cast<QWidget*>(main->Text2(i + 1)) : main->Opcoes(0))
            << "back line " << i;
    }
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

// F3 opens Pesquisa only from bank, payee and city, setting TipoPesquisa to 2, 0 and 1; the other
// fields leave the 7 set before each case untouched.
TEST_F(MainTest, F3SearchesInBankPayeeAndCity) {
    Main* main = loadMain();
    ASSERT_TRUE(main);
    const struct {
        int field;
        int tipo; // -1: no search
    } cases[] = {{0, 2}, {2, 0}, {3, 1}, {1, -1}, {4, -1}, {6, -1}};
    for (const auto& c : cases) {
        TipoPesquisa = 7;
        focus(main->Text1(c.field));
        QTest::keyClick(main->Text1(c.field), Qt::Key_F3);
        EXPECT_EQ(isLoaded<Pesquisa>(), c.tipo >= 0) << c.field;
        EXPECT_EQ(TipoPesquisa, c.tipo >= 0 ? c.tipo : 7) << c.field;
        // Unloading Pesquisa and reactivating the window restores the focus before the next case.
        platform::Forms::unload<Pesquisa>();
        QTest::qWait(0);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }
}

// F4 stores the focused field's text as its default under [FrenteInfo] or [Verso]; F8 empties the
// field but leaves the stored default.
TEST_F(MainTest, F4RemembersAndF8Clears) {
    Main* main = loadMain();
    ASSERT_TRUE(main);
    focus(main->Text1(2));
    press(main->Text1(2), Qt::Key_F4);
    // The whole file is compared, showing [FrenteInfo] appended after [Sistema] with a single
    // blank for the empty payee.
    EXPECT_EQ(ini(), QByteArray("[Sistema]\r\nInRel=1\r\nport=COM2\r\n[FrenteInfo]\r\nFavorecido= \r\n"))
        << "an empty payee is stored as one blank";

    main->Text1(0)->setText("341");
    focus(main->Text1(0));
    press(main->Text1(0), Qt::Key_F4);
    EXPECT_EQ(LeGravaIni("FrenteInfo", "NumBanco", ""), "341");

    const QByteArray before = ini();
    // F4 in the date and check-number boxes writes nothing, so the file bytes must stay the same.
    for (int i : {4, 6}) {
        main->Text1(i)->setText("123456");
        focus(main->Text1(i));
        press(main->Text1(i), Qt::Key_F4);
    }
    EXPECT_EQ(ini(), before) << "the date and check number are not remembered";

    main->Text2(2)->setText("Nominal");
    focus(main->Text2(2));
    press(main->Text2(2), Qt::Key_F4);
    EXPECT_EQ(LeGravaIni("Verso", "Linha02", ""), "Nominal");

    press(main->Text2(2), Qt::Key_F8);
    EXPECT_EQ(main->Text2(2)->text(), "");
    focus(main->Text1(0));
    press(main->Text1(0), Qt::Key_F8);
    EXPECT_EQ(main->Text1(0)->text(), "");
    EXPECT_EQ(LeGravaIni("FrenteInfo", "NumBanco", ""), "341") << "F8 leaves the default";
    EXPECT_EQ(LeGravaIni("Verso", "Linha02", ""), "Nominal");
}

// A settings file that cannot be written: what the operator asked to keep (F4, the date
// format) is told as lost; sending the stored format again at start-up tells nothing.
TEST_F(MainTest, SettingsThatCannotBeKeptAreTold) {
    // A read-only file holding ConfiguraData=2: start-up resends the command with no box, as the
    // check below shows.
    writeIni("[Sistema]\r\nInRel=1\r\nport=COM2\r\n[Opcoes]\r\nConfiguraData=2\r\n");
    makeIniReadOnly();
    const QByteArray before = ini();
    Main* main = loadMain();
    ASSERT_TRUE(main);
    EXPECT_TRUE(m_boxes.shown().isEmpty());

    main->Text1(2)->setText("Fulano");
    focus(main->Text1(2));
    press(main->Text1(2), Qt::Key_F4);
    main->Text2(0)->setText("Cruzado");
    focus(main->Text2(0));
    press(main->Text2(0), Qt::Key_F4);
    // Clicking 6 pixels in at half height lands on the radio indicator.
    QTest::mouseClick(main->Option(3), Qt::LeftButton, {}, QPoint(6, main->Option(3)->height() / 2));
    // Three writes fail, the two F4 presses and the Option(3) choice, each raising kIniNaoGravado
    // once.
    EXPECT_EQ(m_boxes.texts(), QStringList(3, kIniNaoGravado));
    for (const auto& box : m_boxes.shown()) {
        EXPECT_EQ(box.style, 48);
        EXPECT_EQ(box.title, "Erro");
    }
    EXPECT_EQ(ini(), before);
}

TEST_F(MainTest, SearchPickIsTakenWhenTheFieldGetsTheFocus) {
    Main* main = loadMain();
    ASSERT_TRUE(main);
    focus(main->Text1(2));
    // The pick set before the city box gains focus is copied in, selected, and ResultadoPesquisa
    // is emptied.
    ResultadoPesquisa = "Curvelo";
    press(main->Text1(2), Qt::Key_Tab);
    EXPECT_EQ(main->Text1(3)->text(), "Curvelo");
    EXPECT_EQ(main->Text1(3)->selectedText(), "Curvelo");
    EXPECT_EQ(ResultadoPesquisa, "");

    // Coming back from the search window brings the pick too.
    platform::Forms::show<Sobre>();
    QTest::qWait(0);
    ResultadoPesquisa = "Belo Horizonte";
    platform::Forms::unload<Sobre>();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QTest::qWait(0);
    // Focus was last in the city box, so reactivating the window returns it there and the pick is
    // taken.
    EXPECT_TRUE(main->Text1(3)->hasFocus());
    EXPECT_EQ(main->Text1(3)->text(), "Belo Horizonte");
    EXPECT_EQ(ResultadoPesquisa, "");
}

TEST_F(MainTest, BackLineTakesSixtyCharacters) {
    Main* main = loadMain();
    ASSERT_TRUE(main);
    focus(main->Text2(5));
    // The 61st character is refused by the 60-character limit.
    QTest::keyClicks(main->Text2(5), QString(61, u'x'));
    EXPECT_EQ(main->Text2(5)->text(), QString(60, u'x'));
    EXPECT_EQ(main->ValidaAoSair, 0) << "a back line switches the front checks off";
}

// ---- Clearing --------------------------------------------------------------------

TEST_F(MainTest, LimpaChequeClearsTheFrontWithoutCheckingTheFieldLeft) {
    // Amount and city have defaults in the file and come back after Limpa Cheque; the other front
    // fields empty.
    writeIni("[FrenteInfo]\r\nValor=5,00\r\nCidade=Curvelo\r\n[Verso]\r\nLinha00=Cruzado\r\n");
    addBank("001", "Banco do Brasil");
    Main* main = loadMain();
    ASSERT_TRUE(main);
    retype(main->Text1(0), "1");
    press(main->Text1(0), Qt::Key_Tab);
    ASSERT_EQ(main->Label1(6)->text(), "Banco do Brasil");
    main->Text1(2)->setText("Fulano");
    main->Text1(4)->setText("310226");
    main->Text1(6)->setText("77");
    main->Text2(0)->setText("typed");
    retype(main->Text1(0), "9"); // unknown bank, never checked
    m_boxes.clear();

    // Alt+U fires Limpa Cheq&ue straight from the bank box; the check for the typed 9 never runs,
    // so no box appears.
    press(main->Text1(0), Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(m_boxes.shown().isEmpty()) << m_boxes.texts().join(", ").toStdString();
    EXPECT_EQ(main->Text1(0)->text(), "");
    EXPECT_EQ(main->Label1(6)->text(), "");
    EXPECT_EQ(main->Text1(1)->text(), "5,00");
    EXPECT_EQ(main->Text1(2)->text(), "");
    EXPECT_EQ(main->Text1(3)->text(), "Curvelo");
    EXPECT_EQ(main->Text1(4)->text(), "");
    EXPECT_EQ(main->Text1(6)->text(), "");
    EXPECT_EQ(main->Text2(0)->text(), "typed") << "the back stays";
    EXPECT_TRUE(main->Text1(0)->hasFocus());
    // Clearing the front leaves ValidaAoSair at 1.
    EXPECT_EQ(main->ValidaAoSair, 1);
}

TEST_F(MainTest, LimpaVersoReloadsTheBackAndKeepsTheFrontFieldLeft) {
    writeIni("[Verso]\r\nLinha00=Cruzado\r\nLinha04=Nominal\r\n");
    Main* main = loadMain();
    ASSERT_TRUE(main);
    for (int i = 0; i < 10; ++i)
        main->Text2(i)->setText("typed");
    retype(main->Text1(2), "Fulano de Tal");
    m_boxes.clear();

    // Alt+S is Limpa Ver&so, pressed while the payee box still has the focus.
    press(main->Text1(2), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(main->Text1(2)->text(), "Fulano de Tal") << "only the back is cleared";
    EXPECT_EQ(main->Text2(0)->text(), "Cruzado");
    EXPECT_EQ(main->Text2(4)->text(), "Nominal");
    EXPECT_EQ(main->Text2(9)->text(), "");
    EXPECT_TRUE(main->Text2(0)->hasFocus());
    EXPECT_EQ(main->ValidaAoSair, 0);

    // An invalid date left for the button is neither checked nor lost.
    retype(main->Text1(4), "310226");
    QTest::mouseClick(main->Opcoes(4), Qt::LeftButton);
    QTest::qWait(0);
    // The date stays as typed rather than formatted or emptied, and the focus stays on the first
    // back line.
    EXPECT_EQ(main->Text1(4)->text(), "310226");
    EXPECT_TRUE(m_boxes.shown().isEmpty()) << m_boxes.texts().join(", ").toStdString();
    EXPECT_TRUE(main->Text2(0)->hasFocus());
}

TEST_F(MainTest, OtherButtonsDoNotSwitchTheChecksOff) {
    Main* main = loadMain();
    ASSERT_TRUE(main);
    // Imprime Cheque (Opcoes(0)) leaves the checks on, so the amount left for it is still
    // formatted.
    retype(main->Text1(1), "1234,5");
    QTest::mouseClick(main->Opcoes(0), Qt::LeftButton);
    QTest::qWait(0);
    EXPECT_EQ(main->Text1(1)->text(), "1.234,50");
}

// ---- Date format -----------------------------------------------------------------

TEST_F(MainTest, DateFormatOptionsSendTheCommandAndStoreTheDigit) {
    Main* main = loadMain();
    ASSERT_TRUE(main);
    // Each option opens COM2, sends its digit and stores it; in option 2's case IniciaPorta
    // answers 0 and the command is still sent and the digit stored.
    const struct {
        int option;
        char digit;
        qint16 portAnswer;
    } cases[] = {{3, '4', 1}, {1, '1', 1}, {2, '2', 0}};
    for (const auto& c : cases) {
        StrictMock<MockDriver> printer;
        {
            InSequence order;
            EXPECT_CALL(printer, IniciaPorta(QByteArray("COM2"))).WillOnce(Return(c.portAnswer));
            EXPECT_CALL(printer, ComandoTX(dateCommand(c.digit), 5)).WillOnce(Return(1));
            EXPECT_CALL(printer, FechaPorta()).WillOnce(Return(1));
        }
        kx4132::setDriver(&printer);
        // Clicking 6 pixels in at half height lands on the radio indicator.
        QTest::mouseClick(main->Option(c.option), Qt::LeftButton, {},
                          QPoint(6, main->Option(c.option)->height() / 2));
        EXPECT_TRUE(main->Option(c.option)->isChecked());
        EXPECT_EQ(LeGravaIni("Opcoes", "ConfiguraData", ""), QString(QChar(c.digit)))
            << "stored even with the printer off";
        kx4132::setDriver(&m_printer);
    }
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(MainTest, TabEntersTheDateFormatsOnTheChosenOne) {
    // ConfiguraData=4 ticks Option(3), the third format, on which Tab from the check box must
    // enter the options.
    writeIni("[Opcoes]\r\nConfiguraData=4\r\n");
    Main* main = loadMain();
    ASSERT_TRUE(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    const QList<QRadioButton*> formats{main->Option(1), main->Option(2), main->Option(3)};
    ASSERT_TRUE(formats[2]->isChecked());
    expectTabFollowsTheChoice(main->CheckBox(), formats, main->Text2(0), {0, 1, 2, 0});
}

// ---- Second instance --------------------------------------------------------------

TEST_F(MainTest, PokedValuesGoInAsTheProgramPutsThem) {
    // receivePoke sets controls by name without leave checks: amount and date stay unformatted,
    // the payee is cut to its 47-character limit, and Text1(5), Text2(0) and Label1(6) change
    // nothing.
    Main* main = loadMain();
    ASSERT_TRUE(main);
    m_boxes.clear();
    main->receivePoke("Text1(1)", "99");
    main->receivePoke("Text1(4)", "150324");
    main->receivePoke("Text1(2)", QString(50, u'a'));
    main->receivePoke("Text1(5)", "x");
    main->receivePoke("Text2(0)", "x");
    main->receivePoke("Label1(6)", "x");
    EXPECT_EQ(main->Text1(1)->text(), "99");
    EXPECT_EQ(main->Text1(4)->text(), "150324");
    EXPECT_EQ(main->Text1(2)->text(), QString(47, u'a'));
    EXPECT_EQ(main->Text2(0)->text(), "");
    EXPECT_EQ(main->Label1(6)->text(), "");
    EXPECT_TRUE(m_boxes.shown().isEmpty());

    // Only the bank box reacts, through its change handler: 12345 keeps 123 and raises kTooLong.
    main->receivePoke("Text1(0)", "12345");
    EXPECT_EQ(main->Text1(0)->text(), "123");
    EXPECT_EQ(m_boxes.texts(), QStringList{kTooLong});
}

#ifdef HANDOVER_PROBE
// One test for both sides, so that parallel runs never share the instance's socket.
TEST_F(MainTest, OnlyOneInstanceRuns) {
    Main::setSingleInstanceCheck(true);
    // The process id makes the instance name unique to this test process.
    const QString name = QStringLiteral("MainTest-%1").arg(QCoreApplication::applicationPid());
    Main::setInstanceName(name);
    // Another instance this one cannot hand over to: one that never answers and keeps
    // its socket, or one on the same folder whose socket could not be made. This one
    // says so and ends, having read, written and sent nothing else.
    for (bool socket : {true, false}) {
        SCOPED_TRACE(socket ? "socket that never answers" : "folder held without a socket");
        // Either a server listening under the name that never answers, or a lock held on
        // KX41.lock, makes this load meet another instance.
        std::optional<instance::InstanceServer> running;
        QLockFile holder(path("KX41.lock"));
        if (socket) {
            running.emplace();
            ASSERT_TRUE(running->listen(name));
        } else {
            ASSERT_TRUE(holder.tryLock(0));
        }
        Main::setProcessArguments(QStringList{"/V99"});
        StrictMock<MockDriver> printer;
        kx4132::setDriver(&printer);
        // load returns null, no window is shown, no settings file is created and only the running
        // message appears.
        EXPECT_EQ(platform::Forms::load<Main>(), nullptr);
        EXPECT_FALSE(isLoaded<Main>());
        EXPECT_FALSE(QFile::exists(path("KX41.ini")));
        EXPECT_EQ(m_boxes.texts(), QStringList{"O programa já está em execução."});
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        kx4132::setDriver(&m_printer);
        closeAllWindows();
        m_boxes.clear();
    }
    EXPECT_FALSE(QFile::exists(path("KX41.lock"))) << "an instance that ended keeps no lock";

    // The instance that stays takes a second one's values and comes forward.
    Main::setProcessArguments(QStringList());
    Main* main = loadMain();
    ASSERT_TRUE(main);
    // Minimising first lets the last check show that the handover brings the window back.
    main->showMinimized();
    QTest::qWait(50);
    QProcess probe;
    probe.setProgram(QStringLiteral(HANDOVER_PROBE));
    // The probe is a separate program given the instance name and the arguments of a second
    // instance; it must finish within 10 seconds.
    probe.setArguments({name, "/V99", "/B12345"});
    QSignalSpy finished(&probe, &QProcess::finished);
    probe.start();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(probe.exitCode(), 11) << "handed over";
    EXPECT_EQ(main->Text1(1)->text(), "99");
    // The bank from /B12345 goes through the change handler and is cut to 123.
    EXPECT_EQ(main->Text1(0)->text(), "123");
    EXPECT_FALSE(main->isMinimized());
    EXPECT_TRUE(QFile::exists(path("KX41.lock"))) << "the running instance holds its folder";
}
#endif
