/*
 * Drives the AjusteScript window, the graphic adjustment of a check-copy layout, from the Script
 * register that opens it. Rows stored in Script fill the register, and Command3D2 opens the
 * adjustment. The adjustment reads the positions typed in the register's boxes rather than the
 * stored row, lays each field on a grid and moves the focused one with the arrow keys. On OK it
 * writes the positions back as three digits into those boxes only. Cases cover placement, movement
 * limits, the date tied to the city's line, read-out colours, overlap messages caught by m_boxes,
 * and OK writing nothing once the register has moved on or closed.
 */
#include "copies/AjusteScript.h"

#include "copies/Script.h"
#include "foundation/Globals.h"
#include "support/AppFixture.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Indexes into AjusteScript's Text1 boxes; Banco, Comentario and NCheque come after the date
// fields.
enum Field { Valor, Extenso1, Extenso2, Favorecido, Cidade, Dia, Mes, Ano, Banco, Comentario, NCheque };

// Read-out background colours: yellow at rest, cyan for the read-outs of the focused or blamed
// field.
const QColor kYellow(255, 255, 128);
const QColor kCyan(0, 255, 255);

QColor colourOf(const QLabel* readout) {
    return readout->palette().color(QPalette::Window);
}

// Register boxes l1..l8 then c1..c11.
const int kPositionBoxes[19] = {2, 3, 4, 7, 8, 5, 6, 9, 10, 11, 12, 15, 16, 18, 19, 20, 13, 14, 17};

} // namespace

// TearDown closes every window before the application fixture tears down, so no adjustment or
// register outlives a test.
class AjusteScriptTest : public AppFixture {
protected:
    void TearDown() override {
        closeAllWindows();
        AppFixture::TearDown();
    }

    // A stored layout given by its positions, l1..l8 then c1..c11.
    void store(const QString& code, const QString& name, const QStringList& positions) {
        // The row goes in column order: code, name, then the 19 positions, each value quoted as a
        // string.
        QStringList values{code, name};
        values << positions;
        QStringList quoted;
        for (const QString& v : values)
            quoted << QStringLiteral("'") + v + QStringLiteral("'");
        sql(QStringLiteral("INSERT INTO Script VALUES (") + quoted.join(u',') + u')');
    }

    // A layout that passes: every tested item on a line of its own, the date in order.
    static QStringList good() {
        // In register terms, l5 (the city's line) is 011 and c1 (Valor's column) is 010.
        return {"001", "003", "004", "007", "011", "013", "015", "017", "010", "001",
                "001", "005", "010", "031", "035", "046", "002", "003", "001"};
    }

    // settle runs the events queued by opening the register before any box is read.
    Script* openRegister() {
        Script* w = AbreLayoutCopia();
        EXPECT_TRUE(w);
        settle();
        return w;
    }

    // Command3D2 opens the adjustment, and waiting for it to become active lets keys and focus
    // checks reach it. EXPECT is used rather than ASSERT because googletest's fatal assertions
    // only compile in functions returning void.
    AjusteScript* pressAjuste(Script* w) {
        QTest::mouseClick(w->Command3D2, Qt::LeftButton);
        settle();
        AjusteScript* a = platform::Forms::find<AjusteScript>();
        EXPECT_TRUE(a);
        if (a) EXPECT_TRUE(QTest::qWaitForWindowActive(a));
        return a;
    }

    // Reads the boxes in kPositionBoxes order, giving l1..l8 then c1..c11, the same order that
    // store and good use.
    static QStringList positionBoxes(Script* w) {
        QStringList texts;
        for (int box : kPositionBoxes)
            texts << w->Text1[box]->text();
        return texts;
    }

    static QStringList readouts(AjusteScript* a) {
        QStringList texts;
        for (QLabel* l : a->Label2)
            texts << l->text();
        return texts;
    }

    // Arrow keys act on the focused field, so the field gets focus before each key.
    static void press(AjusteScript* a, int field, int key, int times = 1) {
        a->Text1[field]->setFocus();
        for (int i = 0; i < times; ++i)
            QTest::keyClick(a->Text1[field], Qt::Key(key));
    }
};

