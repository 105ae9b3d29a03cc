/*
 * Checks the printer register updates: the check on a bank's field positions, the slot taken from
 * a payee code, and the cycles AtualizaImpressora runs to send a bank layout or to add or remove a
 * payee. Bank data is passed as the window's box list, code and name first and then thirteen
 * positions. bank() builds that list from kGood, with single entries swapped in by changed(). The
 * fixture installs a strict mock driver and the COM2 port, so any unexpected driver call fails;
 * the failure test instead builds a nice mock for each case. Answers are kAtualiza constants, and
 * a refused layout shows one fixed message.
 */
#include "foundation/PrinterRegisters.h"

#include "foundation/Globals.h"
#include "support/AppFixture.h"
#include "support/MockDriver.h"

using ::testing::_;
using ::testing::InSequence;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::StrictMock;

namespace {

// The bank window's boxes: code, name, L1..L5, C1..C8.
QStringList bank(const char* code, QStringList positions) {
    // The code and a fixed name come first, so the thirteen positions sit at indexes 2 to 14 of
    // the returned list.
    return QStringList{QString::fromLatin1(code), QStringLiteral("BANCO")} + positions;
}

const QStringList kGood = {"004", "006", "008", "010", "012", "090", "005",
                           "005", "010", "050", "031", "034", "037"};

// Taking the list by value means each call returns a changed copy and kGood itself never changes;
// nesting calls changes several entries.
QStringList changed(QStringList positions, int index, const char* value) {
    positions[index] = QString::fromLatin1(value);
    return positions;
}

// kGood with the city at column 100 and the day, month and year columns given.
QStringList cityAt100(const char* day, const char* month, const char* year) {
    // Indexes 9 to 12 are C5 to C8, so C5 becomes 100 and the three date columns take the given
    // values.
    return changed(changed(changed(changed(kGood, 9, "100"), 10, day), 11, month), 12, year);
}

const QString kRefusal = QStringLiteral("Algum erro relacionado a posição dos campos foi detectado.\r"
                                        "Verifique se os mesmos estão corretos.");

class PrinterRegisters : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        kx4132::setDriver(&m_driver);
        PortaSerial = QStringLiteral("COM2");
    }
    void TearDown() override {
        kx4132::setDriver(nullptr);
        AppFixture::TearDown();
    }

    StrictMock<MockDriver> m_driver;
};

} // namespace

