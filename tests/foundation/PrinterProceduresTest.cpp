/*
 * Checks the printing procedures against a strict mock driver and a status indicator that records
 * colours. SetUp installs both and sets the serial port to COM2; TearDown removes them before the
 * fixture members they point to are destroyed. A print is expected as one ordered cycle: open the
 * port, lock the document, send the text, release, close. Any failure ends in false and a single
 * message box. The indicator keeps every colour it is given, and changes() folds repeats so tests
 * compare the sequence an operator would see.
 */
#include "foundation/PrinterProcedures.h"
#include "foundation/Globals.h"
#include "support/AppFixture.h"
#include "support/MockDriver.h"

#include <QList>

using ::testing::_;
using ::testing::InSequence;
using ::testing::Return;
using ::testing::StrictMock;

namespace {

class RecordingIndicator : public StatusIndicator {
public:
    // Appends every colour in call order, repeats included, for changes() to fold later.
    void setColour(quint32 windowsColour) override { colours.append(windowsColour); }
    // The colours as the operator would see them change, repeats folded.
    QList<quint32> changes() const {
        QList<quint32> out;
        // A colour is kept only when it differs from the last one kept, so green, green, yellow,
        // red, red becomes green, yellow, red.
        for (quint32 c : colours)
            if (out.isEmpty() || out.last() != c) out.append(c);
        return out;
    }
    QList<quint32> colours;
};

class PrinterProcedures : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        kx4132::setDriver(&m_driver);
        setStatusIndicator(&m_indicator);
        PortaSerial = QStringLiteral("COM2");
    }
    void TearDown() override {
        setStatusIndicator(nullptr);
        kx4132::setDriver(nullptr);
        AppFixture::TearDown();
    }

    // StrictMock fails the test on any driver call without a matching expectation, which is how
    // tests show that nothing more was sent.
    StrictMock<MockDriver> m_driver;
    RecordingIndicator m_indicator;
};

// The folded sequence every complete indicator run is expected to produce.
const QList<quint32> kGreenYellowRed{kIndicatorGreen, kIndicatorYellow, kIndicatorRed};

} // namespace

TEST_F(PrinterProcedures, PrintsTheTextInOneCycle) {
    {
        // InSequence makes the order part of the expectation: the lock with 1 comes before
        // FormataTX, and the release with 0 and the close come after it. The 1 passed to
        // ImprimeTexto reaches FormataTX as its second argument.
        InSequence cycle;
        EXPECT_CALL(m_driver, IniciaPorta(QByteArray("COM2"))).WillOnce(Return(1));
        EXPECT_CALL(m_driver, TravaDoc(1)).WillOnce(Return(1));
        EXPECT_CALL(m_driver, FormataTX(QByteArray("Linha 1\r\nLinha 2\r\n"), 1, 0, 0, 0, 0))
            .WillOnce(Return(1));
        EXPECT_CALL(m_driver, TravaDoc(0)).WillOnce(Return(1));
        EXPECT_CALL(m_driver, FechaPorta()).WillOnce(Return(1));
    }
    EXPECT_TRUE(ImprimeTexto(QStringLiteral("Linha 1\r\nLinha 2\r\n"), 1));
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_EQ(m_indicator.changes(), kGreenYellowRed);
}

TEST_F(PrinterProcedures, PortThatDoesNotOpenSendsNothing) {
    // The strict mock refuses TravaDoc, FormataTX and FechaPorta.
    EXPECT_CALL(m_driver, IniciaPorta(QByteArray("COM2"))).WillOnce(Return(0));
    EXPECT_FALSE(ImprimeTexto(QStringLiteral("Teste"), 3));
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, QStringLiteral("Erro de comunicação com a impressora."));
    EXPECT_EQ(m_boxes.shown()[0].style, 16);
    EXPECT_EQ(m_boxes.shown()[0].title, QStringLiteral("Quillmar"));
}

