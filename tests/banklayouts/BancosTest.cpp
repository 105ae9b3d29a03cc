/*
 * Exercises the normal-cheque bank register (Bancos), which keeps each bank as a 15-column row
 * (code, name and 13 positions) in the Bancos table of KX41.MDB. It mirrors the layout into the
 * Formato settings key and, when the user answers Yes, sends it through the mocked printer driver.
 * Adding stores the row and Formato before the printer is called, and a printer failure is
 * reported after storing. Changing rewrites the row, Formato and list line. Removing needs only
 * the code of a chosen line. Failed database writes leave everything unchanged and keep the boxes.
 * Message boxes are recorded by m_boxes, whose queued answers stand in for the user.
 */
#include "banklayouts/Ajusta.h"
#include "banklayouts/BankFixture.h"

#include <QDir>
#include <QFile>

using ::testing::_;
using ::testing::Return;

namespace {

// The printer question asked before a layout is sent.
const QString kQuestion = QStringLiteral("Deseja Atualizar na Impressora?");
// The layout the printer receives: the 13 three-digit positions joined by commas, without the
// name.
const QString kDefaultLayoutText = QStringLiteral("001,005,007,010,013,092,017,009,011,050,031,040,065");
// The Formato value: each position in two digits (001 as 01, 092 as 92), then four spaces, "; "
// and the name.
const QString kFormato = QStringLiteral("01,05,07,10,13,92,17,09,11,50,31,40,65    ; BANCO EXEMPLO");

// Builds a row in table order: code, name, then the 13 positions.
QStringList row(const char* code, const char* name, const QStringList& positions) {
    return QStringList{QString::fromLatin1(code), QString::fromLatin1(name)} + positions;
}

} // namespace

class BancosTest : public BankFixture {
protected:
    // Bank 001 BANCO EXEMPLO with the default layout, added with the printer question
    // answered as given.
    Bancos* addExample(int answer) {
        Bancos* w = openBancos();
        EXPECT_TRUE(w);
        if (!w) return nullptr;
        fill(w, "1", "BANCO EXEMPLO", kDefaultNormal);
        // The queued answer replies to the printer question.
        m_boxes.queueAnswer(answer);
        press(w->Command3D1[0]);
        return w;
    }
    void storeExample() {
        // Writes the row straight into the table, so no Formato key exists and the printer is
        // never told.
        sql(QStringLiteral("INSERT INTO Bancos VALUES ('001', 'BANCO EXEMPLO', ") +
            QStringLiteral("'001','005','007','010','013','092','017','009','011','050','031','040','065')"));
    }
};

TEST_F(BancosTest, OpensEmptyWithOnlyIncluirAndFecharAndItsTabOrder) {
    // Added out of order so that the list's sorting by code shows.
    addBank("237", "Bradesco");
    addBank("001", "Banco do Brasil");
    Bancos* w = openBancos();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Cadastro de Bancos");
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(linesOf(w->List1), QStringList({"001 - Banco do Brasil", "237 - Bradesco"}));
    // Only Incluir (0) and Fechar (3) start enabled.
    const bool enabled[4] = {true, false, false, true};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->Command3D1[i]->isEnabled(), enabled[i]) << i;
    EXPECT_TRUE(w->Text1[0]->isEnabled());
    EXPECT_EQ(w->SSCommand1->text(), "Imprimir Lista");

    QList<QWidget*> chain;
    for (QLineEdit* box : w->Text1)
        chain << box;
    for (QPushButton* b : w->Command3D1)
        chain << b;
    chain << w->List1 << w->Command3D2 << w->Text2 << w->SSCommand1;
    EXPECT_EQ(focusChainOrder(chain), chain);
}

TEST_F(BancosTest, AddingWithYesStoresTheRowAndFormatoBeforeTheLayoutGoesToThePrinter) {
    // Runs while the printer is called, proving that the row and Formato were already stored by
    // then.
    EXPECT_CALL(m_printer, IncluiBanco(QByteArray("001"), kDefaultLayoutText.toLatin1())).WillOnce([this] {
        // The printer hears of the bank only once it is stored.
        EXPECT_EQ(bancos().size(), 1);
        EXPECT_EQ(ini("Formato", "001"), kFormato);
        return qint16(1);
    });
    Bancos* w = addExample(platform::vbYes);
    ASSERT_TRUE(w);
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, kQuestion);
    EXPECT_EQ(m_boxes.shown()[0].style, platform::vbYesNo);
    EXPECT_EQ(m_boxes.shown()[0].title, "Comando KX41");
    EXPECT_EQ(bancos(), QList<QStringList>{row("001", "BANCO EXEMPLO", kDefaultNormal)});
    EXPECT_EQ(linesOf(w->List1), QStringList{"001 - BANCO EXEMPLO"});
    // All 15 boxes are cleared after a successful add.
    EXPECT_EQ(texts(w->Text1), QStringList(15, QString()));
    EXPECT_FALSE(w->Command3D1[1]->isEnabled());
}

