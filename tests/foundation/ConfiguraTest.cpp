/*
 * Tests the configuration window opened by AbreConfiguracao: serial port choice, currency names,
 * payee slots and the printer self-test. The fixture supplies a mock printer m_printer, captured
 * message boxes m_boxes and an ini file in the test folder. Each button press validates its boxes
 * first, then opens the port, calls the driver and closes the port, and the messages shown depend
 * on both the port's and the driver's answers. Stored values are read back through sistema(), and
 * PortaSerial changes only when the window is opened, not when a port is chosen.
 */
#include "foundation/Configura.h"
#include "foundation/CodePage.h"
#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "foundation/Openers.h"
#include "kx4132/EmulatedKx41.h"
#include "support/OptionSetSupport.h"
#include "support/PrinterWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

using ::testing::_;
using ::testing::InSequence;
using ::testing::NiceMock;
using ::testing::Return;

namespace {

const QString kSent = QStringLiteral("Os dados foram enviados para a impressora.");
const QString kNoPort = QStringLiteral("Erro de comunicação com a impressora.");

// Value of one key in the Sistema section of the ini, used to check what the window stored.
QString sistema(const char* key) {
    return LeGravaIni(QStringLiteral("Sistema"), QString::fromLatin1(key), QString());
}

} // namespace

class ConfiguraTest : public PrinterWindowFixture {
protected:
    // Opens the window through the application's opener and returns the one it showed.
    Configura* open() {
        AbreConfiguracao();
        return shownWindow<Configura>();
    }
    // Enters the box as Tab would, replaces its text as typing or pasting does, and leaves it.
    static void typeInto(QLineEdit* box, const QString& text, QWidget* next) {
        // Focusing with the Tab reason runs the box's entering logic, and the final focus change
        // runs its leaving logic, where padding happens.
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        box->insert(text);
        next->setFocus(Qt::TabFocusReason);
    }
};

TEST_F(ConfiguraTest, FirstOpeningShowsAndWritesTheDefaults) {
    Configura* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Configurações");
    // Option index 1 is COM2; on first opening the defaults are written to the ini as well as
    // shown.
    EXPECT_TRUE(w->Option3D3(1)->isChecked());
    EXPECT_EQ(w->Text1(0)->text(), "Real");
    EXPECT_EQ(w->Text1(1)->text(), "Reais");
    EXPECT_FALSE(w->Option3D2()->isChecked());
    EXPECT_EQ(PortaSerial, "COM2");
    EXPECT_EQ(sistema("port"), "COM2");
    EXPECT_EQ(sistema("m_sg"), "Real");
    EXPECT_EQ(sistema("m_pl"), "Reais");
}

TEST_F(ConfiguraTest, OpeningTakesThePortAndNamesAsStored) {
    // The stored port is read into PortaSerial as its first four characters; a port other than
    // COM1 to COM3, or an empty one, checks the fourth button while PortaSerial keeps the stored
    // text.
    const struct {
        const char* name;
        const char* ini;
        const char* porta;
        int shown;
    } cases[] = {
        {"COM1", "port=COM1", "COM1", 0},
        {"COM3", "port=COM3", "COM3", 2},
        {"COM4", "port=COM4", "COM4", 3},
        {"unknown port", "port=COM7", "COM7", 3},
        {"first four characters", "port=COM10", "COM1", 0},
        {"empty value", "port=", "", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("KX41.ini"),
                  QByteArray("[Sistema]\r\n") + c.ini + "\r\nm_sg=D\xf3lar\r\nm_pl=D\xf3lares\r\n");
        Configura* w = open();
        ASSERT_TRUE(w);
        EXPECT_EQ(PortaSerial, QString::fromLatin1(c.porta));
        EXPECT_TRUE(w->Option3D3(c.shown)->isChecked());
        EXPECT_EQ(w->Text1(0)->text(), "Dólar");
        EXPECT_EQ(w->Text1(1)->text(), "Dólares");
        // Opening only reads: the ini keeps a single port line.
        EXPECT_EQ(readFile(QStringLiteral("KX41.ini")).count("port="), 1) << "nothing written back";
        // Each case closes the window so that the next opening reads the rewritten ini.
        closeAllWindows();
    }
}

