// The first box of each window that opens with a text box focused is entered as any
// other, each list the operator picks from by keys takes its first line with Down, and
// the focus the menus lend is no entry.
#include "banklayouts/BancTrans.h"
#include "banklayouts/Bancos.h"
#include "foundation/Configura.h"
#include "foundation/Globals.h"
#include "foundation/OpSoft.h"
#include "foundation/Openers.h"
#include "history/HistoryQueries.h"
#include "history/Relato.h"
#include "issuing/ChePrz.h"
#include "issuing/ChequeTransf.h"
#include "registers/Cadastro.h"
#include "registers/Pesquisa.h"
#include "support/ListKeys.h"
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

// Fixture for these tests. Each test opens its windows through the Abre openers or loadMain, and
// calls closeAllWindows at the end of every row so the next row starts from a fresh window.
class WindowEntryTest : public MainWindowFixture {
protected:
    // Two payees and two cities are inserted with their codes out of order. This gives the Favorec
    // and Cidade lists at least two lines each, as the list test's ASSERT_GE on the row count
    // requires.
    void payeesAndCities() const {
        sql("INSERT INTO Favorecido (Codigo, Nome) VALUES ('00007', 'Zeca'), ('00003', 'Ana')");
        sql("INSERT INTO Cidade (Codigo, Nome) VALUES ('00002', 'Santos'), ('00001', 'Campinas')");
    }
};

TEST_F(WindowEntryTest, TypingInTheBoxAWindowOpensOnReplacesItsValue) {
    payeesAndCities();
    // Banco=237 under InfoTransf is the text the ChequeTransf row expects its bank box to show on
    // opening. Most other rows expect an empty box.
    writeFile(QStringLiteral("KX41.ini"), "[InfoTransf]\r\nBanco=237\r\n");
    const struct {
        const char* window;
        // Each opener returns the box that should have the focus. It runs only inside the loop,
        // after the previous row's closeAllWindows, so one window is tested at a time.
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
             // TipoPesquisa is a global set before Pesquisa is shown. This test uses 0 and the
             // list test uses 2, so each must set it before opening.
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
        // The window must be active and settled before the focus is checked. Otherwise the focus
        // widget could still be the previous window's or none.
        ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
        settle();
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text(), r.shown);
        // The whole text must be selected when the box is entered; for an empty box both sides are
        // empty. Typing then replaces the shown value, which the check on r.typed confirms: "30"
        // becomes "45", not "3045".
        EXPECT_EQ(box->selectedText(), box->text());
        typeInto(box, QString::fromLatin1(r.typed));
        EXPECT_EQ(box->text(), r.typed);
        closeAllWindows();
    }
}

// Types into whatever holds the focus right after opening, then clicks the first command button.
// It expects the window to be unloaded and the ini to contain PeriodoRelExc=45 followed by CR LF.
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

