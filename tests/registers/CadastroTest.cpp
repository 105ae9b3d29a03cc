// The city and payee registers: the boxes, adding, changing and deleting, the refusals,
// the payees in the printer's slots, and opening from the menu or the search dialog.
#include "registers/Cadastro.h"

#include "foundation/Database.h"
#include "foundation/Openers.h"
#include "registers/Pesquisa.h"
#include "registers/RegistersFixture.h"
#include "registers/Saida.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>

using platform::Forms::find;
using namespace platform;

namespace {

// Bundles what differs between the two registers, so that one test body drives both of them: the
// menu opener, the lookup of the open window, the table, the length of the name box and whether
// printer questions are asked.
struct Kind {
    const char* name;
    void (*open)();
    Cadastro* (*window)();
    const char* table;
    int nameLength;
    bool payee;
};

// The lookups cast the found Cidade or Favorec form to its Cadastro base; each gives null when
// that window is not open.
const Kind kCities{"cities", AbreCidades, [] { return static_cast<Cadastro*>(find<Cidade>()); },
                   "Cidade", 20,          false};
const Kind kPayees{
    "payees", AbreFavorecidos, [] { return static_cast<Cadastro*>(find<Favorec>()); }, "Favorecido", 47,
    true};
const Kind kKinds[] = {kCities, kPayees};

// The questions the payee register asks before sending a payee to the printer or removing one from
// it.
const QString kIncluirImpressora = QStringLiteral("Deseja Incluir na Impressora?");
const QString kExcluirImpressora = QStringLiteral("Deseja Excluir na Impressora?");

class CadastroTest : public RegistersFixture {
protected:
    // Waits for the window to be active only if the opener made one, then settles pending events;
    // returns null when no window was created, as with a missing database.
    Cadastro* open(const Kind& k) {
        k.open();
        Cadastro* window = k.window();
        if (window) (void)QTest::qWaitForWindowActive(window);
        settle();
        return window;
    }

    void fill(const Kind& k) {
        // 00002 goes in before 00001, so the lists' order by code comes from the register and not
        // from insertion order.
        sql(QStringLiteral("INSERT INTO %1 (Codigo, Nome) VALUES ('00002', 'Santos'), ('00001', 'Campinas')")
                .arg(k.table));
    }

    // The register over Campinas (00001) and Santos (00002), no message shown yet.
    Cadastro* openFilled(const Kind& k) {
        // Clears the recorded message boxes first, so the later checks count only what the
        // register showed.
        m_boxes.clear();
        fill(k);
        return open(k);
    }

    static void closeWindow(Cadastro* w) {
        w->close();
        settle();
    }

    static bool browsing(const Cadastro* w) {
        // With no line picked, buttons 0 and 3 are enabled, 1 and 2 disabled, and the code box is
        // editable.
        return w->Command3D1[0]->isEnabled() && !w->Command3D1[1]->isEnabled() &&
               !w->Command3D1[2]->isEnabled() && w->Command3D1[3]->isEnabled() && w->codeBox()->isEnabled();
    }
    static bool picked(const Cadastro* w) {
        // With a line picked, buttons 1 and 2 are enabled and the code box is locked.
        return w->Command3D1[1]->isEnabled() && w->Command3D1[2]->isEnabled() && !w->codeBox()->isEnabled();
    }
};

} // namespace