TEST_F(ConfiguraTest, PortChoiceIsStoredAndAsksForARestart) {
    Configura* w = open();
    ASSERT_TRUE(w);
    // Choosing a port never opens it.
    EXPECT_CALL(m_printer, IniciaPorta(_)).Times(0);
    // Back and forth in one open window, "Todos" ticked in between: the ports keep one choice.
    const int choices[] = {2, 0, 1, 3};
    for (int index : choices) {
        SCOPED_TRACE(index);
        QTest::mouseClick(w->Option3D3(index), Qt::LeftButton);
        QTest::mouseClick(w->Option3D2(), Qt::LeftButton);
        m_boxes.clear();
        QTest::mouseClick(w->Command3D7(), Qt::LeftButton);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(w->Option3D3(i)->isChecked(), i == index);
        EXPECT_TRUE(w->Option3D2()->isChecked());
        EXPECT_EQ(sistema("port"), QStringLiteral("COM%1").arg(index + 1));
        ASSERT_EQ(m_boxes.shown().size(), 1);
        EXPECT_EQ(m_boxes.shown()[0].text, "Porta serial configurada. Você deve reiniciar o aplicativo.");
        EXPECT_EQ(m_boxes.shown()[0].style, platform::vbExclamation);
        EXPECT_EQ(m_boxes.shown()[0].title, "Configuração da Porta Serial");
        EXPECT_EQ(PortaSerial, "COM2") << "used after a restart";
    }
    // Opened again, the window takes the stored port into use.
    closeAllWindows();
    open();
    // Reopening reads the last stored choice, COM4, into PortaSerial.
    EXPECT_EQ(PortaSerial, "COM4");
}

TEST_F(ConfiguraTest, TabEntersThePortsOnTheChosenOne) {
    writeFile(QStringLiteral("KX41.ini"), "[Sistema]\r\nport=COM3\r\n");
    Configura* w = open();
    ASSERT_TRUE(w);
    const QList<QRadioButton*> ports{w->Option3D3(0), w->Option3D3(1), w->Option3D3(2), w->Option3D3(3)};
    ASSERT_TRUE(ports[2]->isChecked());
    // Starting from Command3D4, Tab enters the port group on the checked COM3 button and leaves it
    // for Command3D7.
    expectTabFollowsTheChoice(w->Command3D4(), ports, w->Command3D7(), {0, 3, 1, 2});
}

TEST_F(ConfiguraTest, PortThatCannotBeStoredIsToldInsteadOfTheRestartNotice) {
    Configura* w = open();
    ASSERT_TRUE(w);
    // With the ini read-only the store fails: only the failure message is shown, and the stored
    // port stays COM2.
    makeIniReadOnly();
    QTest::mouseClick(w->Option3D3(2), Qt::LeftButton);
    m_boxes.clear();
    QTest::mouseClick(w->Command3D7(), Qt::LeftButton);
    EXPECT_EQ(m_boxes.texts(), QStringList{kIniNaoGravado});
    EXPECT_EQ(sistema("port"), "COM2");
}

TEST_F(ConfiguraTest, CurrencyNamesAreStoredTrimmedAndSentConverted) {
    Configura* w = open();
    ASSERT_TRUE(w);
    // Leading and trailing spaces are typed in to check the trimming.
    typeInto(w->Text1(0), QStringLiteral("  Dólar "), w->Text1(1));
    typeInto(w->Text1(1), QStringLiteral("Dólares  "), w->Command3D1());
    {
        // Within this scope the three calls must come in this order: open COM2, send the converted
        // names, close.
        InSequence order;
        EXPECT_CALL(m_printer, IniciaPorta(QByteArray("COM2")));
        EXPECT_CALL(m_printer, AlteraMoeda(ConverteTexto(QStringLiteral("Dólar")),
                                           ConverteTexto(QStringLiteral("Dólares"))));
        EXPECT_CALL(m_printer, FechaPorta());
    }
    m_boxes.clear();
    QTest::mouseClick(w->Command3D1(), Qt::LeftButton);

    // The names are stored trimmed and in their own characters, not converted.
    EXPECT_EQ(sistema("m_sg"), "Dólar");
    EXPECT_EQ(sistema("m_pl"), "Dólares");
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, kSent);
    EXPECT_EQ(m_boxes.shown()[0].style, platform::vbInformation);
    EXPECT_EQ(m_boxes.shown()[0].title, "Alteração da Moeda");
}

