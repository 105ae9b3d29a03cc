/*
 * Covers the text helpers that fill shared globals. ValorPorExtenso trims and formats a typed
 * amount, hands it in Windows text to the driver's MontaValor with "real" and "reais", and reads
 * the words back from Extenso.ret in the current folder into ValorExtenso. On driver answer 1 or
 * 2, or when no words can be read, it shows a message and leaves the formatted amount.
 * MesPorExtenso sets NomeMes, ValidaData checks ddmmyy(yy) strings, and CarregaDataAtual fills
 * DataAtual and MesAnoAtual from the platform clock. The driver is a strict mock installed for
 * each test and removed before the base fixture tears down.
 */
#include "foundation/WordsAndDates.h"
#include "foundation/Globals.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "support/AppFixture.h"
#include "support/FifoWatchdog.h"
#include "support/MockDriver.h"

#include <QDir>
#include <QFile>

using ::testing::_;
using ::testing::Return;
using ::testing::StrictMock;

namespace {

const QString kBadValues = QStringLiteral("ERRO NOS VALORES PASSADOS");
const QString kNoFile = QStringLiteral("Nao foi Possível Abrir o Arquivo");

// The driver writes its file into the current folder, which start-up makes the
// application folder.
class AmountInWords : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Pointing the current folder at the fixture's own folder keeps every Extenso.ret the
        // tests create inside it.
        QDir::setCurrent(m_dir->path());
        kx4132::setDriver(&m_driver);
    }
    void TearDown() override {
        kx4132::setDriver(nullptr);
        AppFixture::TearDown();
    }

    // StrictMock turns any driver call a test did not expect into a failure.
    StrictMock<MockDriver> m_driver;
};

} // namespace

TEST_F(AmountInWords, AmountIsFormattedBeforeTheDriverSeesIt) {
    struct Case {
        const char* name;
        QString typed;
        QString formatted;
    };
    const Case cases[] = {
        {"half", QStringLiteral("0,5"), QStringLiteral("0,50")},
        {"thousands dot dropped", QStringLiteral("1.234,56"), QStringLiteral("1234,56")},
        {"whole", QStringLiteral("10"), QStringLiteral("10,00")},
        {"blanks around", QStringLiteral("  7,3 "), QStringLiteral("7,30")},
        {"millions", QStringLiteral("1.000.000,00"), QStringLiteral("1000000,00")},
        {"not a number passes trimmed", QStringLiteral(" 12x "), QStringLiteral("12x")},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so only the message from this case's call is compared.
        m_boxes.clear();
        // Answer 1 leaves the formatted amount behind, so both ends can be read.
        EXPECT_CALL(m_driver,
                    MontaValor(platform::toCp1252(c.formatted), QByteArray("real"), QByteArray("reais")))
            .WillOnce(Return(1));
        // Examples: "1.234,56" loses its thousands dots and becomes "1234,56", "10" gains ",00",
        // and " 12x " is only trimmed to "12x".
        ValorPorExtenso(c.typed);
        EXPECT_EQ(ValorExtenso, c.formatted) << c.name;
        EXPECT_EQ(m_boxes.texts(), QStringList{kBadValues}) << c.name;
        ::testing::Mock::VerifyAndClearExpectations(&m_driver);
    }
    // The message box uses style 0 and the title "Quillmar".
    EXPECT_EQ(m_boxes.shown().last().style, 0);
    EXPECT_EQ(m_boxes.shown().last().title, QStringLiteral("Quillmar"));
}

