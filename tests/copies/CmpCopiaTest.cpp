/*
 * Tests the check-copy dialog CmpCopia on top of a main-window fixture. Each test stores layouts
 * in the Script table, optionally writes KX41.ini, types a check into the main window with
 * startMain and only then opens the dialog, driving it with keyboard and mouse as an operator
 * would. The tests check the composed copy against golden files, the options the dialog reads on
 * opening and writes back on closing, the long-line and line-count limits, and sending to the
 * day's copy file, to the check printer through a mock driver and to a fake desktop printer. Tests
 * that loop call closeAllWindows at the end of each pass, so the next open builds and composes a
 * fresh dialog.
 */
#include "copies/CmpCopia.h"

#include "GoldenCopy.h"
#include "copies/EnvioCopia.h"
#include "foundation/CodePage.h"
#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "foundation/Purges.h"
#include "issuing/Main.h"
#include "platform/Text.h"
#include "support/AppFixture.h"
#include "support/FakeDesktopPrinter.h"
#include "support/FullDisk.h"
#include "support/MainWindowSupport.h"
#include "support/MockDriver.h"
#include "support/OptionSetSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <optional>

using ::testing::_;
using ::testing::InSequence;
using ::testing::Invoke;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::StrictMock;

namespace {

// Expected text of the box shown whenever composing fails. Tests compare m_boxes.texts() with a
// one-element list of it, which also proves that no other box appeared.
const QString kComposeFailure =
    QStringLiteral("Houve Problemas Ao Montar o Layout de Cheque!!\r\n"
                   "Favor Revisar o Layout de Cópia que foi Montado,ou Escolha Outro Layout");
// Twelve repeats of the ten digits, 120 characters in one line. The dialog keeps this in the box
// when nothing could be composed, and it is longer than the 80 characters a line may hold.
const QString kRuler = QStringLiteral("1234567890").repeated(12);
// Words that the default MontaValor writes for 1.234,56; tests compare ValorExtenso with it.
const QString kWords1234 =
    QStringLiteral("Mil, Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos");
// Sent alone, once before and once after the lines, when inverted printing is ticked.
const QByteArray kEscI("\x1bI");

// The layout of the golden copy "padrao" and one that puts everything on its own line.
const char* const kPadrao =
    "'2','4','5','7','9','12','12','15','55','8','0','8','30','52','56','70','5','50','5'";
const char* const kSpread =
    "'1','3','4','6','8','10','12','14','0','0','0','0','0','30','33','45','0','0','0'";
// The day starts inside the city: composing fails on line 8.
const char* const kOverlap =
    "'1','3','4','6','8','10','12','14','0','0','0','0','0','5','33','45','0','0','0'";

// Fixture shared by all the dialog tests; m_printer, m_boxes, sql, path and the file helpers come
// from MainWindowFixture.
class CmpCopiaTest : public MainWindowFixture {
protected:
    // Every composition calls MontaValor, so a default that writes kWords1234 in the single-byte
    // encoding keeps compositions alike unless a test sets its own EXPECT_CALL. The fake desktop
    // printer is installed so that OpEnvio(2) prints into m_desk.
    void SetUp() override {
        MainWindowFixture::SetUp();
        ON_CALL(m_printer, MontaValor).WillByDefault(Invoke(WritesWords(platform::toCp1252(kWords1234))));
        platform::setDesktopPrinter(&m_desk);
    }

    // m_desk dies with the fixture, so the global printer pointer is cleared once the base fixture
    // has been torn down.
    void TearDown() override {
        MainWindowFixture::TearDown();
        platform::setDesktopPrinter(nullptr);
    }

    // Writes the raw bytes. Tests use CRLF line ends and values followed by other text, such as
    // "002 antigo", which the dialog still reads as 002.
    void writeIni(const QByteArray& text) { writeFile(QStringLiteral("KX41.ini"), text); }

    // Code, name and positions are pasted into the statement as they stand, so positions must
    // already be a comma-separated list of quoted values in column order.
    void addLayout(const char* code, const char* name, const char* positions) {
        sql(QStringLiteral("INSERT INTO Script VALUES ('%1', '%2', %3)")
                .arg(QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(positions)));
    }

    // The main window with the check of the golden copy "padrao" typed in.
    Main* startMain() {
        // loadMain may give null; every caller asserts on the result before going on.
        Main* main = loadMain();
        if (!main) return nullptr;
        // Text1(5) and Text2(1) are left empty. The dialog later shows window title [01-001] and
        // names the copy file cop1503.24, which does not come from the check's date.
        main->Text1(0)->setText(QStringLiteral("001"));
        main->Text1(1)->setText(QStringLiteral("1.234,56"));
        main->Text1(2)->setText(QStringLiteral("José da Conceição"));
        main->Text1(3)->setText(QStringLiteral("São Paulo"));
        // Month 03 is what makes NomeMes read "Março" after composing.
        main->Text1(4)->setText(QStringLiteral("05/03/24"));
        main->Text1(6)->setText(QStringLiteral("000123"));
        main->Label1(6)->setText(QStringLiteral("Banco do Brasil S.A."));
        main->Text2(0)->setText(QStringLiteral("Cruzado"));
        main->Text2(1)->clear();
        main->Text2(2)->setText(QStringLiteral("Não à ordem"));
        // Boxes raised while the main window loaded are cleared, so the tests count only the
        // dialog's boxes.
        m_boxes.clear();
        return main;
    }

