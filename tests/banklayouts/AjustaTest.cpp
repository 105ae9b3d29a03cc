/*
 * Drives the graphic check-layout window (Ajusta) as the bank register opens it, with a typed
 * layout handed over through the register's Ajuste button. The markers are moved with arrow keys,
 * and the tests then check the readouts, the on-screen twips geometry and the readout colours. On
 * OK the positions go back into the register's boxes, or OK is refused with a message and nothing
 * is written. Each test starts from open(), so the register is kept in m_register and positions()
 * reads its boxes after the window closes.
 */
#include "banklayouts/Ajusta.h"
#include "banklayouts/BankFixture.h"

#include <QLabel>

namespace {

// Index into Ajusta's Text1 markers: City at 4 sits at column 050 and Payee at 3 sits at column
// 011, as the geometry checks below show.
enum Marker { Amount, Words1, Words2, Payee, City, Day, Month, Year };

// Unfocused readouts show this background. The readouts of the focused marker show kCyan instead.
const QColor kYellow(255, 255, 128);
const QColor kCyan(0, 255, 255);

QColor colourOf(const QLabel* readout) {
    return readout->palette().color(QPalette::Window);
}

// The whole refusal text, "\r" included, is compared, so any change to its wording or line break
// fails these tests.
const QString kRefusal =
    QStringLiteral("Algum erro relacionado a posição dos campos foi detectado.\r"
                   "Verifique se os mesmos estão corretos, ou pressione a tecla Cancelar.");

} // namespace

class AjustaTest : public BankFixture {
protected:
    // The register with a bank typed in and its adjustment open.
    Ajusta* open(const QStringList& positions = kDefaultNormal, const char* code = "001") {
        // Kept in a member so that positions() can read the register back after the adjustment
        // window is gone.
        m_register = openBancos();
        EXPECT_TRUE(m_register);
        if (!m_register) return nullptr;
        fill(m_register, QString::fromLatin1(code), "BANCO EXEMPLO", positions);
        // Command3D2 is the register's Ajuste button. The window it opens is found through the
        // forms registry rather than returned.
        press(m_register->Command3D2);
        Ajusta* a = platform::Forms::find<Ajusta>();
        EXPECT_TRUE(a);
        return a;
    }

    // Label2 holds 13 readouts in the register's own order after code and name: five lines
    // (amount, two word lines, payee, city), then eight columns ending with day, month and year.
    static QStringList readouts(Ajusta* a) { return labelTexts(a->Label2); }
    static QStringList labelTexts(const QList<QLabel*>& labels) {
        QStringList out;
        for (const QLabel* l : labels)
            out << l->text();
        return out;
    }
    // Focus is set first so that the key events reach the marker, and so that the focused marker's
    // readouts turn cyan.
    static void keys(Ajusta* a, int marker, int key, int times = 1) {
        a->Text1[marker]->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < times; ++i)
            QTest::keyClick(a->Text1[marker], Qt::Key(key));
    }
    // mid(2) skips the code and name boxes, leaving the 13 positions.
    QStringList positions() const { return texts(m_register->Text1).mid(2); }

    Bancos* m_register = nullptr;
};

TEST_F(AjustaTest, OpensOnTheHandedPositions) {
    Ajusta* a = open();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->windowTitle(), "Ajuste Gráfico / Cheque");
    EXPECT_FALSE(a->isModal());
    EXPECT_EQ(a->Panel3D3->text(), "001 - BANCO EXEMPLO");
    EXPECT_EQ(a->Panel3D5->text(), " Setas = Movimenta Campo | Tab ou Click = Seleciona Campo");
    EXPECT_EQ(a->Label3->text(), "120 X 22");
    // The date readouts show screen columns, not stored ones: the stored 031, 040 and 065 plus the
    // city column 050 give 081, 090 and 115.
    EXPECT_EQ(readouts(a), QStringList({"001", "005", "007", "010", "013", "092", "017", "009", "011", "050",
                                        "081", "090", "115"}));
    // The left edge is column × 68 + 51 twips: 50 × 68 + 51 = 3451.
    EXPECT_EQ(a->geometriaTwips(City), QRect(3451, 2375, 1335, 285));
    for (int d : {Day, Month, Year})
        EXPECT_EQ(a->geometriaTwips(d).top(), a->geometriaTwips(City).top());
    // The day marker sits 31 columns of 68 twips right of the city, less 69 twips.
    EXPECT_EQ(a->geometriaTwips(Day).left(), 3451 + 31 * 68 - 69);
    // The payee at column 11 follows the same rule: 11 × 68 + 51 = 799.
    EXPECT_EQ(a->Text1[Payee]->geometry(), platform::twipsRect(799, 1811, 1935, 285));
    EXPECT_EQ(colourOf(a->Label2[0]), kCyan) << "the amount marker has the focus";
}

TEST_F(AjustaTest, OkWritesThePositionsBackAndCloses) {
    Ajusta* a = open();
    ASSERT_TRUE(a);
    press(a->Command3D1[0]);
    EXPECT_EQ(positions(), kDefaultNormal);
    EXPECT_FALSE(platform::Forms::find<Ajusta>());

    a = open();
    ASSERT_TRUE(a);
    // The city moves 050 → 053 while the date readouts stay at screen columns 081, 090 and 115. On
    // OK the dates are stored as offsets from the new city: 081 − 053 = 028, 090 − 053 = 037, 115
    // − 053 = 062.
    keys(a, City, Qt::Key_Right, 3);
    // Payee column 011 → 014, written back as position index 8.
    keys(a, Payee, Qt::Key_Right, 3);
    EXPECT_EQ(readouts(a)[9], "053");
    EXPECT_EQ(readouts(a)[10], "081") << "the date markers stayed where they were";
    press(a->Command3D1[0]);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_EQ(positions(), QStringList({"001", "005", "007", "010", "013", "092", "017", "009", "014", "053",
                                        "028", "037", "062"}));
}