TEST_F(ConfiguraTest, EmptyOrBlankCurrencyNameIsRefusedBeforeThePrinter) {
    const struct {
        const char* name;
        const char* singular;
        const char* plural;
        int box; // the box that takes the focus
        const char* message;
    } cases[] = {
        {"empty singular", "", "Reais", 0, "O nome da moeda no singular não pode ser vazio."},
        {"blank singular", "   ", "Reais", 0, "O nome da moeda no singular não pode ser vazio."},
        {"empty plural", "Real", "", 1, "O nome da moeda no plural não pode ser vazio."},
        {"blank plural", "Real", "  ", 1, "O nome da moeda no plural não pode ser vazio."},
        {"both empty", "", "", 0, "O nome da moeda no singular não pode ser vazio."},
    };
    Configura* w = open();
    ASSERT_TRUE(w);
    // Refusals happen before the port is opened or anything is sent.
    EXPECT_CALL(m_printer, IniciaPorta(_)).Times(0);
    EXPECT_CALL(m_printer, AlteraMoeda(_, _)).Times(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w->Text1(0)->setText(QString::fromLatin1(c.singular));
        w->Text1(1)->setText(QString::fromLatin1(c.plural));
        m_boxes.clear();
        QTest::mouseClick(w->Command3D1(), Qt::LeftButton);
        ASSERT_EQ(m_boxes.shown().size(), 1);
        EXPECT_EQ(m_boxes.shown()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(m_boxes.shown()[0].style, platform::vbExclamation);
        EXPECT_EQ(m_boxes.shown()[0].title, "Alteração da Moeda");
        // The focus goes to the first box at fault, and the stored defaults stay as they were.
        EXPECT_TRUE(w->Text1(c.box)->hasFocus());
        EXPECT_EQ(sistema("m_sg"), "Real");
        EXPECT_EQ(sistema("m_pl"), "Reais");
    }
}

TEST_F(ConfiguraTest, EachOperationTellsTheClosedPortAndThePrintersAnswer) {
    // A port that does not open is told, and the operation still goes to the driver,
    // whose answer gives the second message; the port is closed in every case.
    const struct {
        const char* name;
        qint16 port;
        qint16 answer;
        QStringList messages;
        QList<int> styles;
    } cases[] = {
        {"all well", 1, 1, {kSent}, {64}},
        {"printer refuses", 1, 0, {QString()}, {16}},
        {"port closed", 0, 0, {kNoPort, QString()}, {16, 16}},
    };
    const struct {
        const char* name;
        QString title;
        QString failure;
        std::function<void(Configura*)> press;
    } operations[] = {
        {"currency", QStringLiteral("Alteração da Moeda"), QStringLiteral("Erro na alteração da moeda."),
         [](Configura* w) { QTest::mouseClick(w->Command3D1(), Qt::LeftButton); }},
        {"payee registration", QStringLiteral("Cadastro de Favorecido"),
         QStringLiteral("Erro no cadastro do favorecido."),
         [](Configura* w) {
             // Filled in inside the press, so each case sends a valid slot and name.
             w->Text2(0)->setText(QStringLiteral("07"));
             w->Text2(1)->setText(QStringLiteral("Maria"));
             QTest::mouseClick(w->Command3D2(), Qt::LeftButton);
         }},
        {"payee deletion", QStringLiteral("Exclusão de Favorecido"),
         QStringLiteral("Erro na exclusão do favorecido."),
         [](Configura* w) {
             w->Text3()->setText(QStringLiteral("07"));
             QTest::mouseClick(w->Command3D4(), Qt::LeftButton);
         }},
    };
    Configura* w = open();
    ASSERT_TRUE(w);
    for (const auto& op : operations) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(op.name) + ", " + c.name);
            ::testing::Mock::VerifyAndClearExpectations(&m_printer);
            m_printer.answerAsHealthyPrinter();
            ON_CALL(m_printer, IniciaPorta(_)).WillByDefault(Return(c.port));
            ON_CALL(m_printer, AlteraMoeda(_, _)).WillByDefault(Return(c.answer));
            ON_CALL(m_printer, IncluiFavorecido(_, _)).WillByDefault(Return(c.answer));
            ON_CALL(m_printer, ExcluiFavorecido(_)).WillByDefault(Return(c.answer));
            EXPECT_CALL(m_printer, FechaPorta()).Times(1);
            // A different currency name is stored first, so the check below shows that the
            // operation itself stored the boxes' value.
            LeGravaIni(QStringLiteral("Sistema"), QStringLiteral("m_sg"), QStringLiteral("Antigo"));
            m_boxes.clear();

            op.press(w);

            // An empty message in a case stands for the operation's own failure text.
            QStringList expected = c.messages;
            for (QString& m : expected)
                if (m.isEmpty()) m = op.failure;
            EXPECT_EQ(m_boxes.texts(), expected);
            // Styles and titles are checked only as far as both lists reach; the texts check above
            // already covers the count.
            for (qsizetype i = 0; i < m_boxes.shown().size() && i < c.styles.size(); ++i) {
                EXPECT_EQ(m_boxes.shown()[i].style, c.styles[i]);
                EXPECT_EQ(m_boxes.shown()[i].title, op.title);
            }
            if (op.title == u"Alteração da Moeda")
                EXPECT_EQ(sistema("m_sg"), "Real") << "stored whatever the printer answers";
        }
    }
}

