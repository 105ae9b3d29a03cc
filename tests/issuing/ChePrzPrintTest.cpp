/*
 * These tests cover printing an instalment schedule from the ChePrz window. Each instalment is
 * printed in its own cycle: a "Insira o Documento." prompt, then opening COM2, ImprimeCheque and
 * closing the port on the check-printer driver. When IncluiNoRelatorio is set, each accepted check
 * then stores a Log row. StrictMock drivers fail on any call not expected, and InSequence fixes
 * the order of the cycles. Scripted message-box answers drive the other paths: a cancel at a
 * prompt, a port that does not open, a refused check, logging turned off, a row that cannot be
 * stored and a field that rejects its input. A final test runs the same road end to end on the
 * emulated printer.
 */
#include "issuing/ChePrz.h"

#include "ChePrzSupport.h"
#include "foundation/CodePage.h"
#include "kx4132/EmulatedKx41.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

using ::testing::_;
using ::testing::InSequence;
using ::testing::Return;
using ::testing::StrictMock;

namespace {

const QString kInsira = QStringLiteral("Insira o Documento.");
const QString kChequeTitle = QStringLiteral("Impressão do Cheque");
// Shown when IniciaPorta returns 0.
const QString kPort =
    QStringLiteral("Problemas ao se comunicar com a impressora!\nVerifique a mesma e selecione \"OK\"!");
// Shown when ImprimeCheque returns 0 for a check.
const QString kRefused = QStringLiteral("Problemas com a impressao do cheque");
// Shown after a check that printed but whose Log row could not be stored.
const QString kNotLogged = QStringLiteral("O cheque foi impresso, mas não pôde ser incluído no relatório.");

// Payee and city as the driver receives them, converted by ConverteTexto, so the expectations
// compare the same bytes.
const QByteArray kPayee = ConverteTexto(QStringLiteral("José da Conceição"));
const QByteArray kCity = ConverteTexto(QStringLiteral("São Paulo"));

class ChePrzPrintTest : public ChePrzFixture {
protected:
    // Three instalments of their own values and dates, the second with a check number.
    ChePrz* openWithThree() {
        // open() can yield null; callers assert on the result.
        ChePrz* w = open();
        if (!w) return nullptr;
        // Three filled rows start at 1.234,56 on 15/03/24, with dates 30 days apart: 14/04/24,
        // then 14/05/24. The second and third values and the second check number are then
        // overridden.
        fill(w, 3);
        w->Text2(1)->setText("2.000,00");
        w->Text2(2)->setText("469,12");
        w->Text4(1)->setText("000200");
        // Set so that every accepted check is logged.
        IncluiNoRelatorio = true;
        return w;
    }

    void print(ChePrz* w) {
        QTest::mouseClick(w->Command3D1(0), Qt::LeftButton);
        settle();
    }

    // One instalment's port cycle as the printer sees it.
    static void expectCheck(StrictMock<MockDriver>& printer, const char* value, const char* date,
                            qint16 answer = 1) {
        // The value is passed twice and the bank is 001; an answer of 1 accepts the check and 0
        // refuses it.
        EXPECT_CALL(printer, IniciaPorta(QByteArray("COM2"))).WillOnce(Return(1));
        EXPECT_CALL(printer, ImprimeCheque(QByteArray("001"), QByteArray(value), kPayee, kCity,
                                           QByteArray(date), QByteArray(value)))
            .WillOnce(Return(answer));
        EXPECT_CALL(printer, FechaPorta()).WillOnce(Return(1));
    }

    QStringList column(const char* field) const {
        QStringList out;
        // One field across all Log rows, in the order logRows returns them.
        for (const QVariantMap& row : logRows())
            out << row.value(field).toString();
        return out;
    }
};

} // namespace