    // When the dialog is already visible, show returns the same one without composing again.
    // qWait(0) lets queued events run, so the composition done on showing has finished before the
    // caller asserts.
    CmpCopia* open() {
        CmpCopia* dialog = platform::Forms::show<CmpCopia>();
        EXPECT_NE(dialog, nullptr);
        QTest::qWait(0);
        return dialog;
    }

    // Chooses a layout in the list with the keyboard, as the operator does.
    static void choose(CmpCopia* dialog, int index) {
        QComboBox* combo = dialog->Combo1();
        combo->setFocus();
        while (combo->currentIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index)
            QTest::keyClick(combo, Qt::Key_Up);
        QTest::qWait(0);
    }

    // qWait(0) after the click lets whatever the click queued run before the test asserts.
    static void click(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::qWait(0);
    }

    // Puts a text into the copy box as the operator's own.
    static void edit(CmpCopia* dialog, const QString& crLfText) {
        dialog->CopiaTxt()->setPlainText(
            QString(crLfText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }

    // Sends with the check printer through a strict driver.
    void sendToPrinter(CmpCopia* dialog, StrictMock<MockDriver>& strict) {
        kx4132::setDriver(&strict);
        dialog->OpEnvio(1)->setChecked(true);
        click(dialog->BtnCmd(0));
        kx4132::setDriver(&m_printer);
    }

    // Reads a key from [Opcoes]. In the tests below a key missing from the file reads as "-2",
    // which is how "not stored" is checked.
    QString opcao(const char* key) { return LeGravaIni("Opcoes", key, ""); }

    FakeDesktopPrinter m_desk;
};

} // namespace

// ---- Opening ------------------------------------------------------------------------

TEST_F(CmpCopiaTest, OpensWithTheRememberedLayoutAndComposesTheCheck) {
    addLayout("001", "Espalhado", kSpread);
    addLayout("002", "Padrao", kPadrao);
    // Script=002 with trailing text selects layout 002; on opening it is written back as plain
    // "002".
    writeIni("[Opcoes]\r\nScript=002 antigo\r\n");
    ASSERT_TRUE(startMain());
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);

    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Combo1()->count(), 2);
    EXPECT_EQ(dialog->Combo1()->currentText(), "Padrao");
    EXPECT_TRUE(matchesGoldenCopy(QStringLiteral("padrao.txt"), dialog->copyText()));
    EXPECT_EQ(dialog->windowTitle(), "Cópia de Cheque [01-001]");
    // The file name shows in the dialog, and ArqCopia is the same name inside DirAplicacao.
    EXPECT_EQ(dialog->NomeArq()->text(), "cop1503.24");
    EXPECT_EQ(dialog->ArqCopia(), QDir(DirAplicacao).filePath("cop1503.24"));
    EXPECT_TRUE(dialog->BtnCmd(0)->isEnabled());
    EXPECT_TRUE(dialog->Info()->isHidden());
    EXPECT_TRUE(m_boxes.shown().isEmpty()) << m_boxes.texts().join('|').toStdString();

    EXPECT_EQ(ValorExtenso, kWords1234);
    EXPECT_EQ(NomeMes, "Março");
    EXPECT_EQ(LinhaComentario1, "Cruzado");
    EXPECT_EQ(LinhaComentario2, "");
    EXPECT_EQ(LinhaComentario3, "Não à ordem");
    EXPECT_EQ(opcao("Script"), "002");
    // RsScript holds every layout after opening, so the layout window's record set is rewritten by
    // the dialog.
    EXPECT_EQ(RsScript.RecordCount(), 2) << "the opening sets RsScript to every layout";
}

TEST_F(CmpCopiaTest, RememberedLayoutMissingOrAbsentTakesTheFirst) {
    addLayout("001", "Espalhado", kSpread);
    addLayout("002", "Padrao", kPadrao);
    // nullptr means no settings file at all. A missing file, an unknown code, a non-number and an
    // empty value each fall back to the first layout, and 001 is stored.
    for (const char* stored : {static_cast<const char*>(nullptr), "999", "-2x", ""}) {
        QFile::remove(path("KX41.ini"));
        if (stored) writeIni(QByteArray("[Opcoes]\r\nScript=") + stored + "\r\n");
        ASSERT_TRUE(startMain());
        CmpCopia* dialog = open();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->Combo1()->currentIndex(), 0) << (stored ? stored : "absent");
        EXPECT_EQ(copies::copyLines(dialog->copyText()).value(0), "R$1.234,56");
        EXPECT_EQ(opcao("Script"), "001") << (stored ? stored : "absent");
        // Closing lets the next open create and compose a new dialog.
        closeAllWindows();
    }
}

