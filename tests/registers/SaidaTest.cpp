// The listing dialog: its choices, its listings from the hand-over of any register, the
// bank register's included.
#include "registers/Saida.h"

#include "foundation/Database.h"
#include "foundation/Openers.h"
#include "registers/RegistersFixture.h"
#include "support/GoldenText.h"
#include "support/OptionSetSupport.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <functional>

using namespace platform;

namespace {

// Each test opens the dialog through showOver, which fills the globals a register would set. The
// dialog is modal, so checks on it run only inside the script.
class SaidaTest : public RegistersFixture {
protected:
    void SetUp() override {
        RegistersFixture::SetUp();
        // Opens the application's database in the fresh folder; the test stops here if the answer
        // is -2.
        ASSERT_FALSE(AbreBanco(0, 0, 0, 0, 0) == QVariant(-2));
    }

    // The hand-over as a register sets it, then the dialog shown with the script run
    // while it is open.
    void showOver(const QString& tabela, const QString& table, const std::function<void(Saida&)>& script) {
        // TabelaLista names the register and so picks the noun of the total and the listing. The
        // table only feeds RsLista, so the two can differ, as with Script over Cidade.
        TabelaLista = tabela;
        ASSERT_TRUE(RsLista.open(BancoDados(), table, "ORDER BY rowid"));
        QtdRegistros = RsLista.RecordCount();
        m_opened = false;
        // Capturing the script by reference holds because MostraSaida returns only after the
        // dialog closes. The dynamic_cast to a reference throws if another window goes modal.
        FormBase::setModalHook([&](FormBase& dialog) {
            m_opened = true;
            script(dynamic_cast<Saida&>(dialog));
        });
        MostraSaida();
        EXPECT_TRUE(m_opened);
        EXPECT_FALSE(Forms::isLoaded<Saida>());
    }

    // Codes run up while names run down, so the two orders differ: for n = 3 the rows are
    // 00001=Cidade 3, 00002=Cidade 2 and 00003=Cidade 1, all in one INSERT.
    void addCities(int n) {
        QStringList values;
        for (int i = 1; i <= n; ++i)
            values << QStringLiteral("('%1', 'Cidade %2')").arg(i, 5, 10, QChar(u'0')).arg(n + 1 - i);
        sql("INSERT INTO Cidade (Codigo, Nome) VALUES " + values.join(u','));
    }

    // Files in the emulated check printer's paper folder, sorted by name; sheet reads one of them
    // as UTF-8.
    QStringList sheets() const { return QDir(m_kx41->paperFolder()).entryList(QDir::Files, QDir::Name); }
    QString sheet(const QString& name) const { return readUtf8File(m_kx41->paperFolder() + u'/' + name); }

    bool m_opened = false;
};

} // namespace

TEST_F(SaidaTest, OpensWithKx41AndNomeAndEachFrameKeepsItsOwnChoice) {
    addCities(3);
    // The first opening ends on desktop and code, so the second shows those choices do not carry
    // over.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        showOver("Cidade", "Cidade", [](Saida& s) {
            EXPECT_EQ(s.windowTitle(), "Imprimir Relatorio");
            EXPECT_EQ(s.Frame1->title(), "Saída");
            EXPECT_EQ(s.Frame2->title(), "Ordem");
            EXPECT_EQ(s.Quantidade->text(), "Total = 3 Cidades Cadastradas");
            EXPECT_TRUE(s.Quantidade->font().bold());
            EXPECT_TRUE(s.Option1[0]->isChecked()) << "every opening starts with KX41";
            EXPECT_TRUE(s.Option1[4]->isChecked()) << "and Nome";
            const int steps[] = {1, 3, 0, 4, 1, 3};
            for (int i : steps) {
                QTest::mouseClick(s.Option1[i], Qt::LeftButton);
                // A click on 0 or 1 sets the printer and a click on 3 or 4 the order, leaving the
                // other frame as it was. After the steps 1, 3, 0, 4, 1, 3 the dialog ends on
                // desktop and code.
                const bool printer = i == 0 || i == 1 ? i == 0 : s.Option1[0]->isChecked();
                const bool byCode = i == 3 || i == 4 ? i == 3 : s.Option1[3]->isChecked();
                EXPECT_EQ(s.Option1[0]->isChecked(), printer);
                EXPECT_EQ(s.Option1[1]->isChecked(), !printer);
                EXPECT_EQ(s.Option1[3]->isChecked(), byCode);
                EXPECT_EQ(s.Option1[4]->isChecked(), !byCode);
            }
            EXPECT_TRUE(s.Option1[1]->isChecked());
            EXPECT_TRUE(s.Option1[3]->isChecked());
            QTest::mouseClick(s.Command2, Qt::LeftButton);
            EXPECT_FALSE(s.isVisible()) << "Sair closes the dialog";
        });
    }
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(SaidaTest, TabEntersEachFrameOnItsChosenOption) {
    addCities(3);
    showOver("Cidade", "Cidade", [](Saida& s) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
        // Each frame is given as its own list, so Tab is checked to land on that frame's checked
        // button.
        const QList<QRadioButton*> saida{s.Option1[0], s.Option1[1]};
        const QList<QRadioButton*> ordem{s.Option1[3], s.Option1[4]};
        expectTabFollowsTheChoice(chosenOption(saida), ordem, s.Command1, {0, 1, 0});
        expectTabFollowsTheChoice(s.Command2, saida, chosenOption(ordem), {1, 0, 1});
    });
}

