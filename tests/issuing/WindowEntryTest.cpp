// The first box of each window that opens with a text box focused is entered as any
// other, each list the operator picks from by keys takes its first line with Down, and
// the focus the menus lend is no entry.
#include "banklayouts/BancTrans.h"
#include "banklayouts/Bancos.h"
#include "foundation/Configura.h"
#include "foundation/Globals.h"
#include "foundation/OpSoft.h"
#include "foundation/Openers.h"
#include "history/Relato.h"
#include "issuing/ChePrz.h"
#include "issuing/ChequeTransf.h"
#include "registers/Cadastro.h"
#include "registers/Pesquisa.h"
#include "support/MainWindowSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <functional>

using platform::Forms::find;

class WindowEntryTest : public MainWindowFixture {
protected:
    void payeesAndCities() const {
        sql("INSERT INTO Favorecido (Codigo, Nome) VALUES ('00007', 'Zeca'), ('00003', 'Ana')");
        sql("INSERT INTO Cidade (Codigo, Nome) VALUES ('00002', 'Santos'), ('00001', 'Campinas')");
    }
};

TEST_F(WindowEntryTest, TypingInTheBoxAWindowOpensOnReplacesItsValue) {
    payeesAndCities();
    writeFile(QStringLiteral("KX41.ini"), "[InfoTransf]\r\nBanco=237\r\n");
    const struct {
        const char* window;
        std::function<QLineEdit*()> open; // the box that should hold the focus
        const char* shown;
        const char* typed;
    } rows[] = {
        {"OpSoft",
         [] {
             AbreOpcoes();
             return find<OpSoft>()->Text01(0);
         },
         "30", "45"},
        {"Configura",
         [] {
             AbreConfiguracao();
             return find<Configura>()->Text1(0);
         },
         "Real", "Dolar"},
        {"ChequeTransf",
         [] {
             AbreChequeTransf();
             return find<ChequeTransf>()->txtBanco();
         },
         "237", "001"},
        {"Favorec",
         [] {
             AbreFavorecidos();
             return find<Favorec>()->codeBox();
         },
         "", "12"},
        {"Cidade",
         [] {
             AbreCidades();
             return find<Cidade>()->codeBox();
         },
         "", "12"},
        {"Bancos",
         [] {
             AbreBancosNormal();
             return find<Bancos>()->Text1[0];
         },
         "", "341"},
        {"BancTrans",
         [] {
             AbreBancosTransf();
             return find<BancTrans>()->Text1[0];
         },
         "", "341"},
        {"ChePrz",
         [] {
             AbreChequePrazo();
             return find<ChePrz>()->Text1(0);
         },
         "", "12"},
        {"Pesquisa",
         [] {
             TipoPesquisa = 0;
             return platform::Forms::show<Pesquisa>()->Text1;
         },
         "", "Ze"},
        {"Main", [] { return loadMain()->Text1(0); }, "", "1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.window);
        QLineEdit* box = r.open();
        ASSERT_TRUE(box);
        ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
        settle();
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text(), r.shown);
        EXPECT_EQ(box->selectedText(), box->text());
        typeInto(box, QString::fromLatin1(r.typed));
        EXPECT_EQ(box->text(), r.typed);
        closeAllWindows();
    }
}

TEST_F(WindowEntryTest, OptionTypedAsTheWindowOpensIsStoredAsTyped) {
    AbreOpcoes();
    OpSoft* w = shownWindow<OpSoft>();
    ASSERT_TRUE(w);
    typeInto(QApplication::focusWidget(), QStringLiteral("45"));
    QTest::mouseClick(w->BtnCmd(0), Qt::LeftButton);
    settle();
    EXPECT_FALSE(platform::Forms::isLoaded<OpSoft>());
    EXPECT_TRUE(readFile(QStringLiteral("KX41.ini")).contains("PeriodoRelExc=45\r\n"));
}

TEST_F(WindowEntryTest, ListEnteredWithNoLinePickedShowsItsFirstLineAndTakesItWithDown) {
    payeesAndCities();
    addBank("237", "Bradesco");
    addBank("001", "Banco do Brasil");
    sql("INSERT INTO Log (\"Index\", Codigo, Banco, V_CH, Data, Favor, Local, NRCH, StCancel) VALUES "
        "('0000000001', '00001', '001', '10,', '01/03/24', 'A', 'X', '10', ' '), "
        "('0000000002', '00002', '237', '20,', '02/03/24', 'B', 'Y', '11', ' ')");
    const struct {
        const char* window;
        std::function<QAbstractItemView*()> open;
    } rows[] = {
        {"Favorec",
         [] {
             AbreFavorecidos();
             return find<Favorec>()->List1;
         }},
        {"Cidade",
         [] {
             AbreCidades();
             return find<Cidade>()->List1;
         }},
        {"Bancos",
         [] {
             AbreBancosNormal();
             return find<Bancos>()->List1;
         }},
        {"Relato", [] { return platform::Forms::show<Relato>()->List1(); }},
        {"Pesquisa",
         [] {
             TipoPesquisa = 2;
             return platform::Forms::show<Pesquisa>()->List1;
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.window);
        QAbstractItemView* list = r.open();
        ASSERT_TRUE(list);
        ASSERT_TRUE(QTest::qWaitForWindowActive(list->window()));
        settle();
        ASSERT_GE(list->model()->rowCount(), 2);
        ASSERT_FALSE(list->selectionModel()->hasSelection());
        list->setFocus(Qt::TabFocusReason);
        settle();
        EXPECT_EQ(list->currentIndex().row(), 0) << "entering shows the focus on the first line";
        EXPECT_FALSE(list->selectionModel()->hasSelection()) << "and selects none";
        QTest::keyClick(list, Qt::Key_Down);
        settle();
        EXPECT_EQ(list->currentIndex().row(), 0);
        EXPECT_EQ(list->selectionModel()->selectedRows(), QModelIndexList{list->model()->index(0, 0)});
        closeAllWindows();
    }
}

// The menu bar borrows the focus while its menus are open, and a menu item's window
// takes it until it closes: the payee box is not entered again.
TEST_F(WindowEntryTest, FocusTheMenusLendIsNoEntryIntoTheMainWindowsBox) {
    const struct {
        const char* how;
        std::function<void(Main*)> viaMenu;
    } rows[] = {
        {"Alt+A, Esc, Esc",
         [](Main* main) {
             QWidget* menu = openMenuByKey(Qt::Key_A);
             ASSERT_TRUE(menu);
             QTest::keyClick(menu, Qt::Key_Escape);
             settle();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
             settle();
             ASSERT_TRUE(main->isActiveWindow());
         }},
        {"Configurações opened and closed",
         [](Main* main) {
             QWidget* menu = openMenuByKey(Qt::Key_A);
             ASSERT_TRUE(menu);
             QTest::keyClick(menu, Qt::Key_O);
             auto* configura = shownWindow<Configura>();
             ASSERT_TRUE(configura);
             configura->close();
             main->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(main));
             settle();
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.how);
        Main* main = loadMain();
        ASSERT_TRUE(main);
        QLineEdit* payee = main->Text1(2);
        focus(payee);
        typeInto(payee, QStringLiteral("FULANO"));
        r.viaMenu(main);
        ASSERT_EQ(QApplication::focusWidget(), payee);
        EXPECT_EQ(payee->selectedText(), "");
        typeInto(payee, QStringLiteral("X"));
        EXPECT_EQ(payee->text(), "FULANOX");
        closeAllWindows();
    }
}
