/*
 * Checks ImprimeCamposExtras, which prints up to three extra texts on a check at positions kept in
 * section FrenteInfo. Fields with an empty text are skipped. For the rest it reads the stored line
 * and column afresh and checks them. Only when every field passes does it hand each one to the
 * driver's ImprimeCampoX with its 1-based number and its text as code page 1252 bytes, returning
 * 1. The first failing field, in the order 1 to 3, gets one message box titled kTitle, and the
 * call returns -4 with nothing printed.
 */
#include "issuing/ExtraFields.h"

#include "foundation/LeGravaIni.h"
#include "platform/Text.h"
#include "support/AppFixture.h"
#include "support/MockDriver.h"

#include <QFile>
#include <optional>

using ::testing::_;
using ::testing::InSequence;
using ::testing::Return;
using ::testing::StrictMock;

namespace {

const QString kTitle = QStringLiteral("Impressão do Cheque");

// Message for a field with no usable stored line or column; field is the 1-based number.
QString missingMessage(int field) {
    return QStringLiteral("Valores de posicao nao cadastrados na impressao do campo %1!\n").arg(field);
}

class ExtraFieldsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // A strict mock: any driver call a test did not expect fails it, until TearDown unsets the
        // driver.
        kx4132::setDriver(&m_driver);
    }
    void TearDown() override {
        kx4132::setDriver(nullptr);
        AppFixture::TearDown();
    }

    // Stores a position of field n (0..2); an unset value leaves its key absent.
    static void storePosition(int n, std::optional<QString> line, std::optional<QString> column) {
        // A write through LeGravaIni answers "1" on success; ASSERT works here because the helper
        // returns void.
        if (line) ASSERT_EQ(LeGravaIni("FrenteInfo", extraFieldKey(n, "Lin"), *line), "1");
        if (column) ASSERT_EQ(LeGravaIni("FrenteInfo", extraFieldKey(n, "Col"), *column), "1");
    }

    StrictMock<MockDriver> m_driver;
};

} // namespace

TEST_F(ExtraFieldsTest, WithoutTextsNothingIsNeededNorHandedOver) {
    // No positions stored at all; a field without text needs none.
    EXPECT_EQ(ImprimeCamposExtras({}), 1);
    storePosition(1, "99", "500");
    EXPECT_EQ(ImprimeCamposExtras({}), 1);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(ExtraFieldsTest, PositionOfFieldOneIsCheckedBeforeHandingOver) {
    const QString ten = QStringLiteral("ABCDEFGHIJ");
    // Rules traced by the cases: a line above 20 is refused, and column plus length plus one must
    // not pass 120, so 109 + 10 + 1 = 120 fits and 110 does not. Values are rounded half to even,
    // only the leading number is read ("3,9" gives 3), -2 means unset, and a value outside 16 bits
    // is refused with the number as read.
    struct Case {
        const char* name;
        std::optional<QString> line, column;
        QString text;
        // Either the position handed over, or the message shown.
        qint16 handedLine = 0, handedColumn = 0;
        QString message;
    } cases[] = {
        {"line 20, 109 + 10 + 1 = 120 fits", "20", "109", ten, 20, 109},
        {"column 110 is one too far", "20", "110", ten, 0, 0,
         "Valores de posicao incorretos na impressao do campo 1!\n"
         "Linha = 20 e Coluna =  110 + texto de tamanho  10!"},
        {"line 21 is below the check", "21", "1", ten, 0, 0,
         "Valores de posicao incorretos na impressao do campo 1!\n"
         "Linha = 21 e Coluna =  1 + texto de tamanho  10!"},
        {"line 0 passes", "0", "1", ten, 0, 1},
        {"negative positions other than -2 pass", "-5", "-7", ten, -5, -7},
        {"line absent", std::nullopt, "10", ten, 0, 0, missingMessage(1)},
        {"column absent", "5", std::nullopt, ten, 0, 0, missingMessage(1)},
        {"a value starting with -2 reads as absent", "-25", "10", ten, 0, 0, missingMessage(1)},
        {"-1.5 rounds to -2, which means absent", "-1.5", "10", ten, 0, 0, missingMessage(1)},
        {"20.5 rounds to the even 20 and passes", "20.5", "10", ten, 20, 10},
        {"21.5 rounds to the even 22", "21.5", "10", ten, 0, 0,
         "Valores de posicao incorretos na impressao do campo 1!\n"
         "Linha = 22 e Coluna =  10 + texto de tamanho  10!"},
        {"the leading number of the stored text", "12abc", "3,9", ten, 12, 3},
        {"a single blank is a text to print", "1", "118", " ", 1, 118},
        {"a single blank needs a position too", std::nullopt, std::nullopt, " ", 0, 0, missingMessage(1)},
        {"the smallest 16-bit line is usable", "-32768", "1", ten, -32768, 1},
        // Beyond 16 bits the printer would get a wrapped value, so it is refused.
        {"a line beyond 16 bits is refused", "-32769", "1", ten, 0, 0,
         "Valores de posicao incorretos na impressao do campo 1!\n"
         "Linha =-32769 e Coluna =  1 + texto de tamanho  10!"},
        {"a column beyond 16 bits is refused", "1", "-70000", ten, 0, 0,
         "Valores de posicao incorretos na impressao do campo 1!\n"
         "Linha = 1 e Coluna = -70000 + texto de tamanho  10!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a settings file, so no key of an earlier case remains.
        QFile::remove(path("KX41.ini"));
        storePosition(0, c.line, c.column);
        m_boxes.clear();
        // A passing case expects exactly one driver call, with field 1 and the rounded position.
        if (c.message.isEmpty())
            EXPECT_CALL(m_driver, ImprimeCampoX(1, c.handedLine, c.handedColumn, platform::toCp1252(c.text)))
                .WillOnce(Return(1));
        EXPECT_EQ(ImprimeCamposExtras({c.text, QString(), QString()}), c.message.isEmpty() ? 1 : -4);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(m_boxes.shown().isEmpty());
        } else {
            ASSERT_EQ(m_boxes.shown().size(), 1);
            EXPECT_EQ(m_boxes.shown()[0].text, c.message);
            // Refusals use style 0 and the check's title.
            EXPECT_EQ(m_boxes.shown()[0].style, 0);
            EXPECT_EQ(m_boxes.shown()[0].title, kTitle);
        }
        ::testing::Mock::VerifyAndClearExpectations(&m_driver);
    }
}

TEST_F(ExtraFieldsTest, AColumnOfManyDigitsIsRefused) {
    // Forty nines is far beyond 16 bits, so the column is refused rather than printed.
    storePosition(0, "1", QString(40, u'9'));
    EXPECT_EQ(ImprimeCamposExtras({"x", QString(), QString()}), -4);
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_TRUE(
        m_boxes.shown()[0].text.startsWith("Valores de posicao incorretos na impressao do campo 1!\n"));
}

TEST_F(ExtraFieldsTest, OutOfRangeMessageWritesEachNumberWithItsSignPlace) {
    storePosition(1, "25", "100");
    EXPECT_EQ(ImprimeCamposExtras({QString(), QString(30, u'x'), QString()}), -4);
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, "Valores de posicao incorretos na impressao do campo 2!\n"
                                       "Linha = 25 e Coluna =  100 + texto de tamanho  30!");
}