TEST_F(BancosTest, AddingWithNoStoresWithoutThePrinter) {
    // Answering No never even opens the port.
    EXPECT_CALL(m_printer, IniciaPorta(_)).Times(0);
    EXPECT_CALL(m_printer, IncluiBanco(_, _)).Times(0);
    ASSERT_TRUE(addExample(platform::vbNo));
    EXPECT_EQ(bancos().size(), 1);
    EXPECT_EQ(ini("Formato", "001"), kFormato);
}

TEST_F(BancosTest, RepeatedCodeIsRefusedBeforeThePrinterQuestion) {
    storeExample();
    EXPECT_CALL(m_printer, IncluiBanco(_, _)).Times(0);
    ASSERT_TRUE(addExample(platform::vbYes));
    // The refusal is the only box, so the printer question is never asked for a repeated code.
    EXPECT_EQ(m_boxes.texts(), QStringList{"Codigo ja cadastrado..."});
    EXPECT_EQ(m_boxes.shown()[0].title, "Erro");
    EXPECT_EQ(m_boxes.shown()[0].style, platform::vbExclamation);
    EXPECT_EQ(bancos().size(), 1);
    EXPECT_EQ(ini("Formato", "001"), "-2");
}

TEST_F(BancosTest, ChangingAShownBankRewritesItsRowFormatoAndPrinterLayout) {
    storeExample();
    addBank("237", "Bradesco");
    Bancos* w = openBancos();
    ASSERT_TRUE(w);
    clickLine(w->List1, 0);
    EXPECT_EQ(texts(w->Text1), row("001", "BANCO EXEMPLO", kDefaultNormal));
    // A chosen line locks the code box and enables all four buttons.
    EXPECT_FALSE(w->Text1[0]->isEnabled());
    for (QPushButton* b : w->Command3D1)
        EXPECT_TRUE(b->isEnabled());

    QStringList moved = kDefaultNormal;
    moved[8] = "014"; // the payee three columns right
    fill(w, "", "BANCO NOVO", moved);
    EXPECT_CALL(m_printer, IncluiBanco(QByteArray("001"),
                                       QByteArray("001,005,007,010,013,092,017,009,014,050,031,040,065")));
    m_boxes.queueAnswer(platform::vbYes);
    press(w->Command3D1[1]);
    EXPECT_EQ(bancos()[0], row("001", "BANCO NOVO", moved));
    EXPECT_EQ(bancos()[1][1], "Bradesco");
    EXPECT_EQ(ini("Formato", "001"), "01,05,07,10,13,92,17,09,14,50,31,40,65    ; BANCO NOVO");
    // Unlike the transfer register, the list line here is rewritten with the new name.
    EXPECT_EQ(linesOf(w->List1), QStringList({"001 - BANCO NOVO", "237 - Bradesco"}));
}

TEST_F(BancosTest, RemovingNeedsOnlyTheCodeAndLeavesFormatoAndPrinter) {
    // A null name shows as "237 - " in the list and as an empty box.
    addBank("237", nullptr); // every field but the code Null
    storeExample();
    ASSERT_EQ(LeGravaIni("Formato", "237", "x"), "1");
    Bancos* w = openBancos();
    ASSERT_TRUE(w);
    const int line = linesOf(w->List1).indexOf("237 - ");
    ASSERT_GE(line, 0);
    clickLine(w->List1, line);
    EXPECT_EQ(texts(w->Text1), QStringList({"237"}) + QStringList(14, QString()));
    EXPECT_CALL(m_printer, IniciaPorta(_)).Times(0);
    // Command3D1[2] is Excluir. It asks nothing and touches neither the Formato key nor the
    // printer.
    press(w->Command3D1[2]);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_EQ(bancos().size(), 1);
    EXPECT_EQ(ini("Formato", "237"), "x");
    EXPECT_EQ(linesOf(w->List1), QStringList{"001 - BANCO EXEMPLO"});
}