TEST_F(AjusteScriptTest, LoadPlacesEveryFieldFromTheHandedPositions) {
    store("001", "Padrão", good());
    Script* w = openRegister();
    ASSERT_TRUE(w);
    // The adjustment shows these typed values (Label2[0] reads 005) even though the stored row
    // holds 001.
    w->Text1[2]->setText("005");  // Valor's line, typed and not stored
    w->Text1[10]->setText("010"); // its column
    AjusteScript* a = pressAjuste(w);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->windowTitle(), "Ajuste Gráfico do Layout de Cópia do Cheque");
    EXPECT_EQ(a->size(), QSize(609, 443));
    EXPECT_FALSE(a->isModal());
    EXPECT_EQ(a->Panel3D3->text(), "001 - Padrão");
    EXPECT_EQ(a->Panel3D5->text(), " Setas = Movimenta Campo | Tab ou Click = Seleciona Campo");
    EXPECT_EQ(a->Command3D1[0]->text(), "&OK");
    EXPECT_EQ(a->Command3D1[1]->text(), "&Cancelar");

    EXPECT_EQ(a->leftOf(Valor), 731);
    EXPECT_EQ(a->topOf(Valor), 871);
    EXPECT_EQ(a->Text1[Valor]->geometry(), platform::twipsRect(731, 871, 1335, 285));
    EXPECT_EQ(a->Label2[5]->text(), "010");
    EXPECT_EQ(a->Label2[0]->text(), "005");
    // Read-outs in Label2 order: lines of Valor..Cidade, columns of Valor..Ano, then the
    // line and column of Nº Cheque, Banco and Comentário.
    EXPECT_EQ(readouts(a), QStringList({"005", "003", "004", "007", "011", "010", "001", "001", "005", "010",
                                        "031", "035", "046", "015", "003", "013", "002", "017", "001"}));
    // The date stands on the city's line.
    for (int d : {Dia, Mes, Ano})
        EXPECT_EQ(a->topOf(d), a->topOf(Cidade));
    EXPECT_TRUE(a->Command3D1[1]->hasFocus());
    for (QLabel* l : a->Label2)
        EXPECT_EQ(colourOf(l), kYellow);
}

TEST_F(AjusteScriptTest, PositionTextsThatAreNoNumberPutTheFieldOffTheGrid) {
    store("001", "Vazio", QStringList(19, QString()));
    Script* w = openRegister();
    ASSERT_TRUE(w);
    // Box 11 is Extenso1's column and box 3 is its line.
    w->Text1[11]->setText("abc");
    w->Text1[3]->setText("2.5");
    AjusteScript* a = pressAjuste(w);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->leftOf(Valor), 51);
    EXPECT_EQ(a->topOf(Valor), -69);
    EXPECT_EQ(a->leftOf(Extenso1), 51);
    EXPECT_EQ(a->topOf(Extenso1), 307); // 2.5 goes to the even line 2
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(a->Label2[i]->text(), i == 1 ? "002" : "000") << i;

    // Right and Down bring a field onto the grid.
    press(a, Valor, Qt::Key_Right);
    press(a, Valor, Qt::Key_Down);
    EXPECT_EQ(a->Label2[5]->text(), "001");
    EXPECT_EQ(a->Label2[0]->text(), "001");
}