TEST_F(ExtraFieldsTest, FieldsWithTextsGoToTheDriverInOrderAsHeld) {
    storePosition(0, "3", "10");
    storePosition(2, "18", "50");
    const QString first = QStringLiteral(" Conceição ");
    const QString third = QStringLiteral("Pedido nº 7");
    {
        // The two calls must arrive in field order; field 2, with no text, is skipped without
        // needing a position.
        InSequence order;
        // Single bytes of the settings' code page, blanks kept: no printer conversion.
        EXPECT_CALL(m_driver, ImprimeCampoX(1, 3, 10, QByteArray(" Concei\xE7\xE3o ")));
        EXPECT_CALL(m_driver, ImprimeCampoX(3, 18, 50, QByteArray("Pedido n\xBA 7")));
    }
    EXPECT_EQ(ImprimeCamposExtras({first, QString(), third}), 1);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

// A letter typed or pasted as letter and accent goes as its one byte and takes one column.
TEST_F(ExtraFieldsTest, LetterAndAccentGoAsTheLetter) {
    storePosition(0, "20", "109");
    // Ten letters: 109 + 10 + 1 = 120 fits.
    EXPECT_CALL(m_driver, ImprimeCampoX(1, 20, 109, platform::toCp1252(QStringLiteral("CONCEIÇÕES"))))
        .WillOnce(Return(1));
    // Typed as C plus cedilla and O plus tilde, the text composes to ten letters, so its length is
    // 10 and column 109 fits.
    EXPECT_EQ(ImprimeCamposExtras({QStringLiteral("CONCEIC\u0327O\u0303ES"), QString(), QString()}), 1);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(ExtraFieldsTest, ALaterFieldThatFailsStopsTheEarlierOnesToo) {
    storePosition(0, "3", "10");
    // Field 1 is valid, yet field 2's missing position fails the whole call, and the strict driver
    // would reject any call for field 1.
    EXPECT_EQ(ImprimeCamposExtras({"valid", "no position", QString()}), -4);
    EXPECT_EQ(m_boxes.texts(), QStringList{missingMessage(2)});

    // The first failing field in the order 1, 2, 3 is the one named.
    m_boxes.clear();
    storePosition(2, "30", "1");
    EXPECT_EQ(ImprimeCamposExtras({"valid", QString(), "too low"}), -4);
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_TRUE(
        m_boxes.shown()[0].text.startsWith("Valores de posicao incorretos na impressao do campo 3!\n"));
}

TEST_F(ExtraFieldsTest, EachCheckReadsThePositionsAfresh) {
    // Nothing is stored yet, so this call fails; the positions are then written and the next call
    // uses them, so nothing is cached between calls.
    EXPECT_EQ(ImprimeCamposExtras({"texto", QString(), QString()}), -4);
    // Stored meanwhile, as the positions window does while the main window stays open.
    storePosition(0, "4", "20");
    EXPECT_CALL(m_driver, ImprimeCampoX(1, 4, 20, QByteArray("texto"))).WillOnce(Return(1));
    EXPECT_EQ(ImprimeCamposExtras({"texto", QString(), QString()}), 1);
}
