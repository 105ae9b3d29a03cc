/*
 * Exercises the search dialog that F3 opens for payees, cities or banks, chosen by TipoPesquisa 0,
 * 1 or 2. pressF3 shows the dialog and waits until it is active or gone. The tests then type into
 * Text1, click lines of List1 or its Command3D1 buttons, and read the pick from ResultadoPesquisa,
 * which opening clears and a pick sets before the dialog closes. A pick also closes the kind's
 * record set, and a missing database is reported through BancoAusente. The name lookups
 * BuscaNomeFavorecido and BuscaNomeCidade are checked last.
 */
#include "registers/Pesquisa.h"

#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "support/AppFixture.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <string_view>

using platform::Forms::find;

namespace {

// The question shown when the kind's table has no rows; its line break is a lone carriage return.
const QString kEmptyQuestion =
    QStringLiteral("Nao existe registro para pesquisar!!!\rDeseja cadastrar algum dado?");

// First line whose text starts with the given prefix, or nullptr when none does.
QListWidgetItem* lineStartingWith(QListWidget* list, const QString& start) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().startsWith(start)) return list->item(i);
    return nullptr;
}

// Clicks the centre of the line's rectangle in the viewport, so the list receives a real mouse
// click rather than a programmatic selection.
void clickLine(QListWidget* list, QListWidgetItem* item) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// The single click selects the line first, then the double click at the same point picks it.
void doubleClickLine(QListWidget* list, QListWidgetItem* item) {
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class PesquisaTest : public AppFixture {
protected:
    void TearDown() override {
        closeAllWindows();
        AppFixture::TearDown();
    }

    // What F3 in a box of the main window does, then the dialog settled on screen:
    // the open dialog, or nullptr once it has closed.
    Pesquisa* pressF3(int tipo) {
        // Set before show, since the dialog takes its kind from it when it loads.
        TipoPesquisa = tipo;
        // QPointer turns null if the dialog deletes itself, so a dialog that closed while loading
        // comes back as nullptr.
        QPointer<Pesquisa> dialog = platform::Forms::show<Pesquisa>();
        // A missing database leaves BancoAusente non-zero. The dialog is unloaded here and the
        // flag reset so a later F3 starts clean, while m_sawBancoAusente keeps the fact for the
        // test.
        if (BancoAusente != 0) {
            m_sawBancoAusente = true;
            platform::Forms::unload<Pesquisa>();
            BancoAusente = 0;
        }
        (void)QTest::qWaitFor([&] { return !dialog || dialog->isActiveWindow(); }, 2000);
        settle();
        return dialog;
    }

    // Nine payees for the type-ahead: "sil" in several cases and accents, and codes where a digit
    // prefix matches some rows but not others (00010 against 01000 and 10000). Also a name with
    // "sil" not at the start, and names with brackets, an apostrophe doubled in the SQL, and "]"
    // inside.
    void payees() {
        sql("INSERT INTO Favorecido (Codigo, Nome) VALUES "
            "('00003', 'Silva'), ('00010', 'SILVEIRA'), ('01000', 'sílvia'), ('00002', 'SÍLVIA'), "
            "('10000', 'Souza'), ('00020', 'Asil'), ('00030', '[Teste]'), ('00040', 'D''Avila'), "
            "('00050', 'X]Y')");
    }

    // Set by pressF3 when the dialog reported a missing database.
    bool m_sawBancoAusente = false;
};

// Each kind lists "code - name" for every row, sorted by code rather than insertion order. Opening
// clears any earlier ResultadoPesquisa and puts the focus in Text1.
TEST_F(PesquisaTest, ListsEveryRowOfTheKindInCodeOrder) {
    sql("INSERT INTO Favorecido (Codigo, Nome) VALUES ('00007', 'Ana'), ('00001', 'Zeca'), ('00004', "
        "'Mara')");
    sql("INSERT INTO Cidade (Codigo, Nome) VALUES ('00002', 'Santos'), ('00001', 'Campinas')");
    sql("INSERT INTO Bancos (Codigo, Nome) VALUES ('237', 'Bradesco'), ('001', 'Banco do Brasil'), "
        "('104', 'Caixa')");
    const struct {
        int tipo;
        QStringList lines;
    } cases[] = {
        {0, {"00001 - Zeca", "00004 - Mara", "00007 - Ana"}},
        {1, {"00001 - Campinas", "00002 - Santos"}},
        {2, {"001 - Banco do Brasil", "104 - Caixa", "237 - Bradesco"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tipo);
        ResultadoPesquisa = QStringLiteral("an old pick");
        Pesquisa* dialog = pressF3(c.tipo);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), "Pesquisa");
        EXPECT_EQ(linesOf(dialog->List1), c.lines);
        EXPECT_EQ(ResultadoPesquisa, "");
        EXPECT_TRUE(dialog->Text1->hasFocus());
        dialog->close();
        settle();
    }
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

// Typing filters by a prefix of the code or of the name and keeps code order: "0" keeps the eight
// codes starting with 0 and drops 10000, and "00" also drops 01000. Names match regardless of case
// but not of accents, so "sil" finds Silva and SILVEIRA but not SÍLVIA, and "síl" finds both
// accented ones. "*" stands for any run and "?" for one character, brackets and apostrophes match
// literally, and an empty box lists all.
TEST_F(PesquisaTest, TypeAheadSelectsByCodeOrNameAndKeepsCodeOrder) {
    payees();
    Pesquisa* dialog = pressF3(0);
    ASSERT_TRUE(dialog);
    const QStringList all = {"00002 - SÍLVIA", "00003 - Silva",   "00010 - SILVEIRA",
                             "00020 - Asil",   "00030 - [Teste]", "00040 - D'Avila",
                             "00050 - X]Y",    "01000 - sílvia",  "10000 - Souza"};
    const struct {
        const char* typed;
        QStringList lines;
    } cases[] = {
        {"0", all.mid(0, 8)},
        {"00", all.mid(0, 7)},
        {"0001", {"00010 - SILVEIRA"}},
        {"sil", {"00003 - Silva", "00010 - SILVEIRA"}},
        {"SIL", {"00003 - Silva", "00010 - SILVEIRA"}},
        {"", all},
        {"síl", {"00002 - SÍLVIA", "01000 - sílvia"}},
        {"SÍL", {"00002 - SÍLVIA", "01000 - sílvia"}},
        {"s*a", {"00002 - SÍLVIA", "00003 - Silva", "00010 - SILVEIRA", "01000 - sílvia", "10000 - Souza"}},
        {"?il", {"00003 - Silva", "00010 - SILVEIRA"}},
        {"[", {"00030 - [Teste]"}},
        {"[t", {"00030 - [Teste]"}},
        {"x]", {"00050 - X]Y"}},
        {"]", {}},
        {"d'", {"00040 - D'Avila"}},
        {"'", {}},
        {"zz", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialog->Text1->clear();
        typeInto(dialog->Text1, QString::fromUtf8(c.typed));
        EXPECT_EQ(linesOf(dialog->List1), c.lines);
    }
    // Two backspaces clear the last typed "zz", and the full list returns.
    QTest::keyClick(dialog->Text1, Qt::Key_Backspace);
    QTest::keyClick(dialog->Text1, Qt::Key_Backspace);
    EXPECT_EQ(linesOf(dialog->List1), all);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

// After filtering on "sil", the table is dropped and one more key typed; the failed query keeps
// the previous lines and shows no message.
TEST_F(PesquisaTest, FailedQueryLeavesTheListAsItWas) {
    payees();
    Pesquisa* dialog = pressF3(0);
    ASSERT_TRUE(dialog);
    QTest::keyClicks(dialog->Text1, "sil");
    const QStringList before = linesOf(dialog->List1);
    sql("DROP TABLE Favorecido");
    QTest::keyClick(dialog->Text1, Qt::Key_V);
    EXPECT_EQ(linesOf(dialog->List1), before);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

// Payees and cities hand back the name and banks the code, whether picked by a line and the first
// button or by a double click. The name with two inner blanks must come back exactly as stored.
// Each pick closes the dialog and the kind's record set.
TEST_F(PesquisaTest, APickHandsBackTheNameOrTheBankCodeAndCloses) {
    sql("INSERT INTO Favorecido (Codigo, Nome) VALUES ('00001', 'Zeca'), ('00012', 'Comercial Ávila  Ltda')");
    sql("INSERT INTO Cidade (Codigo, Nome) VALUES ('00005', 'São Paulo'), ('00001', 'Campinas')");
    sql("INSERT INTO Bancos (Codigo, Nome) VALUES ('237', 'Bradesco'), ('001', 'Banco do Brasil')");
    const struct {
        int tipo;
        const char* line;
        const char* pick;
        platform::RecordSet* rs;
    } cases[] = {
        {0, "00012", "Comercial Ávila  Ltda", &RsFavorecido},
        {1, "00005", "São Paulo", &RsCidade},
        {2, "001", "001", &RsBancos},
    };
    for (const auto& c : cases) {
        for (const bool byDoubleClick : {false, true}) {
            SCOPED_TRACE(QStringLiteral("kind %1 %2").arg(c.tipo).arg(byDoubleClick).toStdString());
            Pesquisa* dialog = pressF3(c.tipo);
            ASSERT_TRUE(dialog);
            QListWidgetItem* item = lineStartingWith(dialog->List1, QString::fromUtf8(c.line));
            ASSERT_TRUE(item);
            if (byDoubleClick) {
                doubleClickLine(dialog->List1, item);
            } else {
                clickLine(dialog->List1, item);
                QTest::mouseClick(dialog->Command3D1[0], Qt::LeftButton);
            }
            settle();
            EXPECT_EQ(ResultadoPesquisa, QString::fromUtf8(c.pick));
            EXPECT_FALSE(find<Pesquisa>());
            EXPECT_FALSE(c.rs->isOpen()) << "the closing closes the kind's record set";
            ResultadoPesquisa.clear();
        }
    }
}

// Leaving by the first button with no line selected, by Cancelar, by Cadastrar or by the close box
// leaves ResultadoPesquisa empty, and the dialog closes in every case.
TEST_F(PesquisaTest, NoPickWithoutASelectedLineOrWhenLeavingOtherwise) {
    sql("INSERT INTO Bancos (Codigo, Nome) VALUES ('237', 'Bradesco'), ('001', 'Banco do Brasil')");
    const struct {
        const char* name;
        bool selectFirst;
        int button; // -1: the close box
    } cases[] = {
        {"Fechar with nothing selected", false, 0},
        {"Cancelar", true, 1},
        {"Cadastrar", true, 2},
        {"close box", true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pesquisa* dialog = pressF3(2);
        ASSERT_TRUE(dialog);
        // Entering the list selects no line.
        dialog->List1->setFocus(Qt::TabFocusReason);
        if (c.selectFirst) clickLine(dialog->List1, dialog->List1->item(0));
        if (c.button >= 0)
            QTest::mouseClick(dialog->Command3D1[c.button], Qt::LeftButton);
        else
            dialog->close();
        settle();
        EXPECT_EQ(ResultadoPesquisa, "");
        EXPECT_FALSE(find<Pesquisa>());
    }
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

// The line the entry shows is no pick: the first key acts as on a list with no current
// line, so a typed "0" finds the first line that starts with it.
TEST_F(PesquisaTest, KeyboardPicksTheFirstLineWithDownFromTheList) {
    // The banks sort as 001, 033, 237, and "D" in a key string stands for Down. The first Down
    // lands on 001 and a second on 033, and typing "0" jumps to 001. A blank or no key leaves
    // nothing picked, and Alt+R on the dialog then ends the search, closing it in every case.
    sql("INSERT INTO Bancos (Codigo, Nome) VALUES ('237', 'Bradesco'), ('001', 'Banco do Brasil'), "
        "('033', 'Santander')");
    const struct {
        const char* keys;
        const char* pick;
    } cases[] = {{"", ""}, {"D", "001"}, {"DD", "033"}, {"0", "001"}, {"0D", "033"}, {" ", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Pesquisa* dialog = pressF3(2);
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(dialog->Text1->hasFocus());
        QTest::keyClick(dialog->Text1, Qt::Key_Return);
        ASSERT_TRUE(dialog->List1->hasFocus());
        EXPECT_EQ(dialog->List1->currentRow(), 0) << "entering shows the focus on the first line";
        EXPECT_TRUE(dialog->List1->selectedItems().isEmpty()) << "and picks none";
        for (const char key : std::string_view(c.keys)) {
            if (key == 'D')
                QTest::keyClick(dialog->List1, Qt::Key_Down);
            else
                QTest::keyClick(dialog->List1, key);
        }
        QTest::keyClick(dialog, Qt::Key_R, Qt::AltModifier);
        settle();
        EXPECT_EQ(ResultadoPesquisa, c.pick);
        EXPECT_FALSE(find<Pesquisa>());
        ResultadoPesquisa.clear();
    }
}

// The line is selected while the row exists, then the row is deleted before the first button picks
// it. The pick comes back empty, yet the dialog still closes.
TEST_F(PesquisaTest, PayeeDeletedWhileListedGivesAnEmptyPick) {
    payees();
    Pesquisa* dialog = pressF3(0);
    ASSERT_TRUE(dialog);
    clickLine(dialog->List1, lineStartingWith(dialog->List1, "00003"));
    sql("DELETE FROM Favorecido WHERE Codigo = '00003'");
    QTest::mouseClick(dialog->Command3D1[0], Qt::LeftButton);
    settle();
    EXPECT_EQ(ResultadoPesquisa, "");
    EXPECT_FALSE(find<Pesquisa>());
}

// With no payees the question shows as soon as the dialog opens, with box style 1, and both
// answers close the dialog without a pick. The wait lets the dialog delete itself before the
// checks.
TEST_F(PesquisaTest, EmptyTableAsksAtOnceAndClosesWhateverTheAnswer) {
    for (const int answer : {platform::vbOK, platform::vbCancel}) {
        SCOPED_TRACE(answer);
        m_boxes.clear();
        m_boxes.queueAnswer(answer);
        QPointer<Pesquisa> dialog = pressF3(0);
        (void)QTest::qWaitFor([&] { return !dialog; }, 2000);
        settle();
        ASSERT_EQ(m_boxes.shown().size(), 1);
        EXPECT_EQ(m_boxes.shown()[0].text, kEmptyQuestion);
        EXPECT_EQ(m_boxes.shown()[0].style, 1);
        EXPECT_EQ(m_boxes.shown()[0].title, "Quillmar");
        EXPECT_FALSE(find<Pesquisa>());
        EXPECT_EQ(ResultadoPesquisa, "");
    }
}

// The question comes back only when focus enters Text1 again. Typing a filter that empties the
// list does not ask, nor does the window losing and regaining activation. Moving focus into the
// list and back with Backtab counts as an entry, and Cancel then closes the dialog.
TEST_F(PesquisaTest, EmptyListAsksAgainOnlyWhenTheBoxIsEnteredAgain) {
    payees();
    QPointer<Pesquisa> dialog = pressF3(0);
    ASSERT_TRUE(dialog);
    QTest::keyClicks(dialog->Text1, "zz");
    settle();
    EXPECT_TRUE(m_boxes.shown().isEmpty()) << "typing alone does not ask";

    // Another window taking the activation and giving it back is no entry.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    dialog->activateWindow();
    (void)QTest::qWaitFor([&] { return !dialog || dialog->isActiveWindow(); }, 2000);
    settle();
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->Text1->hasFocus());

    // The answer is queued before focus moves, since the question shows as soon as Text1 is
    // entered again.
    m_boxes.queueAnswer(platform::vbCancel);
    dialog->List1->setFocus(Qt::TabFocusReason);
    dialog->Text1->setFocus(Qt::BacktabFocusReason);
    (void)QTest::qWaitFor([&] { return !dialog; }, 2000);
    EXPECT_EQ(m_boxes.texts(), QStringList{kEmptyQuestion});
    EXPECT_FALSE(find<Pesquisa>());
}

// AbreBanco with 1 as its second argument leaves RsFavorecido open, then the database file is
// removed. F3 reports the missing file once, the dialog is unloaded and the old pick is cleared,
// while RsFavorecido stays open. The short wait gives any second report the chance to show.
TEST_F(PesquisaTest, MissingDatabaseReportsOnceAndLeavesTheRecordSetsAlone) {
    payees();
    ASSERT_FALSE(AbreBanco(0, 1, 0, 0, 0) == -2);
    ASSERT_TRUE(QFile::remove(path("KX41.MDB")));
    ResultadoPesquisa = QStringLiteral("an old pick");

    EXPECT_FALSE(pressF3(0));
    QTest::qWait(50);
    EXPECT_TRUE(m_sawBancoAusente);
    EXPECT_EQ(BancoAusente, 0);
    EXPECT_EQ(m_boxes.texts(), QStringList{"O Banco de dados \"KX41.MDB\" nao foi encontrado!"});
    EXPECT_EQ(ResultadoPesquisa, "");
    EXPECT_TRUE(RsFavorecido.isOpen()) << "a dialog that found no database closes nothing";
}

// The dialog keeps the kind it loaded with. A second F3 for banks returns the same dialog with its
// filter and payee lines intact, and further typing still filters payees. The pick closes only
// RsFavorecido, while RsBancos, opened by AbreBanco(1, ...) beforehand, stays open.
TEST_F(PesquisaTest, KeepsTheKindItWasLoadedFor) {
    payees();
    sql("INSERT INTO Bancos (Codigo, Nome) VALUES ('001', 'Banco do Brasil')");
    ASSERT_FALSE(AbreBanco(1, 0, 0, 0, 0) == -2);
    Pesquisa* dialog = pressF3(0);
    ASSERT_TRUE(dialog);
    QTest::keyClicks(dialog->Text1, "sil");

    // A bank box's F3 while the payee list is open only brings the dialog forward.
    EXPECT_EQ(pressF3(2), dialog);
    EXPECT_EQ(dialog->Text1->text(), "sil");
    EXPECT_EQ(linesOf(dialog->List1), (QStringList{"00003 - Silva", "00010 - SILVEIRA"}));
    QTest::keyClicks(dialog->Text1, "va");
    EXPECT_EQ(linesOf(dialog->List1), (QStringList{"00003 - Silva"}));

    clickLine(dialog->List1, dialog->List1->item(0));
    QTest::mouseClick(dialog->Command3D1[0], Qt::LeftButton);
    settle();
    EXPECT_EQ(ResultadoPesquisa, "Silva");
    EXPECT_FALSE(RsFavorecido.isOpen());
    EXPECT_TRUE(RsBancos.isOpen()) << "the bank record set was never the dialog's";
}

// Lookups match the whole code only: "00040" gives the stored name with its apostrophe, and "0004"
// gives nothing. A found payee leaves RsFavorecido holding just that one record.
TEST_F(PesquisaTest, NameLookupsAnswerTheStoredNameOrNothing) {
    payees();
    sql("INSERT INTO Cidade (Codigo, Nome) VALUES ('00005', 'São Paulo')");
    ASSERT_FALSE(AbreBanco(0, 0, 0, 0, 0) == -2);
    EXPECT_EQ(BuscaNomeFavorecido("00040"), "D'Avila");
    EXPECT_EQ(RsFavorecido.RecordCount(), 1);
    EXPECT_EQ(BuscaNomeFavorecido("0004"), "");
    EXPECT_EQ(BuscaNomeCidade("00005"), "São Paulo");
    EXPECT_EQ(BuscaNomeCidade("00003"), "");
}