TEST_F(PrinterRegisters, LayoutCheckTableShowsOneMessageForAnyNumberOfFailures) {
    // Names the thirteen position indexes so each row can say which entry it alters.
    enum { L1, L2, L3, L4, L5, C1, C2, C3, C4, C5, C6, C7, C8 };
    // The rows mark the limits the check keeps. L1 may be at most 5; L2 at least 4 and after L1;
    // L5 at most 17; L4 below L5; C1 at most 118. With C5 at 100, date columns 14, 16 and 18 pass,
    // while raising any one of them to 15, 17 or 19 fails. A day column past the month column
    // fails too. Codes 995 and 999 skip every check, even for empty boxes, while 994 is checked.
    const struct {
        const char* name;
        const char* code;
        QStringList positions;
        int answer;
    } cases[] = {
        {"lines in order, date columns from the city", "001", kGood, 1},
        {"the printer's factory layout",
         "001",
         {"004", "006", "008", "010", "012", "090", "005", "005", "010", "040", "022", "028", "042"},
         1},
        {"L1 above 5", "001", changed(kGood, L1, "006"), 0},
        {"L2 below 4 and not after L1", "001", changed(kGood, L2, "003"), 0},
        {"L1 equal to L2", "001", changed(changed(kGood, L1, "005"), L2, "005"), 0},
        {"L5 above 17", "001", changed(kGood, L5, "018"), 0},
        {"city on the payee's line", "001", changed(kGood, L4, "012"), 0},
        {"city above the payee's line", "001", changed(kGood, L4, "013"), 0},
        {"city one line below the payee's", "001", changed(kGood, L4, "011"), 1},
        {"C1 above 118", "001", changed(kGood, C1, "119"), 0},
        {"C5 118 passes", "001", cityAt100("010", "014", "018"), 1},
        {"C5 + C6 above 114", "001", changed(changed(kGood, C5, "100"), C6, "015"), 0},
        {"date columns at their limits from C5 100: 114, 116, 118", "001", cityAt100("014", "016", "018"), 1},
        {"C5 + C6 115 alone", "001", cityAt100("015", "016", "018"), 0},
        {"C5 + C7 117 alone", "001", cityAt100("014", "017", "018"), 0},
        {"C5 + C8 119 alone", "001", cityAt100("014", "016", "019"), 0},
        {"month before the day, as text",
         "001",
         {"004", "006", "008", "010", "012", "090", "005", "005", "010", "030", "050", "031", "034"},
         0},
        {"code 995 skips every check", "995", QStringList(13, QString()), 1},
        {"code 999 skips every check", "999", changed(kGood, L1, "099"), 1},
        {"code 994 is checked", "994", changed(kGood, L1, "099"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        // Any failing row, whatever the number of broken limits, answers 0 with exactly one
        // refusal box; passing rows answer 1 and show none.
        EXPECT_EQ(VerificaPosicaoCampos(bank(c.code, c.positions)), c.answer);
        if (c.answer == 1) {
            EXPECT_TRUE(m_boxes.shown().isEmpty());
        } else {
            ASSERT_EQ(m_boxes.shown().size(), 1);
            EXPECT_EQ(m_boxes.shown()[0].text, kRefusal);
            EXPECT_EQ(m_boxes.shown()[0].style, 0);
            EXPECT_EQ(m_boxes.shown()[0].title, "KX41 Printer Error");
        }
    }
}

TEST(PrinterRegistersSlot, PayeeSlotIsTheFourthAndFifthCharacterOrNothing) {
    // The slot is the fourth and fifth characters: 00012 gives 12 and 001234 gives 23. Codes
    // shorter than five characters, or with a blank in that place as in 000 1, give an empty slot.
    const struct {
        const char* code;
        const char* slot;
    } cases[] = {
        {"00012", "12"}, {"12345", "45"}, {"0001", ""}, {"12", ""}, {"", ""}, {"000 1", ""}, {"001234", "23"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SlotFavorecido(QString::fromLatin1(c.code)), QString::fromLatin1(c.slot));
    }
}

TEST_F(PrinterRegisters, BankLayoutIsSentInOneCycle) {
    {
        InSequence cycle;
        EXPECT_CALL(m_driver, IniciaPorta(QByteArray("COM2"))).WillOnce(Return(1));
        // The thirteen positions reach the driver as one comma-separated string in box order,
        // keeping their leading zeros.
        EXPECT_CALL(m_driver, IncluiBanco(QByteArray("001"),
                                          QByteArray("004,006,008,010,012,090,005,005,010,050,031,034,037")))
            .WillOnce(Return(1));
        EXPECT_CALL(m_driver, FechaPorta()).WillOnce(Return(1));
    }
    qint16 op = kAtualizaBanco;
    EXPECT_EQ(AtualizaImpressora(op, bank("001", kGood)), kAtualizaEnviado);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(PrinterRegisters, RefusedLayoutIsNeverSentAndThePortIsClosedAgain) {
    {
        InSequence cycle;
        EXPECT_CALL(m_driver, IniciaPorta(_)).WillOnce(Return(1));
        EXPECT_CALL(m_driver, FechaPorta()).WillOnce(Return(1));
    }
    qint16 op = kAtualizaBanco;
    // With L1 at 6 the layout is refused after the port opens: IncluiBanco is never called, the
    // port still closes, and the answer is kAtualizaRecusado with the refusal box.
    EXPECT_EQ(AtualizaImpressora(op, bank("001", changed(kGood, 0, "006"))), kAtualizaRecusado);
    EXPECT_EQ(m_boxes.texts(), QStringList{kRefusal});
}

TEST_F(PrinterRegisters, PayeesGoToTheirSlotTrimmedAndInThePrintersCodePage) {
    {
        InSequence cycle;
        EXPECT_CALL(m_driver, IniciaPorta(_)).WillOnce(Return(1));
        EXPECT_CALL(m_driver, IncluiFavorecido(QByteArray("12"), QByteArray("Jos\x82"))).WillOnce(Return(1));
        EXPECT_CALL(m_driver, FechaPorta()).WillOnce(Return(1));
        EXPECT_CALL(m_driver, IniciaPorta(_)).WillOnce(Return(1));
        EXPECT_CALL(m_driver, ExcluiFavorecido(QByteArray("12"))).WillOnce(Return(1));
        EXPECT_CALL(m_driver, FechaPorta()).WillOnce(Return(1));
    }
    qint16 inclui = kAtualizaIncluiFavorecido;
    // The name loses its surrounding spaces and is sent as the printer's bytes; adding and
    // removing both use slot 12 from 00012, each in its own open-and-close cycle.
    EXPECT_EQ(AtualizaImpressora(inclui, {"00012", "  José  "}), kAtualizaEnviado);
    qint16 exclui = kAtualizaExcluiFavorecido;
    EXPECT_EQ(AtualizaImpressora(exclui, {"00012", "José"}), kAtualizaEnviado);
}

TEST_F(PrinterRegisters, PayeeCodeWithoutASlotIsRefusedBeforeThePrinter) {
    for (qint16 op : {kAtualizaIncluiFavorecido, kAtualizaExcluiFavorecido}) {
        qint16 operation = op;
        // 0012 has no slot, so both operations answer kAtualizaRecusado before the driver, which
        // the strict mock proves, and without any box.
        EXPECT_EQ(AtualizaImpressora(operation, {"0012", "José"}), kAtualizaRecusado);
    }
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST(PrinterRegistersFailures, PortOrDriverFailureIsAnAnswerOfItsOwn) {
    const struct {
        const char* name;
        qint16 op;
        bool portOpens;
        qint16 driverAnswer;
    } cases[] = {
        {"bank, port closed", kAtualizaBanco, false, 1},
        {"bank, driver refused", kAtualizaBanco, true, 0},
        {"payee added, port closed", kAtualizaIncluiFavorecido, false, 1},
        {"payee added, driver refused", kAtualizaIncluiFavorecido, true, 3},
        {"payee removed, driver refused", kAtualizaExcluiFavorecido, true, 0},
    };
    // This test has no fixture, so it installs its own scripted boxes and removes them at the end;
    // a driver failure must show no box.
    platform::ScriptedMessageBoxes boxes;
    platform::setMessageBoxes(&boxes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh nice mock per row lets unpinned calls pass, while FechaPorta must still happen
        // exactly once, even when the port did not open.
        NiceMock<MockDriver> driver;
        driver.answerAsHealthyPrinter();
        kx4132::setDriver(&driver);
        ON_CALL(driver, IniciaPorta(_)).WillByDefault(Return(c.portOpens ? 1 : 0));
        // Only the answer of the call the row makes matters; 3 for an added payee counts as a
        // failure just as 0 does.
        ON_CALL(driver, IncluiBanco(_, _)).WillByDefault(Return(c.driverAnswer));
        ON_CALL(driver, IncluiFavorecido(_, _)).WillByDefault(Return(c.driverAnswer));
        ON_CALL(driver, ExcluiFavorecido(_)).WillByDefault(Return(c.driverAnswer));
        EXPECT_CALL(driver, FechaPorta()).Times(1);
        qint16 op = c.op;
        const QStringList boxesOf =
            c.op == kAtualizaBanco ? bank("001", kGood) : QStringList{"00012", "José"};
        EXPECT_EQ(AtualizaImpressora(op, boxesOf), kAtualizaFalhaImpressora);
        kx4132::setDriver(nullptr);
    }
    platform::setMessageBoxes(nullptr);
    EXPECT_TRUE(boxes.shown().isEmpty());
}