TEST_F(CmpCopiaTest, ChoosingALayoutComposesAgainAndRemembersIt) {
    addLayout("001", "Padrao", kPadrao);
    addLayout("002", "Espalhado", kSpread);
    Main* main = startMain();
    ASSERT_TRUE(main);
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);

    // A change in the main window reaches the copy with the next choice.
    main->Text2(0)->setText(QStringLiteral("Novo verso"));
    choose(dialog, 1);
    EXPECT_EQ(opcao("Script"), "002");
    const QStringList lines = copies::copyLines(dialog->copyText());
    // kSpread spreads the check over 21 lines.
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines[0], "R$1.234,56");
    EXPECT_EQ(lines[13], "Novo verso");
    EXPECT_EQ(LinhaComentario1, "Novo verso");

    choose(dialog, 0);
    EXPECT_TRUE(copies::copyLines(dialog->copyText())[14].startsWith("     Novo verso"));
    EXPECT_EQ(opcao("Script"), "001");
}

// Both layouts share one name, so choosing index 1 still composes with code 001 and stores 001.
// The layout is looked up by name, and the first match wins.
TEST_F(CmpCopiaTest, LayoutsOfTheSameNameComposeWithTheFirst) {
    addLayout("001", "Igual", kPadrao);
    addLayout("002", "Igual", kSpread);
    ASSERT_TRUE(startMain());
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);
    choose(dialog, 1);
    EXPECT_TRUE(matchesGoldenCopy(QStringLiteral("padrao.txt"), dialog->copyText()));
    EXPECT_EQ(opcao("Script"), "001");
}

TEST_F(CmpCopiaTest, LayoutIsFoundInTheWholeTableWhateverNarrowedRsScript) {
    addLayout("001", "Espalhado", kSpread);
    addLayout("002", "Padrao", kPadrao);
    ASSERT_TRUE(startMain());
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);
    // Narrows RsScript to the one layout whose name matches "Esp"; the dialog must still find
    // Padrao in the table itself.
    FiltraTabela("Esp", 9); // the layout window's search
    ASSERT_EQ(RsScript.RecordCount(), 1);
    choose(dialog, 1);
    EXPECT_TRUE(matchesGoldenCopy(QStringLiteral("padrao.txt"), dialog->copyText()));
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_EQ(RsScript.RecordCount(), 1) << "the layout window's record set is left alone";
}

TEST_F(CmpCopiaTest, ShowingItAgainOnlyBringsItForwardAndReopeningComposesOnce) {
    addLayout("001", "Padrao", kPadrao);
    ASSERT_TRUE(startMain());
    // Exactly two compositions: the first open and the one after close and reopen. The second
    // open() while visible must not compose, which is why the edited text survives.
    EXPECT_CALL(m_printer, MontaValor(_, _, _))
        .Times(2)
        .WillRepeatedly(Invoke(WritesWords(platform::toCp1252(kWords1234))));
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);
    edit(dialog, QStringLiteral("editado"));
    EXPECT_EQ(open(), dialog);
    EXPECT_EQ(dialog->copyText(), "editado");

    // Closing unloads the dialog, so the next open composes anew and the edit is lost.
    dialog->close(); // the close box
    QTest::qWait(0);
    dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(matchesGoldenCopy(QStringLiteral("padrao.txt"), dialog->copyText()));
}

// ---- Composing failures ---------------------------------------------------------------

TEST_F(CmpCopiaTest, WithoutLayoutsTheRulerStaysAndCannotBeSentUntilEdited) {
    ASSERT_TRUE(startMain());
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Combo1()->count(), 0);
    // One box only, in OK-only style under the application title.
    EXPECT_EQ(m_boxes.texts(), QStringList{kComposeFailure});
    EXPECT_EQ(m_boxes.shown().value(0).style, platform::vbOKOnly);
    EXPECT_EQ(m_boxes.shown().value(0).title, platform::kApplicationTitle);
    EXPECT_EQ(dialog->copyText(), kRuler);
    // The comment lines are read from the main window before the missing layout is noticed, so
    // they are already set.
    EXPECT_EQ(LinhaComentario1, "Cruzado") << "taken before the layout was needed";
    // Sending stays held after a failed composition until the operator edits the text.
    EXPECT_FALSE(dialog->BtnCmd(0)->isEnabled());

    // The ruler is a line too long to send; replaced by the operator's text, it goes.
    dialog->CopiaTxt()->setFocus();
    dialog->CopiaTxt()->moveCursor(QTextCursor::End);
    // One more character makes the ruler 121 long. The edit counts, yet the too-long warning keeps
    // sending held.
    QTest::keyClicks(dialog->CopiaTxt(), "!");
    EXPECT_EQ(dialog->Info()->toPlainText(), "Linha  1 Extrapola Tamanho Maximo!\n");
    EXPECT_FALSE(dialog->BtnCmd(0)->isEnabled());
    dialog->CopiaTxt()->selectAll();
    // Typing over the whole selection replaces the ruler with a short line, so the warning hides
    // and sending is allowed.
    QTest::keyClicks(dialog->CopiaTxt(), "Copia avulsa");
    EXPECT_TRUE(dialog->Info()->isHidden());
    EXPECT_TRUE(dialog->BtnCmd(0)->isEnabled());
}