TEST(CodigoCadastro, IsTheLeadingNumberWithFiveDigits) {
    const struct {
        const char* typed;
        const char* code;
    } cases[] = {
        {"12", "00012"}, {"abc", "00000"}, {"", ""},        {"00012", "00012"}, {"12a", "00012"},
        {" 7", "00007"}, {"1.5", "00002"}, {"-3", "00000"}, {"99999", "99999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codigoCadastro(QString::fromLatin1(c.typed)), QString::fromLatin1(c.code)) << c.typed;
}

TEST_F(CadastroTest, BoxesPadTheCodeOnLeavingAndKeepTheirLengths) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        Cadastro* w = open(k);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), k.payee ? "Cadastro de Favorecidos" : "Cadastro de Cidades");
        EXPECT_EQ(w->Label1[1]->text(), k.payee ? "Nome:" : "Cidade:");
        EXPECT_EQ(w->Imprime->text(), k.payee ? "Imprimir" : "Imprimir ");
        EXPECT_TRUE(browsing(w));
        // Six digits typed keep only five, so "123456" gives 12345, before the padding applies.
        for (const auto& [typed, code] : {std::pair{"12", "00012"}, {"abc", "00000"}, {"123456", "12345"}}) {
            retype(w->codeBox(), typed);
            QTest::keyClick(w->codeBox(), Qt::Key_Return);
            EXPECT_TRUE(w->nameBox()->hasFocus()) << "Enter moves to the name box";
            EXPECT_EQ(w->codeBox()->text(), code);
        }
        retype(w->codeBox(), "");
        // Leaving an empty code box leaves it empty rather than turning it into 00000.
        w->nameBox()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(w->codeBox()->text(), "");

        // Sixty characters are cut to the register's name length: 20 for cities and 47 for payees.
        retype(w->nameBox(), QString(60, u'x'));
        EXPECT_EQ(w->nameBox()->text().size(), k.nameLength);
        QTest::keyClick(w->nameBox(), Qt::Key_Return);
        EXPECT_TRUE(w->Command3D1[0]->hasFocus()) << "Enter in the name box goes to Incluir";
        closeWindow(w);
    }
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(CadastroTest, AddChangeAndDeleteARow) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        Cadastro* w = openFilled(k);
        ASSERT_TRUE(w);
        EXPECT_EQ(linesOf(w->List1), QStringList({"00001 - Campinas", "00002 - Santos"}));

        // The payee's printer questions are answered No here.
        m_boxes.queueAnswer(vbNo);
        retype(w->codeBox(), "3");
        retype(w->nameBox(), " Bauru ");
        click(w->Command3D1[Cadastro::Incluir]);
        // The code is padded to 00003 and the name is stored with its spaces.
        EXPECT_EQ(storedRows(k.table), QStringList({"00001=Campinas", "00002=Santos", "00003= Bauru "}));
        EXPECT_EQ(linesOf(w->List1).last(), "00003 -  Bauru ");
        EXPECT_EQ(w->codeBox()->text(), "");
        EXPECT_EQ(w->nameBox()->text(), "");
        EXPECT_TRUE(browsing(w));

        // Picking a line loads both boxes and locks the code box.
        clickLine(w->List1, "00003");
        EXPECT_TRUE(picked(w));
        EXPECT_EQ(w->codeBox()->text(), "00003");
        EXPECT_EQ(w->nameBox()->text(), " Bauru ");
        retype(w->nameBox(), "Bauru Novo");
        click(w->Command3D1[Cadastro::Alterar]);
        EXPECT_EQ(storedRows(k.table).last(), "00003=Bauru Novo");
        EXPECT_EQ(linesOf(w->List1).last(), "00003 - Bauru Novo");
        EXPECT_TRUE(browsing(w));
        EXPECT_TRUE(w->List1->selectedItems().isEmpty());
        EXPECT_EQ(w->nameBox()->text(), "");

        // For payees, this No answers the printer question that follows Excluir.
        m_boxes.queueAnswer(vbNo);
        clickLine(w->List1, "00001");
        click(w->Command3D1[Cadastro::Excluir]);
        EXPECT_EQ(storedRows(k.table), QStringList({"00002=Santos", "00003=Bauru Novo"}));
        EXPECT_EQ(linesOf(w->List1), QStringList({"00002 - Santos", "00003 - Bauru Novo"}));
        EXPECT_TRUE(browsing(w));

        const QStringList questions =
            k.payee ? QStringList{kIncluirImpressora, kExcluirImpressora} : QStringList{};
        EXPECT_EQ(m_boxes.texts(), questions);
        for (const auto& box : m_boxes.shown()) {
            EXPECT_EQ(box.style, vbYesNo);
            EXPECT_EQ(box.title, "Comando KX41");
        }
        EXPECT_TRUE(m_kx41->payeeSlots().isEmpty()) << "No sends nothing";

        click(w->Command3D1[Cadastro::Fechar]);
        EXPECT_FALSE(k.window());
        // Fechar closes the register's shared record set along with the window.
        EXPECT_FALSE(k.payee ? RsFavorecido.isOpen() : RsCidade.isOpen()) << "closing closes the table";
    }
}