TEST_F(ChePrzPrintTest, EachInstalmentIsPrintedInItsOwnCycleAndLogged) {
    ChePrz* w = openWithThree();
    ASSERT_TRUE(w);
    StrictMock<MockDriver> printer;
    {
        // InSequence forces the three cycles to run in instalment order.
        InSequence order;
        expectCheck(printer, "1.234,56", "15/03/24");
        expectCheck(printer, "2.000,00", "14/04/24");
        expectCheck(printer, "469,12", "14/05/24");
    }
    kx4132::setDriver(&printer);
    print(w);

    ASSERT_EQ(m_boxes.texts(), QStringList({kInsira, kInsira, kInsira}));
    for (const auto& box : m_boxes.shown()) {
        EXPECT_EQ(box.style, 65);
        EXPECT_EQ(box.title, kChequeTitle);
    }
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 3);
    // Index and Codigo number the stored rows consecutively. V_CH keeps the text as displayed. A
    // blank check number is stored as "SEQ:" plus the Codigo, so the first row gets SEQ:00001,
    // while the typed 000200 is kept as is.
    EXPECT_EQ(column("Index"), QStringList({"0000000001", "0000000002", "0000000003"}));
    EXPECT_EQ(column("Codigo"), QStringList({"00001", "00002", "00003"}));
    EXPECT_EQ(column("V_CH"), QStringList({"1.234,56", "2.000,00", "469,12"})) << "as shown, dots and all";
    EXPECT_EQ(column("Data"), QStringList({"15/03/24", "14/04/24", "14/05/24"}));
    EXPECT_EQ(column("NRCH"), QStringList({"SEQ:00001", "000200", "SEQ:00003"}));
    EXPECT_EQ(column("Banco"), QStringList({"001", "001", "001"}));
    EXPECT_EQ(column("Favor").first(), "José da Conceição");
    EXPECT_EQ(column("Local").first(), "São Paulo");
    // Fields the window does not set are stored as NULL, not as empty text.
    for (const char* unset : {"StCancel", "Comentario", "Comentario1", "Comentario2"})
        EXPECT_TRUE(rows[0].value(unset).isNull()) << unset;

    // The schedule stays on screen.
    EXPECT_EQ(w->Text2(2)->text(), "469,12");
}

TEST_F(ChePrzPrintTest, CancelAtTheSecondPromptEndsTheRun) {
    ChePrz* w = openWithThree();
    ASSERT_TRUE(w);
    StrictMock<MockDriver> printer;
    expectCheck(printer, "1.234,56", "15/03/24");
    kx4132::setDriver(&printer);
    // OK at the first prompt and Cancel at the second: only the first cycle is expected, and no
    // third prompt appears.
    m_boxes.queueAnswer(platform::vbOK);
    m_boxes.queueAnswer(platform::vbCancel);
    print(w);
    EXPECT_EQ(m_boxes.texts(), QStringList({kInsira, kInsira}));
    EXPECT_EQ(column("V_CH"), QStringList{"1.234,56"});
}