// Each list the operator picks from by keys shows its first line as the keyboard enters
// it and picks none. Whatever keys follow, a line that shows as selected is the line its
// window has taken: the register's boxes, the history's check and current line, the
// search's pick.
TEST_F(WindowEntryTest, ListEnteredWithNoLinePickedShowsItsFirstLineAndTakesItWithDown) {
    payeesAndCities();
    // Two banks and two Log rows give the Bancos and Relato lists the two lines the loop asserts.
    addBank("237", "Bradesco");
    addBank("001", "Banco do Brasil");
    sql("INSERT INTO Log (\"Index\", Codigo, Banco, V_CH, Data, Favor, Local, NRCH, StCancel) VALUES "
        "('0000000001', '00001', '001', '10,', '01/03/24', 'A', 'X', '10', ' '), "
        "('0000000002', '00002', '237', '20,', '02/03/24', 'B', 'Y', '11', ' ')");
    // The row of the first line that starts with the text; -1 for an empty text or none.
    const auto rowStartingWith = [](const QAbstractItemView* list, const QString& start) {
        // The loop condition makes an empty text return -1 without scanning. Otherwise the first
        // row whose column-0 text starts with the text wins, so a code "1" matches the first line
        // starting with 1.
        for (int row = 0; !start.isEmpty() && row < list->model()->rowCount(); ++row)
            if (list->model()->index(row, 0).data().toString().startsWith(start)) return row;
        return -1;
    };
    const auto registerTakes = [rowStartingWith](const QAbstractItemView* list, const QLineEdit* code,
                                                 const QPushButton* alterar) {
        // A register window counts as having taken a line only while its Alterar button is
        // enabled. The line taken is then the one that starts with the code box's text.
        return alterar->isEnabled() ? rowStartingWith(list, code->text()) : -1;
    };
    const struct {
        const char* window;
        std::function<QAbstractItemView*()> open;
        // The row the window has taken; -1 for none, -2 for lines it would ignore.
        std::function<int(QAbstractItemView*)> taken;
    } rows[] = {
        {"Favorec",
         [] {
             AbreFavorecidos();
             return find<Favorec>()->List1;
         },
         [registerTakes](QAbstractItemView* list) {
             auto* w = find<Favorec>();
             return registerTakes(list, w->codeBox(), w->Command3D1[Cadastro::Alterar]);
         }},
        {"Cidade",
         [] {
             AbreCidades();
             return find<Cidade>()->List1;
         },
         [registerTakes](QAbstractItemView* list) {
             auto* w = find<Cidade>();
             return registerTakes(list, w->codeBox(), w->Command3D1[Cadastro::Alterar]);
         }},
        {"Bancos",
         [] {
             AbreBancosNormal();
             return find<Bancos>()->List1;
         },
         [registerTakes](QAbstractItemView* list) {
             auto* w = find<Bancos>();
             // Bancos is checked through Text1[0] and Command3D1[1] instead of codeBox and
             // Cadastro::Alterar.
             return registerTakes(list, w->Text1[0], w->Command3D1[1]);
         }},
        // The check Re-Imprimir hands back; "Cheque selecionado" cancels the lines
        // selected only with a current line the operator chose.
        {"Relato", [] { return platform::Forms::show<Relato>()->List1(); },
         [](QAbstractItemView* list) {
             auto* w = find<Relato>();
             // A selection while ListIndex is below 0 is one the window ignores, so the lambda
             // returns -2. Since -2 is never a row, the selection-contains check below then fails.
             if (list->selectionModel()->hasSelection() && w->ListIndex() < 0) return -2;
             // Otherwise the taken row is the first line whose key, by history::chaveDaLinha,
             // equals the key the window shows. An empty shown key yields -1.
             for (int row = 0; row < w->ListCount() && !w->chaveMostrada().isEmpty(); ++row)
                 if (history::chaveDaLinha(w->List(row)) == w->chaveMostrada()) return row;
             return -1;
         }},
        {"Pesquisa",
         [] {
             TipoPesquisa = 2;
             return platform::Forms::show<Pesquisa>()->List1;
         },
         [rowStartingWith](QAbstractItemView* list) {
             // The result is cleared first so that a value left from an earlier sequence cannot
             // match. The pick is read after clicking button 0.
             ResultadoPesquisa.clear();
             find<Pesquisa>()->Command3D1[0]->click(); // "Fechar"
             return rowStartingWith(list, ResultadoPesquisa);
         }},
    };
    struct Keys {
        QString name;
        QList<ListKey> keys;
    };
    QList<Keys> sequences;
    // Each entry of kFirstListKeys becomes a one-key sequence named after the key.
    for (const ListKey& key : kFirstListKeys)
        sequences.append({QString::fromLatin1(key.name), {key}});
    // Selections made past the current line, or with none.
    sequences.append({"Shift+Down", {{"Shift+Down", Qt::Key_Down, Qt::ShiftModifier}}});
    // Ctrl+A can select every line, and Shift+Down can select past the current line. Both test
    // that whatever shows as selected is what the window took.
    sequences.append({"Ctrl+A", {{"Ctrl+A", Qt::Key_A, Qt::ControlModifier}}});
    for (const auto& r : rows) {
        for (const Keys& sequence : sequences) {
            SCOPED_TRACE(testing::Message() << r.window << ", " << sequence.name.toStdString());
            QAbstractItemView* list = r.open();
            ASSERT_TRUE(list);
            ASSERT_TRUE(QTest::qWaitForWindowActive(list->window()));
            settle();
            // The list must show no selection before it gets the focus. Otherwise the later checks
            // could not tell whether entering the list itself selected a line.
            ASSERT_GE(list->model()->rowCount(), 2);
            ASSERT_FALSE(list->selectionModel()->hasSelection());
            focus(list);
            EXPECT_EQ(list->currentIndex().row(), 0) << "entering shows the focus on the first line";
            EXPECT_FALSE(list->selectionModel()->hasSelection()) << "and selects none";
            for (const ListKey& key : sequence.keys)
                key.click(list);
            settle();
            QList<int> selected;
            for (const QModelIndex& line : list->selectionModel()->selectedRows())
                selected << line.row();
            // Only Down must select exactly the first line.
            if (sequence.name == "Down") EXPECT_EQ(selected, QList<int>{0});
            const int taken = r.taken(list);
            // With lines selected, the taken row must be among them. With none selected, a one-key
            // sequence must leave nothing taken, and every sequence built above has one key.
            if (!selected.isEmpty())
                EXPECT_TRUE(selected.contains(taken))
                    << "taken " << taken << ", a line selected is the line taken";
            else if (sequence.keys.size() == 1)
                EXPECT_EQ(taken, -1) << "no line selected, none taken";
            closeAllWindows();
        }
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
             // The first Escape closes the open menu. The second goes to whatever then holds the
             // focus, after which the main window must be active again.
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
             // Key_O in the menu opens Configura. After it closes, the main window is activated
             // explicitly and awaited before the payee box is checked.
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
        // Text1(2) is taken as the payee box. FULANO is typed before the menu trip, so the trip
        // must leave the text as it was.
        QLineEdit* payee = main->Text1(2);
        focus(payee);
        typeInto(payee, QStringLiteral("FULANO"));
        r.viaMenu(main);
        ASSERT_EQ(QApplication::focusWidget(), payee);
        // An empty selection shows the box was not entered again. Typing X therefore appends,
        // giving FULANOX; a full selection would have replaced the text with X.
        EXPECT_EQ(payee->selectedText(), "");
        typeInto(payee, QStringLiteral("X"));
        EXPECT_EQ(payee->text(), "FULANOX");
        closeAllWindows();
    }
}