TEST_F(CadastroTest, RefusedEntriesStoreNothingAndAskNothing) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        Cadastro* w = openFilled(k);
        ASSERT_TRUE(w);
        // Each case gives the typed boxes, the button, the expected message and the box that
        // should take focus; the duplicate-code case checks no focus.
        const struct {
            const char* name;
            const char* code;
            const char* nome;
            int button;
            QString message;
            QLineEdit* focus;
        } cases[] = {
            {"empty code", "", "Nome", Cadastro::Incluir, "Campo Inválido...", w->codeBox()},
            {"empty name", "5", "", Cadastro::Incluir, "Campo Inválido...", w->nameBox()},
            {"code stored", "2", "Outro", Cadastro::Incluir, "Codigo ja cadastrado...", nullptr},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            m_boxes.clear();
            retype(w->codeBox(), c.code);
            retype(w->nameBox(), c.nome);
            click(w->Command3D1[c.button]);
            ASSERT_EQ(m_boxes.shown().size(), 1);
            EXPECT_EQ(m_boxes.shown()[0].text, c.message);
            EXPECT_EQ(m_boxes.shown()[0].style, vbExclamation);
            EXPECT_EQ(m_boxes.shown()[0].title, "Erro");
            if (c.focus) EXPECT_TRUE(c.focus->hasFocus());
            EXPECT_EQ(w->nameBox()->text(), c.nome) << "the boxes stay";
            EXPECT_EQ(storedRows(k.table), QStringList({"00001=Campinas", "00002=Santos"}));
        }
        // A row deleted behind the window's back.
        clickLine(w->List1, "00002");
        // The row goes away while its line is picked, so Excluir finds nothing to delete and the
        // pick stays.
        sql(QStringLiteral("DELETE FROM %1 WHERE Codigo = '00002'").arg(k.table));
        m_boxes.clear();
        click(w->Command3D1[Cadastro::Excluir]);
        EXPECT_EQ(m_boxes.texts(), QStringList{"Codigo nao encontrado..."});
        EXPECT_TRUE(picked(w));
        EXPECT_TRUE(m_kx41->payeeSlots().isEmpty());
        closeWindow(w);
    }
}

TEST_F(CadastroTest, AddingAfterAPickTakesThreePresses) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        Cadastro* w = openFilled(k);
        ASSERT_TRUE(w);
        clickLine(w->List1, "00002");
        m_boxes.queueAnswer(vbNo);
        // The first Incluir with a line picked only enters new-entry mode, keeping the picked
        // boxes and line.
        click(w->Command3D1[Cadastro::Incluir]);
        EXPECT_TRUE(browsing(w)) << "new-entry mode";
        EXPECT_TRUE(w->codeBox()->hasFocus());
        EXPECT_EQ(w->codeBox()->text(), "00002");
        EXPECT_EQ(w->nameBox()->text(), "Santos");
        EXPECT_EQ(w->List1->selectedItems().size(), 1);

        retype(w->codeBox(), "7");
        // The second press pads the new code and drops the pick without storing anything.
        click(w->Command3D1[Cadastro::Incluir]);
        EXPECT_TRUE(w->List1->selectedItems().isEmpty()) << "the second press lets the pick go";
        EXPECT_EQ(w->codeBox()->text(), "00007");
        EXPECT_EQ(storedRows(k.table).size(), 2);

        m_boxes.queueAnswer(vbNo);
        // The third press stores 00007 under the kept name; payees are asked the printer question
        // on the first and third presses.
        click(w->Command3D1[Cadastro::Incluir]);
        EXPECT_EQ(storedRows(k.table).last(), "00007=Santos");
        EXPECT_EQ(m_boxes.texts(),
                  k.payee ? QStringList({kIncluirImpressora, kIncluirImpressora}) : QStringList{});
        closeWindow(w);
    }
}

TEST_F(CadastroTest, ChangeWithoutASelectedLineAsksForOne) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        Cadastro* w = openFilled(k);
        ASSERT_TRUE(w);
        clickLine(w->List1, "00002");
        // Typing into Text2 narrows the list to the lines that match, leaving Santos.
        retype(w->Text2, "Sa");
        EXPECT_EQ(linesOf(w->List1), QStringList{"00002 - Santos"});
        EXPECT_TRUE(picked(w)) << "the type-ahead keeps the buttons";
        // After the type-ahead, Alterar finds no selected line and asks for one instead of
        // storing.
        click(w->Command3D1[Cadastro::Alterar]);
        EXPECT_EQ(m_boxes.texts(),
                  QStringList{k.payee ? "Selecione um favorecido..." : "Selecione uma Cidade..."});
        EXPECT_EQ(linesOf(w->List1).size(), k.payee ? 1 : 2) << "cities reload in full, payees stay filtered";
        EXPECT_TRUE(browsing(w));
        EXPECT_EQ(storedRows(k.table).last(), "00002=Santos");
        closeWindow(w);
    }
}