TEST_F(ConfiguraTest, PayeeIsSentToItsSlotWithTheNameCutTrimmedAndConverted) {
    Configura* w = open();
    ASSERT_TRUE(w);
    typeInto(w->Text2(0), QStringLiteral("7"), w->Text2(1));
    // The one-digit slot is padded to two digits on leaving.
    EXPECT_EQ(w->Text2(0)->text(), "07");
    const QString longName = QStringLiteral("  José da Conceição") + QString(60, u'x');
    typeInto(w->Text2(1), longName, w->Command3D2());
    EXPECT_EQ(w->Text2(1)->text(), longName.left(48)) << "cut as it is pasted";

    // The slot is sent as typed; the name is cut to 48 characters, trimmed, then converted.
    EXPECT_CALL(m_printer, IncluiFavorecido(QByteArray("07"), ConverteTexto(longName.left(48).trimmed())));
    m_boxes.clear();
    QTest::mouseClick(w->Command3D2(), Qt::LeftButton);
    EXPECT_EQ(m_boxes.texts(), QStringList{kSent});
}

TEST_F(ConfiguraTest, PayeeRegistrationNeedsASlotAndAName) {
    // An empty slot is reported before an empty name, and the focus goes to the box at fault.
    const struct {
        const char* slot;
        const char* name;
        int box;
        const char* message;
    } cases[] = {
        {"", "Maria", 0, "O código do favorecido não pode ser vazio."},
        {"", "", 0, "O código do favorecido não pode ser vazio."},
        {"07", "", 1, "O nome do favorecido não pode ser vazio."},
    };
    Configura* w = open();
    ASSERT_TRUE(w);
    EXPECT_CALL(m_printer, IniciaPorta(_)).Times(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        w->Text2(0)->setText(QString::fromLatin1(c.slot));
        w->Text2(1)->setText(QString::fromLatin1(c.name));
        m_boxes.clear();
        QTest::mouseClick(w->Command3D2(), Qt::LeftButton);
        ASSERT_EQ(m_boxes.shown().size(), 1);
        EXPECT_EQ(m_boxes.shown()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(m_boxes.shown()[0].style, platform::vbExclamation);
        EXPECT_EQ(m_boxes.shown()[0].title, "Cadastro de Favorecido");
        EXPECT_TRUE(w->Text2(c.box)->hasFocus());
    }
}

TEST_F(ConfiguraTest, SlotBoxesTakeTwoDigitsAndAreWrittenWithTwoOnLeaving) {
    // Only digits get in, at most two, and leaving pads a single digit with a zero: "123" keeps
    // "12", "-1" keeps "1" and leaves as "01", and letters or "*" leave the box empty.
    const struct {
        const char* typed;
        const char* whileTyping;
        const char* left;
    } cases[] = {
        {"7", "7", "07"},  {"42", "42", "42"}, {"123", "12", "12"}, {"ab", "", ""},
        {"-1", "1", "01"}, {"4a", "4", "04"},  {"*", "", ""},       {"00", "00", "00"},
    };
    Configura* w = open();
    ASSERT_TRUE(w);
    // Both slot boxes, for registration and for deletion, follow the same rule.
    for (QLineEdit* box : {w->Text2(0), w->Text3()}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(box->objectName().toStdString() + " " + c.typed);
            box->setFocus(Qt::TabFocusReason);
            box->clear();
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            EXPECT_EQ(box->text(), QString::fromLatin1(c.whileTyping));
            w->Text1(0)->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.left));
        }
    }
    // None of these inputs raises a message.
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(ConfiguraTest, TodosDeletesEverySlotAndIsClearedByEnteringTheSlotBox) {
    Configura* w = open();
    ASSERT_TRUE(w);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QTest::mouseClick(w->Option3D2(), Qt::LeftButton);
        EXPECT_TRUE(w->Option3D2()->isChecked());
        EXPECT_EQ(w->Text3()->text(), "*");

        EXPECT_CALL(m_printer, ExcluiFavorecido(QByteArray("*")));
        m_boxes.clear();
        QTest::mouseClick(w->Command3D4(), Qt::LeftButton);
        EXPECT_EQ(m_boxes.texts(), QStringList{kSent});
        ::testing::Mock::VerifyAndClearExpectations(&m_printer);

        // Entering the box unticks "Todos"; the "*" goes when the box is left.
        QTest::mouseClick(w->Text3(), Qt::LeftButton);
        EXPECT_FALSE(w->Option3D2()->isChecked());
        EXPECT_EQ(w->Text3()->text(), "*");
        w->Command3D4()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(w->Text3()->text(), "");
    }

    // Neither a slot nor "Todos": refused before the printer.
    EXPECT_CALL(m_printer, ExcluiFavorecido(_)).Times(0);
    m_boxes.clear();
    QTest::mouseClick(w->Command3D4(), Qt::LeftButton);
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text,
              "O código do favorecido não pode ser vazio ou a opção 'Todos' deve estar assinalada.");
    EXPECT_EQ(m_boxes.shown()[0].style, platform::vbExclamation);
    // This title reads Favorecidos, unlike the title of the one-slot deletion.
    EXPECT_EQ(m_boxes.shown()[0].title, "Exclusão de Favorecidos");
    EXPECT_TRUE(w->Text3()->hasFocus());
}

