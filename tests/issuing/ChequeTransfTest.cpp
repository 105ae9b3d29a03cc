/*
 * Drives the ChequeTransf window for transfer checks through its boxes, buttons and keys, and
 * checks what reaches a mocked printer driver and the message boxes. PrinterWindowFixture supplies
 * the mock m_printer, the recorded and answerable boxes m_boxes, and the settings and file
 * helpers. A test that swaps in its own driver with kx4132::setDriver puts m_printer back before
 * finishing. A print runs in this order: the document prompt, the checks of the fields, MontaValor
 * for the words, IniciaPorta, then TravaDoc(1), the face through FormataTX and TravaDoc(0). With a
 * comment, a back prompt and the back follow, then FechaPorta. F4 and F8 keep or clear values
 * under InfoTransf in KX41.ini, and the next opening loads them.
 */
#include "issuing/ChequeTransf.h"

#include "foundation/CodePage.h"
#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "foundation/Openers.h"
#include "issuing/TransferPage.h"
#include "kx4132/EmulatedKx41.h"
#include "platform/MultiLineBox.h"
#include "platform/Text.h"
#include "support/PrinterWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

using platform::Forms::isLoaded;
using ::testing::_;
using ::testing::DoAll;
using ::testing::InSequence;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::SaveArg;
using ::testing::StrictMock;

namespace {

// This is the window caption, which is also the title of its refusal boxes and prompts.
const QString kCaption = QStringLiteral("Impressão de Cheque Transferência");
const QString kInsira = QStringLiteral("Insira o Documento.");
const QString kVerso = QStringLiteral("Posicione o cheque para a impressão do verso.");
const QString kNaoCadastrado = QStringLiteral("Banco não cadastrado.");
const QString kProblemas = QStringLiteral("Problemas com a impressao do cheque");
// This layout line is stored under ChequeTransf/001 in SetUp. The text after the semicolon is the
// bank name shown in Label1(6).
const QString kPadrao =
    QStringLiteral("002,005,007,012,012,015,015,091,023,008,060,093,060,093    ; BANCO EXEMPLO");
// These are the words for 1.234,56 as the mocked MontaValor returns them. The face later shows
// them in capitals with trailing asterisks.
const QString kPalavras =
    QStringLiteral("Mil, Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos.");

// A check that passes every test of the window.
struct Transf {
    QString banco = QStringLiteral("001");
    QString valor = QStringLiteral("1.234,56");
    QString agencia = QStringLiteral("0123 Centro");
    QString conta = QStringLiteral("45678-9");
    QString cidade = QStringLiteral("São Paulo");
    QString data = QStringLiteral("15/03/2024");
    QString numero = QStringLiteral("000123");
    // Left empty so that, by default, no back prompt and no back are printed.
    QString comentario;
};

class ChequeTransfTest : public PrinterWindowFixture {
protected:
    // The fixture must set up first, because the current folder and settings below depend on
    // DirAplicacao and the settings file it prepares.
    void SetUp() override {
        PrinterWindowFixture::SetUp();
        // The driver writes the words where the application stands.
        QDir::setCurrent(DirAplicacao);
        // IniciaPorta is expected to receive this port name.
        PortaSerial = QStringLiteral("COM2");
        healthy(m_printer);
        // Registering bank 001 lets the default Transf pass the bank lookup.
        LeGravaIni(QStringLiteral("ChequeTransf"), QStringLiteral("001"), kPadrao);
    }

    // A printer that takes everything and words every amount as 1.234,56.
    static void healthy(MockDriver& printer) {
        printer.answerAsHealthyPrinter();
        // Every amount gets the same words, so tests that don't care about MontaValor still get a
        // face.
        ON_CALL(printer, MontaValor).WillByDefault(WritesWords(platform::toCp1252(kPalavras)));
    }

    // The boxes are cleared after showing, so only messages raised after opening are counted.
    ChequeTransf* open() {
        platform::Forms::show<ChequeTransf>();
        ChequeTransf* w = shownWindow<ChequeTransf>();
        m_boxes.clear();
        return w;
    }
    // All windows are closed first, so the next show runs the loading of remembered values again.
    ChequeTransf* reopen() {
        closeAllWindows();
        return open();
    }

    // Leaves a box as Tab does and lets its leaving rule have its say.
    static void leave(QWidget* box) {
        QTest::keyClick(box, Qt::Key_Tab);
        // qWait(0) lets queued focus events run before settle.
        QTest::qWait(0);
        settle();
    }

    // The boxes as the program puts text into them: no leaving rule runs.
    static void fill(ChequeTransf* w, const Transf& t) {
        w->txtBanco()->setText(t.banco);
        w->Label1(6)->setText(QStringLiteral("BANCO EXEMPLO"));
        w->txtValor()->setText(t.valor);
        w->txtAgencia()->setText(t.agencia);
        w->txtConta()->setText(t.conta);
        w->txtCidade()->setText(t.cidade);
        w->txtData()->setText(t.data);
        w->txtNumeroCheque()->setText(t.numero);
        w->txtComentario()->setText(t.comentario);
    }

    QString remembered(const char* key) const {
        // LeGravaIni called with an empty value gives back what is stored under the key.
        return LeGravaIni(QStringLiteral("InfoTransf"), QString::fromLatin1(key), QString());
    }