TEST_F(CadastroTest, PayeesGoToTheirPrinterSlotsAndLeaveThemOnDelete) {
    Cadastro* w = open(kPayees);
    ASSERT_TRUE(w);
    retype(w->codeBox(), "101");
    retype(w->nameBox(), "  José ");
    click(w->Command3D1[Cadastro::Incluir]);
    // The name reaches slot 01 trimmed; both 00101 and 00201 end in 01 and land there.
    EXPECT_EQ(m_kx41->payeeSlots(), QStringList{"01"});
    EXPECT_EQ(m_kx41->payee("01"), "José");

    retype(w->codeBox(), "201");
    retype(w->nameBox(), "Maria");
    click(w->Command3D1[Cadastro::Incluir]);
    EXPECT_EQ(m_kx41->payee("01"), "Maria") << "00101 and 00201 share slot 01";

    // A stored payee sent again: pick it, Incluir, Yes.
    clickLine(w->List1, "00101");
    click(w->Command3D1[Cadastro::Incluir]);
    EXPECT_EQ(m_kx41->payee("01"), "José");

    m_boxes.queueAnswer(vbNo);
    clickLine(w->List1, "00201");
    click(w->Command3D1[Cadastro::Excluir]);
    EXPECT_EQ(m_kx41->payee("01"), "José") << "No keeps the slot";

    // Deleting 00101 without a queued No empties slot 01 and the table.
    clickLine(w->List1, "00101");
    click(w->Command3D1[Cadastro::Excluir]);
    EXPECT_TRUE(m_kx41->payeeSlots().isEmpty());
    EXPECT_TRUE(storedRows("Favorecido").isEmpty());
    EXPECT_EQ(m_boxes.texts(), QStringList({kIncluirImpressora, kIncluirImpressora, kIncluirImpressora,
                                            kExcluirImpressora, kExcluirImpressora}));
}