TEST_F(ConfiguraTest, SelfTestPrintsThePageAfterThePaperIsIn) {
    Configura* w = open();
    ASSERT_TRUE(w);
    // Cancel on the paper question prints nothing.
    EXPECT_CALL(m_printer, FormataTX(_, _, _, _, _, _)).Times(0);
    m_boxes.queueAnswer(platform::vbCancel);
    QTest::mouseClick(w->Command3D9(), Qt::LeftButton);
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, "Insira o papel na impressora.");
    EXPECT_EQ(m_boxes.shown()[0].style, platform::vbOKCancel | platform::vbInformation);
    EXPECT_EQ(m_boxes.shown()[0].title, "Auto-teste na impressora");
    ::testing::Mock::VerifyAndClearExpectations(&m_printer);

    // Without a queued Cancel, the converted page for COM2 is sent, with 3 as the second argument.
    EXPECT_CALL(m_printer, FormataTX(ConverteTexto(PaginaAutoTeste(QStringLiteral("COM2"))), 3, _, _, _, _));
    m_boxes.clear();
    QTest::mouseClick(w->Command3D9(), Qt::LeftButton);
    EXPECT_EQ(m_boxes.texts(), QStringList{"Insira o papel na impressora."});
}

TEST(PaginaAutoTeste, CentredLinesEndedByLineFeedsNamingThePort) {
    const QString page = PaginaAutoTeste(QStringLiteral("COM3"));
    EXPECT_FALSE(page.contains(u'\r'));
    ASSERT_TRUE(page.endsWith(u'\n'));
    // chopped(1) drops the final line feed, so the split yields 16 lines rather than an empty
    // 17th.
    const QStringList lines = page.chopped(1).split(u'\n');
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], QString(35, u' ') + "AUTO - TESTE");
    EXPECT_EQ(lines[2], QString(27, u' ') + "Impressora de Cheques - Quillmar");
    EXPECT_EQ(lines[6], QString(31, u' ') + "Indústria Brasileira");
    EXPECT_EQ(lines[15], QString(20, u' ') + "Comunicação OK - Impressora instalada na COM3");
    const int blank[] = {1, 3, 4, 7, 8, 13, 14};
    for (int i : blank)
        EXPECT_TRUE(lines[i].isEmpty()) << i;
    // The maker's lines: their lengths and indents.
    const struct {
        int line, blanks, length;
    } maker[] = {{5, 35, 13}, {9, 27, 29}, {10, 20, 43}, {11, 24, 34}, {12, 28, 28}};
    // Each maker line is checked by indent and length only: exactly the given number of spaces,
    // then a non-space.
    for (const auto& m : maker) {
        SCOPED_TRACE(m.line);
        EXPECT_EQ(lines[m.line].size(), m.blanks + m.length);
        EXPECT_EQ(lines[m.line].left(m.blanks + 1).trimmed().size(), 1);
    }
}