TEST_F(PrinterProcedures, RefusedTextStillReleasesAndClosesThenNextCallStartsAfresh) {
    {
        InSequence cycles;
        EXPECT_CALL(m_driver, IniciaPorta(_)).WillOnce(Return(1));
        EXPECT_CALL(m_driver, TravaDoc(1)).WillOnce(Return(1));
        // FormataTX answering 0 still has to be followed by the release and the close, otherwise
        // the second cycle could not open the port again.
        EXPECT_CALL(m_driver, FormataTX(QByteArray("Primeira"), 1, 0, 0, 0, 0)).WillOnce(Return(0));
        EXPECT_CALL(m_driver, TravaDoc(0)).WillOnce(Return(1));
        EXPECT_CALL(m_driver, FechaPorta()).WillOnce(Return(1));

        EXPECT_CALL(m_driver, IniciaPorta(_)).WillOnce(Return(1));
        EXPECT_CALL(m_driver, TravaDoc(1)).WillOnce(Return(1));
        EXPECT_CALL(m_driver, FormataTX(QByteArray("Segunda"), 1, 0, 0, 0, 0)).WillOnce(Return(1));
        EXPECT_CALL(m_driver, TravaDoc(0)).WillOnce(Return(1));
        EXPECT_CALL(m_driver, FechaPorta()).WillOnce(Return(1));
    }
    EXPECT_FALSE(ImprimeTexto(QStringLiteral("Primeira"), 1));
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, QStringLiteral("Erro ao enviar as informações para a impressora."));
    EXPECT_EQ(m_boxes.shown()[0].style, 16);
    EXPECT_EQ(m_boxes.shown()[0].title, QStringLiteral("Quillmar"));

    // The successful second call adds no box, so the count stays at the one from the failed send.
    EXPECT_TRUE(ImprimeTexto(QStringLiteral("Segunda"), 1));
    EXPECT_EQ(m_boxes.shown().size(), 1);
}

// A page that cannot reach the paper when it is released or the port closes is no
// printed page: the operator is told once, as for a refused text.
TEST_F(PrinterProcedures, PageLostAtReleaseOrCloseIsToldOnce) {
    struct Row {
        const char* what;
        qint16 release, close;
    };
    // Each row lets the text go through but fails the release, the close or both. Every row must
    // end in false with a single send-error box, not one box per failed step.
    for (const Row& row : {Row{"release refused", 0, 1}, Row{"close refused", 1, 0}, Row{"both", 0, 0}}) {
        SCOPED_TRACE(row.what);
        // Cleared for each row so the one-box check counts only this row's messages.
        m_boxes.clear();
        {
            InSequence cycle;
            EXPECT_CALL(m_driver, IniciaPorta(_)).WillOnce(Return(1));
            EXPECT_CALL(m_driver, TravaDoc(1)).WillOnce(Return(1));
            EXPECT_CALL(m_driver, FormataTX(_, 3, 0, 0, 0, 0)).WillOnce(Return(1));
            EXPECT_CALL(m_driver, TravaDoc(0)).WillOnce(Return(row.release));
            EXPECT_CALL(m_driver, FechaPorta()).WillOnce(Return(row.close));
        }
        EXPECT_FALSE(ImprimeTexto(QStringLiteral("Verso"), 3));
        ASSERT_EQ(m_boxes.shown().size(), 1);
        EXPECT_EQ(m_boxes.shown()[0].text,
                  QStringLiteral("Erro ao enviar as informações para a impressora."));
        EXPECT_EQ(m_boxes.shown()[0].style, 16);
    }
}

TEST_F(PrinterProcedures, AccentedTextReachesThePrinterInItsCodePage) {
    // answerAsHealthyPrinter supplies answers for the calls not pinned here, so the test rests
    // only on the bytes FormataTX receives for the accented text.
    m_driver.answerAsHealthyPrinter();
    EXPECT_CALL(m_driver, IniciaPorta(_));
    EXPECT_CALL(m_driver, TravaDoc(_)).Times(2);
    EXPECT_CALL(m_driver, FechaPorta());
    EXPECT_CALL(m_driver, FormataTX(QByteArray("Concei\x87\xC6o n\xA7 1\r\n"), 3, 0, 0, 0, 0))
        .WillOnce(Return(1));
    EXPECT_TRUE(ImprimeTexto(QStringLiteral("Conceição nº 1\r\n"), 3));
}

TEST_F(PrinterProcedures, IndicatorRunsGreenYellowRedAndEndsRed) {
    // Flags 1, 2 and -1 each run the full green, yellow, red sequence, while flag 0 sets no colour
    // at all.
    for (int flag : {1, 2, -1}) {
        m_indicator.colours.clear();
        AnimaIndicador(flag);
        EXPECT_EQ(m_indicator.changes(), kGreenYellowRed) << "flag " << flag;
    }
    m_indicator.colours.clear();
    AnimaIndicador(0);
    EXPECT_TRUE(m_indicator.colours.isEmpty());
}

TEST_F(PrinterProcedures, IndicatorWithoutAWindowIsHarmless) {
    // With no indicator installed, both a running flag and 0 must return without error.
    setStatusIndicator(nullptr);
    AnimaIndicador(1);
    AnimaIndicador(0);
}