TEST_F(CmpCopiaTest, FailedChoiceKeepsWhatWasWrittenAndHoldsTheSending) {
    addLayout("001", "Padrao", kPadrao);
    // Composing kOverlap fails; the lines written before the failure stay in the box.
    addLayout("002", "Sobreposto", kOverlap);
    ASSERT_TRUE(startMain());
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);
    choose(dialog, 1);
    EXPECT_EQ(m_boxes.texts(), QStringList{kComposeFailure});
    const QStringList lines = copies::copyLines(dialog->copyText());
    // Seven full lines and the city line: what was composed up to the item that overlaps.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[7], "São Paulo") << "the line up to the item that overlaps";
    EXPECT_FALSE(dialog->BtnCmd(0)->isEnabled());

    // Upper case is no edit of the operator's.
    dialog->CheckImpMai()->setChecked(true);
    EXPECT_FALSE(dialog->BtnCmd(0)->isEnabled());

    dialog->CopiaTxt()->setFocus();
    dialog->CopiaTxt()->moveCursor(QTextCursor::End);
    // Deleting the last character is an edit, and it releases the sending.
    QTest::keyClick(dialog->CopiaTxt(), Qt::Key_Backspace);
    EXPECT_TRUE(dialog->BtnCmd(0)->isEnabled());

    // A good layout again.
    choose(dialog, 0);
    // A good layout composes again and leaves sending enabled.
    EXPECT_TRUE(dialog->BtnCmd(0)->isEnabled());
}

TEST_F(CmpCopiaTest, DateThatIsNoDateLeavesTheBackLinesAsTheyWere) {
    addLayout("001", "Padrao", kPadrao);
    Main* main = startMain();
    ASSERT_TRUE(main);
    // 31 February is no date, so composing fails before the comment lines are taken from the main
    // window.
    main->Text1(4)->setText(QStringLiteral("31/02/24"));
    LinhaComentario1 = QStringLiteral("anterior");
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(m_boxes.texts(), QStringList{kComposeFailure});
    // The failed first choice leaves the box empty, unlike the missing-layout case that keeps the
    // ruler.
    EXPECT_EQ(dialog->copyText(), "") << "the first choice emptied the box";
    EXPECT_EQ(LinhaComentario1, "anterior");
    EXPECT_FALSE(dialog->BtnCmd(0)->isEnabled());
}

// ---- Options --------------------------------------------------------------------------

TEST_F(CmpCopiaTest, UpperCaseFollowsTheBoxAndIsStoredWhenChanged) {
    addLayout("001", "Padrao", kPadrao);
    addLayout("002", "Espalhado", kSpread);
    // "1" followed by text reads as ticked, and the composed copy comes out in upper case, accents
    // included.
    writeIni("[Opcoes]\r\nUsarImpMai=1 sim\r\n");
    ASSERT_TRUE(startMain());
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->CheckImpMai()->isChecked());
    EXPECT_EQ(dialog->ImpMaiuscula(), 1);
    EXPECT_TRUE(dialog->copyText().contains("NÃO À ORDEM"));
    EXPECT_TRUE(dialog->copyText().contains("MARÇO"));

    choose(dialog, 1);
    EXPECT_EQ(copies::copyLines(dialog->copyText())[5], "JOSÉ DA CONCEIÇÃO");

    // Unticking composes again in mixed case and sets ImpMaiuscula to 0.
    click(dialog->CheckImpMai());
    EXPECT_EQ(dialog->ImpMaiuscula(), 0);
    EXPECT_EQ(copies::copyLines(dialog->copyText())[5], "José da Conceição") << "the new copy as composed";

    dialog->close();
    // The changed box is stored only on closing.
    EXPECT_EQ(opcao("UsarImpMai"), "0");
}

TEST_F(CmpCopiaTest, UpperCaseUnchangedIsNotStored) {
    addLayout("001", "Padrao", kPadrao);
    // Absent, "0" and the non-number "x1" all open unticked. Since the box is not changed, closing
    // leaves the file as it was, and "x1" stays "x1".
    for (const char* stored : {static_cast<const char*>(nullptr), "0", "x1"}) {
        QFile::remove(path("KX41.ini"));
        if (stored) writeIni(QByteArray("[Opcoes]\r\nUsarImpMai=") + stored + "\r\n");
        ASSERT_TRUE(startMain());
        CmpCopia* dialog = open();
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->CheckImpMai()->isChecked()) << (stored ? stored : "absent");
        dialog->close();
        EXPECT_EQ(opcao("UsarImpMai"), stored ? stored : "-2");
        closeAllWindows();
    }
}

TEST_F(CmpCopiaTest, DestinationComesFromEnvioCopiaAndIsStoredOnClosing) {
    addLayout("001", "Padrao", kPadrao);
    const struct {
        const char* stored; // nullptr: absent
        int selected;
    } cases[] = {{nullptr, 1}, {"0", 0}, {"1", 1}, {"2", 2}, {"3", 1}, {"-1", 1}, {"abc", 0}, {" 2", 2}};
    for (const auto& c : cases) {
        QFile::remove(path("KX41.ini"));
        if (c.stored) writeIni(QByteArray("[Opcoes]\r\nEnvioCopia=") + c.stored + "\r\n");
        ASSERT_TRUE(startMain());
        CmpCopia* dialog = open();
        ASSERT_TRUE(dialog);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dialog->OpEnvio(i)->isChecked(), i == c.selected) << (c.stored ? c.stored : "absent");
        // BtnCmd(1) closes and unloads the dialog; the selected destination is then stored as a
        // plain number, so "abc" becomes "0".
        click(dialog->BtnCmd(1));
        EXPECT_FALSE(platform::Forms::isLoaded<CmpCopia>());
        EXPECT_EQ(opcao("EnvioCopia"), QString::number(c.selected));
        closeAllWindows();
    }
}