TEST_F(CadastroTest, FailuresAreToldAndAFailedWriteKeepsTheBoxes) {
    Cadastro* w = open(kPayees);
    ASSERT_TRUE(w);
    // setFailing makes the printer's IniciaPorta call fail; the row is stored first, and the
    // critical error comes after the question.
    m_kx41->setFailing({"IniciaPorta"});
    retype(w->codeBox(), "12");
    retype(w->nameBox(), "Ana");
    click(w->Command3D1[Cadastro::Incluir]);
    EXPECT_EQ(m_boxes.texts(), QStringList({kIncluirImpressora, "Erro de comunicação com a impressora."}));
    EXPECT_EQ(m_boxes.shown()[1].style, vbCritical);
    EXPECT_EQ(storedRows("Favorecido"), QStringList{"00012=Ana"}) << "the row is stored all the same";
    EXPECT_TRUE(m_kx41->payeeSlots().isEmpty());
    m_kx41->setFailing({});

    m_boxes.clear();
    // The trigger aborts every insert, so the store fails; the boxes keep the padded code and the
    // name, and no printer question is asked.
    sql("CREATE TRIGGER nada BEFORE INSERT ON Favorecido BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    retype(w->codeBox(), "13");
    retype(w->nameBox(), "Bia");
    click(w->Command3D1[Cadastro::Incluir]);
    EXPECT_EQ(m_boxes.texts(), QStringList{"Não foi possível incluir o registro no banco de dados."});
    EXPECT_EQ(m_boxes.shown()[0].style, vbCritical);
    EXPECT_EQ(w->codeBox()->text(), "00013");
    EXPECT_EQ(w->nameBox()->text(), "Bia");
    EXPECT_TRUE(m_kx41->payeeSlots().isEmpty()) << "nothing asked for a row not stored";

    m_boxes.clear();
    // The same refusal for updates: the box keeps the new name while the table keeps the old one.
    sql("CREATE TRIGGER nada2 BEFORE UPDATE ON Favorecido BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    clickLine(w->List1, "00012");
    retype(w->nameBox(), "Ana Maria");
    click(w->Command3D1[Cadastro::Alterar]);
    EXPECT_EQ(m_boxes.texts(), QStringList{"Não foi possível alterar o registro no banco de dados."});
    EXPECT_EQ(w->nameBox()->text(), "Ana Maria");
    EXPECT_EQ(storedRows("Favorecido"), QStringList{"00012=Ana"});
}

TEST_F(CadastroTest, OpeningTwiceBringsTheWindowForward) {
    Cadastro* w = open(kCities);
    ASSERT_TRUE(w);
    retype(w->codeBox(), "44");
    // A second open returns the same window without reloading, so the typed code survives.
    EXPECT_EQ(open(kCities), w);
    EXPECT_EQ(w->codeBox()->text(), "44") << "the load does not run again";
}

TEST_F(CadastroTest, MissingDatabaseIsToldAndTheWindowClosesAgain) {
    // With the file gone, each opener reports it and no window stays open; BancoAusente reads 0
    // afterwards.
    ASSERT_TRUE(QFile::remove(path("KX41.MDB")));
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        m_boxes.clear();
        k.open();
        settle();
        EXPECT_FALSE(k.window());
        EXPECT_EQ(BancoAusente, 0);
        EXPECT_EQ(m_boxes.texts(), QStringList{"O Banco de dados \"KX41.MDB\" nao foi encontrado!"});
    }
}

TEST_F(CadastroTest, CadastrarFromTheSearchDialogThenAChange) {
    fill(kPayees);
    // TipoPesquisa 0 makes the search dialog deal with payees; 1, further down, makes it deal with
    // cities.
    TipoPesquisa = 0;
    platform::Forms::show<Pesquisa>();
    Pesquisa* search = shownWindow<Pesquisa>();
    ASSERT_TRUE(search);
    // Button 2 of the search closes the dialog and its shared record set, then opens the payee
    // register.
    click(search->Command3D1[2]);
    EXPECT_FALSE(find<Pesquisa>());
    EXPECT_FALSE(RsFavorecido.isOpen()) << "the search dialog closed the shared record set";
    Cadastro* w = shownWindow<Favorec>();
    ASSERT_TRUE(w);
    EXPECT_EQ(linesOf(w->List1), QStringList({"00001 - Campinas", "00002 - Santos"}));

    clickLine(w->List1, "00002");
    retype(w->nameBox(), "Santos Dumont");
    click(w->Command3D1[Cadastro::Alterar]);
    EXPECT_EQ(storedRows("Favorecido"), QStringList({"00001=Campinas", "00002=Santos Dumont"}));
    EXPECT_EQ(linesOf(w->List1).last(), "00002 - Santos Dumont");
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(CadastroTest, TheEmptyListOfferOpensTheRegister) {
    TipoPesquisa = 1;
    // With no cities stored, the dialog offers to open the register; the queued OK accepts, and
    // the dialog closes itself within two seconds.
    m_boxes.queueAnswer(vbOK);
    QPointer<Pesquisa> search = platform::Forms::show<Pesquisa>();
    (void)QTest::qWaitFor([&] { return !search; }, 2000);
    Cadastro* w = shownWindow<Cidade>();
    ASSERT_TRUE(w);
    retype(w->codeBox(), "1");
    retype(w->nameBox(), "Campinas");
    click(w->Command3D1[Cadastro::Incluir]);
    EXPECT_EQ(storedRows("Cidade"), QStringList{"00001=Campinas"});
    EXPECT_EQ(linesOf(w->List1), QStringList{"00001 - Campinas"});
}

TEST_F(CadastroTest, PrintButtonHandsTheRegisterToTheListingDialog) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        m_boxes.clear();
        Cadastro* w = open(k);
        ASSERT_TRUE(w);
        bool opened = false;
        // The hook runs when a modal dialog opens; with an empty table the print button shows a
        // message and opens no dialog.
        FormBase::setModalHook([&](FormBase&) { opened = true; });
        click(w->Imprime);
        EXPECT_FALSE(opened);
        EXPECT_EQ(m_boxes.texts(), QStringList{"Não Existe Lançamentos a Serem Impressos"});
        EXPECT_EQ(m_boxes.shown()[0].style, vbExclamation);
        EXPECT_EQ(m_boxes.shown()[0].title, "Quillmar");

        fill(k);
        m_boxes.clear();
        // With rows, the listing dialog opens application-modal, with the table name, the count
        // and the record set already set in the shared globals.
        FormBase::setModalHook([&](FormBase& dialog) {
            opened = true;
            auto& saida = dynamic_cast<Saida&>(dialog);
            EXPECT_EQ(saida.windowModality(), Qt::ApplicationModal);
            EXPECT_EQ(saida.Quantidade->text(),
                      k.payee ? "Total = 2 Favorecidos " : "Total = 2 Cidades Cadastradas");
            EXPECT_EQ(TabelaLista, k.table);
            EXPECT_EQ(QtdRegistros, 2);
            EXPECT_EQ(RsLista.RecordCount(), 2);
            click(saida.Command1);
            EXPECT_TRUE(saida.isVisible()) << "the dialog stays open after a listing";
        });
        click(w->Imprime);
        EXPECT_TRUE(opened);
        // Once the hook returns, the dialog is gone, and the register asks for the document.
        EXPECT_FALSE(find<Saida>());
        EXPECT_EQ(m_boxes.texts(), QStringList{"Insira o Documento."});
        w->close();
        settle();
        sql(QStringLiteral("DELETE FROM %1").arg(k.table));
    }
    // Each register's listing wrote one file to the paper folder, two in total.
    EXPECT_EQ(QDir(m_kx41->paperFolder()).entryList(QDir::Files).size(), 2);
}