TEST_F(AjusteScriptTest, ArrowsMoveTheFocusedFieldOneStepWithinTheGrid) {
    store("001", "Padrão", good());
    Script* w = openRegister();
    ASSERT_TRUE(w);
    const struct {
        const char* name;
        int field;
        int line, column; // typed into the register
        int key;
        int times;
        const char* toLine;
        const char* toColumn;
    } cases[] = {
        {"left", Valor, 5, 10, Qt::Key_Left, 1, "005", "009"},
        {"right three times", Banco, 5, 10, Qt::Key_Right, 3, "005", "013"},
        {"up", Favorecido, 5, 10, Qt::Key_Up, 1, "004", "010"},
        {"down", NCheque, 5, 10, Qt::Key_Down, 1, "006", "010"},
        {"left at column 1", Valor, 5, 1, Qt::Key_Left, 1, "005", "001"},
        {"right at column 80", Comentario, 5, 80, Qt::Key_Right, 1, "005", "080"},
        {"up at line 1", Extenso1, 1, 10, Qt::Key_Up, 1, "001", "010"},
        {"down at line 21", Extenso2, 21, 10, Qt::Key_Down, 1, "021", "010"},
        {"right stops at 80", Valor, 5, 78, Qt::Key_Right, 5, "005", "080"},
        {"from column 95 only left", Valor, 5, 95, Qt::Key_Right, 1, "005", "095"},
        {"from column 95 back one", Valor, 5, 95, Qt::Key_Left, 1, "005", "094"},
        {"from line 30 back one", Valor, 30, 10, Qt::Key_Up, 1, "029", "010"},
        {"a letter moves nothing", Valor, 5, 10, Qt::Key_A, 1, "005", "010"},
    };
    // The register boxes of each field's line and column, and its read-outs.
    const int lineBox[] = {2, 3, 4, 7, 8, 8, 8, 8, 5, 9, 6};
    const int columnBox[] = {10, 11, 12, 15, 16, 18, 19, 20, 13, 17, 14};
    // Dia, Mes and Ano share the city's line box 8 and read-out 4, so only their columns differ.
    const int lineReadout[] = {0, 1, 2, 3, 4, 4, 4, 4, 15, 17, 13};
    const int columnReadout[] = {5, 6, 7, 8, 9, 10, 11, 12, 16, 18, 14};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w->Text1[lineBox[c.field]]->setText(QString::number(c.line));
        w->Text1[columnBox[c.field]]->setText(QString::number(c.column));
        AjusteScript* a = pressAjuste(w);
        ASSERT_TRUE(a);
        press(a, c.field, c.key, c.times);
        EXPECT_EQ(a->Label2[lineReadout[c.field]]->text(), c.toLine);
        EXPECT_EQ(a->Label2[columnReadout[c.field]]->text(), c.toColumn);
        // Each field's left edge must match its column read-out through 119 + (column - 1) * 68.
        EXPECT_EQ(a->leftOf(c.field), 119 + (a->Label2[columnReadout[c.field]]->text().toInt() - 1) * 68);
        a->close();
        settle();
    }
}

TEST_F(AjusteScriptTest, CityCarriesTheDateAlongAndTheDateCannotLeaveItsLine) {
    QStringList p = good();
    p[4] = "007"; // l5
    store("001", "Padrão", p);
    Script* w = openRegister();
    ASSERT_TRUE(w);
    AjusteScript* a = pressAjuste(w);
    ASSERT_TRUE(a);
    const int cityTop = a->topOf(Cidade);
    press(a, Dia, Qt::Key_Down);
    press(a, Mes, Qt::Key_Up);
    press(a, Ano, Qt::Key_Down);
    for (int d : {Dia, Mes, Ano})
        EXPECT_EQ(a->topOf(d), cityTop);
    EXPECT_EQ(a->Label2[4]->text(), "007");

    // Moving the city down one line carries all three date fields, both in topOf and in widget
    // position.
    press(a, Cidade, Qt::Key_Down);
    EXPECT_EQ(a->Label2[4]->text(), "008");
    for (int d : {Dia, Mes, Ano}) {
        EXPECT_EQ(a->topOf(d), a->topOf(Cidade));
        EXPECT_EQ(a->Text1[d]->y(), a->Text1[Cidade]->y());
    }
    // Left and right on the date move its column only.
    press(a, Mes, Qt::Key_Right);
    // The month's column goes from 035 to 036 while the city's line stays at 008.
    EXPECT_EQ(a->Label2[11]->text(), "036");
    EXPECT_EQ(a->Label2[4]->text(), "008");
}

