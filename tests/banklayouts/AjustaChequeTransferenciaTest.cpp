/*
 * Tests the transfer-check graphic adjustment dialog, which is opened from the BancTrans register
 * through its Command3D2 button. Each test fills the register with a code, a name and the field
 * positions, then checks the readouts, the focus chain, what OK and Cancel write back, the refusal
 * of fields on one line closer than 15 columns, the skipping of those checks for codes from 995,
 * and how the date and account follow the lines of the fields they stand with.
 */
#include "banklayouts/AjustaChequeTransferencia.h"
#include "banklayouts/BankFixture.h"

#include <QLabel>

namespace {

// Indexes into the dialog's Text1 boxes. In the readouts and the positions, lines sit at these
// indexes and columns at 7 plus them.
enum Marker { Amount, Words1, Words2, City, Date, Agency, Account };

const QString kRefusal =
    QStringLiteral("Há problemas com relação ao posicionamento dos campos.\r"
                   "O valor mínimo entre os campos que estão na mesma linha é de 15 colunas.\r"
                   "Por favor, verifique se esses valores estão sendo respeitados.");

} // namespace

class AjustaChequeTransferenciaTest : public BankFixture {
protected:
    // Returns null, after a failed expectation, when either the register or the adjustment dialog
    // does not open.
    AjustaChequeTransferencia* open(const QStringList& positions = kDefaultTransfer,
                                    const char* code = "001") {
        m_register = openBancTrans();
        EXPECT_TRUE(m_register);
        if (!m_register) return nullptr;
        fill(m_register, QString::fromLatin1(code), "BANCO EXEMPLO", positions);
        press(m_register->Command3D2);
        auto* a = platform::Forms::find<AjustaChequeTransferencia>();
        EXPECT_TRUE(a);
        return a;
    }
    static QStringList readouts(AjustaChequeTransferencia* a) {
        QStringList out;
        for (const QLabel* l : a->Label2)
            out << l->text();
        return out;
    }
    static void keys(AjustaChequeTransferencia* a, int marker, int key, int times = 1) {
        a->Text1[marker]->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < times; ++i)
            QTest::keyClick(a->Text1[marker], Qt::Key(key));
    }
    // The register's boxes after the first two, which fill uses for code and name, hold the
    // positions.
    QStringList positions() const { return texts(m_register->Text1).mid(2); }

    BancTrans* m_register = nullptr;
};

TEST_F(AjustaChequeTransferenciaTest, OpensOnTheDefaultLayoutAndItsOkPasses) {
    auto* a = open();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->windowTitle(), "Ajuste Gráfico para Cheque Transferência");
    EXPECT_EQ(a->Panel3D3->text(), "001 - BANCO EXEMPLO");
    EXPECT_EQ(readouts(a), kDefaultTransfer);
    EXPECT_TRUE(a->Text1[Amount]->hasFocus() || a->focusWidget() == a->Text1[Amount]);
    EXPECT_EQ(a->Text1[Amount]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    QList<QWidget*> chain;
    for (int i : {Amount, Words1, Words2, Agency, Account, City, Date})
        chain << a->Text1[i];
    chain << a->Command3D1[0] << a->Command3D1[1];
    EXPECT_EQ(focusChainOrder(chain), chain);

    // Two Down presses on the agency move both the agency and the account line, positions 5 and 6,
    // to 017.
    keys(a, Agency, Qt::Key_Down, 2);
    press(a->Command3D1[0]);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_FALSE(platform::Forms::find<AjustaChequeTransferencia>());
    QStringList moved = kDefaultTransfer;
    moved[5] = moved[6] = "017";
    EXPECT_EQ(positions(), moved);
}

TEST_F(AjustaChequeTransferenciaTest, RefusedOkKeepsTheWindowAndTheRegisterAsTheyWere) {
    QStringList close = kDefaultTransfer;
    close[11] = "074"; // the date 14 columns right of the city
    auto* a = open(close);
    ASSERT_TRUE(a);
    press(a->Command3D1[0]);
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, kRefusal);
    EXPECT_EQ(m_boxes.shown()[0].style, platform::vbExclamation);
    EXPECT_EQ(m_boxes.shown()[0].title, "Ajuste Gráfico Incorreto");
    EXPECT_EQ(platform::Forms::find<AjustaChequeTransferencia>(), a);

    // After a refusal, a move followed by Cancel leaves the register's positions untouched.
    keys(a, City, Qt::Key_Down);
    press(a->Command3D1[1]);
    EXPECT_FALSE(platform::Forms::find<AjustaChequeTransferencia>());
    EXPECT_EQ(positions(), close);

    // One column further passes.

    a = open(close);
    ASSERT_TRUE(a);
    // One column further right makes the gap 15, so OK passes, and no box is added to the one
    // already shown.
    keys(a, Date, Qt::Key_Right);
    press(a->Command3D1[0]);
    EXPECT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(positions()[11], "075");
}

TEST_F(AjustaChequeTransferenciaTest, CodesFrom995SkipTheTests) {
    QStringList bad = kDefaultTransfer;
    bad[11] = "060"; // the date on the city
    auto* a = open(bad, "995");
    ASSERT_TRUE(a);
    press(a->Command3D1[0]);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_FALSE(platform::Forms::find<AjustaChequeTransferencia>());
    EXPECT_EQ(positions(), bad);
}

TEST_F(AjustaChequeTransferenciaTest, DateAndAccountStandOnTheirLeadersLinesOnceAKeyIsPressed) {
    QStringList apart = kDefaultTransfer;
    apart[4] = "014"; // the date's own line
    auto* a = open(apart);
    ASSERT_TRUE(a);
    EXPECT_EQ(readouts(a)[Date], "014");
    // Once a key is pressed, the date reads the city's line, and moving the city moves the date's
    // line and column with it. Ten Down presses on the agency carry the account along in the same
    // way.
    keys(a, Date, Qt::Key_Down);
    EXPECT_EQ(readouts(a)[Date], "012");
    keys(a, City, Qt::Key_Up);
    EXPECT_EQ(readouts(a)[City], "011");
    EXPECT_EQ(readouts(a)[Date], "011");
    keys(a, City, Qt::Key_Left);
    EXPECT_EQ(readouts(a)[7 + Date], "093");
    keys(a, Agency, Qt::Key_Down, 10);
    EXPECT_EQ(readouts(a)[Agency], "019");
    EXPECT_EQ(readouts(a)[Account], "019");
}