TEST_F(AjustaTest, RefusedOkLeavesTheRegisterAsItWas) {
    Ajusta* a = open();
    ASSERT_TRUE(a);
    // The day moves 081 → 041, left of the city at 050, and the amount line moves 001 → 003. This
    // arrangement is refused on OK.
    keys(a, Day, Qt::Key_Left, 40); // left of the city
    keys(a, Amount, Qt::Key_Down, 2);
    press(a->Command3D1[0]);
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, kRefusal);
    EXPECT_EQ(m_boxes.shown()[0].style, platform::vbOKOnly);
    EXPECT_EQ(m_boxes.shown()[0].title, "Ajuste Gráfico Incorreto");
    EXPECT_TRUE(platform::Forms::find<Ajusta>());
    EXPECT_EQ(positions(), kDefaultNormal);
    // Command3D1[1] closes the window without writing anything.
    press(a->Command3D1[1]);
    EXPECT_FALSE(platform::Forms::find<Ajusta>());
    EXPECT_EQ(positions(), kDefaultNormal);
}

TEST_F(AjustaTest, CodesFrom995SkipTheOrderTest) {
    QStringList outOfOrder = kDefaultNormal;
    // The first words line now equals the amount line, 001. Codes below 995 would refuse this.
    outOfOrder[1] = "001"; // words on the amount's line
    Ajusta* a = open(outOfOrder, "995");
    ASSERT_TRUE(a);
    press(a->Command3D1[0]);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_FALSE(platform::Forms::find<Ajusta>());
    EXPECT_EQ(positions(), outOfOrder);

    // Yet a date column left of the city has no three-digit box to go to.
    a = open(kDefaultNormal, "995");
    ASSERT_TRUE(a);
    // Month 090 − 60 = 030, left of the city's 050, so its offset from the city would be negative
    // and can't be written as three digits.
    keys(a, Month, Qt::Key_Left, 60);
    press(a->Command3D1[0]);
    EXPECT_EQ(m_boxes.texts(), QStringList{kRefusal});
    EXPECT_EQ(positions(), kDefaultNormal);
}

TEST_F(AjustaTest, OkWritesNothingIntoAnotherBankOrAClosedRegister) {
    Ajusta* a = open();
    ASSERT_TRUE(a);
    keys(a, Payee, Qt::Key_Right);
    // The register now holds code 002. OK still closes the window, but the payee moved from 011 to
    // 012 is not written.
    fill(m_register, "002", "OUTRO", kDefaultNormal);
    press(a->Command3D1[0]);
    EXPECT_FALSE(platform::Forms::find<Ajusta>());
    EXPECT_EQ(positions()[8], "011");

    a = open();
    ASSERT_TRUE(a);
    m_register->close();
    // Lets the register's close finish before OK is pressed.
    settle();
    press(a->Command3D1[0]);
    EXPECT_FALSE(platform::Forms::find<Ajusta>());
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(AjustaTest, SecondAjusteGraficoOnlyBringsTheWindowForward) {
    Ajusta* a = open();
    ASSERT_TRUE(a);
    // The amount column moves 092 → 091 in the open window only.
    keys(a, Amount, Qt::Key_Left);
    // Text1[7] is position index 5, the amount column. Pressing Ajuste again pads it to 005 and
    // sets PosC1, but the open window keeps its own 091 and is only brought forward.
    m_register->Text1[7]->setText("5");
    press(m_register->Command3D2);
    EXPECT_EQ(platform::Forms::find<Ajusta>(), a);
    EXPECT_EQ(m_register->Text1[7]->text(), "005");
    EXPECT_EQ(PosC1, "005");
    EXPECT_EQ(readouts(a)[5], "091");
}

TEST_F(AjustaTest, ReadOutsOfTheFocusedMarkerTurnCyan) {
    Ajusta* a = open();
    ASSERT_TRUE(a);
    // With the month focused, readouts 4 (the city's line, which the date markers share) and 11
    // (the month column) are cyan. With the payee focused, readouts 3 and 8 are cyan.
    a->Text1[Month]->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(colourOf(a->Label2[i]), i == 4 || i == 11 ? kCyan : kYellow) << i;
    a->Text1[Payee]->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(colourOf(a->Label2[i]), i == 3 || i == 8 ? kCyan : kYellow) << i;
}

TEST_F(AjustaTest, ArrowsMoveAndNarrowTheMarkerOnScreen) {
    QStringList layout = kDefaultNormal;
    // The payee starts at column 111.
    layout[8] = "111";
    Ajusta* a = open(layout);
    ASSERT_TRUE(a);
    // Column 112 gives a left of 112 × 68 + 51 = 7667, with a width of 1865 instead of the 1935
    // seen at column 11. Moving back to 111 (7599) keeps the narrower width.
    keys(a, Payee, Qt::Key_Right);
    EXPECT_EQ(a->Text1[Payee]->geometry(), platform::twipsRect(7667, 1811, 1865, 285));
    keys(a, Payee, Qt::Key_Left);
    EXPECT_EQ(a->Text1[Payee]->geometry(), platform::twipsRect(7599, 1811, 1865, 285));
    EXPECT_EQ(readouts(a)[8], "111");
    keys(a, Amount, Qt::Key_Up);
    EXPECT_EQ(readouts(a)[0], "001");
    keys(a, City, Qt::Key_Down);
    EXPECT_EQ(readouts(a)[4], "014");
    EXPECT_EQ(a->geometriaTwips(Year).top(), a->geometriaTwips(City).top());
}