    // Answers the driver's check face and keeps it.
    void keepTexts(MockDriver& printer) {
        // Every text sent to FormataTX is recorded and answered with 1, face and back alike.
        ON_CALL(printer, FormataTX).WillByDefault([this](const QByteArray& texto, auto...) -> qint16 {
            m_sent << texto;
            return 1;
        });
    }

    QList<QByteArray> m_sent;
};

QString fromPrinter(const QByteArray& bytes) {
    // The printer receives code page 850, so captured bytes are decoded with it before comparing.
    return platform::fromCp850(bytes);
}

} // namespace

// ---- Opening ---------------------------------------------------------------------------

TEST_F(ChequeTransfTest, OpensWithTodayAndNothingElseAndOnlyOnce) {
    AbreChequeTransf();
    ChequeTransf* w = platform::Forms::find<ChequeTransf>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    settle();
    EXPECT_EQ(w->windowTitle(), kCaption);
    EXPECT_EQ(w->txtData()->text(), "15/03/2024");
    for (QLineEdit* box :
         {w->txtBanco(), w->txtValor(), w->txtAgencia(), w->txtConta(), w->txtCidade(), w->txtNumeroCheque()})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    EXPECT_TRUE(w->txtComentario()->text().isEmpty());
    EXPECT_TRUE(w->Label1(6)->text().isEmpty());
    EXPECT_TRUE(w->txtBanco()->hasFocus());
    // A fresh window is not in copy mode.
    EXPECT_EQ(w->ModoCopia, 0);

    // An open window is only brought forward: what was typed stays.
    w->txtCidade()->setText("Recife");
    // A second open only brings the existing window forward; the typed city survives.
    AbreChequeTransf();
    EXPECT_EQ(platform::Forms::find<ChequeTransf>(), w);
    EXPECT_EQ(w->txtCidade()->text(), "Recife");
}

TEST_F(ChequeTransfTest, TabOrderAndBoxLimits) {
    ChequeTransf* w = open();
    ASSERT_TRUE(w);
    const QList<QWidget*> order{w->txtBanco(),  w->txtValor(), w->txtAgencia(),      w->txtConta(),
                                w->txtCidade(), w->txtData(),  w->txtNumeroCheque(), w->txtComentario(),
                                w->Opcoes(0),   w->Opcoes(2),  w->Opcoes(1)};
    // The buttons come in the chain as Imprimir, Cópia, Fechar, that is Opcoes 0, 2, 1.
    EXPECT_EQ(focusChainOrder(order), order);
    EXPECT_EQ(w->Opcoes(0)->text(), "&Imprimir");
    EXPECT_EQ(w->Opcoes(1)->text(), "&Fechar");
    EXPECT_EQ(w->Opcoes(2)->text(), "&Cópia");

    const struct {
        QLineEdit* box;
        int limit;
    } limits[] = {
        {w->txtAgencia(), 15}, {w->txtConta(), 12}, {w->txtCidade(), 12}, {w->txtNumeroCheque(), 12}};
    for (const auto& l : limits) {
        // Twenty characters are typed, and each box keeps only up to its limit.
        retype(l.box, QString(20, u'x'));
        EXPECT_EQ(l.box->text().size(), l.limit) << l.box->objectName().toStdString();
    }
    // 32767 is QLineEdit's default maxLength, so the bank box sets none.
    EXPECT_EQ(w->txtBanco()->maxLength(), 32767) << "no limit";
}

// ---- Remembered values -----------------------------------------------------------------

TEST_F(ChequeTransfTest, F4RemembersEachBoxAndTheNextOpeningLoadsIt) {
    ChequeTransf* w = open();
    ASSERT_TRUE(w);
    const struct {
        QLineEdit* (ChequeTransf::*box)() const;
        const char* key;
        const char* text;
    } boxes[] = {
        {&ChequeTransf::txtBanco, "Banco", "001"},
        {&ChequeTransf::txtValor, "Valor", "1234,5"},
        {&ChequeTransf::txtAgencia, "Agencia", "0123"},
        {&ChequeTransf::txtConta, "Conta", "99-1"},
        {&ChequeTransf::txtCidade, "Cidade", "Natal"},
        {&ChequeTransf::txtNumeroCheque, "NumeroCheque", "77"},
    };
    for (const auto& b : boxes) {
        // This calls the box accessor through the pointer to member in the table.
        QLineEdit* box = (w->*b.box)();
        box->setText(QString::fromUtf8(b.text));
        focus(box);
        QTest::keyClick(box, Qt::Key_F4);
        // F4 writes at once, with no need to close the window.
        EXPECT_EQ(remembered(b.key), QString::fromUtf8(b.text)) << b.key;
    }
    w->txtComentario()->setText("Nominal");
    QTest::keyClick(w->txtComentario(), Qt::Key_F4);
    EXPECT_EQ(remembered("Comentario"), "Nominal");

    // The date is not kept: F4 and F8 leave it and the settings alone.
    w->txtData()->setText("01/01/2024");
    QTest::keyClick(w->txtData(), Qt::Key_F4);
    QTest::keyClick(w->txtData(), Qt::Key_F8);
    EXPECT_EQ(w->txtData()->text(), "01/01/2024");
    EXPECT_EQ(remembered("Data"), "-2");

    // Reopening loads each remembered value into its box, but not the date, which starts as today.
    w = reopen();
    ASSERT_TRUE(w);
    for (const auto& b : boxes)
        EXPECT_EQ((w->*b.box)()->text(), QString::fromUtf8(b.text)) << b.key << ": loaded as stored";
    EXPECT_EQ(w->txtComentario()->text(), "Nominal");
    EXPECT_EQ(w->txtData()->text(), "15/03/2024");
    // Loading sets the box text without running the bank lookup.
    EXPECT_TRUE(w->Label1(6)->text().isEmpty()) << "the name waits for the bank box to be left";
}