TEST_F(AmountInWords, WordsAreReadBackAsWindowsTextTrimmedOfBlanks) {
    // Line breaks belong to the words: the copy cuts its lines at them.
    EXPECT_CALL(m_driver, MontaValor(QByteArray("1234,56"), _, _))
        .WillOnce(WritesWords("  MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQ\xDC"
                              "ENTA E SEIS CENTAVOS ***\r\n***  "));
    // Leading and trailing blanks are removed from the words, while the inner CR LF is kept.
    ValorPorExtenso(QStringLiteral("1.234,56"));
    EXPECT_EQ(ValorExtenso,
              QStringLiteral("MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQÜENTA E SEIS CENTAVOS ***\r\n***"));
    // When the words are read, no message box is shown.
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(AmountInWords, FileIsFoundWhateverItsCase) {
    EXPECT_CALL(m_driver, MontaValor(QByteArray("10,00"), _, _)).WillOnce([](auto&, auto&, auto&) -> qint16 {
        // The driver writes the name in capitals only, and the words must still be found.
        QFile f(QDir::current().filePath(QStringLiteral("EXTENSO.RET")));
        f.open(QIODevice::WriteOnly);
        f.write("DEZ REAIS");
        return 0;
    });
    ValorPorExtenso(QStringLiteral("10"));
    EXPECT_EQ(ValorExtenso, QStringLiteral("DEZ REAIS"));
}

TEST_F(AmountInWords, FileThatCannotBeOpenedLeavesTheAmount) {
    // Answer 2 shows the no-file message and leaves the formatted amount in ValorExtenso.
    EXPECT_CALL(m_driver, MontaValor(QByteArray("10,00"), _, _)).WillOnce(Return(2));
    ValorPorExtenso(QStringLiteral("10"));
    EXPECT_EQ(ValorExtenso, QStringLiteral("10,00"));
    ASSERT_EQ(m_boxes.texts(), QStringList{kNoFile});
    EXPECT_EQ(m_boxes.shown()[0].style, 0);
    EXPECT_EQ(m_boxes.shown()[0].title, QStringLiteral("Quillmar"));
}

// The words of an earlier amount must never be printed on this check.
TEST_F(AmountInWords, EarlierWordsAreNeverTakenForThisAmount) {
    struct Case {
        const char* name;
        QString staleName;
        qint16 answer;
        bool driverWritesEmptyFile;
        QString message;
    };
    const Case cases[] = {
        {"success without a file", QStringLiteral("Extenso.ret"), 0, false, kNoFile},
        {"success without a file, old one in capitals", QStringLiteral("EXTENSO.RET"), 0, false, kNoFile},
        {"success with an empty file", QStringLiteral("Extenso.ret"), 0, true, kNoFile},
        {"bad values", QStringLiteral("Extenso.ret"), 1, false, kBadValues},
        {"file not opened", QStringLiteral("Extenso.ret"), 2, false, kNoFile},
    };
    for (const Case& c : cases) {
        m_boxes.clear();
        // A leftover file from an earlier amount sits in the folder before the call.
        writeFile(c.staleName, "CEM REAIS");
        EXPECT_CALL(m_driver, MontaValor(QByteArray("5,00"), _, _))
            .WillOnce([&c](auto& valor, auto& singular, auto& plural) -> qint16 {
                if (c.driverWritesEmptyFile) WritesWords(QByteArray("   "))(valor, singular, plural);
                return c.answer;
            });
        ValorPorExtenso(QStringLiteral("5"));
        EXPECT_EQ(ValorExtenso, QStringLiteral("5,00")) << c.name;
        EXPECT_EQ(m_boxes.texts(), QStringList{c.message}) << c.name;
        // After the call, the leftover must be gone or no longer hold the old words.
        EXPECT_FALSE(QFile::exists(path(c.staleName)) && readFile(c.staleName) == "CEM REAIS") << c.name;
        ::testing::Mock::VerifyAndClearExpectations(&m_driver);
    }
}

// The file of that very name is the one read; another spelling only stands in when the
// name itself holds no file, and what an earlier amount left is never read.
TEST_F(AmountInWords, TheFileOfThatNameIsReadBeforeAnyOtherSpelling) {
    // Free leaves the name empty, while Folder and Fifo occupy it with a non-regular entry.
    enum class Name { Free, Folder, Fifo }; // what stands under the name before the call
    struct Case {
        const char* what;
        QStringList oldFiles; // holding "CEM REAIS"
        Name name;
        const char* writtenAs; // nullptr: the driver answers 0 and writes nothing
        QString words;
        QStringList messages;
    };
    const Case cases[] = {
        {"both spellings left, the words written under the name",
         {"Extenso.ret", "EXTENSO.RET"},
         Name::Free,
         "Extenso.ret",
         "DEZ REAIS",
         {}},
        {"both spellings left, nothing written",
         {"Extenso.ret", "EXTENSO.RET"},
         Name::Free,
         nullptr,
         "10,00",
         {kNoFile}},
        {"capitals left, the words written under the name",
         {"EXTENSO.RET"},
         Name::Free,
         "Extenso.ret",
         "DEZ REAIS",
         {}},
        {"lower case left, nothing written", {"extenso.ret"}, Name::Free, nullptr, "10,00", {kNoFile}},
        {"the name taken by a folder, the words written in capitals",
         {},
         Name::Folder,
         "EXTENSO.RET",
         "DEZ REAIS",
         {}},
        {"the name taken by a folder, capitals left, nothing written",
         {"EXTENSO.RET"},
         Name::Folder,
         nullptr,
         "10,00",
         {kNoFile}},
        {"the name taken by a FIFO, the words written in capitals",
         {},
         Name::Fifo,
         "EXTENSO.RET",
         "DEZ REAIS",
         {}},
        {"the name taken by a FIFO, capitals left, nothing written",
         {"EXTENSO.RET"},
         Name::Fifo,
         nullptr,
         "10,00",
         {kNoFile}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_boxes.clear();
        // Resets the folder for each case by clearing its files, then any folder or file named
        // Extenso.ret.
        for (const QString& name : QDir::current().entryList(QDir::Files))
            QFile::remove(name);
        QDir::current().rmdir(QStringLiteral("Extenso.ret"));
        QFile::remove(QStringLiteral("Extenso.ret"));
        if (c.name == Name::Folder) ASSERT_TRUE(QDir::current().mkdir(QStringLiteral("Extenso.ret")));
        if (c.name == Name::Fifo) ASSERT_TRUE(makeFifo(path(QStringLiteral("Extenso.ret"))));
        for (const QString& name : c.oldFiles)
            writeFile(name, "CEM REAIS");
        EXPECT_CALL(m_driver, MontaValor(QByteArray("10,00"), _, _))
            .WillOnce([&c](auto&, auto&, auto&) -> qint16 {
                if (!c.writtenAs) return 0;
                QFile f(QDir::current().filePath(QString::fromLatin1(c.writtenAs)));
                // Answer 2, the no-file result, is returned when the name cannot be opened for
                // writing.
                if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 2;
                f.write("DEZ REAIS");
                return 0;
            });
        // Watches the Extenso.ret path so the test can confirm afterwards that the call did not
        // block on it.
        FifoWatchdog watch({path(QStringLiteral("Extenso.ret"))});
        ValorPorExtenso(QStringLiteral("10"));
        EXPECT_FALSE(watch.blocked());
        EXPECT_EQ(ValorExtenso, c.words);
        EXPECT_EQ(m_boxes.texts(), c.messages);
        // A FIFO standing under the name must still be there, untouched, after the call.
        if (c.name == Name::Fifo)
            EXPECT_TRUE(isFifo(path(QStringLiteral("Extenso.ret")))) << "left in its place";
        ::testing::Mock::VerifyAndClearExpectations(&m_driver);
    }
    // Clears up a folder or FIFO that the last case left under the name.
    QDir::current().rmdir(QStringLiteral("Extenso.ret"));
    QFile::remove(QStringLiteral("Extenso.ret"));
}

TEST(MonthNames, ExactNumbersOnly) {
    const QStringList names{"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                            "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int m = 1; m <= 12; ++m) {
        MesPorExtenso(QString::number(m));
        EXPECT_EQ(NomeMes, names[m - 1]) << m;
    }
    // Only the plain numerals 1 to 12 are accepted. Leading zeros, blanks, signs, decimals, names
    // and the empty string all give "ERRO".
    for (const QString& bad : {"03", " 3", "3 ", "", "0", "13", "Março", "3.0", "+3"}) {
        // Clearing first proves that "ERRO" is written by this call and not left from an earlier
        // one.
        NomeMes.clear();
        MesPorExtenso(bad);
        EXPECT_EQ(NomeMes, QStringLiteral("ERRO")) << bad.toStdString();
    }
}

TEST(DateCheck, Cases) {
    struct Case {
        const char* date;
        bool valid;
        const char* why;
    };
    // Any year divisible by four allows 29 February, including 0, 1900 and 2100. A non-digit reads
    // as 0, so "ab" gives day 0 and is refused, while "1a" gives day 1.
    const Case cases[] = {
        {"29022024", true, "leap year"},
        {"29022023", false, "common year"},
        {"28022023", true, "last day of a common February"},
        {"29020000", true, "year 0"},
        {"29021900", true, "no century rule"},
        {"29022100", true, "no century rule ahead"},
        {"30022024", false, "February never has 30"},
        {"31042024", false, "April has 30"},
        {"30042024", true, "last of April"},
        {"31122024", true, "last of December"},
        {"32012024", false, "day 32"},
        {"00012024", false, "day 00"},
        {"15132024", false, "month 13"},
        {"15002024", false, "month 00"},
        {"290224", true, "two-digit year 24"},
        {"290223", false, "two-digit year 23"},
        {"3112", true, "missing year reads as 0"},
        {"", false, "empty"},
        {"ab012024", false, "letters read as 0"},
        {"1a012024", true, "day read from its leading digit"},
        {" 5012024", false, "a blank is not a digit"},
        {"29022024999", true, "characters after the eighth ignored"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidaData(QString::fromLatin1(c.date)), c.valid) << c.date << ": " << c.why;
}

TEST(TodaysDate, TakenFromTheClockAsDigits) {
    struct Case {
        QDate day;
        const char* dataAtual;
        const char* mesAno;
    };
    const Case cases[] = {
        {QDate(2024, 3, 15), "150324", "0324"},
        {QDate(2000, 3, 5), "050300", "0300"},
        {QDate(1999, 12, 31), "311299", "1299"},
    };
    for (const Case& c : cases) {
        // Fixes the clock's date, so DataAtual reads back as ddmmyy and MesAnoAtual as mmyy. For
        // example, 2000-03-05 gives "050300" and "0300".
        platform::setToday(c.day);
        CarregaDataAtual();
        EXPECT_EQ(DataAtual, QString::fromLatin1(c.dataAtual));
        EXPECT_EQ(MesAnoAtual, QString::fromLatin1(c.mesAno));
    }
    // A null QDate hands the date back to the real clock for later tests.
    platform::setToday(QDate());
}