// Clicking Mes lights read-out 4, the line it shares with the city, and read-out 11, its column.
// Banco lights 15 and 16.
TEST_F(AjusteScriptTest, TheFocusedFieldsReadOutsTurnCyan) {
    store("001", "Padrão", good());
    Script* w = openRegister();
    ASSERT_TRUE(w);
    AjusteScript* a = pressAjuste(w);
    ASSERT_TRUE(a);
    QTest::mouseClick(a->Text1[Mes], Qt::LeftButton);
    settle();
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(colourOf(a->Label2[i]), (i == 4 || i == 11) ? kCyan : kYellow) << i;
    a->Text1[Banco]->setFocus(Qt::TabFocusReason);
    settle();
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(colourOf(a->Label2[i]), (i == 15 || i == 16) ? kCyan : kYellow) << i;

    // Tab order: Cancelar, OK, then Ano, Mês, Dia, Cidade, Favorecido, Extenso2,
    // Extenso1, Valor, Banco, Comentário and Nº Cheque.
    const QList<QWidget*> order = {
        a->Command3D1[1], a->Command3D1[0],     a->Text1[Ano],      a->Text1[Mes],      a->Text1[Dia],
        a->Text1[Cidade], a->Text1[Favorecido], a->Text1[Extenso2], a->Text1[Extenso1], a->Text1[Valor],
        a->Text1[Banco],  a->Text1[Comentario], a->Text1[NCheque]};
    EXPECT_EQ(focusChainOrder(order), order);
}

// Cancelar and the frame's close must both leave the register boxes as they were before the window
// opened.
TEST_F(AjusteScriptTest, OkWritesEveryPositionAsThreeDigitsAndCancelWritesNothing) {
    QStringList p = good();
    p[0] = "1";   // written back as "001"
    p[13] = "31"; // c6
    store("001", "Padrão", p);
    Script* w = openRegister();
    ASSERT_TRUE(w);
    const QStringList before = positionBoxes(w);

    AjusteScript* a = pressAjuste(w);
    ASSERT_TRUE(a);
    press(a, Valor, Qt::Key_Right);
    QTest::mouseClick(a->Command3D1[1], Qt::LeftButton); // Cancelar
    settle();
    EXPECT_FALSE(platform::Forms::isLoaded<AjusteScript>());
    EXPECT_EQ(positionBoxes(w), before);

    a = pressAjuste(w);
    ASSERT_TRUE(a);
    press(a, Valor, Qt::Key_Right);
    a->close(); // the frame's close acts as Cancelar
    settle();
    EXPECT_EQ(positionBoxes(w), before);

    a = pressAjuste(w);
    ASSERT_TRUE(a);
    press(a, Valor, Qt::Key_Right);
    press(a, Cidade, Qt::Key_Down);
    // OK after Valor's Right (c1 from 010 to 011) and Cidade's Down (l5 from 011 to 012) shows no
    // message, closes the window and writes both values, with l1's "1" rewritten as "001".
    QTest::mouseClick(a->Command3D1[0], Qt::LeftButton);
    settle();
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_FALSE(platform::Forms::isLoaded<AjusteScript>());
    EXPECT_EQ(positionBoxes(w),
              QStringList({"001", "003", "004", "007", "012", "013", "015", "017", "011", "001", "001", "005",
                           "010", "031", "035", "046", "002", "003", "001"}));
    // Only Alterar stores them.
    RsScript.MoveFirst();
    EXPECT_EQ(RsScript.field("c1"), "010");
    EXPECT_EQ(w->Text1[0]->text(), "001");
}