TEST_F(SaidaTest, ImprimirListsByTheChoicesAndStaysOpen) {
    addCities(3);
    showOver("Cidade", "Cidade", [&](Saida& s) {
        // Desktop and code order first, so code 00001 with Cidade 3 leads.
        QTest::mouseClick(s.Option1[1], Qt::LeftButton);
        QTest::mouseClick(s.Option1[3], Qt::LeftButton);
        QTest::mouseClick(s.Command1, Qt::LeftButton);
        ASSERT_EQ(m_desktop.jobs().size(), 1u);
        const QStringList lines = m_desktop.lastJob().pages[0].lines();
        EXPECT_EQ(lines[6], "00001       Cidade 3") << "by code on the desktop printer";
        EXPECT_TRUE(s.isVisible());
        EXPECT_TRUE(s.Option1[1]->isChecked()) << "the choices stay";

        QTest::mouseClick(s.Option1[0], Qt::LeftButton);
        QTest::mouseClick(s.Option1[4], Qt::LeftButton);
        QTest::mouseClick(s.Command1, Qt::LeftButton);
        // By name, Cidade 1 (00003) comes before Cidade 2 (00002), two entries to a line.
        ASSERT_EQ(sheets().size(), 1);
        const QStringList paper = sheet(sheets()[0]).split(u'\n');
        EXPECT_EQ(paper[5],
                  QString(19, u' ') + "00003      Cidade 1" + QString(36, u' ') + "00002       Cidade 2")
            << "by name on the check printer";
    });
    // Only the check printer asks for the document: one box for two printouts.
    EXPECT_EQ(m_boxes.texts(), QStringList{"Insira o Documento."});
}

TEST_F(SaidaTest, BankRegisterHandOverListsTheBanks) {
    // Banks go in from 036 down to 001, so rowid order is the reverse of the code order chosen.
    for (int i = 36; i >= 1; --i)
        addBank(QString::number(i).rightJustified(3, u'0').toLatin1().constData(),
                QStringLiteral("Banco %1").arg(i).toLatin1().constData());
    TipoBanco = 1;
    showOver("Bancos", "Bancos", [&](Saida& s) {
        EXPECT_EQ(s.Quantidade->text(), "Total = 36 Bancos Cadastrados");
        QTest::mouseClick(s.Option1[3], Qt::LeftButton);
        QTest::mouseClick(s.Command1, Qt::LeftButton);
    });
    // One Insira o Documento. box for each sheet.
    EXPECT_EQ(m_boxes.texts(), QStringList({"Insira o Documento.", "Insira o Documento."}));
    ASSERT_EQ(sheets().size(), 2);
    const QStringList second = sheet(sheets()[1]).split(u'\n');
    // The second sheet starts at 033, so the first holds 001 to 032. The empty last line comes
    // from the file ending in a line break.
    EXPECT_TRUE(second[1].endsWith("Relatório de Bancos" + QString(36, u' ') + "Pag:02/02"));
    EXPECT_EQ(
        second.mid(5),
        QStringList({QString(19, u' ') + "033        Banco 33" + QString(43, u' ') + "034         Banco 34",
                     QString(12, u' ') + "035        Banco 35" + QString(43, u' ') + "036         Banco 36",
                     ""}));
}

TEST_F(SaidaTest, AHandOverOfNoKnownRegisterListsNothing) {
    addCities(3);
    // The dialog knows no register called Script: the total has no noun, and Imprimir neither asks
    // for a document nor prints.
    showOver("Script", "Cidade", [&](Saida& s) {
        EXPECT_EQ(s.Quantidade->text(), "Total = 3");
        QTest::mouseClick(s.Command1, Qt::LeftButton);
    });
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_TRUE(sheets().isEmpty());
}