TEST_F(ChequeTransfTest, F8ClearsTheBoxAndItsRememberedValue) {
    LeGravaIni("InfoTransf", "Agencia", "0123");
    LeGravaIni("InfoTransf", "Cidade", "Natal");
    ChequeTransf* w = open();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->txtAgencia()->text(), "0123");

    focus(w->txtAgencia());
    QTest::keyClick(w->txtAgencia(), Qt::Key_F8);
    EXPECT_TRUE(w->txtAgencia()->text().isEmpty());
    // F8 stores a single blank rather than removing the key. The blank reads back as an empty box
    // after reopening.
    EXPECT_TRUE(readFile("KX41.ini").contains("Agencia= ")) << readFile("KX41.ini").toStdString();

    // F4 in an emptied box writes nothing: the earlier value stays.
    w->txtCidade()->clear();
    focus(w->txtCidade());
    QTest::keyClick(w->txtCidade(), Qt::Key_F4);
    // F4 in an empty box does not overwrite the remembered value with nothing.
    EXPECT_EQ(remembered("Cidade"), "Natal");

    // A remembered blank reads back as an empty box.
    w = reopen();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->txtAgencia()->text(), "");
    EXPECT_EQ(w->txtCidade()->text(), "Natal");
}

TEST_F(ChequeTransfTest, F4AndF8TellWhatTheSettingsFileCannotKeep) {
    LeGravaIni("InfoTransf", "Cidade", "Natal");
    // This makes writing KX41.ini fail. kIniNaoGravado is the fixture's text for that failure.
    makeIniReadOnly();
    ChequeTransf* w = open();
    ASSERT_TRUE(w);
    const QByteArray before = readFile("KX41.ini");

    w->txtAgencia()->setText("0123");
    focus(w->txtAgencia());
    QTest::keyClick(w->txtAgencia(), Qt::Key_F4);
    EXPECT_EQ(m_boxes.texts(), QStringList{kIniNaoGravado});

    m_boxes.clear();
    focus(w->txtCidade());
    QTest::keyClick(w->txtCidade(), Qt::Key_F8);
    EXPECT_EQ(m_boxes.texts(), QStringList{kIniNaoGravado});
    EXPECT_TRUE(w->txtCidade()->text().isEmpty()) << "the box is cleared all the same";

    // An emptied box asks nothing to be kept, so there is nothing to tell.
    m_boxes.clear();
    QTest::keyClick(w->txtCidade(), Qt::Key_F4);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    // The settings file stays byte for byte as before all three keys.
    EXPECT_EQ(readFile("KX41.ini"), before);
}

TEST_F(ChequeTransfTest, CommentIsRememberedOnOneLineAndComesBackCut) {
    ChequeTransf* w = open();
    ASSERT_TRUE(w);
    w->txtComentario()->setText("Linha um\r\nlinha dois");
    focus(w->txtComentario());
    QTest::keyClick(w->txtComentario(), Qt::Key_F4);
    // The line break is kept as a single blank on one line.
    EXPECT_EQ(remembered("Comentario"), "Linha um linha dois");

    w->txtComentario()->setText(QString(190, u'c'));
    QTest::keyClick(w->txtComentario(), Qt::Key_F4);
    w = reopen();
    ASSERT_TRUE(w);
    // After reopening, only the first 159 of the 190 characters are in the box.
    EXPECT_EQ(w->txtComentario()->text(), QString(159, u'c'));
}

// ---- The comment box -------------------------------------------------------------------

TEST_F(ChequeTransfTest, CommentBoxTakes190CharactersTypedPastedOrPut) {
    ChequeTransf* w = open();
    ASSERT_TRUE(w);
    platform::MultiLineBox* box = w->txtComentario();
    focus(box);
    // Typing stops at 190 characters: 200 typed, 190 kept.
    typeInto(box, QString(200, u'a'));
    EXPECT_EQ(box->text(), QString(190, u'a'));

    box->clear();
    typeInto(box, QString(180, u'a'));
    QApplication::clipboard()->setText(QString(20, u'b'));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // 180 are already in and 20 pasted, so 10 fit.
    EXPECT_EQ(box->text(), QString(180, u'a') + QString(10, u'b')) << "a paste takes what fits";

    // Ctrl+Enter breaks the line rather than printing; a break counts as two characters,
    // as the box always counted it.
    box->setText("ab");
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
    typeInto(box, "c");
    EXPECT_EQ(box->text(), "ab\r\nc");
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    // 188 characters plus a break counted as two already make 190, so "bb" is dropped.
    box->setText(QString(188, u'a') + "\r\nbb");
    EXPECT_EQ(box->text(), QString(188, u'a') + "\r\n");
}