TEST_F(AjusteScriptTest, OkWithAnOverlapNamesTheBlamedFieldAndWritesNothing) {
    const struct {
        const char* name;
        int lineBox, line, columnBox, column; // one change typed into the register
        const char* message;
        int blamed;
        int readouts[2];
    } cases[] = {
        {"valor past column 80 beside banco",
         2,
         13,
         10,
         63,
         "Há problemas no posicionamento do campo Valor. O campo Valor não está respeitando o tamanho de 37 "
         "posições do banco ou não está respeitando o limite de 18 posições em relação a última coluna do "
         "cheque ( coluna 80). Por favor verifique.",
         Valor,
         {0, 5}},
        {"dia inside the city",
         8,
         11,
         18,
         20,
         "Há problemas no posicionamento do campo Dia. O campo Dia não está respeitando o tamanho de 21 "
         "posições da cidade ou não está respeitando o limite de 2 posições em relação a última coluna do "
         "cheque ( coluna 80). Por favor verifique.",
         Dia,
         {4, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting each case from an empty table leaves exactly one stored row.
        sql("DELETE FROM Script");
        store("001", "Padrão", good());
        Script* w = openRegister();
        ASSERT_TRUE(w);
        w->Text1[c.lineBox]->setText(QString::number(c.line));
        w->Text1[c.columnBox]->setText(QString::number(c.column));
        const QStringList typed = positionBoxes(w);
        AjusteScript* a = pressAjuste(w);
        ASSERT_TRUE(a);
        // Clearing here leaves only the message raised by OK in m_boxes.
        m_boxes.clear();
        QTest::mouseClick(a->Command3D1[0], Qt::LeftButton);
        settle();
        ASSERT_EQ(m_boxes.shown().size(), 1);
        EXPECT_EQ(m_boxes.shown()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(m_boxes.shown()[0].style, 48);
        EXPECT_EQ(m_boxes.shown()[0].title, "Layout de Cópia");
        EXPECT_TRUE(platform::Forms::isLoaded<AjusteScript>());
        EXPECT_TRUE(a->Text1[c.blamed]->hasFocus());
        for (int r : c.readouts)
            EXPECT_EQ(colourOf(a->Label2[r]), kCyan) << r;
        EXPECT_EQ(positionBoxes(w), typed);
        a->close();
        settle();
    }
}

// A message box as the real one behaves: a window of its own takes the activation while
// it is up, and gives it back once answered.
class WindowTakingMessageBoxes : public platform::MessageBoxSeam {
public:
    // Waiting until the box is active takes the activation away from AjusteScript before the call
    // returns. The text is recorded and vbOK is answered every time.
    int show(const QString& text, int style, const QString& title) override {
        QWidget box;
        box.setWindowTitle(title);
        box.show();
        box.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        shown << text;
        return platform::vbOK;
    }
    QStringList shown;
};

// After a real round trip of activation, the blamed Dia field must hold focus with only read-outs
// 4 and 10 cyan. This holds whether OK was clicked or pressed as Alt+O while Valor's read-outs
// were lit.
TEST_F(AjusteScriptTest, FailedOkHighlightsTheBlamedFieldAfterARealMessageBox) {
    const struct {
        const char* name;
        bool byAccessKey; // Alt+O from the Valor field, which keeps its own read-outs lit
    } cases[] = {{"ok clicked", false}, {"alt+o from another field", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql("DELETE FROM Script");
        store("001", "Padrão", good());
        Script* w = openRegister();
        ASSERT_TRUE(w);
        // Boxes 8 and 18 are Cidade's line and Dia's column.
        w->Text1[8]->setText("11"); // Cidade's line: Dia stands inside the city
        w->Text1[18]->setText("20");
        AjusteScript* a = pressAjuste(w);
        ASSERT_TRUE(a);
        WindowTakingMessageBoxes boxes;
        platform::setMessageBoxes(&boxes);
        if (c.byAccessKey) {
            QTest::mouseClick(a->Text1[Valor], Qt::LeftButton);
            settle();
            ASSERT_EQ(colourOf(a->Label2[0]), kCyan);
            QTest::keyClick(a->Text1[Valor], Qt::Key_O, Qt::AltModifier);
        } else {
            QTest::mouseClick(a->Command3D1[0], Qt::LeftButton);
        }
        settle();
        // m_boxes is put back before the local boxes goes out of scope at the end of the
        // iteration.
        platform::setMessageBoxes(&m_boxes);
        ASSERT_EQ(boxes.shown.size(), 1);
        // The window is activated again and waited for, so focus and colours are read once it is
        // active, as after a real box.
        a->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(a));
        settle();
        EXPECT_TRUE(a->Text1[Dia]->hasFocus());
        for (int i = 0; i < 19; ++i)
            EXPECT_EQ(colourOf(a->Label2[i]), (i == 4 || i == 10) ? kCyan : kYellow) << i;
        // Its next leaving turns them back.
        a->Text1[Banco]->setFocus(Qt::TabFocusReason);
        settle();
        for (int i = 0; i < 19; ++i)
            EXPECT_EQ(colourOf(a->Label2[i]), (i == 15 || i == 16) ? kCyan : kYellow) << i;
        // Closing everything lets the next case open a fresh register.
        closeAllWindows();
    }
}

// Pressing Ajuste again while the window is open must reload that same window from the layout now
// shown. OK then writes into that layout's boxes.
TEST_F(AjusteScriptTest, SecondAjusteGraficoReloadsWithTheShownLayout) {
    store("001", "Padrão", good());
    QStringList other = good();
    other[0] = "015"; // l1
    store("002", "Outro", other);
    Script* w = openRegister();
    ASSERT_TRUE(w);
    AjusteScript* a = pressAjuste(w);
    ASSERT_TRUE(a);
    press(a, Valor, Qt::Key_Down);
    EXPECT_EQ(a->Label2[0]->text(), "002");

    QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
                      w->List1->visualItemRect(w->List1->item(1)).center());
    settle();
    ASSERT_EQ(w->Text1[0]->text(), "002");
    EXPECT_EQ(pressAjuste(w), a); // the same window, loaded anew
    EXPECT_EQ(a->Panel3D3->text(), "002 - Outro");
    EXPECT_EQ(a->Label2[0]->text(), "015");
    // Up from the second layout's l1 of 015 gives 014, which is written into box 2, l1's box.
    press(a, Valor, Qt::Key_Up);
    QTest::mouseClick(a->Command3D1[0], Qt::LeftButton);
    settle();
    EXPECT_EQ(w->Text1[2]->text(), "014");
    EXPECT_EQ(w->Text1[0]->text(), "002");
}

// After each change in the register, OK either closes the adjustment or writes nothing into the
// boxes shown, and no message appears.
TEST_F(AjusteScriptTest, OkWritesNothingOnceTheRegisterShowsAnotherLayoutOrHasClosed) {
    store("001", "Padrão", good());
    store("002", "Outro", good());
    Script* w = openRegister();
    ASSERT_TRUE(w);

    // Another layout chosen in the register meanwhile.
    AjusteScript* a = pressAjuste(w);
    ASSERT_TRUE(a);
    press(a, Valor, Qt::Key_Right);
    // Choosing the second row in List1 shows another layout while the adjustment is still open.
    QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
                      w->List1->visualItemRect(w->List1->item(1)).center());
    settle();
    const QStringList shown = positionBoxes(w);
    QTest::mouseClick(a->Command3D1[0], Qt::LeftButton);
    settle();
    EXPECT_FALSE(platform::Forms::isLoaded<AjusteScript>());
    EXPECT_EQ(positionBoxes(w), shown);

    // An inclusion begun meanwhile.
    a = pressAjuste(w);
    ASSERT_TRUE(a);
    press(a, Valor, Qt::Key_Right);
    QTest::mouseClick(w->Command3D1[0], Qt::LeftButton);
    settle();
    QTest::mouseClick(a->Command3D1[0], Qt::LeftButton);
    settle();
    // The inclusion empties the boxes, and OK must not fill them.
    EXPECT_EQ(positionBoxes(w), QStringList(19, QString()));

    // The register closed, and even opened again.
    QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
                      w->List1->visualItemRect(w->List1->item(0)).center());
    settle();
    a = pressAjuste(w);
    ASSERT_TRUE(a);
    press(a, Valor, Qt::Key_Right);
    w->close();
    settle();
    // The reopened register is a new window, and OK from the old adjustment must not write into
    // it.
    Script* again = openRegister();
    ASSERT_TRUE(again);
    const QStringList reopened = positionBoxes(again);
    QTest::mouseClick(a->Command3D1[0], Qt::LeftButton);
    settle();
    EXPECT_FALSE(platform::Forms::isLoaded<AjusteScript>());
    EXPECT_EQ(positionBoxes(again), reopened);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}