TEST_F(ChePrzPrintTest, PortThatDoesNotOpenEndsTheRun) {
    ChePrz* w = openWithThree();
    ASSERT_TRUE(w);
    StrictMock<MockDriver> printer;
    // With the port failing, StrictMock proves that no ImprimeCheque or FechaPorta follows.
    EXPECT_CALL(printer, IniciaPorta(QByteArray("COM2"))).WillOnce(Return(0));
    kx4132::setDriver(&printer);
    print(w);
    ASSERT_EQ(m_boxes.texts(), QStringList({kInsira, kPort}));
    EXPECT_EQ(m_boxes.shown()[1].style, 0);
    EXPECT_EQ(m_boxes.shown()[1].title, "Quillmar");
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(ChePrzPrintTest, RefusedCheckIsToldAndTheRunGoesOn) {
    ChePrz* w = openWithThree();
    ASSERT_TRUE(w);
    StrictMock<MockDriver> printer;
    {
        InSequence order;
        expectCheck(printer, "1.234,56", "15/03/24");
        expectCheck(printer, "2.000,00", "14/04/24", 0);
        expectCheck(printer, "469,12", "14/05/24");
    }
    kx4132::setDriver(&printer);
    print(w);
    // The refusal box comes after the refused check's cycle and before the next prompt.
    ASSERT_EQ(m_boxes.texts(), QStringList({kInsira, kInsira, kRefused, kInsira}));
    EXPECT_EQ(m_boxes.shown()[2].style, 48);
    EXPECT_EQ(m_boxes.shown()[2].title, "Impressão do Cheque (000)");
    EXPECT_EQ(column("V_CH"), QStringList({"1.234,56", "469,12"}));
    // The refused check stores no row, so the third check takes Index 0000000002, with no gap in
    // the numbering.
    EXPECT_EQ(column("Index"), QStringList({"0000000001", "0000000002"}));
}

TEST_F(ChePrzPrintTest, UntickedBoxLogsNothingAndDropsThePrintersEntries) {
    ChePrz* w = openWithThree();
    ASSERT_TRUE(w);
    IncluiNoRelatorio = false;
    StrictMock<MockDriver> printer;
    {
        InSequence order;
        for (const auto& [value, date] :
             {std::pair{"1.234,56", "15/03/24"}, {"2.000,00", "14/04/24"}, {"469,12", "14/05/24"}}) {
            expectCheck(printer, value, date);
            // With logging off, each printed cycle is followed by a second port cycle whose only
            // call is CancelaRel("U").
            EXPECT_CALL(printer, IniciaPorta(QByteArray("COM2"))).WillOnce(Return(1));
            EXPECT_CALL(printer, CancelaRel(QByteArray("U"))).WillOnce(Return(1));
            EXPECT_CALL(printer, FechaPorta()).WillOnce(Return(1));
        }
    }
    kx4132::setDriver(&printer);
    print(w);
    EXPECT_EQ(m_boxes.texts(), QStringList({kInsira, kInsira, kInsira}));
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(ChePrzPrintTest, RowThatCannotBeStoredIsToldAndTheRunGoesOn) {
    ChePrz* w = openWithThree();
    ASSERT_TRUE(w);
    w->Text1(3)->clear(); // two instalments
    // Removing the database file makes every row store fail, while printing still goes ahead.
    ASSERT_TRUE(QFile::remove(path("KX41.MDB")));
    // m_printer is the fixture's own driver; here only the number of checks printed matters.
    EXPECT_CALL(m_printer, ImprimeCheque).Times(2);
    print(w);
    EXPECT_EQ(m_boxes.texts(), QStringList({kInsira, kNotLogged, kInsira, kNotLogged}));
}

TEST_F(ChePrzPrintTest, FieldThatRefusesToBeLeftStopsThePrint) {
    ChePrz* w = openWithThree();
    ASSERT_TRUE(w);
    EXPECT_CALL(m_printer, ImprimeCheque).Times(0);
    // "12x" is rejected when the field is left: no prompt, focus stays there and the field is
    // emptied.
    type(w->Text2(1), "12x");
    print(w);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_EQ(focused(), w->Text2(1));
    EXPECT_EQ(w->Text2(1)->text(), "");

    // Once mended, the same button prints; the rows after it share what the total leaves.
    EXPECT_CALL(m_printer, ImprimeCheque).Times(3);
    // Worked total: 1.234,56 + 5,00 + 469,12 = 1.708,68, so the second instalment's new value fits
    // the new total.
    w->Text1(0)->setText("1.708,68");
    type(w->Text2(1), "5");
    print(w);
    EXPECT_EQ(m_boxes.texts(), QStringList({kInsira, kInsira, kInsira}));
    EXPECT_EQ(column("V_CH"), QStringList({"1.234,56", "5,00", "469,12"}));
}

// The whole road on the emulated printer: typed as the operator types it, read back
// from the printer's paper and the log.
TEST_F(ChePrzPrintTest, ThreeFacesOnTheEmulatedPrinter) {
    // The emulated printer writes each printed face as a file in paperFolder().
    kx4132::EmulatedKx41 printer(path("KX41PRN"));
    kx4132::setDriver(&printer);
    ChePrz* w = open();
    ASSERT_TRUE(w);
    IncluiNoRelatorio = true;
    // 3703,68 over three instalments gives 1.234,56 each, and 150324 with a 30-day term gives the
    // three dates checked in Log below.
    typeEnter(w->Text1(0), "3703,68");
    typeEnter(w->DataPre(), "150324");
    typeEnter(w->prazo(), "30");
    typeEnter(w->parcelas(), "3");
    typeEnter(w->Text3(0), "1");
    QTest::keyClicks(w->Text3(1), "Curvelo");
    press(w->Text3(1), Qt::Key_Return);
    press(w->Text3(2), Qt::Key_Return);
    // Return moves through the fields in order and ends on the print button, where Return prints.
    ASSERT_EQ(focused(), w->Command3D1(0));
    press(w->Command3D1(0), Qt::Key_Return);
    ASSERT_EQ(m_boxes.texts(), QStringList({kInsira, kInsira, kInsira}));

    // Sheets are sorted by name so that their order matches the print order.
    QStringList sheets = QDir(printer.paperFolder()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(sheets.size(), 3);
    const char* days[] = {"15", "14", "14"};
    const char* months[] = {"Mar", "Abr", "Mai"};
    for (int k = 0; k < 3; ++k) {
        QFile sheet(printer.paperFolder() + "/" + sheets[k]);
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        const QString face = QString::fromUtf8(sheet.readAll());
        for (const char* text :
             {"1.234,56", "Mil, Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos", "Curvelo",
              days[k], months[k], "2024"})
            EXPECT_TRUE(face.contains(QString::fromUtf8(text))) << k << " " << text << "\n"
                                                                << face.toStdString();
    }
    EXPECT_EQ(column("Data"), QStringList({"15/03/24", "14/04/24", "14/05/24"}));
    EXPECT_EQ(column("V_CH"), QStringList({"1.234,56", "1.234,56", "1.234,56"}));
}