// ---- Leaving the bank and the amount ---------------------------------------------------

TEST_F(ChequeTransfTest, LeavingTheBankBoxLooksItsLayoutUp) {
    // A code whose stored line is no layout is refused like an unknown code.
    LeGravaIni("ChequeTransf", "033", "lixo");
    ChequeTransf* w = open();
    ASSERT_TRUE(w);

    retype(w->txtBanco(), "001");
    leave(w->txtBanco());
    EXPECT_EQ(w->Label1(6)->text(), "BANCO EXEMPLO");
    EXPECT_TRUE(w->txtValor()->hasFocus());
    EXPECT_TRUE(m_boxes.shown().isEmpty());

    for (const char* refused : {"999", "033"}) {
        SCOPED_TRACE(refused);
        m_boxes.clear();
        retype(w->txtBanco(), refused);
        leave(w->txtBanco());
        ASSERT_EQ(m_boxes.shown().size(), 1);
        EXPECT_EQ(m_boxes.shown()[0].text, kNaoCadastrado);
        EXPECT_EQ(m_boxes.shown()[0].style, 48);
        EXPECT_EQ(m_boxes.shown()[0].title, kCaption);
        // A refusal empties the box and keeps the focus there. The bank name shown before is not
        // cleared.
        EXPECT_TRUE(w->txtBanco()->text().isEmpty());
        EXPECT_TRUE(w->txtBanco()->hasFocus());
        EXPECT_EQ(w->Label1(6)->text(), "BANCO EXEMPLO") << "the name shown before stays";
    }

    // An empty box is left freely; a blank after the code finds it all the same.
    m_boxes.clear();
    leave(w->txtBanco());
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_TRUE(w->txtValor()->hasFocus());
    w->Label1(6)->clear();
    // The trailing blank is ignored for the lookup but kept in the box.
    retype(w->txtBanco(), "001 ");
    leave(w->txtBanco());
    EXPECT_EQ(w->Label1(6)->text(), "BANCO EXEMPLO");
    EXPECT_EQ(w->txtBanco()->text(), "001 ");
}