// A whole row is removed only with every box filled, as it is added or changed; a row
// that lacks a field can never fill them all.
TEST_F(BancosTest, RemovingAWholeRowAsksForEveryBox) {
    storeExample();
    // Row 341 is stored with an empty name, and sorts after 001.
    sql("INSERT INTO Bancos VALUES ('341', '', '001','005','007','010','013','092','017','009','011','050',"
        "'031','040','065')");
    Bancos* w = openBancos();
    ASSERT_TRUE(w);
    EXPECT_CALL(m_printer, IniciaPorta(_)).Times(0);
    const struct {
        const char* name;
        int emptied;
    } refused[] = {{"the name", 1}, {"a line", 2}, {"the year's column", 14}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        clickLine(w->List1, 0);
        QLineEdit* box = w->Text1[c.emptied];
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        press(w->Command3D1[2]);
        ASSERT_EQ(m_boxes.texts(), QStringList{"Campo Inválido..."});
        EXPECT_EQ(m_boxes.shown()[0].title, "Erro");
        EXPECT_EQ(m_boxes.shown()[0].style, platform::vbExclamation);
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(bancos().size(), 2);
    }

    m_boxes.clear();
    clickLine(w->List1, 0);
    press(w->Command3D1[2]);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_EQ(linesOf(w->List1), QStringList{"341 - "});

    // Its name was stored empty: the code is enough.
    clickLine(w->List1, 0);
    ASSERT_EQ(w->Text1[1]->text(), "");
    press(w->Command3D1[2]);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_TRUE(bancos().isEmpty());
}

TEST_F(BancosTest, ChangeOrRemovalWithoutAChosenLineStoresNothing) {
    storeExample();
    for (int button : {1, 2}) {
        SCOPED_TRACE(button);
        m_boxes.clear();
        Bancos* w = openBancos();
        ASSERT_TRUE(w);
        clickLine(w->List1, 0);
        // Searching refills the list without a chosen line; the boxes stay filled.
        QTest::keyClicks(w->Text2, "0");
        settle();
        EXPECT_FALSE(w->temLinhaSelecionada());
        fill(w, "", "OUTRO NOME", kDefaultNormal);
        EXPECT_CALL(m_printer, IncluiBanco(_, _)).Times(0);
        // Alterar and Excluir are refused alike: the boxes are emptied, Alterar is disabled and
        // the code box is unlocked.
        press(w->Command3D1[button]);
        EXPECT_EQ(m_boxes.texts(), QStringList{"Selecione um banco..."});
        EXPECT_EQ(bancos(), QList<QStringList>{row("001", "BANCO EXEMPLO", kDefaultNormal)});
        EXPECT_EQ(texts(w->Text1), QStringList(15, QString()));
        EXPECT_FALSE(w->Command3D1[1]->isEnabled());
        EXPECT_TRUE(w->Text1[0]->isEnabled());
        // Closed so that each button starts from a freshly opened register.
        w->close();
        settle();
    }
}

TEST_F(BancosTest, IncluirOnAShownBankStartsANewOneWithoutAsking) {
    storeExample();
    Bancos* w = openBancos();
    ASSERT_TRUE(w);
    w->activateWindow();
    clickLine(w->List1, 0);
    // Incluir on a chosen line only clears the boxes and asks no printer question.
    press(w->Command3D1[0]);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_EQ(texts(w->Text1), QStringList(15, QString()));
    EXPECT_TRUE(w->Text1[0]->isEnabled());
    EXPECT_FALSE(w->Command3D1[1]->isEnabled());
    EXPECT_EQ(bancos().size(), 1);
}

TEST_F(BancosTest, LayoutThePrinterWouldRefuseIsNotStored) {
    Bancos* w = openBancos();
    ASSERT_TRUE(w);
    QStringList bad = kDefaultNormal;
    bad[0] = "006";
    fill(w, "001", "BANCO EXEMPLO", bad);
    EXPECT_CALL(m_printer, IncluiBanco(_, _)).Times(0);
    m_boxes.queueAnswer(platform::vbYes);
    press(w->Command3D1[0]);
    // The second box is the printer-side refusal. Nothing is stored and the box keeps 006.
    ASSERT_EQ(m_boxes.shown().size(), 2);
    EXPECT_EQ(m_boxes.shown()[1].title, "KX41 Printer Error");
    EXPECT_TRUE(bancos().isEmpty());
    EXPECT_EQ(ini("Formato", "001"), "-2");
    EXPECT_EQ(w->Text1[2]->text(), "006");
}