// A settings file that takes nothing: a layout the operator chooses, and a closing that
// loses every one of its choices, are each told once; the opening's own choice is not.
TEST_F(CmpCopiaTest, ChoicesTheSettingsDoNotTakeAreToldOncePerClosing) {
    addLayout("001", "Padrao", kPadrao);
    addLayout("002", "Espalhado", kSpread);
    for (const bool fullDisk : {false, true}) {
        SCOPED_TRACE(fullDisk ? "a full disk" : "read-only");
        QFile::remove(path("KX41.ini"));
        ASSERT_TRUE(startMain());
        // With OpcImpInv at 1 the closing stores UsarImpInv, so the closing has three choices to
        // lose.
        OpcImpInv = 1; // the closing stores the inverted box
        std::optional<FullDisk> full;
        // Either the disk is full or the settings file is made read-only; both passes expect the
        // same boxes.
        if (fullDisk)
            full.emplace();
        else
            makeIniReadOnly();
        const QByteArray before = readFile("KX41.ini");

        CmpCopia* dialog = open();
        ASSERT_TRUE(dialog);
        // The opening writes the chosen layout back too, yet a failed write then raises no box.
        EXPECT_TRUE(m_boxes.shown().isEmpty()) << m_boxes.texts().join(", ").toStdString();
        choose(dialog, 1);
        // A choice made by the operator that cannot be stored is told once.
        EXPECT_EQ(m_boxes.texts(), QStringList{kIniNaoGravado});

        m_boxes.clear();
        click(dialog->OpEnvio(0));
        click(dialog->CheckImpMai());
        click(dialog->CheckImpInv());
        // Destination, upper case and inverted printing all changed, then closing: the three
        // failed writes give a single exclamation box titled "Erro".
        click(dialog->BtnCmd(1));
        EXPECT_FALSE(platform::Forms::isLoaded<CmpCopia>());
        ASSERT_EQ(m_boxes.shown().size(), 1) << "three choices lost, one word";
        EXPECT_EQ(m_boxes.shown()[0].text, kIniNaoGravado);
        EXPECT_EQ(m_boxes.shown()[0].style, platform::vbExclamation);
        EXPECT_EQ(m_boxes.shown()[0].title, "Erro");
        EXPECT_EQ(readFile("KX41.ini"), before);
        // The full disk is released before the next pass.
        full.reset();
        closeAllWindows();
    }
}

TEST_F(CmpCopiaTest, TabEntersTheDestinationsOnTheChosenOne) {
    addLayout("001", "Padrao", kPadrao);
    writeIni("[Opcoes]\r\nEnvioCopia=2\r\n");
    ASSERT_TRUE(startMain());
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);
    // Tab moves focus only in the active window, so the test waits for activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    expectTabFollowsTheChoice(dialog->BtnCmd(1), {dialog->OpEnvio(0), dialog->OpEnvio(1), dialog->OpEnvio(2)},
                              dialog->CheckImpInv(), {0, 1, 2, 1});
}

TEST_F(CmpCopiaTest, InvertedPrintingStartsFromOpcImpInvAndIsStoredByItsRule) {
    addLayout("001", "Padrao", kPadrao);
    const struct {
        int opcImpInv;
        bool ticked; // at opening
        bool tickAtClose;
        const char* after; // UsarImpInv afterwards; nullptr: not stored
    } cases[] = {
        {1, true, true, "1"},  {1, true, false, "0"},      {0, false, false, nullptr},
        {0, false, true, "1"}, {2, false, false, nullptr}, {2, false, true, "1"},
    };
    for (const auto& c : cases) {
        QFile::remove(path("KX41.ini"));
        ASSERT_TRUE(startMain());
        OpcImpInv = c.opcImpInv; // as loaded at start-up or confirmed in the options window
        CmpCopia* dialog = open();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->CheckImpInv()->isChecked(), c.ticked) << c.opcImpInv;
        EXPECT_EQ(dialog->ImpInvertida(), c.ticked ? 1 : 0);
        if (c.tickAtClose != c.ticked) click(dialog->CheckImpInv());
        EXPECT_EQ(dialog->ImpInvertida(), c.tickAtClose ? 1 : 0);
        dialog->close();
        EXPECT_EQ(opcao("UsarImpInv"), c.after ? c.after : "-2") << c.opcImpInv << " " << c.tickAtClose;
        // The dialog reads OpcImpInv and never writes it.
        EXPECT_EQ(OpcImpInv, c.opcImpInv) << "never changed here";
        closeAllWindows();
    }
}

// ---- Caret and long lines --------------------------------------------------------------