// The emulated printer keeps what the window sends in its memory and prints the page.
TEST_F(ConfiguraTest, EmulatedPrinterKeepsTheNamesAndPayeesAndPrintsTheSelfTest) {
    // The emulated driver replaces the mock, so the calls reach a printer that keeps its state in
    // the test folder.
    kx4132::EmulatedKx41 printer(path(QStringLiteral("KX41PRN")));
    kx4132::setDriver(&printer);
    Configura* w = open();
    ASSERT_TRUE(w);

    w->Text1(0)->setText(QStringLiteral("Peso"));
    w->Text1(1)->setText(QStringLiteral("Pesos"));
    QTest::mouseClick(w->Command3D1(), Qt::LeftButton);
    for (const char* slot : {"07", "12"}) {
        w->Text2(0)->setText(QString::fromLatin1(slot));
        w->Text2(1)->setText(QStringLiteral("João Ávila ") + slot);
        QTest::mouseClick(w->Command3D2(), Qt::LeftButton);
    }
    w->Text3()->setText(QStringLiteral("07"));
    QTest::mouseClick(w->Command3D4(), Qt::LeftButton);
    QTest::mouseClick(w->Command3D9(), Qt::LeftButton);

    // Four sends succeed (currency, two payees and a deletion), then the paper question, whose
    // default answer lets the page print.
    EXPECT_EQ(m_boxes.texts(), QStringList({kSent, kSent, kSent, kSent, "Insira o papel na impressora."}));
    EXPECT_EQ(printer.currencySingular(), "Peso");
    EXPECT_EQ(printer.currencyPlural(), "Pesos");
    // Deleting slot 07 leaves only 12.
    EXPECT_EQ(printer.payeeSlots(), QStringList{"12"});
    EXPECT_EQ(printer.payee(QStringLiteral("12")), "João Ávila 12");
    const QStringList papers = QDir(printer.paperFolder()).entryList(QDir::Files);
    ASSERT_EQ(papers.size(), 1);
    QFile paper(QDir(printer.paperFolder()).filePath(papers[0]));
    ASSERT_TRUE(paper.open(QIODevice::ReadOnly));
    // Exactly one paper file is written, and it carries the port line for COM2.
    EXPECT_TRUE(QString::fromUtf8(paper.readAll()).contains("Comunicação OK - Impressora instalada na COM2"));
}