TEST_F(BancosTest, PrinterFailureIsToldAfterTheBankIsStored) {
    const struct {
        const char* name;
        qint16 port, sent;
    } cases[] = {{"port does not open", 0, 1}, {"driver refuses", 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql("DELETE FROM Bancos");
        m_boxes.clear();
        // ON_CALL sets the return values afresh for each case.
        ON_CALL(m_printer, IniciaPorta(_)).WillByDefault(Return(c.port));
        ON_CALL(m_printer, IncluiBanco(_, _)).WillByDefault(Return(c.sent));
        Bancos* w = addExample(platform::vbYes);
        ASSERT_TRUE(w);
        ASSERT_EQ(m_boxes.shown().size(), 2);
        EXPECT_EQ(m_boxes.shown()[1].text, "Erro de comunicação com a impressora.");
        EXPECT_EQ(m_boxes.shown()[1].style, platform::vbCritical);
        EXPECT_EQ(bancos().size(), 1);
        EXPECT_EQ(linesOf(w->List1), QStringList{"001 - BANCO EXEMPLO"});
        w->close();
        settle();
    }
}

TEST_F(BancosTest, FailedDatabaseWriteIsToldAndNothingFollows) {
    storeExample();
    // Each trigger aborts one kind of write: insert, update or delete.
    sql("CREATE TRIGGER recusa BEFORE INSERT ON Bancos BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    sql("CREATE TRIGGER recusa2 BEFORE UPDATE ON Bancos BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    sql("CREATE TRIGGER recusa3 BEFORE DELETE ON Bancos BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    EXPECT_CALL(m_printer, IncluiBanco(_, _)).Times(0);
    Bancos* w = openBancos();
    ASSERT_TRUE(w);
    const struct {
        const char* name;
        int button;
        const char* message;
    } cases[] = {
        {"add", 0, "Problemas na gravação do banco no arquivo KX41.MDB"},
        {"change", 1, "Problemas na gravação do banco no arquivo KX41.MDB"},
        {"remove", 2, "Problemas na exclusão do banco no arquivo KX41.MDB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        if (c.button == 0) {
            fill(w, "002", "OUTRO", kDefaultNormal);
        } else {
            clickLine(w->List1, 0);
        }
        m_boxes.queueAnswer(platform::vbYes);
        press(w->Command3D1[c.button]);
        EXPECT_EQ(m_boxes.texts().last(), QString::fromUtf8(c.message));
        EXPECT_EQ(m_boxes.shown().last().title, "Erro");
        // The boxes are kept for another try.
        EXPECT_FALSE(w->Text1[0]->text().isEmpty());
        // Formato is not written for the code in the box, whichever button failed.
        EXPECT_EQ(ini("Formato", w->Text1[0]->text().toLatin1().constData()), "-2");
        // Restores the opening state: code box unlocked, boxes empty, only Incluir and Fechar
        // enabled.
        w->Text1[0]->setEnabled(true);
        for (QLineEdit* box : w->Text1)
            box->clear();
        w->HabilitaBotoes(true, false, false, true);
    }
    EXPECT_EQ(bancos(), QList<QStringList>{row("001", "BANCO EXEMPLO", kDefaultNormal)});
}

TEST_F(BancosTest, FailedSettingsWriteIsToldAndThePrinterStillUpdated) {
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder in its place" : "read-only");
        breakIni(folder);
        sql(QStringLiteral("DELETE FROM Bancos"));
        // The expectation is cleared at the end of each pass, so the one call is counted per pass.
        EXPECT_CALL(m_printer, IncluiBanco(_, _)).Times(1);
        ASSERT_TRUE(addExample(platform::vbYes));
        // The settings failure follows the question. The bank is still stored and the printer is
        // still told.
        EXPECT_EQ(m_boxes.texts(), QStringList({kQuestion, "Problemas na alteracao do arquivo KX41.INI"}));
        EXPECT_EQ(bancos().size(), 1);
        ::testing::Mock::VerifyAndClearExpectations(&m_printer);
    }
}

TEST_F(BancosTest, BoxesTakeDigitsAndAreRewrittenOnLeaving) {
    Bancos* w = openBancos();
    ASSERT_TRUE(w);
    QLineEdit* l1 = w->Text1[2];
    l1->setFocus(Qt::TabFocusReason);
    // Position boxes keep digits only: "-5a" leaves "5".
    QTest::keyClicks(l1, "-5a");
    EXPECT_EQ(l1->text(), "5");
    // At most three digits are kept, so "123" after "5" gives "512".
    QTest::keyClicks(l1, "123");
    EXPECT_EQ(l1->text(), "512");
    QTest::keyClick(l1, Qt::Key_Backspace);
    QTest::keyClick(l1, Qt::Key_Backspace);
    // Return pads the box to three digits ("5" becomes "005") and moves focus to the next box.
    QTest::keyClick(l1, Qt::Key_Return);
    EXPECT_EQ(l1->text(), "005");
    EXPECT_TRUE(w->Text1[3]->hasFocus());

    QLineEdit* code = w->Text1[0];
    code->setFocus(Qt::TabFocusReason);
    // The code box follows the same rule, so "12a" becomes "012". The name box takes any text.
    QTest::keyClicks(code, "12a");
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(code->text(), "012");
    QTest::keyClicks(w->Text1[1], "12a Banco");
    QTest::keyClick(w->Text1[1], Qt::Key_Return);
    EXPECT_EQ(w->Text1[1]->text(), "12a Banco");

    w->Text1[14]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->Text1[14], Qt::Key_Return);
    EXPECT_TRUE(w->Command3D1[0]->hasFocus());
}

TEST_F(BancosTest, AjusteGraficoPreparesThePositionsOnlyWithCodeAndName) {
    Bancos* w = openBancos();
    ASSERT_TRUE(w);
    // With an empty name, Ajuste opens nothing and leaves the positions untouched.
    fill(w, "001", "", QStringList(13, QString()));
    press(w->Command3D2);
    EXPECT_FALSE(platform::Forms::find<Ajusta>());
    EXPECT_EQ(texts(w->Text1).mid(2), QStringList(13, QString()));

    fill(w, "001", "BANCO", QStringList(13, QString()));
    press(w->Command3D2);
    EXPECT_EQ(texts(w->Text1).mid(2), kDefaultNormal);
    // The defaults are also copied into the PosL and PosC globals.
    EXPECT_EQ((QStringList{PosL1, PosL5, PosC1, PosC8}), QStringList({"001", "013", "092", "065"}));
    ASSERT_TRUE(platform::Forms::find<Ajusta>());
    platform::Forms::unload<Ajusta>();

    QStringList onlyC1(13, QString());
    // With only the amount column typed, the others get 4 + 2 × index, and PosC2 follows as 016.
    onlyC1[5] = "92";
    fill(w, "001", "BANCO", onlyC1);
    press(w->Command3D2);
    EXPECT_EQ(texts(w->Text1).mid(2), QStringList({"004", "006", "008", "010", "012", "092", "016", "018",
                                                   "020", "022", "024", "026", "028"}));
    EXPECT_EQ(PosC2, "016");
}

TEST_F(BancosTest, ListingHandsOverTheWholeTableOrSaysThereIsNothing) {
    Bancos* w = openBancos();
    ASSERT_TRUE(w);
    // SSCommand1 lists the table. With no rows it only warns and leaves TipoBanco at 0.
    press(w->SSCommand1);
    EXPECT_EQ(m_boxes.texts(), QStringList{"Não Existe Lançamentos a Serem Impressos"});
    EXPECT_EQ(m_boxes.shown()[0].style, platform::vbExclamation);
    EXPECT_EQ(TipoBanco, 0);

    m_boxes.clear();
    storeExample();
    addBank("237", "Bradesco");
    // A search narrows the register's list, not the listing.
    QTest::keyClicks(w->Text2, "2");
    settle();
    int tipoWhileOpen = -1;
    // The hook reads TipoBanco while the listing is shown modally. The hook is removed right
    // after.
    platform::FormBase::setModalHook([&](platform::FormBase&) { tipoWhileOpen = TipoBanco; });
    press(w->SSCommand1);
    platform::FormBase::setModalHook({});
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_EQ(tipoWhileOpen, 1);
    EXPECT_EQ(TabelaLista, "Bancos");
    // Both rows are counted even though the search narrowed the list.
    EXPECT_EQ(QtdRegistros, 2);
    EXPECT_EQ(RsLista.RecordCount(), 2);
    EXPECT_EQ(TipoBanco, 0);
}

TEST_F(BancosTest, WithoutADatabaseTheRegisterClosesAgain) {
    // With the database file removed, openBancos gives no window.
    ASSERT_TRUE(QFile::remove(path("KX41.MDB")));
    EXPECT_FALSE(openBancos());
    EXPECT_EQ(m_boxes.texts(), QStringList{"O Banco de dados \"KX41.MDB\" nao foi encontrado!"});
    EXPECT_EQ(BancoAusente, 0);
}