TEST_F(ChequeTransfTest, LeavingTheAmountBoxFormatsItOrEmptiesIt) {
    ChequeTransf* w = open();
    ASSERT_TRUE(w);
    const struct {
        const char* typed;
        // A refused amount is emptied silently and the focus stays in the box.
        const char* shown; // "" emptied, the focus back
    } cases[] = {
        {"1000", "1.000,00"}, {"12,5", "12,50"},   {"-5", "-5,00"},
        {"abc", ""},          {"10000000000", ""}, {"9999999999,99", "9.999.999.999,99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        retype(w->txtValor(), c.typed);
        leave(w->txtValor());
        EXPECT_EQ(w->txtValor()->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(w->txtValor()->hasFocus(), !*c.shown);
        EXPECT_TRUE(m_boxes.shown().isEmpty()) << "silently";
    }
    w->txtValor()->clear();
    focus(w->txtValor());
    // An empty amount box is left freely and the focus moves on to the agency.
    leave(w->txtValor());
    EXPECT_TRUE(w->txtAgencia()->hasFocus());
}

// ---- The checks before printing --------------------------------------------------------

TEST_F(ChequeTransfTest, TheFirstFaultyFieldIsRefusedInOrder) {
    ChequeTransf* w = open();
    ASSERT_TRUE(w);
    const struct {
        const char* name;
        QString Transf::*field;
        const char* value;
        const char* message; // nullptr: passes, up to the document prompt
        QLineEdit* (ChequeTransf::*focus)() const;
    } cases[] = {
        {"empty bank", &Transf::banco, "", "O campo 'Banco' não pode ser vazio.", &ChequeTransf::txtBanco},
        {"empty amount", &Transf::valor, "", "O campo 'Valor' não pode ser vazio.", &ChequeTransf::txtValor},
        {"zero", &Transf::valor, "0,00", "O campo 'Valor' deve ser maior que zero.", &ChequeTransf::txtValor},
        {"negative", &Transf::valor, "-5,00", "O campo 'Valor' deve ser maior que zero.",
         &ChequeTransf::txtValor},
        {"no amount", &Transf::valor, "abc", "O campo 'Valor' deve ser maior que zero.",
         &ChequeTransf::txtValor},
        {"beyond words", &Transf::valor, "10.000.000.000,00", "O campo 'Valor' deve ser maior que zero.",
         &ChequeTransf::txtValor},
        {"fifty cents", &Transf::valor, "0,50", nullptr, nullptr},
        {"empty agency", &Transf::agencia, "", "O campo 'Nº/Nome Agência' não pode ser vazio.",
         &ChequeTransf::txtAgencia},
        {"blank agency", &Transf::agencia, " ", nullptr, nullptr},
        {"empty account", &Transf::conta, "", "O campo 'Nº Conta' não pode ser vazio.",
         &ChequeTransf::txtConta},
        {"empty city", &Transf::cidade, "", "O campo 'Cidade' não pode ser vazio.", &ChequeTransf::txtCidade},
        {"empty date", &Transf::data, "", "Data inválida.", &ChequeTransf::txtData},
        {"31 April", &Transf::data, "31/04/2024", "Data inválida.", &ChequeTransf::txtData},
        {"no check number", &Transf::numero, "", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The box the last case left the focus in is left in good order.
        fill(w, Transf());
        focus(w->Opcoes(0));
        settle();
        Transf t;
        t.*c.field = QString::fromUtf8(c.value);
        fill(w, t);
        m_boxes.clear();
        // Cancel at the document prompt ends a passing case before any printing.
        m_boxes.queueAnswer(platform::vbCancel);
        w->Opcoes(0)->click();
        QTest::qWait(0);
        ASSERT_EQ(m_boxes.shown().size(), 1);
        EXPECT_EQ(m_boxes.shown()[0].text, c.message ? QString::fromUtf8(c.message) : kInsira);
        EXPECT_EQ(m_boxes.shown()[0].style, c.message ? 48 : 65);
        EXPECT_EQ(m_boxes.shown()[0].title, kCaption);
        // After a pass, the focus goes back to the bank box.
        QWidget* focused = c.focus ? static_cast<QWidget*>((w->*c.focus)()) : w->txtBanco();
        EXPECT_EQ(QApplication::focusWidget(), focused);
    }
}

TEST_F(ChequeTransfTest, EnterMovesOnAndPrintsFromTheComment) {
    ChequeTransf* w = open();
    ASSERT_TRUE(w);
    fill(w, Transf());
    const QList<QWidget*> road{w->txtBanco(),  w->txtValor(), w->txtAgencia(),      w->txtConta(),
                               w->txtCidade(), w->txtData(),  w->txtNumeroCheque(), w->txtComentario()};
    focus(road[0]);
    for (int i = 0; i + 1 < road.size(); ++i) {
        // Enter moves to the next box in the same order as Tab.
        QTest::keyClick(road[i], Qt::Key_Return);
        QTest::qWait(0);
        EXPECT_EQ(QApplication::focusWidget(), road[i + 1]) << i;
    }
    EXPECT_TRUE(m_boxes.shown().isEmpty());

    m_boxes.queueAnswer(platform::vbCancel);
    // Enter in the comment box presses Imprimir instead of breaking the line.
    QTest::keyClick(w->txtComentario(), Qt::Key_Return);
    EXPECT_EQ(m_boxes.texts(), QStringList{kInsira});
    EXPECT_TRUE(w->txtComentario()->text().isEmpty()) << "Enter breaks no line";
    EXPECT_TRUE(w->txtBanco()->hasFocus());

    // Its checks included.
    w->txtCidade()->clear();
    m_boxes.clear();
    focus(w->txtComentario());
    QTest::keyClick(w->txtComentario(), Qt::Key_Return);
    // Printing from the comment runs the same field checks as the button.
    EXPECT_EQ(m_boxes.texts(), QStringList{"O campo 'Cidade' não pode ser vazio."});
    EXPECT_TRUE(w->txtCidade()->hasFocus());
}

// The bank box's refusal speaks first and the button does nothing more.
TEST_F(ChequeTransfTest, BankRefusedOnLeavingStopsTheButton) {
    for (int button : {0, 2}) {
        SCOPED_TRACE(button);
        ChequeTransf* w = reopen();
        ASSERT_TRUE(w);
        fill(w, Transf());
        StrictMock<MockDriver> printer;
        // With a StrictMock in place, any driver call fails the test.
        kx4132::setDriver(&printer);
        retype(w->txtBanco(), "999");
        m_boxes.clear();
        // A mouse click moves the focus, so the bank box's leaving rule runs first and its refusal
        // stops the button.
        QTest::mouseClick(w->Opcoes(button), Qt::LeftButton);
        QTest::qWait(0);
        settle();
        EXPECT_EQ(m_boxes.texts(), QStringList{kNaoCadastrado});
        EXPECT_TRUE(w->txtBanco()->hasFocus());
        EXPECT_EQ(w->ModoCopia, 0);
        kx4132::setDriver(&m_printer);
    }
}

// ---- Printing: what reaches the driver, in order ---------------------------------------

TEST_F(ChequeTransfTest, FaceThenTheBackAfterTheSecondPrompt) {
    ChequeTransf* w = open();
    ASSERT_TRUE(w);
    Transf t;
    t.comentario = QStringLiteral("Depositar até\r\nsexta");
    fill(w, t);
    StrictMock<MockDriver> printer;
    QByteArray face;
    {
        InSequence order;
        // The amount reaches MontaValor without grouping, with the currency's singular and plural.
        EXPECT_CALL(printer, MontaValor(QByteArray("1234,56"), QByteArray("real"), QByteArray("reais")))
            .WillOnce(WritesWords(kPalavras.toLatin1()));
        EXPECT_CALL(printer, IniciaPorta(QByteArray("COM2"))).WillOnce(Return(1));
        EXPECT_CALL(printer, TravaDoc(1)).WillOnce(Return(1));
        // This is the face. Its bytes are saved to check the layout below.
        EXPECT_CALL(printer, FormataTX(_, 2, 0, 0, 0, 0)).WillOnce(DoAll(SaveArg<0>(&face), Return(1)));
        // The document is released after the face. The back prompt then comes before the document
        // is taken again for the back.
        EXPECT_CALL(printer, TravaDoc(0)).WillOnce(Return(1));
        EXPECT_CALL(printer, TravaDoc(1)).WillOnce(Return(1));
        // As typed: not trimmed, not in capitals, its line break kept; in the printer's code page.
        EXPECT_CALL(printer, FormataTX(ConverteTexto("Depositar até\r\nsexta\r\n"), 2, 0, 0, 0, 0))
            .WillOnce(Return(1));
        EXPECT_CALL(printer, TravaDoc(0)).WillOnce(Return(1));
        EXPECT_CALL(printer, FechaPorta()).WillOnce(Return(1));
    }
    kx4132::setDriver(&printer);
    w->Opcoes(0)->click();

    EXPECT_EQ(m_boxes.texts(), (QStringList{kInsira, kVerso}));
    EXPECT_EQ(m_boxes.shown()[1].style, 65);
    EXPECT_EQ(m_boxes.shown()[1].title, kCaption);
    const QStringList lines = fromPrinter(face).split(u'\n');
    // 21 lines, then a CR line, then ESC @, split on newlines, give 23 pieces.
    ASSERT_EQ(lines.size(), 23) << "21 lines, CR, then ESC @";
    // The amount sits in parentheses after 73 blanks on the second line.
    EXPECT_EQ(lines[1], QString(73, u' ') + "(1.234,56)");
    EXPECT_EQ(lines[4].trimmed(),
              "MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS*************");
    EXPECT_TRUE(lines[11].startsWith(QString(48, u' ') + "SÃO PAULO"));
    EXPECT_EQ(lines[21], "\r");
    EXPECT_EQ(lines[22], "\x1B@");
    // ValorExtenso keeps the words' case. Only the printed face is in capitals.
    EXPECT_EQ(ValorExtenso, "Mil, Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos*************");
    EXPECT_TRUE(w->txtBanco()->hasFocus());
    EXPECT_EQ(w->txtComentario()->text(), "Depositar até\r\nsexta") << "the boxes keep what was typed";
    EXPECT_TRUE(logRows().isEmpty()) << "transfer checks are not logged";
}

TEST_F(ChequeTransfTest, BackOnlyForACommentAndOnlyAfterOk) {
    const struct {
        const char* name;
        const char* comentario;
        int answer; // at the back prompt
        bool back;
    } cases[] = {
        {"no comment, no prompt", "", 0, false},
        {"blanks are a comment", "   ", platform::vbOK, true},
        {"Cancel skips the back", "Nominal", platform::vbCancel, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChequeTransf* w = reopen();
        ASSERT_TRUE(w);
        Transf t;
        t.comentario = QString::fromUtf8(c.comentario);
        fill(w, t);
        NiceMock<MockDriver> printer;
        healthy(printer);
        // The face is printed once in every case. The back text only prints after OK at the back
        // prompt.
        EXPECT_CALL(printer, FormataTX(_, 2, 0, 0, 0, 0)).Times(1);
        EXPECT_CALL(printer, FormataTX(ConverteTexto(t.comentario + "\r\n"), 2, 0, 0, 0, 0))
            .Times(c.back ? 1 : 0);
        EXPECT_CALL(printer, TravaDoc(1)).Times(c.back ? 2 : 1);
        EXPECT_CALL(printer, TravaDoc(0)).Times(c.back ? 2 : 1);
        EXPECT_CALL(printer, FechaPorta()).Times(1);
        kx4132::setDriver(&printer);
        // The first answer is for the document prompt. A second is queued only for cases that show
        // the back prompt.
        m_boxes.queueAnswer(platform::vbOK);
        if (c.answer) m_boxes.queueAnswer(c.answer);
        w->Opcoes(0)->click();
        // Any comment, blanks included, brings the back prompt.
        const QStringList prompts = *c.comentario ? QStringList{kInsira, kVerso} : QStringList{kInsira};
        EXPECT_EQ(m_boxes.texts(), prompts);
        kx4132::setDriver(&m_printer);
    }
}

TEST_F(ChequeTransfTest, CancelAtTheDocumentPromptDoesNothing) {
    ChequeTransf* w = open();
    ASSERT_TRUE(w);
    fill(w, Transf());
    StrictMock<MockDriver> printer;
    kx4132::setDriver(&printer);
    m_boxes.queueAnswer(platform::vbCancel);
    w->Opcoes(0)->click();
    EXPECT_EQ(m_boxes.texts(), QStringList{kInsira});
    // With Cancel, the StrictMock proves no driver call was made.
    EXPECT_EQ(m_boxes.shown()[0].style, 65);
}

TEST_F(ChequeTransfTest, CopyPrintsItsHeaderAndTextAndNoBack) {
    ChequeTransf* w = open();
    ASSERT_TRUE(w);
    Transf t;
    t.comentario = QStringLiteral("Nominal à empresa");
    fill(w, t);
    StrictMock<MockDriver> printer;
    QByteArray copia;
    {
        InSequence order;
        EXPECT_CALL(printer, MontaValor(_, _, _)).WillOnce(WritesWords(kPalavras.toLatin1()));
        EXPECT_CALL(printer, IniciaPorta(QByteArray("COM2"))).WillOnce(Return(1));
        EXPECT_CALL(printer, TravaDoc(1)).WillOnce(Return(1));
        EXPECT_CALL(printer,
                    FormataTX(ConverteTexto("          CóPIA DE CHEQUE TRANSFERÊNCIA\r\n"), 2, 0, 0, 1, 0))
            .WillOnce(Return(0)); // the header's answer is not looked at
        EXPECT_CALL(printer, FormataTX(_, 2, 0, 0, 0, 0)).WillOnce(DoAll(SaveArg<0>(&copia), Return(1)));
        EXPECT_CALL(printer, TravaDoc(0)).WillOnce(Return(1));
        EXPECT_CALL(printer, FechaPorta()).WillOnce(Return(1));
    }
    kx4132::setDriver(&printer);
    w->Opcoes(2)->click();

    EXPECT_EQ(m_boxes.texts(), QStringList{kInsira}) << "no back prompt, no failure";
    const QString text = fromPrinter(copia);
    // The copy starts with three blank lines, then the bank code and name, the check number and
    // the amount on one line.
    EXPECT_TRUE(text.startsWith("\n\n\n001 - BANCO EXEMPLO" + QString(27, u' ') + "Nº 000123" +
                                QString(14, u' ') + "1.234,56\n"))
        << text.toStdString();
    // In the copy the comment ends the text in capitals, unlike the back, which prints it as
    // typed.
    EXPECT_TRUE(text.endsWith("\n\n\nNOMINAL À EMPRESA\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString(24, u' ') + "SÃO PAULO"));
    EXPECT_EQ(w->ModoCopia, 0);
    EXPECT_TRUE(w->txtBanco()->hasFocus());
}

// "&Cópia" refused by a check leaves no copy mode behind: the next "&Imprimir" prints the check.
TEST_F(ChequeTransfTest, CopyModeLastsForOnePress) {
    ChequeTransf* w = open();
    ASSERT_TRUE(w);
    Transf t;
    t.cidade.clear();
    fill(w, t);
    w->Opcoes(2)->click();
    EXPECT_EQ(m_boxes.texts(), QStringList{"O campo 'Cidade' não pode ser vazio."});
    EXPECT_EQ(w->ModoCopia, 0);

    w->txtCidade()->setText("Recife");
    m_boxes.clear();
    // After the refused copy, Imprimir must print the face only, with no copy header.
    EXPECT_CALL(m_printer, FormataTX(_, 2, 0, 0, 1, 0)).Times(0);
    EXPECT_CALL(m_printer, FormataTX(_, 2, 0, 0, 0, 0)).Times(1);
    w->Opcoes(0)->click();
    EXPECT_EQ(m_boxes.texts(), QStringList{kInsira});
}

TEST_F(ChequeTransfTest, AFailureIsReportedWithTheClosingAnswer) {
    const struct {
        const char* name;
        qint16 face;
        qint16 back;
        qint16 fecha;
        const char* title; // nullptr: no failure box
    } cases[] = {
        {"all well", 1, 1, 1, nullptr},
        {"face failed, back printed well", 0, 1, 1, "Impressão do Cheque (001)"},
        {"back failed", 1, 0, 7, "Impressão do Cheque (007)"},
        {"port that never opened", -1, -1, 0, "Impressão do Cheque (000)"},
        {"text taken, page lost before the port closed", 1, 1, 0, "Impressão do Cheque (000)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChequeTransf* w = reopen();
        ASSERT_TRUE(w);
        Transf t;
        t.comentario = "Nominal";
        fill(w, t);
        NiceMock<MockDriver> printer;
        healthy(printer);
        // The first call answers the face and the second the back.
        EXPECT_CALL(printer, FormataTX(_, 2, 0, 0, 0, 0)).WillOnce(Return(c.face)).WillOnce(Return(c.back));
        // ON_CALL sets FechaPorta's answer without requiring the call.
        ON_CALL(printer, FechaPorta).WillByDefault(Return(c.fecha));
        kx4132::setDriver(&printer);
        w->Opcoes(0)->click();
        if (c.title) {
            EXPECT_EQ(m_boxes.texts(), (QStringList{kInsira, kVerso, kProblemas}));
            EXPECT_EQ(m_boxes.shown().last().title, QString::fromUtf8(c.title));
            EXPECT_EQ(m_boxes.shown().last().style, 48);
        } else {
            EXPECT_EQ(m_boxes.texts(), (QStringList{kInsira, kVerso}));
        }
        kx4132::setDriver(&m_printer);
    }
}

// A code restored from the settings was never left: the bank is looked at again
// before the port opens.
TEST_F(ChequeTransfTest, BankWithoutAPrintableLayoutIsRefusedBeforeThePortOpens) {
    // Code 002 has no layout at all, 033 has an unreadable one, and 104 places two fields on top
    // of each other.
    LeGravaIni("ChequeTransf", "033", "033,abc");
    // City and agency on one line and one column: the page would drop both.
    LeGravaIni("ChequeTransf", "104",
               "002,005,007,012,012,012,015,091,023,008,060,093,060,093    ; BANCO SOBREPOSTO");
    for (const char* code : {"002", "033", "104"}) {
        SCOPED_TRACE(code);
        // The remembered code is loaded into the box without its leaving rule having run.
        LeGravaIni("InfoTransf", "Banco", code);
        ChequeTransf* w = reopen();
        ASSERT_TRUE(w);
        ASSERT_EQ(w->txtBanco()->text(), code);
        Transf t;
        t.banco = code;
        fill(w, t);
        StrictMock<MockDriver> printer;
        kx4132::setDriver(&printer);
        w->Opcoes(0)->click();
        // The refusal comes after the document prompt, and the StrictMock proves it comes before
        // any driver call.
        EXPECT_EQ(m_boxes.texts(), (QStringList{kInsira, kNaoCadastrado}));
        EXPECT_EQ(m_boxes.shown().last().title, kCaption);
        EXPECT_EQ(m_boxes.shown().last().style, 48);
        EXPECT_TRUE(w->txtBanco()->text().isEmpty());
        EXPECT_TRUE(w->txtBanco()->hasFocus());
        kx4132::setDriver(&m_printer);
    }
}

// Capitals first, then the printer's code page, over the whole face.
TEST_F(ChequeTransfTest, AccentedCapitalsReachThePrinterInItsCodePage) {
    ChequeTransf* w = open();
    ASSERT_TRUE(w);
    Transf t;
    t.valor = "3,00";
    t.agencia = "Conceição";
    t.conta = "ção-1";
    fill(w, t);
    keepTexts(m_printer);
    // MontaValor returns lowercase accented words in code page 1252. The face must hold them in
    // capitals.
    EXPECT_CALL(m_printer, MontaValor(QByteArray("3,00"), _, _))
        .WillOnce(WritesWords(platform::toCp1252("Três Reais.")));
    w->Opcoes(0)->click();
    ASSERT_EQ(m_sent.size(), 1);
    const QByteArray face = m_sent[0];
    // Each expected text is passed through ConverteTexto, the same conversion the face uses.
    for (const char* text : {"TRÊS REAIS*", "SÃO PAULO", "CONCEIÇÃO", "ÇÃO-1"})
        EXPECT_TRUE(face.contains(ConverteTexto(QString::fromUtf8(text)))) << text;
    EXPECT_TRUE(face.contains("TR\xD2S")) << "Ê is 0xD2 in code page 850";
    // No code page 1252 byte of the accent may reach the printer.
    EXPECT_FALSE(face.contains(platform::toCp1252("Ê")));
}

// The whole road on the emulated printer, read back from its paper.
TEST_F(ChequeTransfTest, OnTheEmulatedPrinter) {
    // The emulated printer writes each printed sheet as a file in its paper folder.
    kx4132::EmulatedKx41 printer(path("KX41PRN"));
    kx4132::setDriver(&printer);
    ChequeTransf* w = open();
    ASSERT_TRUE(w);
    retype(w->txtBanco(), "001");
    // Enter in the bank box runs the lookup and moves on. Enter in the amount box formats the
    // amount.
    QTest::keyClick(w->txtBanco(), Qt::Key_Return);
    QTest::qWait(0);
    typeInto(w->txtValor(), "1234,56");
    QTest::keyClick(w->txtValor(), Qt::Key_Return);
    QTest::qWait(0);
    EXPECT_EQ(w->txtValor()->text(), "1.234,56");
    typeInto(w->txtAgencia(), "0123 Centro");
    typeInto(w->txtConta(), "45678-9");
    typeInto(w->txtCidade(), "São Paulo");
    typeInto(w->txtComentario(), "Nominal à empresa");
    // Enter in the comment box prints. The date keeps today's value from the opening.
    QTest::keyClick(w->txtComentario(), Qt::Key_Return);
    EXPECT_EQ(m_boxes.texts(), (QStringList{kInsira, kVerso}));

    const QStringList sheets = QDir(printer.paperFolder()).entryList(QDir::Files);
    // There are two sheets, the face and then the back, in the order the folder lists them.
    ASSERT_EQ(sheets.size(), 2);
    QFile faceFile(printer.paperFolder() + "/" + sheets[0]);
    ASSERT_TRUE(faceFile.open(QIODevice::ReadOnly));
    const QStringList face = QString::fromUtf8(faceFile.readAll()).split(u'\n');
    ASSERT_GE(face.size(), 21);
    EXPECT_EQ(face[1], QString(73, u' ') + "(1.234,56)");
    // The words line starts after 18 blanks.
    EXPECT_EQ(face[4], QString(18, u' ') +
                           "MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS*************");
    // The line after the words is filled with 89 asterisks after 6 blanks.
    EXPECT_EQ(face[6], QString(6, u' ') + QString(89, u'*'));
    // City and agency start at column 48, with the date and the account on the same lines.
    EXPECT_EQ(face[11], QString(48, u' ') + "SÃO PAULO" + QString(17, u' ') + "15/03/2024");
    EXPECT_EQ(face[14], QString(48, u' ') + "0123 CENTRO" + QString(15, u' ') + "45678-9");
    QFile backFile(printer.paperFolder() + "/" + sheets[1]);
    ASSERT_TRUE(backFile.open(QIODevice::ReadOnly));
    // The back holds the comment as typed, not in capitals.
    EXPECT_EQ(QString::fromUtf8(backFile.readAll()), "Nominal à empresa\n");
    // Printing a transfer check adds nothing to the Log table.
    EXPECT_TRUE(logRows().isEmpty());
}