TEST_F(CmpCopiaTest, LongLineWarnsAndHoldsTheSendingUntilShortened) {
    addLayout("001", "Padrao", kPadrao);
    ASSERT_TRUE(startMain());
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);
    QPlainTextEdit* box = dialog->CopiaTxt();
    box->setFocus();
    box->moveCursor(QTextCursor::Start);
    for (int i = 0; i < 3; ++i)
        box->moveCursor(QTextCursor::Down);
    box->moveCursor(QTextCursor::EndOfLine); // line 4: 73 characters
    QTest::keyClicks(box, "1234567");
    EXPECT_TRUE(dialog->Info()->isHidden()) << "80 characters fit";
    // Title shows line and caret column: 80 characters typed, caret at column 81.
    EXPECT_EQ(dialog->windowTitle(), "Cópia de Cheque [04-081]");

    QTest::keyClicks(box, "8");
    // The 81st character passes the limit: the warning shows, sending is held and the send button
    // is underlined.
    EXPECT_FALSE(dialog->Info()->isHidden());
    EXPECT_EQ(dialog->Info()->toPlainText(), "Linha  4 Extrapola Tamanho Maximo!\n");
    EXPECT_FALSE(dialog->BtnCmd(0)->isEnabled());
    EXPECT_TRUE(dialog->BtnCmd(0)->font().underline());
    EXPECT_EQ(dialog->windowTitle(), "Cópia de Cheque [04-082]");

    // Back to 80 characters, all three return to normal.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_TRUE(dialog->Info()->isHidden());
    EXPECT_TRUE(dialog->BtnCmd(0)->isEnabled());
    EXPECT_FALSE(dialog->BtnCmd(0)->font().underline());
}

TEST_F(CmpCopiaTest, OperatorTypesAtMost2418Characters) {
    addLayout("001", "Padrao", kPadrao);
    ASSERT_TRUE(startMain());
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);
    QPlainTextEdit* box = dialog->CopiaTxt();
    // 2414 characters, then Return counts as two for the CRLF it makes, reaching 2418; of "abc"
    // only "ab" fits, so the limit counts line breaks and letters together.
    edit(dialog, QString(2414, u'x'));
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return); // two characters
    QTest::keyClicks(box, "abc");
    EXPECT_EQ(dialog->copyText(), QString(2414, u'x') + "\r\nab");
}

// ---- Sending to the check printer -------------------------------------------------------

TEST_F(CmpCopiaTest, CheckPrinterGetsEachLineCutTrimmedAndConverted) {
    addLayout("001", "Padrao", kPadrao);
    ASSERT_TRUE(startMain());
    // The port name is sent as bytes to IniciaPorta.
    PortaSerial = QStringLiteral("COM3");
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);
    dialog->CheckImpInv()->setChecked(false);
    // 84 characters; the printer gets only the first 80, so 79 a's and one b.
    const QString longLine = QString(79, u'a') + QStringLiteral("bcdef");
    // Trailing spaces are trimmed, a blank line becomes a bare CRLF, and leading spaces in "  x"
    // are kept.
    edit(dialog, QStringLiteral("Março  \r\n\r\n") + longLine + QStringLiteral("\r\n   \r\n  x"));

    StrictMock<MockDriver> strict;
    {
        InSequence order;
        // Fixed order: open port, lock the document, format, one NorvalisTX per line each ending
        // in CRLF, unlock, close port.
        EXPECT_CALL(strict, IniciaPorta(QByteArray("COM3"))).WillOnce(Return(1));
        EXPECT_CALL(strict, TravaDoc(1)).WillOnce(Return(1));
        EXPECT_CALL(strict, FormataTX(QByteArray(), 3, 0, 0, 0, 0)).WillOnce(Return(1));
        // Text is converted from the box to the single-byte encoding line by line.
        EXPECT_CALL(strict, NorvalisTX(QByteArray("Mar\x87o\r\n"))).WillOnce(Return(1));
        EXPECT_CALL(strict, NorvalisTX(QByteArray("\r\n"))).WillOnce(Return(1));
        EXPECT_CALL(strict, NorvalisTX(QByteArray(79, 'a') + "b\r\n")).WillOnce(Return(1));
        EXPECT_CALL(strict, NorvalisTX(QByteArray("\r\n"))).WillOnce(Return(1));
        EXPECT_CALL(strict, NorvalisTX(QByteArray("  x\r\n"))).WillOnce(Return(1));
        EXPECT_CALL(strict, TravaDoc(0)).WillOnce(Return(1));
        EXPECT_CALL(strict, FechaPorta()).WillOnce(Return(1));
    }
    sendToPrinter(dialog, strict);
    EXPECT_TRUE(m_boxes.shown().isEmpty()) << m_boxes.texts().join('|').toStdString();
    EXPECT_TRUE(platform::Forms::isLoaded<CmpCopia>()) << "the window stays open";
}

TEST_F(CmpCopiaTest, InvertedPrintingSendsTheLinesBottomUpBetweenEscI) {
    addLayout("001", "Padrao", kPadrao);
    ASSERT_TRUE(startMain());
    PortaSerial = QStringLiteral("COM1");
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);
    dialog->CheckImpInv()->setChecked(true);
    // With inversion ticked the lines go last to first, framed by kEscI.
    edit(dialog, QStringLiteral("A\r\nB\r\nC"));

    StrictMock<MockDriver> strict;
    {
        InSequence order;
        EXPECT_CALL(strict, IniciaPorta(QByteArray("COM1"))).WillOnce(Return(1));
        EXPECT_CALL(strict, TravaDoc(1)).WillOnce(Return(1));
        EXPECT_CALL(strict, FormataTX(QByteArray(), 3, 0, 0, 0, 0)).WillOnce(Return(1));
        EXPECT_CALL(strict, NorvalisTX(kEscI)).WillOnce(Return(1));
        EXPECT_CALL(strict, NorvalisTX(QByteArray("C\r\n"))).WillOnce(Return(1));
        EXPECT_CALL(strict, NorvalisTX(QByteArray("B\r\n"))).WillOnce(Return(1));
        EXPECT_CALL(strict, NorvalisTX(QByteArray("A\r\n"))).WillOnce(Return(1));
        EXPECT_CALL(strict, NorvalisTX(kEscI)).WillOnce(Return(1));
        EXPECT_CALL(strict, TravaDoc(0)).WillOnce(Return(1));
        EXPECT_CALL(strict, FechaPorta()).WillOnce(Return(1));
    }
    sendToPrinter(dialog, strict);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(CmpCopiaTest, CheckPrinterTakesFortyLinesAndRefusesFortyOne) {
    addLayout("001", "Padrao", kPadrao);
    ASSERT_TRUE(startMain());
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);
    dialog->CheckImpInv()->setChecked(false);

    QStringList forty;
    for (int i = 1; i <= 40; ++i)
        forty << QString::number(i);
    // 40 lines with no final line break are sent, one NorvalisTX each.
    edit(dialog, forty.join("\r\n"));
    {
        StrictMock<MockDriver> strict;
        EXPECT_CALL(strict, IniciaPorta(_)).WillOnce(Return(1));
        EXPECT_CALL(strict, TravaDoc(_)).Times(2).WillRepeatedly(Return(1));
        EXPECT_CALL(strict, FormataTX(_, _, _, _, _, _)).WillOnce(Return(1));
        EXPECT_CALL(strict, NorvalisTX(_)).Times(40).WillRepeatedly(Return(1));
        EXPECT_CALL(strict, FechaPorta()).WillOnce(Return(1));
        sendToPrinter(dialog, strict);
    }
    EXPECT_TRUE(m_boxes.shown().isEmpty());

    // A final CRLF makes an empty 41st line, which is refused before the port is opened; the
    // strict mock with no expectations proves nothing was sent.
    edit(dialog, forty.join("\r\n") + "\r\n");
    StrictMock<MockDriver> strict; // nothing reaches the printer
    sendToPrinter(dialog, strict);
    EXPECT_EQ(m_boxes.texts(), QStringList{"O numero de linhas ultrapassa a capacidade da impressora!\n"});
    EXPECT_EQ(m_boxes.shown().value(0).style, platform::vbOKOnly);
}

TEST_F(CmpCopiaTest, CheckPrinterFailuresAreReported) {
    addLayout("001", "Padrao", kPadrao);
    ASSERT_TRUE(startMain());
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);
    edit(dialog, QStringLiteral("A"));
    {
        StrictMock<MockDriver> strict; // the port is not closed after it failed to open
        // A zero from IniciaPorta stops the sending with a message and no FechaPorta.
        EXPECT_CALL(strict, IniciaPorta(_)).WillOnce(Return(0));
        sendToPrinter(dialog, strict);
        EXPECT_EQ(m_boxes.texts(), QStringList{"Problemas na abertura da porta de comunicacao"});
    }
    m_boxes.clear();
    {
        NiceMock<MockDriver> printer;
        printer.answerAsHealthyPrinter();
        // Every other call succeeds; a zero from FechaPorta alone is reported as a failed
        // transmission.
        EXPECT_CALL(printer, FechaPorta()).WillOnce(Return(0));
        kx4132::setDriver(&printer);
        // Done by hand rather than with sendToPrinter, which takes only a strict mock.
        dialog->OpEnvio(1)->setChecked(true);
        click(dialog->BtnCmd(0));
        kx4132::setDriver(&m_printer);
        EXPECT_EQ(m_boxes.texts(), QStringList{"Problemas na Transmissao da copia"});
        EXPECT_EQ(m_boxes.shown().value(0).title, platform::kApplicationTitle);
    }
}

// ---- Copy file ---------------------------------------------------------------------------

TEST(CopyFile, NameIsCopDayMonthPointYear) {
    // Day, month, a dot and the last two digits of the year, so the name is always 10 characters
    // long.
    EXPECT_EQ(copies::copyFileName(QDate(2024, 3, 5)), "cop0503.24");
    EXPECT_EQ(copies::copyFileName(QDate(1999, 12, 5)), "cop0512.99");
    EXPECT_EQ(copies::copyFileName(QDate(2000, 1, 1)), "cop0101.00");
    EXPECT_EQ(copies::copyFileName(QDate(2031, 11, 30)).size(), 10);
}

TEST_F(CmpCopiaTest, EachSendingAppendsAQuotedRecordToTheDaysFile) {
    addLayout("001", "Padrao", kPadrao);
    ASSERT_TRUE(startMain());
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);
    dialog->OpEnvio(0)->setChecked(true);
    edit(dialog, QStringLiteral("AB\r\nCD"));
    click(dialog->BtnCmd(0));
    // Each sending to the file appends the text in double quotes followed by CRLF.
    EXPECT_EQ(readFile("cop1503.24"), QByteArray("\"AB\r\nCD\"\r\n"));

    edit(dialog, QStringLiteral("São \"x\"  \r\n"));
    click(dialog->BtnCmd(0));
    // Inner quotes, trailing spaces and the trailing CRLF are kept inside the record as they are,
    // and letters outside ASCII are written as single bytes.
    EXPECT_EQ(readFile("cop1503.24"), QByteArray("\"AB\r\nCD\"\r\n\"S\xE3o \"x\"  \r\n\"\r\n"));
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_TRUE(platform::Forms::isLoaded<CmpCopia>());

    // The start-up purge dates the file by its name.
    DataAtual = QStringLiteral("160424"); // 32 days on
    PeriodoCopExc = 30;
    m_boxes.queueAnswer(platform::vbYes);
    ExcluiCopiasAntigas();
    EXPECT_EQ(m_boxes.shown().size(), 1);
    EXPECT_FALSE(QFile::exists(path("cop1503.24")));
}

TEST_F(CmpCopiaTest, CopyFileThatCannotBeWrittenIsReported) {
    addLayout("001", "Padrao", kPadrao);
    ASSERT_TRUE(startMain());
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);
    dialog->OpEnvio(0)->setChecked(true);
    click(dialog->BtnCmd(0));
    const QByteArray sent = readFile("cop1503.24");
    ASSERT_FALSE(sent.isEmpty());
    // A full disk: the day's file keeps what it had, no part of the new copy.
    {
        // The day's file keeps exactly what it had, so a record is written whole or not at all.
        FullDisk full(10);
        click(dialog->BtnCmd(0));
    }
    EXPECT_EQ(m_boxes.texts(), QStringList{"Ocorreu erro  57!"});
    EXPECT_EQ(readFile("cop1503.24"), sent);

    m_boxes.clear();
    ASSERT_TRUE(QFile::remove(path("cop1503.24")));
    // A directory with the file's name makes the file impossible to open, which gives a different
    // error number; the window stays open.
    ASSERT_TRUE(QDir(DirAplicacao).mkdir("cop1503.24"));
    click(dialog->BtnCmd(0));
    EXPECT_EQ(m_boxes.texts(), QStringList{"Ocorreu erro  75!"});
    EXPECT_EQ(m_boxes.shown().value(0).style, platform::vbOKOnly);
    EXPECT_TRUE(platform::Forms::isLoaded<CmpCopia>());
}

// ---- Desktop printer -----------------------------------------------------------------------

TEST_F(CmpCopiaTest, DesktopPrinterPrintsTheWholeCopyInOneFixedPitchPage) {
    addLayout("001", "Padrao", kPadrao);
    ASSERT_TRUE(startMain());
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);
    // Lines longer than 80 go whole to the desktop printer.
    const QString copy = dialog->copyText() + QStringLiteral("\r\n") + QString(85, u'z');
    edit(dialog, copy);
    dialog->OpEnvio(2)->setChecked(true);
    click(dialog->BtnCmd(0));

    ASSERT_EQ(m_desk.jobs().size(), 1u);
    const FakeDesktopPrinter::Job& job = m_desk.lastJob();
    // Font read first, then the print dialog, the copy printed in size 12 in one call, end of
    // document, and the size put back to 10.
    EXPECT_EQ(job.calls, (QStringList{"font", "showPrintDialog", "setFont Liberation Mono 12", "print",
                                      "endDoc", "setFont Liberation Mono 10"}));
    ASSERT_EQ(job.pages.size(), 1);
    EXPECT_EQ(job.pages[0].prints, QStringList{copy});
    // The extra line makes 22 lines on the page.
    EXPECT_EQ(job.pages[0].lines().size(), 22);
    EXPECT_TRUE(job.ended);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(CmpCopiaTest, DesktopPrinterCancelIsSilentAndErrorsAreReported) {
    addLayout("001", "Padrao", kPadrao);
    ASSERT_TRUE(startMain());
    CmpCopia* dialog = open();
    ASSERT_TRUE(dialog);
    dialog->OpEnvio(2)->setChecked(true);

    // Cancelling the print dialog stops the job after the dialog with no box and nothing printed.
    m_desk.cancelDialog();
    click(dialog->BtnCmd(0));
    EXPECT_EQ(m_desk.lastJob().calls, (QStringList{"font", "showPrintDialog -> 32755"}));
    EXPECT_TRUE(m_desk.lastJob().pages[0].prints.isEmpty());
    EXPECT_TRUE(m_boxes.shown().isEmpty());

    m_desk.clearFailures();
    // A failure in print ends the calls there, without endDoc or restoring the font, and shows the
    // message with its possible causes.
    m_desk.failAt("print", platform::kPrinterError);
    click(dialog->BtnCmd(0));
    EXPECT_EQ(m_desk.lastJob().calls.last(), "print -> 482") << "no end of document, no font put back";
    EXPECT_EQ(m_boxes.texts(),
              QStringList{"Ocorreu erro 482! Possiveis Causas:\n- A impressora não foi encontrada!\n"
                          "- A impressora está desligada!\n- Fim de papel ou papel enroscado!"});

    m_boxes.clear();
    m_desk.clearFailures();
    // A failure at endDoc gives the plain error message, and the window stays open.
    m_desk.failAt("endDoc", 1001);
    click(dialog->BtnCmd(0));
    EXPECT_EQ(m_boxes.texts(), QStringList{"Ocorreu erro  1001!"});
    EXPECT_TRUE(platform::Forms::isLoaded<CmpCopia>());
}
