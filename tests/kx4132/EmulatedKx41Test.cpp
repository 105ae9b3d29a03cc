#include "kx4132/EmulatedKx41.h"
#include "platform/FileStamp.h"

#include "support/FifoWatchdog.h"
#include "support/FullDisk.h"
#include "support/GoldenText.h"
#include "support/ImmutableFlag.h"
#include "support/NamingRoutes.h"
#include "support/QtPrinting.h"
#include "support/RefusedOpening.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <span>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using kx4132::EmulatedKx41;

namespace {

const QByteArray kSampleLayout = "004,006,008,010,012,090,005,005,010,040,022,028,042";
// Day, month and year apart from each other: day at 50, month at 54, year at 64.
const QByteArray kNeatLayout = "004,006,008,010,012,085,010,005,010,020,030,034,044";

QByteArray dateFormatCommand(char digit) {
    return QByteArray("\x1B\xAF"
                      "D") +
           digit + '\r';
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Written over, the file kept: its device and inode stay.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A line of the check face as the paper should show it, from its items.
QString faceLine(std::initializer_list<std::pair<int, QString>> items) {
    QString line(120, u' ');
    for (const auto& [column, text] : items)
        line.replace(column - 1, text.size(), text);
    while (line.endsWith(u' '))
        line.chop(1);
    return line;
}

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        qunsetenv("KX4132_FALHA");
        m_previousCurrent = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        m_printer = std::make_unique<EmulatedKx41>(folder());
    }
    void TearDown() override {
        m_printer.reset();
        QDir::setCurrent(m_previousCurrent);
        qunsetenv("KX4132_FALHA");
    }

    QString folder() const { return m_dir.path() + QStringLiteral("/KX41PRN"); }
    QStringList paperFiles() const {
        return QDir(folder() + QStringLiteral("/papel")).entryList(QDir::Files, QDir::Name);
    }
    QString paper(const QString& name) const {
        return readUtf8File(folder() + QStringLiteral("/papel/") + name);
    }
    QStringList paperLines(const QString& name) const {
        QStringList lines = paper(name).split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
    QStringList logLines() const {
        return readUtf8File(folder() + QStringLiteral("/diario.log")).split(u'\n', Qt::SkipEmptyParts);
    }
    void reopen() {
        m_printer.reset();
        m_printer = std::make_unique<EmulatedKx41>(folder());
    }
    // A printer that never printed, its port open: each row of a table starts so.
    bool startAfresh() {
        m_printer.reset();
        return QDir(folder()).removeRecursively() && (reopen(), m_printer->IniciaPorta("COM1") == 1);
    }
    // Prints one check and answers the face's lines (empty when refused).
    QStringList printCheck(const QByteArray& bank, const QByteArray& amount,
                           const QByteArray& date = "15/03/24") {
        const QStringList before = paperFiles();
        if (m_printer->ImprimeCheque(bank, amount, "Fulano de Tal", "Campinas", date, "") != 1) return {};
        const QStringList after = paperFiles();
        return after.size() == before.size() + 1 ? paperLines(after.last()) : QStringList();
    }
    // papel.ini's line of how the paper folder stood.
    static QByteArray folderLine(const platform::FileStamp& stamp) {
        return QStringLiteral("Pasta=%1,%2,%3,%4\n")
            .arg(stamp.device)
            .arg(stamp.inode)
            .arg(stamp.size)
            .arg(stamp.modifiedNs)
            .toUtf8();
    }
    // Prints one check and answers the sheet the diary says it went to (empty when refused).
    QString sheetOfACheck(const QByteArray& amount) {
        if (m_printer->ImprimeCheque("001", amount, "Fulano de Tal", "Campinas", "15/03/24", "") != 1)
            return {};
        const QString printedOn = QStringLiteral("impresso em ");
        const QString line = logLines().last();
        const qsizetype at = line.indexOf(printedOn);
        return at < 0 ? QString() : line.mid(at + printedOn.size()).section(u' ', 0, 0);
    }

    QTemporaryDir m_dir;
    QString m_previousCurrent;
    std::unique_ptr<EmulatedKx41> m_printer;
};

struct Operation {
    const char* name;
    std::function<qint16(EmulatedKx41&)> call;
};

// Every operation that needs the port, with arguments it would otherwise accept.
const Operation kPortOperations[] = {
    {"FechaPorta", [](EmulatedKx41& p) { return p.FechaPorta(); }},
    {"TravaDoc", [](EmulatedKx41& p) { return p.TravaDoc(1); }},
    {"FormataTX", [](EmulatedKx41& p) { return p.FormataTX("texto\n", 3, 0, 0, 0, 0); }},
    {"NorvalisTX", [](EmulatedKx41& p) { return p.NorvalisTX("texto\r\n"); }},
    {"ComandoTX", [](EmulatedKx41& p) { return p.ComandoTX(dateFormatCommand('2'), 5); }},
    {"ImprimeCheque",
     [](EmulatedKx41& p) { return p.ImprimeCheque("001", "10,00", "Fulano", "Campinas", "15/03/24", ""); }},
    {"IncluiBanco", [](EmulatedKx41& p) { return p.IncluiBanco("002", kNeatLayout); }},
    {"IncluiFavorecido", [](EmulatedKx41& p) { return p.IncluiFavorecido("02", "Beltrano"); }},
    {"ExcluiFavorecido", [](EmulatedKx41& p) { return p.ExcluiFavorecido("*"); }},
    {"CancelaRel", [](EmulatedKx41& p) { return p.CancelaRel("*"); }},
    {"AlteraMoeda", [](EmulatedKx41& p) { return p.AlteraMoeda("Peso", "Pesos"); }},
};

// Every operation that reads the printer's memory to change it, with arguments that
// change it (the payee of slot 09 deleted, the hand-written ones left).
const Operation kMemoryChanges[] = {
    {"ImprimeCheque",
     [](EmulatedKx41& p) { return p.ImprimeCheque("001", "3,00", "Fulano", "Campinas", "15/03/24", ""); }},
    {"IncluiBanco", [](EmulatedKx41& p) { return p.IncluiBanco("002", kNeatLayout); }},
    {"IncluiFavorecido", [](EmulatedKx41& p) { return p.IncluiFavorecido("08", "Beltrano"); }},
    {"ExcluiFavorecido", [](EmulatedKx41& p) { return p.ExcluiFavorecido("09"); }},
    {"ComandoTX", [](EmulatedKx41& p) { return p.ComandoTX(dateFormatCommand('2'), 5); }},
    {"AlteraMoeda", [](EmulatedKx41& p) { return p.AlteraMoeda("Dolar", "Dolares"); }},
    {"CancelaRel U", [](EmulatedKx41& p) { return p.CancelaRel("U"); }},
    {"CancelaRel *", [](EmulatedKx41& p) { return p.CancelaRel("*"); }},
};

} // namespace

TEST_F(PrinterTest, OnlyTheFourSerialPortsOpen) {
    struct Case {
        const char* port;
        qint16 answer;
    } cases[] = {
        {"COM1", 1}, {"COM2", 1},  {"COM3", 1}, {"COM4", 1}, {"com2", 1},
        {"COM5", 0}, {"COM10", 0}, {"LPT1", 0}, {"", 0},     {"COM1 ", 0},
    };
    for (const auto& c : cases) {
        EmulatedKx41 printer(folder());
        EXPECT_EQ(printer.IniciaPorta(c.port), c.answer) << c.port;
        EXPECT_EQ(printer.isPortOpen(), c.answer == 1) << c.port;
    }
}

TEST_F(PrinterTest, ClosedPortRefusesAllButExtraFieldsAndWords) {
    for (const Operation& op : kPortOperations)
        EXPECT_EQ(op.call(*m_printer), 0) << op.name;
    // Also after a cycle has ended.
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    ASSERT_EQ(m_printer->FechaPorta(), 1);
    for (const Operation& op : kPortOperations)
        EXPECT_EQ(op.call(*m_printer), 0) << op.name;

    EXPECT_TRUE(paperFiles().isEmpty());
    EXPECT_FALSE(QFile::exists(m_printer->memoryPath()));
    EXPECT_TRUE(m_printer->bankLayout("002").isEmpty());
    EXPECT_TRUE(m_printer->payeeSlots().isEmpty());
    EXPECT_EQ(m_printer->currencySingular(), QStringLiteral("Real"));
    EXPECT_EQ(m_printer->dateDigits(), 0);

    EXPECT_EQ(m_printer->ImprimeCampoX(1, 20, 5, "EXTRA"), 1);
    EXPECT_EQ(m_printer->MontaValor("10,00", "real", "reais"), 0);
    EXPECT_EQ(readBytes(m_dir.path() + QStringLiteral("/Extenso.ret")), QByteArray("Dez Reais."));
}

TEST_F(PrinterTest, FailingOperationAnswersAsAskedAndKeepsEverything) {
    for (const Operation& op : kPortOperations) {
        EmulatedKx41 printer(folder() + u'/' + QString::fromLatin1(op.name));
        ASSERT_EQ(printer.IniciaPorta("COM1"), 1);
        ASSERT_EQ(printer.IncluiFavorecido("01", "Fulano"), 1);
        ASSERT_EQ(printer.ImprimeCheque("001", "10,00", "Fulano", "Campinas", "15/03/24", ""), 1);
        const QByteArray memory = readBytes(printer.memoryPath());
        const QStringList paper = QDir(printer.paperFolder()).entryList(QDir::Files);

        printer.setFailing({QString::fromLatin1(op.name)});
        EXPECT_EQ(op.call(printer), 0) << op.name;
        printer.setFailing({});
        if (printer.isPortOpen())
            printer.TravaDoc(0); // a document that should never have been held would come out here

        EXPECT_EQ(readBytes(printer.memoryPath()), memory) << op.name;
        EXPECT_EQ(QDir(printer.paperFolder()).entryList(QDir::Files), paper) << op.name;
        EXPECT_EQ(printer.payeeSlots(), QStringList{QStringLiteral("01")}) << op.name;
        EXPECT_EQ(printer.reportEntries().size(), 1) << op.name;
    }

    m_printer->setFailing({QStringLiteral("IniciaPorta")});
    EXPECT_EQ(m_printer->IniciaPorta("COM1"), 0);
    EXPECT_FALSE(m_printer->isPortOpen());

    m_printer->setFailing({QStringLiteral("ImprimeCampoX")});
    EXPECT_EQ(m_printer->ImprimeCampoX(1, 20, 5, "EXTRA"), 0);

    // A chosen answer, and MontaValor's own failure answers.
    m_printer->setFailing({QStringLiteral("FechaPorta=5"), QStringLiteral("MontaValor")});
    m_printer->IniciaPorta("COM1");
    EXPECT_EQ(m_printer->FechaPorta(), 5);
    EXPECT_FALSE(m_printer->isPortOpen());
    EXPECT_EQ(m_printer->MontaValor("10,00", "real", "reais"), 1);
    m_printer->setFailing({QStringLiteral("MontaValor=2")});
    EXPECT_EQ(m_printer->MontaValor("10,00", "real", "reais"), 2);
    EXPECT_FALSE(QFile::exists(m_dir.path() + QStringLiteral("/Extenso.ret")));
}

namespace {

class PrinterOnAFullDisk : public ::testing::TestWithParam<Filling> {
protected:
    void SetUp() override {
        if (!m_disk.usable()) GTEST_SKIP() << "a tmpfs can be mounted only by root";
        m_previousCurrent = QDir::currentPath();
        QDir::setCurrent(m_disk.path());
    }
    void TearDown() override { QDir::setCurrent(m_previousCurrent); }

    QString folder() const { return m_disk.path() + QStringLiteral("/KX41PRN"); }

    FillingFolder m_disk{GetParam()};
    QString m_previousCurrent;
};

} // namespace

// A printer that cannot put a document on paper, or its memory into its file, answers
// failure and leaves every file as it was: the check is not counted as printed.
TEST_P(PrinterOnAFullDisk, WhatCannotBeWrittenWholeIsRefused) {
    // Each in a cycle of its own: a cycle in which a document did not reach the paper
    // does not end well either.
    const struct {
        const char* name;
        std::function<qint16(EmulatedKx41&)> call;
        qint16 answer;
        qint16 closing;
    } refused[] = {
        {"ImprimeCheque",
         [](EmulatedKx41& p) {
             return p.ImprimeCheque("001", "20,00", "Beltrano", "Santos", "15/03/24", "");
         },
         0, 0},
        {"FormataTX printing at once", [](EmulatedKx41& p) { return p.FormataTX("verso\n", 3, 0, 0, 0, 0); },
         0, 0},
        {"TravaDoc releasing text",
         [](EmulatedKx41& p) {
             p.TravaDoc(1);
             p.FormataTX("verso\n", 3, 0, 0, 0, 0);
             return p.TravaDoc(0);
         },
         0, 0},
        {"text held until the port closes",
         [](EmulatedKx41& p) {
             p.TravaDoc(1);
             return p.FormataTX("verso\n", 3, 0, 0, 0, 0);
         },
         1, 0},
        {"IncluiBanco", [](EmulatedKx41& p) { return p.IncluiBanco("002", kNeatLayout); }, 0, 1},
        {"IncluiFavorecido", [](EmulatedKx41& p) { return p.IncluiFavorecido("02", "Beltrano"); }, 0, 1},
        {"ExcluiFavorecido", [](EmulatedKx41& p) { return p.ExcluiFavorecido("*"); }, 0, 1},
        {"AlteraMoeda", [](EmulatedKx41& p) { return p.AlteraMoeda("Peso", "Pesos"); }, 0, 1},
        {"ComandoTX date format", [](EmulatedKx41& p) { return p.ComandoTX(dateFormatCommand('2'), 5); }, 0,
         1},
        {"CancelaRel all", [](EmulatedKx41& p) { return p.CancelaRel("*"); }, 0, 1},
    };
    EmulatedKx41 printer(folder());
    ASSERT_EQ(printer.IniciaPorta("COM1"), 1);
    ASSERT_EQ(printer.IncluiFavorecido("01", "Fulano"), 1);
    ASSERT_EQ(printer.ImprimeCheque("001", "10,00", "Fulano", "Campinas", "15/03/24", ""), 1);
    ASSERT_EQ(printer.MontaValor("10,00", "real", "reais"), 0);
    ASSERT_EQ(printer.FechaPorta(), 1);
    const QByteArray memory = readBytes(printer.memoryPath());
    const QStringList paper = m_disk.files(printer.paperFolder());
    const QStringList report = printer.reportEntries();
    m_disk.fill();

    for (const auto& op : refused) {
        ASSERT_EQ(printer.IniciaPorta("COM1"), 1) << op.name;
        EXPECT_EQ(op.call(printer), op.answer) << op.name;
        EXPECT_EQ(printer.FechaPorta(), op.closing) << op.name;
        EXPECT_EQ(readBytes(printer.memoryPath()), memory) << op.name;
        EXPECT_EQ(m_disk.files(printer.paperFolder()), paper) << op.name;
        EXPECT_EQ(printer.reportEntries(), report) << op.name;
        EXPECT_EQ(printer.payeeSlots(), QStringList{QStringLiteral("01")}) << op.name;
        EXPECT_TRUE(printer.bankLayout("002").isEmpty()) << op.name;
        EXPECT_EQ(printer.currencySingular(), QStringLiteral("Real")) << op.name;
        EXPECT_EQ(printer.dateDigits(), 0) << op.name;
    }
    // The words are read back at once and do not wait for the disk: only a disk that
    // refuses their bytes refuses them.
    if (GetParam() != Filling::FlushFails) {
        EXPECT_EQ(printer.MontaValor("20,00", "real", "reais"), 2);
        EXPECT_EQ(readBytes(m_disk.path() + QStringLiteral("/Extenso.ret")), QByteArray("Dez Reais."));
    }
    EXPECT_EQ(m_disk.files(folder()), (QStringList{"diario.log", "memoria.ini", "papel.ini"}))
        << "nothing left beside";

    // What the diary took is whole lines.
    const QByteArray diary = readBytes(printer.logPath());
    EXPECT_TRUE(diary.endsWith('\n'));
    static const QRegularExpression dated(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8} [A-Z]"));
    for (const QString& line : QString::fromUtf8(diary).split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(dated.match(line).hasMatch()) << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Disks, PrinterOnAFullDisk, kEveryFilling, fillingName);

// The face goes on paper but the report cannot take the check: the sheet goes again
// and the check is not counted as printed.
TEST_F(PrinterTest, CheckTheReportCannotTakeIsNotPrinted) {
    // The face's size, from the same check on another printer.
    EmulatedKx41 sample(m_dir.path() + QStringLiteral("/amostra"));
    ASSERT_EQ(sample.IniciaPorta("COM1"), 1);
    ASSERT_EQ(sample.ImprimeCheque("001", "20,00", "Beltrano", "Santos", "15/03/24", ""), 1);
    const qint64 face = QFileInfo(sample.paperFolder() + QStringLiteral("/000001-cheque.txt")).size();
    ASSERT_GT(face, 0);

    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    ASSERT_FALSE(printCheck("001", "10,00").isEmpty());
    const QByteArray memory = readBytes(m_printer->memoryPath());
    {
        FullDisk room(face);
        EXPECT_EQ(m_printer->ImprimeCheque("001", "20,00", "Beltrano", "Santos", "15/03/24", ""), 0);
    }
    EXPECT_EQ(readBytes(m_printer->memoryPath()), memory);
    EXPECT_EQ(paperFiles(), QStringList{"000001-cheque.txt"});
    EXPECT_EQ(m_printer->reportEntries().size(), 1);
    // With room again the next check takes the next sheet.
    ASSERT_FALSE(printCheck("001", "20,00").isEmpty());
    EXPECT_EQ(paperFiles().last(), QStringLiteral("000002-cheque.txt"));
}

TEST_F(PrinterTest, EnvironmentNamesFailingOperations) {
    qputenv("KX4132_FALHA", "IniciaPorta, FormataTX");
    EmulatedKx41 failing(folder());
    EXPECT_EQ(failing.IniciaPorta("COM1"), 0);
    failing.setFailing({QStringLiteral("FormataTX")});
    ASSERT_EQ(failing.IniciaPorta("COM1"), 1);
    EXPECT_EQ(failing.TravaDoc(1), 1);
    EXPECT_EQ(failing.FormataTX("texto\n", 3, 0, 0, 0, 0), 0);
    EXPECT_EQ(failing.TravaDoc(0), 1);
    EXPECT_TRUE(paperFiles().isEmpty());

    qputenv("KX4132_FALHA", "MontaValor=2");
    EmulatedKx41 words(folder());
    EXPECT_EQ(words.MontaValor("10,00", "real", "reais"), 2);
    EXPECT_FALSE(QFile::exists(m_dir.path() + QStringLiteral("/Extenso.ret")));
}

TEST_F(PrinterTest, MemoryOutlivesThePrinter) {
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    EXPECT_EQ(m_printer->IncluiBanco("1", kNeatLayout), 1);
    EXPECT_EQ(m_printer->IncluiFavorecido("07", "Jos\x82"), 1);
    EXPECT_EQ(m_printer->IncluiFavorecido("12", "Maria"), 1);
    EXPECT_EQ(m_printer->AlteraMoeda("D\xA2lar", "D\xA2lares"), 1);
    EXPECT_EQ(m_printer->ComandoTX(dateFormatCommand('2'), 5), 1);
    ASSERT_FALSE(printCheck("001", "1,00").isEmpty());
    ASSERT_FALSE(printCheck("001", "2,00").isEmpty());
    EXPECT_EQ(m_printer->CancelaRel("U"), 1);

    reopen();
    EXPECT_EQ(m_printer->bankLayout("001"), QString::fromLatin1(kNeatLayout));
    EXPECT_EQ(m_printer->payeeSlots(), (QStringList{QStringLiteral("07"), QStringLiteral("12")}));
    EXPECT_EQ(m_printer->payee(QStringLiteral("07")), QStringLiteral("José"));
    EXPECT_EQ(m_printer->currencySingular(), QStringLiteral("Dólar"));
    EXPECT_EQ(m_printer->currencyPlural(), QStringLiteral("Dólares"));
    EXPECT_EQ(m_printer->dateDigits(), 2);
    ASSERT_EQ(m_printer->reportEntries().size(), 1);
    EXPECT_EQ(m_printer->reportEntries()[0],
              QStringLiteral("000001-cheque.txt | 001 | 1,00 | Fulano de Tal | Campinas | 15/03/2024"));

    // The new printer works from what it remembers, and numbers its paper on.
    ASSERT_EQ(m_printer->IniciaPorta("COM2"), 1);
    const QStringList face = printCheck("1", "1,00");
    ASSERT_EQ(face.size(), 22);
    EXPECT_TRUE(face[5].startsWith(QString(9, u' ') + QStringLiteral("Um Dólar*"))) << face[5].toStdString();
    EXPECT_EQ(face[11], faceLine({{20, QStringLiteral("Campinas")},
                                  {50, QStringLiteral("15")},
                                  {54, QStringLiteral("Março")},
                                  {64, QStringLiteral("24")}}));
    EXPECT_EQ(paperFiles().last(), QStringLiteral("000003-cheque.txt"));

    EXPECT_EQ(m_printer->ExcluiFavorecido("07"), 1);
    EXPECT_EQ(m_printer->payeeSlots(), QStringList{QStringLiteral("12")});
    EXPECT_EQ(m_printer->ExcluiFavorecido("*"), 1);
    EXPECT_EQ(m_printer->CancelaRel("u"), 1);
    EXPECT_EQ(m_printer->reportEntries().size(), 1);
    EXPECT_EQ(m_printer->CancelaRel("*"), 1);
    EXPECT_EQ(m_printer->CancelaRel("u"), 1); // nothing left to drop is no failure
    reopen();
    EXPECT_TRUE(m_printer->payeeSlots().isEmpty());
    EXPECT_TRUE(m_printer->reportEntries().isEmpty());
    EXPECT_EQ(m_printer->dateDigits(), 2);
}

// A memory file lost is a memory lost: a running printer keeps only the report it
// holds, a new one remembers nothing, and the file is laid down anew. Anything but a
// regular file in its place is a memory that cannot be read: it is left, and nothing is
// stored. No call waits on it.
TEST_F(PrinterTest, MemoryThatIsNoFileIsAMemoryLost) {
    const QString memory = folder() + QStringLiteral("/memoria.ini");
    const struct {
        const char* what;
        std::function<bool()> takePlace; // of the memory file, once removed
        qint16 nextStored;               // IncluiFavorecido's answer afterwards
    } cases[] = {
        {"gone", [] { return true; }, 1},
        {"a FIFO in its place", [&] { return makeFifo(memory); }, 0},
        {"a folder in its place", [&] { return QDir().mkdir(memory); }, 0},
        {"a link loop in its place", [&] { return QFile::link(memory, memory); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FifoWatchdog watch({memory});
        ASSERT_TRUE(startAfresh());
        ASSERT_EQ(m_printer->IncluiFavorecido("07", "Maria"), 1);
        for (const QByteArray amount : {"1,00", "2,00", "3,00"})
            ASSERT_FALSE(printCheck("001", amount).isEmpty());
        // Started again, the printer holds only the report's last line.
        reopen();
        ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
        ASSERT_TRUE(QFile::remove(memory));
        ASSERT_TRUE(c.takePlace());
        EXPECT_EQ(m_printer->reportEntries().size(), 1);

        reopen();
        ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
        EXPECT_TRUE(m_printer->payeeSlots().isEmpty());
        EXPECT_TRUE(m_printer->reportEntries().isEmpty());
        EXPECT_EQ(m_printer->IncluiFavorecido("08", "Ana"), c.nextStored);
        if (c.nextStored == 0) {
            // Refused, as the check is: no sheet lost, nothing put in the memory's place.
            struct stat before {};
            ASSERT_EQ(::lstat(QFile::encodeName(memory).constData(), &before), 0);
            const QStringList sheets = paperFiles();
            EXPECT_EQ(m_printer->ImprimeCheque("001", "4,00", "Fulano", "Campinas", "15/03/24", ""), 0);
            EXPECT_TRUE(logLines().last().endsWith(QStringLiteral(" = 0 ; memória não pôde ser lida")))
                << logLines().last().toStdString();
            EXPECT_EQ(paperFiles(), sheets);
            EXPECT_EQ(m_printer->FechaPorta(), 1);
            struct stat after {};
            ASSERT_EQ(::lstat(QFile::encodeName(memory).constData(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
        }
        EXPECT_FALSE(watch.blocked());
    }
}

// A check added to the report or taken from it changes only its line of the memory
// file, which must then read as the whole memory written anew would.
TEST_F(PrinterTest, ReportChangedLineByLineReadsAsTheWholeMemory) {
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    ASSERT_EQ(m_printer->IncluiFavorecido("07", "Jos\x82"), 1);
    for (const QByteArray amount : {"1,00", "2,00", "3,00"})
        ASSERT_FALSE(printCheck("001", amount).isEmpty());
    EXPECT_EQ(m_printer->CancelaRel("U"), 1);
    EXPECT_EQ(m_printer->CancelaRel("u"), 1);
    ASSERT_FALSE(printCheck("001", "4,00").isEmpty());
    const QByteArray stepByStep = readBytes(m_printer->memoryPath());

    // Writing the payee again makes the printer write its whole memory.
    ASSERT_EQ(m_printer->IncluiFavorecido("07", "Jos\x82"), 1);
    EXPECT_EQ(readBytes(m_printer->memoryPath()), stepByStep);
    reopen();
    EXPECT_EQ(m_printer->reportEntries(),
              (QStringList{
                  QStringLiteral("000001-cheque.txt | 001 | 1,00 | Fulano de Tal | Campinas | 15/03/2024"),
                  QStringLiteral("000004-cheque.txt | 001 | 4,00 | Fulano de Tal | Campinas | 15/03/2024")}));
}

// A printer started again reads only the end of its report; what it then writes whole
// (a payee, a bank) still carries every check, and the date format sent again at each
// start leaves the file as it is.
TEST_F(PrinterTest, MemoryWrittenWholeAfterARestartKeepsTheWholeReport) {
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    ASSERT_EQ(m_printer->ComandoTX(dateFormatCommand('2'), 5), 1);
    for (const QByteArray amount : {"1,00", "2,00", "3,00"})
        ASSERT_FALSE(printCheck("001", amount).isEmpty());
    const QByteArray before = readBytes(m_printer->memoryPath());

    reopen();
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    EXPECT_EQ(m_printer->ComandoTX(dateFormatCommand('2'), 5), 1);
    EXPECT_EQ(readBytes(m_printer->memoryPath()), before);
    ASSERT_EQ(m_printer->IncluiFavorecido("07", "Maria"), 1);
    reopen();
    EXPECT_EQ(m_printer->payee(QStringLiteral("07")), QStringLiteral("Maria"));
    ASSERT_EQ(m_printer->reportEntries().size(), 3);
    EXPECT_TRUE(m_printer->reportEntries()[0].startsWith(QStringLiteral("000001-cheque.txt | 001 | 1,00")));
    EXPECT_TRUE(m_printer->reportEntries()[2].startsWith(QStringLiteral("000003-cheque.txt | 001 | 3,00")));
}

// The date format sent again at each start writes nothing while the memory file is as
// the printer left it, but is written again into one that changed underneath.
TEST_F(PrinterTest, DateFormatIsWrittenAgainIntoAMemoryChangedUnderneath) {
    auto overwrite = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    auto takeOutTheFormat = [&](const QString& path, const QByteArray&) {
        const QByteArray memory = readBytes(path);
        ASSERT_TRUE(memory.contains("Formato=2\n"));
        overwrite(path, QByteArray(memory).replace("Formato=2\n", ""));
    };
    const struct {
        const char* name;
        bool restartFirst;
        std::function<void(const QString& path, const QByteArray& older)> change;
    } cases[] = {
        {"its line taken out by hand", false, takeOutTheFormat},
        {"its line taken out by hand after a restart", true, takeOutTheFormat},
        {"the memory file thrown away", false,
         [](const QString& path, const QByteArray&) { QFile::remove(path); }},
        {"an older memory put back after a restart", true, overwrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startAfresh());
        ASSERT_FALSE(printCheck("001", "1,00").isEmpty());
        const QByteArray older = readBytes(m_printer->memoryPath());
        ASSERT_EQ(m_printer->ComandoTX(dateFormatCommand('2'), 5), 1);
        ASSERT_FALSE(printCheck("001", "2,00").isEmpty());
        if (c.restartFirst) {
            reopen();
            ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
        }
        c.change(m_printer->memoryPath(), older);

        EXPECT_EQ(m_printer->ComandoTX(dateFormatCommand('2'), 5), 1);
        EXPECT_TRUE(readBytes(m_printer->memoryPath()).contains("[Data]\nFormato=2\n"));
        reopen();
        EXPECT_EQ(m_printer->dateDigits(), 2);
    }
}

// A line added by hand to the memory while the printer runs is in the memory the next
// print or change writes, whether the printer holds its whole report or, started
// again, only its last line.
TEST_F(PrinterTest, PayeeAddedByHandSurvivesTheNextChange) {
    for (const bool restarted : {false, true}) {
        for (const Operation& change : kMemoryChanges) {
            SCOPED_TRACE(std::string(change.name) + (restarted ? ", after a restart" : ""));
            ASSERT_TRUE(startAfresh());
            ASSERT_EQ(m_printer->IncluiFavorecido("09", "Ciclano"), 1);
            for (const QByteArray amount : {"1,00", "2,00"})
                ASSERT_FALSE(printCheck("001", amount).isEmpty());
            if (restarted) {
                reopen();
                ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
            }
            const QByteArray before = readBytes(m_printer->memoryPath());
            ASSERT_TRUE(before.contains("[Favorecidos]\n"));
            writeBytes(m_printer->memoryPath(),
                       QByteArray(before).replace("[Favorecidos]\n", "[Favorecidos]\n07=PAGADOR MANUAL\n"));

            EXPECT_EQ(change.call(*m_printer), 1);
            EXPECT_TRUE(readBytes(m_printer->memoryPath()).contains("\n07=PAGADOR MANUAL\n"));
            EXPECT_EQ(m_printer->payee(QStringLiteral("07")), QStringLiteral("PAGADOR MANUAL"));
            reopen();
            EXPECT_EQ(m_printer->payee(QStringLiteral("07")), QStringLiteral("PAGADOR MANUAL"));
        }
    }
}

// A backup of the memory copied back while the printer runs is what the next check is
// printed with: its bank's layout, its currency and its date format, and its report
// goes on from its own checks.
TEST_F(PrinterTest, RestoredBackupIsTheMemoryTheNextCheckIsPrintedWith) {
    const QString backup = m_dir.path() + QStringLiteral("/memoria.bak");
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    ASSERT_EQ(m_printer->IncluiBanco("001", kNeatLayout), 1);
    ASSERT_EQ(m_printer->AlteraMoeda("D\xA2lar", "D\xA2lares"), 1);
    ASSERT_EQ(m_printer->ComandoTX(dateFormatCommand('2'), 5), 1);
    ASSERT_FALSE(printCheck("001", "5,00").isEmpty());
    ASSERT_TRUE(QFile::copy(m_printer->memoryPath(), backup));

    const struct {
        const char* what;
        bool restarted;
        bool inPlace; // copied over the file, else the file replaced by the copy
    } cases[] = {
        {"copied over the memory file", false, true},
        {"put in the memory file's place", false, false},
        {"copied over after a restart", true, true},
        {"put in its place after a restart", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A printer that lost its memory: the factory layout, four-digit years.
        ASSERT_TRUE(startAfresh());
        for (const QByteArray amount : {"1,00", "2,00"})
            ASSERT_FALSE(printCheck("001", amount).isEmpty());
        ASSERT_TRUE(logLines().last().contains(QStringLiteral("com o layout de fábrica")));
        if (c.restarted) {
            reopen();
            ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
        }
        if (c.inPlace) {
            writeBytes(m_printer->memoryPath(), readBytes(backup));
        } else {
            ASSERT_TRUE(QFile::remove(m_printer->memoryPath()));
            ASSERT_TRUE(QFile::copy(backup, m_printer->memoryPath()));
        }

        const QStringList face = printCheck("001", "1,00");
        ASSERT_EQ(face.size(), 22);
        EXPECT_FALSE(logLines().last().contains(QStringLiteral("layout de fábrica")))
            << logLines().last().toStdString();
        EXPECT_TRUE(face[5].startsWith(QString(9, u' ') + QStringLiteral("Um Dólar*")))
            << face[5].toStdString();
        EXPECT_EQ(face[11], faceLine({{20, QStringLiteral("Campinas")},
                                      {50, QStringLiteral("15")},
                                      {54, QStringLiteral("Março")},
                                      {64, QStringLiteral("24")}}));
        QStringList amounts;
        for (const QString& entry : m_printer->reportEntries())
            amounts << entry.section(QStringLiteral(" | "), 2, 2);
        EXPECT_EQ(amounts, (QStringList{"5,00", "1,00"}));
        EXPECT_TRUE(readBytes(m_printer->memoryPath()).contains("\n001=" + kNeatLayout + '\n'));
    }
}

// A memory file that is there but cannot be opened or read (left by another user,
// held by a scanner) is not an empty memory: nothing is printed or stored with what the
// printer holds instead, every call that needs it answers 0, and the file is left as it
// is; a check refused so leaves no sheet, and the port closes well. Once the file reads
// again, the printer goes on from it.
TEST_F(PrinterTest, MemoryThereButUnreadableIsNeverTakenAsEmpty) {
    const QString backup = m_dir.path() + QStringLiteral("/memoria.bak");
    enum class When {
        AtStart,  // the printer starts on it
        Replaced, // a memory the running printer never read takes the file's place
        AsLeft,   // the file the running printer left, refused since
        NoteRead, // a note added by hand, read by the running printer, refused since
    };
    // The file as the printer left it needs no reading to take a line more or less; a
    // memory written whole does, to keep what someone else put there.
    const Operation payeeStored[] = {
        {"IncluiFavorecido", [](EmulatedKx41& p) { return p.IncluiFavorecido("08", "Beltrano"); }}};
    const struct {
        const char* what;
        RefusedOpening::What refusing;
        When when;
        std::span<const Operation> changes = kMemoryChanges;
    } cases[] = {
        {"opening refused at the start", RefusedOpening::Openings, When::AtStart},
        {"reading refused at the start", RefusedOpening::Reads, When::AtStart},
        {"opening refused, put there under a running printer", RefusedOpening::Openings, When::Replaced},
        {"reading refused, put there under a running printer", RefusedOpening::Reads, When::Replaced},
        {"opening refused, as the running printer left it", RefusedOpening::Openings, When::AsLeft},
        {"reading refused, as the running printer left it", RefusedOpening::Reads, When::AsLeft, payeeStored},
        {"reading refused, a note added by hand and read", RefusedOpening::Reads, When::NoteRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(startAfresh());
        ASSERT_EQ(m_printer->IncluiBanco("001", kNeatLayout), 1);
        ASSERT_EQ(m_printer->IncluiFavorecido("07", "Maria"), 1);
        for (const QByteArray amount : {"1,00", "2,00"})
            ASSERT_FALSE(printCheck("001", amount).isEmpty());
        const QString memory = m_printer->memoryPath();
        if (c.when == When::Replaced) {
            ASSERT_TRUE(QFile::copy(memory, backup));
            ASSERT_TRUE(startAfresh());
            ASSERT_TRUE(QFile::copy(backup, memory));
            ASSERT_TRUE(QFile::remove(backup));
        } else if (c.when == When::AtStart) {
            m_printer.reset();
        } else if (c.when == When::NoteRead) {
            QFile file(memory);
            ASSERT_TRUE(file.open(QIODevice::Append));
            ASSERT_EQ(file.write("; nota\n"), 7);
            file.close();
            ASSERT_EQ(m_printer->reportEntries().size(), 2);
        }
        const QByteArray bytes = readBytes(memory);
        const QStringList sheets = paperFiles();
        {
            RefusedOpening refused(memory, c.refusing);
            if (!refused.isSet())
                GTEST_SKIP() << "the kernel asks no listener before a file is opened or read";
            if (c.when == When::AtStart) {
                reopen();
                ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
            }
            const qsizetype logged = logLines().size();
            for (const Operation& op : c.changes)
                EXPECT_EQ(op.call(*m_printer), 0) << op.name;
            const QStringList lines = logLines().mid(logged);
            ASSERT_EQ(size_t(lines.size()), c.changes.size());
            for (const QString& line : lines)
                EXPECT_TRUE(line.endsWith(QStringLiteral(" = 0 ; memória não pôde ser lida")))
                    << line.toStdString();
            EXPECT_EQ(m_printer->FechaPorta(), 1);
        }
        EXPECT_EQ(readBytes(memory), bytes);
        EXPECT_EQ(paperFiles(), sheets);
        ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);

        // Read again, the printer works from the memory the file holds.
        const QStringList face = printCheck("001", "1,00");
        ASSERT_EQ(face.size(), 22);
        EXPECT_FALSE(logLines().last().contains(QStringLiteral("layout de fábrica")));
        EXPECT_EQ(m_printer->payee(QStringLiteral("07")), QStringLiteral("Maria"));
        EXPECT_EQ(m_printer->reportEntries().size(), 3);
    }
}

// A printer starts from the report's last line alone only when that line's number says
// how many came before it; a last line numbered 1 after others (reports put together
// by hand) has the whole report read, and a memory written whole keeps every check.
// Earlier lines numbered by hand under a last line as the printer numbers it are found
// at the first change, which then reads the whole memory, not its last line again.
TEST_F(PrinterTest, ReportNumberedByHandIsKeptWhole) {
    const struct {
        const char* name;
        QList<int> numbers; // of the report's three lines, as left in the file
    } cases[] = {
        {"the last line numbered 1", {1, 2, 1}},
        {"every line numbered 1", {1, 1, 1}},
        {"the first lines numbered higher", {5, 9, 1}},
        {"the earlier lines numbered 1, the last 3", {1, 1, 3}},
        {"the earlier lines numbered backwards, the last 3", {2, 1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startAfresh());
        for (const QByteArray amount : {"1,00", "2,00", "3,00"})
            ASSERT_FALSE(printCheck("001", amount).isEmpty());
        const QByteArray memory = readBytes(m_printer->memoryPath());
        const qsizetype linesAt = memory.indexOf("[Relatorio]\n") + 12;
        QList<QByteArray> lines = memory.mid(linesAt).split('\n');
        ASSERT_EQ(lines.size(), 4); // the last one empty, after the last line end
        QByteArray renumbered = memory.left(linesAt);
        for (int i = 0; i < 3; ++i)
            renumbered += QByteArray::number(c.numbers[i]) + lines[i].mid(lines[i].indexOf('=')) + '\n';
        {
            QFile file(m_printer->memoryPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(renumbered), renumbered.size());
        }

        reopen();
        ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
        ASSERT_EQ(m_printer->IncluiFavorecido("07", "Maria"), 1);
        reopen();
        QStringList amounts;
        for (const QString& entry : m_printer->reportEntries())
            amounts << entry.section(QStringLiteral(" | "), 2, 2);
        EXPECT_EQ(amounts, (QStringList{"1,00", "2,00", "3,00"}));
        EXPECT_TRUE(readBytes(m_printer->memoryPath()).endsWith(memory.mid(linesAt)));
    }
}

// A check the operator did not want in the report is taken from it right after the
// printer started again, whichever way its memory was loaded.
TEST_F(PrinterTest, LastReportEntryIsTheOneDroppedAfterTheMemoryIsLoaded) {
    auto addNote = [](const QString& path) {
        QFile memory(path);
        ASSERT_TRUE(memory.open(QIODevice::Append));
        memory.write("; nota\n");
    };
    auto crLfLineEnds = [](const QString& path) {
        QFile memory(path);
        ASSERT_TRUE(memory.open(QIODevice::ReadOnly));
        const QByteArray crlf = memory.readAll().replace("\n", "\r\n");
        memory.close();
        ASSERT_TRUE(memory.open(QIODevice::WriteOnly | QIODevice::Truncate));
        memory.write(crlf);
    };
    const struct {
        const char* name;
        std::function<void(const QString&)> beforeLoading, afterLoading;
        int cancels;
        QStringList amountsLeft;
    } cases[] = {
        {"memory as the printer wrote it", {}, {}, 1, {"1,00", "2,00"}},
        {"memory as the printer wrote it, twice", {}, {}, 2, {"1,00"}},
        {"every check", {}, {}, 3, {}},
        {"memory changed by someone else once loaded", {}, addNote, 1, {"1,00", "2,00"}},
        {"memory with a note of someone else's", addNote, {}, 1, {"1,00", "2,00"}},
        {"memory laid down with CR LF line ends", crLfLineEnds, {}, 2, {"1,00"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(startAfresh());
        for (const QByteArray amount : {"1,00", "2,00", "3,00"})
            ASSERT_FALSE(printCheck("001", amount).isEmpty()) << c.name;
        if (c.beforeLoading) c.beforeLoading(m_printer->memoryPath());
        reopen();
        if (c.afterLoading) c.afterLoading(m_printer->memoryPath());
        ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
        for (int i = 0; i < c.cancels; ++i)
            EXPECT_EQ(m_printer->CancelaRel("U"), 1) << c.name;

        auto amounts = [this] {
            QStringList left;
            for (const QString& entry : m_printer->reportEntries())
                left << entry.section(QStringLiteral(" | "), 2, 2);
            return left;
        };
        EXPECT_EQ(amounts(), c.amountsLeft) << c.name;
        reopen();
        EXPECT_EQ(amounts(), c.amountsLeft) << c.name << ", read back";
    }
}

// The memory file thrown away under a printer started from its report's last line: the
// printer keeps that one check, numbered 1 as the first of a report of its own; dropping
// it empties the report, and a second drop finds it empty.
TEST_F(PrinterTest, MemoryLostAfterAStartFromTheLastLineKeepsThatCheckAsTheFirst) {
    for (const bool payeeFirst : {true, false}) {
        SCOPED_TRACE(payeeFirst ? "a payee stored first" : "the checks dropped at once");
        ASSERT_TRUE(startAfresh());
        for (const QByteArray amount : {"1,00", "2,00", "3,00"})
            ASSERT_FALSE(printCheck("001", amount).isEmpty());
        reopen();
        ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
        ASSERT_TRUE(QFile::remove(m_printer->memoryPath()));

        if (payeeFirst) {
            ASSERT_EQ(m_printer->IncluiFavorecido("07", "Maria"), 1);
            const QByteArray memory = readBytes(m_printer->memoryPath());
            EXPECT_TRUE(memory.endsWith(
                "[Relatorio]\n1=000003-cheque.txt|001|3,00|Fulano de Tal|Campinas|15/03/2024\n"))
                << memory.toStdString();
        }
        EXPECT_EQ(m_printer->reportEntries(),
                  QStringList{"000003-cheque.txt | 001 | 3,00 | Fulano de Tal | Campinas | 15/03/2024"});
        EXPECT_EQ(m_printer->CancelaRel("U"), 1);
        EXPECT_FALSE(logLines().last().contains(QStringLiteral("relatório vazio")));
        EXPECT_EQ(m_printer->CancelaRel("U"), 1);
        EXPECT_TRUE(logLines().last().endsWith(QStringLiteral(" = 1 ; relatório vazio")))
            << logLines().last().toStdString();
        EXPECT_TRUE(m_printer->reportEntries().isEmpty());
        EXPECT_TRUE(readBytes(m_printer->memoryPath()).endsWith("[Relatorio]\n"));
        reopen();
        EXPECT_TRUE(m_printer->reportEntries().isEmpty());
        EXPECT_EQ(m_printer->payeeSlots().isEmpty(), !payeeFirst);
    }
}

// The next sheet follows the highest one in the paper folder, whatever was printed,
// thrown away or copied in by hand before it, after a restart and while the printer
// runs; papel.ini, which spares reading the folder, may be lost or spoilt.
TEST_F(PrinterTest, NextSheetFollowsTheHighestOneThere) {
    auto texts = [](EmulatedKx41& p, int pages) {
        for (int i = 0; i < pages; ++i)
            p.FormataTX("pagina\n", 1, 0, 0, 0, 0);
    };
    auto throwAway = [](EmulatedKx41& p, const char* sheet) {
        ASSERT_TRUE(QFile::remove(p.paperFolder() + u'/' + QString::fromLatin1(sheet))) << sheet;
    };
    auto copyInSheet40 = [](EmulatedKx41& p) {
        ASSERT_TRUE(QFile::copy(p.paperFolder() + QStringLiteral("/000001-cheque.txt"),
                                p.paperFolder() + QStringLiteral("/000040-cheque.txt")));
    };
    // Sheet 000001 renamed by hand to follow the last, and the paper folder's time set
    // back: the folder stands as the printer left it, as after a copy made within one
    // tick of a coarse clock. A rename keeps the folder's size on every file system.
    auto renameSheet1To3Unstamped = [](EmulatedKx41& p) {
        const QByteArray folder = QFile::encodeName(p.paperFolder());
        struct stat before {};
        ASSERT_EQ(::stat(folder.constData(), &before), 0);
        const auto stamp = platform::folderStampOf(p.paperFolder());
        ASSERT_TRUE(QFile::rename(p.paperFolder() + QStringLiteral("/000001-cheque.txt"),
                                  p.paperFolder() + QStringLiteral("/000003-cheque.txt")));
        const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, folder.constData(), times, 0), 0);
        ASSERT_EQ(platform::folderStampOf(p.paperFolder()), stamp);
    };
    auto writeMark = [](EmulatedKx41& p, const QByteArray& bytes) {
        QFile mark(p.paperMarkPath());
        ASSERT_TRUE(mark.open(QIODevice::WriteOnly | QIODevice::Truncate));
        mark.write(bytes);
    };
    const struct {
        const char* name;
        std::function<void(EmulatedKx41&)> afterTheChecks;
        const char* nextSheet;
        bool restarts = true;
        const char* told = nullptr; // in the diary's line of the check
    } cases[] = {
        {"nothing after the checks", {}, "000003-cheque.txt"},
        {"the back printed after the last check",
         [](EmulatedKx41& p) { p.FormataTX("verso\n", 3, 0, 0, 0, 0); }, "000004-cheque.txt"},
        {"five text pages after it", [&](EmulatedKx41& p) { texts(p, 5); }, "000008-cheque.txt"},
        {"the last check taken out of the report", [](EmulatedKx41& p) { p.CancelaRel("U"); },
         "000003-cheque.txt"},
        {"the report emptied", [](EmulatedKx41& p) { p.CancelaRel("*"); }, "000003-cheque.txt"},
        {"the last check's sheet thrown away", [&](EmulatedKx41& p) { throwAway(p, "000002-cheque.txt"); },
         "000002-cheque.txt"},
        {"the paper folder emptied",
         [](EmulatedKx41& p) {
             QDir paper(p.paperFolder());
             for (const QString& sheet : paper.entryList(QDir::Files))
                 paper.remove(sheet);
         },
         "000001-cheque.txt"},
        {"sheets 000001 and 000003 left",
         [&](EmulatedKx41& p) {
             texts(p, 1);
             throwAway(p, "000002-cheque.txt");
         },
         "000004-cheque.txt"},
        {"the check in the report followed by text pages, the first of them thrown away",
         [&](EmulatedKx41& p) {
             throwAway(p, "000002-cheque.txt");
             p.CancelaRel("U");
             texts(p, 2);
             throwAway(p, "000002-texto.txt");
         },
         "000004-cheque.txt"},
        {"text pages after the last check, the first of them thrown away",
         [&](EmulatedKx41& p) {
             texts(p, 2);
             throwAway(p, "000003-texto.txt");
         },
         "000005-cheque.txt"},
        {"a higher sheet copied in by hand", copyInSheet40, "000041-cheque.txt"},
        {"a higher sheet copied in while the printer runs", copyInSheet40, "000041-cheque.txt", false},
        {"sheet 000001 renamed by hand to follow the last, the folder's time set back",
         renameSheet1To3Unstamped, "000004-cheque.txt"},
        {"sheet 000001 renamed to follow the last while the printer runs, the folder's time set back",
         renameSheet1To3Unstamped, "000004-cheque.txt", false},
        {"a higher sheet copied in, papel.ini gone",
         [&](EmulatedKx41& p) {
             copyInSheet40(p);
             ASSERT_TRUE(QFile::remove(p.paperMarkPath()));
         },
         "000041-cheque.txt"},
        {"a gap above the last check, papel.ini garbage",
         [&](EmulatedKx41& p) {
             texts(p, 2);
             throwAway(p, "000003-texto.txt");
             writeMark(p, QByteArray("Folha=\xFF\x00\nPasta=1,2\n", 21));
         },
         "000005-cheque.txt"},
        {"papel.ini naming a sheet that is not there",
         [&](EmulatedKx41& p) { writeMark(p, readBytes(p.paperMarkPath()).replace("Folha=2", "Folha=7")); },
         "000003-cheque.txt"},
        {"a gap above the last check, a folder in papel.ini's place",
         [&](EmulatedKx41& p) {
             texts(p, 2);
             throwAway(p, "000003-texto.txt");
             ASSERT_TRUE(QFile::remove(p.paperMarkPath()));
             ASSERT_TRUE(QDir().mkdir(p.paperMarkPath()));
         },
         "000005-cheque.txt", true, "última folha não pôde ser gravada em papel.ini"},
        {"a gap above the last check, a FIFO in papel.ini's place",
         [&](EmulatedKx41& p) {
             texts(p, 2);
             throwAway(p, "000003-texto.txt");
             ASSERT_TRUE(QFile::remove(p.paperMarkPath()));
             ASSERT_TRUE(makeFifo(p.paperMarkPath()));
         },
         "000005-cheque.txt", true, "última folha não pôde ser gravada em papel.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FifoWatchdog watch({folder() + QStringLiteral("/papel.ini")});
        ASSERT_TRUE(startAfresh());
        ASSERT_FALSE(printCheck("001", "1,00").isEmpty());
        ASSERT_FALSE(printCheck("001", "2,00").isEmpty());
        if (c.afterTheChecks) c.afterTheChecks(*m_printer);
        if (c.restarts) {
            reopen();
            ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
        }
        const QStringList before = paperFiles();
        ASSERT_EQ(m_printer->ImprimeCheque("001", "3,00", "Fulano de Tal", "Campinas", "15/03/24", ""), 1);
        QStringList added = paperFiles();
        for (const QString& sheet : before)
            added.removeOne(sheet);
        EXPECT_EQ(added, QStringList{QString::fromLatin1(c.nextSheet)});
        if (c.told) {
            const QString line = logLines().last();
            EXPECT_TRUE(line.contains(QStringLiteral(" = 1 ; ")) && line.contains(QString::fromUtf8(c.told)))
                << line.toStdString();
        }
        EXPECT_TRUE(m_printer->reportEntries().last().startsWith(QString::fromLatin1(c.nextSheet)));
        EXPECT_FALSE(watch.blocked());
    }
}

// Anything under a sheet's name, whatever it is, takes that number: the checks land on
// the sheets after it, while the printer runs and after a restart, and the name is
// neither written over nor written through. No call waits on a FIFO.
TEST_F(PrinterTest, AnyNameInThePaperFolderTakesItsNumber) {
    const QString paperFolder = folder() + QStringLiteral("/papel/");
    const QString elsewhere = m_dir.path() + QStringLiteral("/fora.txt");
    const struct {
        const char* what;
        const char* name;
        std::function<bool(const QString& at)> layDown;
    } names[] = {
        {"a folder", "000002-cheque.txt", [](const QString& at) { return QDir().mkdir(at); }},
        {"a folder named as a text page", "000002-texto.txt",
         [](const QString& at) { return QDir().mkdir(at); }},
        {"a FIFO", "000002-cheque.txt", [](const QString& at) { return makeFifo(at); }},
        {"a link to nothing", "000002-cheque.txt",
         [&](const QString& at) { return QFile::link(elsewhere, at); }},
        {"a link to a file elsewhere", "000002-cheque.txt",
         [&](const QString& at) {
             QFile outside(elsewhere);
             return outside.open(QIODevice::WriteOnly) && outside.write("fora\n") == 5 &&
                    (outside.close(), QFile::link(elsewhere, at));
         }},
    };
    for (const bool restarted : {false, true}) {
        for (const auto& n : names) {
            SCOPED_TRACE(std::string(n.what) + (restarted ? ", after a restart" : ""));
            const QString taken = paperFolder + QString::fromLatin1(n.name);
            FifoWatchdog watch({taken});
            ASSERT_TRUE(startAfresh());
            QFile::remove(elsewhere);
            ASSERT_EQ(m_printer->ImprimeCheque("001", "1,00", "Fulano", "Campinas", "15/03/24", ""), 1);
            ASSERT_TRUE(n.layDown(taken));
            const QByteArray outside = readBytes(elsewhere);
            struct stat before {};
            ASSERT_EQ(::lstat(QFile::encodeName(taken).constData(), &before), 0);
            if (restarted) {
                reopen();
                ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
            }

            for (const char* sheet : {"000003-cheque.txt", "000004-cheque.txt"}) {
                EXPECT_EQ(m_printer->ImprimeCheque("001", "2,00", "Fulano", "Campinas", "15/03/24", ""), 1);
                EXPECT_TRUE(
                    logLines().last().contains(QStringLiteral("impresso em ") + QString::fromLatin1(sheet)))
                    << logLines().last().toStdString();
                EXPECT_TRUE(QFileInfo(paperFolder + QString::fromLatin1(sheet)).isFile());
            }
            EXPECT_EQ(m_printer->FechaPorta(), 1);
            QStringList sheets;
            for (const QString& entry : m_printer->reportEntries())
                sheets << entry.section(QStringLiteral(" | "), 0, 0);
            EXPECT_EQ(sheets, (QStringList{"000001-cheque.txt", "000003-cheque.txt", "000004-cheque.txt"}));
            struct stat after {};
            ASSERT_EQ(::lstat(QFile::encodeName(taken).constData(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(QFileInfo::exists(elsewhere), !outside.isEmpty());
            EXPECT_EQ(readBytes(elsewhere), outside);
            EXPECT_FALSE(watch.blocked());
        }
    }
}

// Only a name of the form the printer gives a sheet takes a number: six to eighteen
// digits, a dash, the kind and ".txt", in any letter case (FAT and exFAT take the
// spellings for one name), whatever stands under it. Anything else in papel/ is the
// operator's: it takes no number and is left as it was. The rows are a file that the
// timings script's test reads too, so that the script's copy of the rule meets the same.
TEST_F(PrinterTest, OnlyASheetsOwnNameTakesANumber) {
    const QString paperFolder = folder() + QStringLiteral("/papel/");
    QFile table(QStringLiteral(KX41_SOURCE_DIR "/tests/kx4132/sheet-names.json"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonArray names = QJsonDocument::fromJson(table.readAll(), &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_FALSE(names.isEmpty());
    for (const QJsonValue& row : names) {
        const QString name = row[QLatin1String("name")].toString();
        const QString nextSheet = row[QLatin1String("nextSheet")].toString();
        const bool isFolder = row[QLatin1String("folder")].toBool();
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(name.isEmpty());
        ASSERT_FALSE(nextSheet.isEmpty());
        ASSERT_TRUE(startAfresh());
        for (const QByteArray amount : {"1,00", "2,00", "3,00"})
            ASSERT_FALSE(printCheck("001", amount).isEmpty());
        const QString laid = paperFolder + name;
        const QByteArray content = QByteArray("do operador: ") + name.toUtf8();
        if (isFolder)
            ASSERT_TRUE(QDir().mkdir(laid));
        else
            writeBytes(laid, content);
        EXPECT_EQ(sheetOfACheck("4,00"), nextSheet);
        EXPECT_TRUE(paper(nextSheet).contains(QStringLiteral("Fulano de Tal")));
        if (isFolder)
            EXPECT_TRUE(QFileInfo(laid).isDir());
        else
            EXPECT_EQ(readBytes(laid), content);
    }
}

// papel.ini not stored is told in the diary line of the print it failed on: each print
// that cannot store it tells so, and no later call repeats it.
TEST_F(PrinterTest, LastSheetNotStoredIsToldWithThePrintItFailedOn) {
    const QString told = QStringLiteral("última folha não pôde ser gravada em papel.ini");
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    ASSERT_FALSE(printCheck("001", "1,00").isEmpty());
    ASSERT_TRUE(QFile::remove(m_printer->paperMarkPath()));
    ASSERT_TRUE(QDir().mkdir(m_printer->paperMarkPath()));
    const struct {
        const char* name;
        std::function<qint16(EmulatedKx41&)> call;
        bool tells;
    } calls[] = {
        {"a check",
         [](EmulatedKx41& p) { return p.ImprimeCheque("001", "2,00", "Fulano", "Campinas", "15/03/24", ""); },
         true},
        {"a text page", [](EmulatedKx41& p) { return p.FormataTX("verso\n", 3, 0, 0, 0, 0); }, true},
        {"a call that prints nothing", [](EmulatedKx41& p) { return p.IncluiFavorecido("02", "Beltrano"); },
         false},
        {"a check once papel.ini can be stored",
         [](EmulatedKx41& p) {
             return QDir().rmdir(p.paperMarkPath())
                        ? p.ImprimeCheque("001", "3,00", "Fulano", "Campinas", "15/03/24", "")
                        : qint16(-1);
         },
         false},
        {"the port closed", [](EmulatedKx41& p) { return p.FechaPorta(); }, false},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        const qsizetype before = logLines().size();
        ASSERT_EQ(c.call(*m_printer), 1);
        const QStringList lines = logLines();
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_EQ(lines.last().contains(told), c.tells) << lines.last().toStdString();
    }
    EXPECT_EQ(paperFiles(), (QStringList{"000001-cheque.txt", "000002-cheque.txt", "000003-texto.txt",
                                         "000004-cheque.txt"}));
    EXPECT_TRUE(readBytes(m_printer->paperMarkPath()).contains("Folha=4\n"));
}

// Two printers over one folder, as when a second one is made for the same place:
// neither overwrites the other's paper, nor the other's checks in the memory: each
// changes the memory the file holds.
TEST_F(PrinterTest, PrintersSharingAFolderNumberTheirPaperOn) {
    EmulatedKx41 other(folder());
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    ASSERT_EQ(other.IniciaPorta("COM1"), 1);
    ASSERT_FALSE(printCheck("001", "1,00").isEmpty());
    ASSERT_EQ(other.ImprimeCheque("001", "2,00", "Beltrano", "Santos", "15/03/24", ""), 1);
    ASSERT_EQ(other.ImprimeCheque("001", "3,00", "Beltrano", "Santos", "15/03/24", ""), 1);
    ASSERT_FALSE(printCheck("001", "4,00").isEmpty());
    EXPECT_EQ(paperFiles(), (QStringList{"000001-cheque.txt", "000002-cheque.txt", "000003-cheque.txt",
                                         "000004-cheque.txt"}));
    EXPECT_TRUE(paper("000002-cheque.txt").contains(QStringLiteral("Beltrano")));
    EXPECT_TRUE(paper("000004-cheque.txt").contains(QStringLiteral("Fulano de Tal")));
    reopen();
    EXPECT_EQ(m_printer->reportEntries().size(), 4);
    EXPECT_TRUE(
        m_printer->reportEntries().last().startsWith(QStringLiteral("000004-cheque.txt | 001 | 4,00")));

    // A memory file changed by hand is written whole again, not added to.
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    ASSERT_FALSE(printCheck("001", "5,00").isEmpty());
    QFile memory(m_printer->memoryPath());
    ASSERT_TRUE(memory.open(QIODevice::Append));
    memory.write("; nota\n");
    memory.close();
    ASSERT_FALSE(printCheck("001", "6,00").isEmpty());
    EXPECT_FALSE(readBytes(m_printer->memoryPath()).contains("; nota"));
    EXPECT_EQ(m_printer->CancelaRel("U"), 1);
    reopen();
    EXPECT_EQ(m_printer->reportEntries().size(), 5);

    // Paper taken away entirely: numbering starts again, as for a new folder.
    ASSERT_TRUE(QDir(folder() + QStringLiteral("/papel")).removeRecursively());
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    ASSERT_FALSE(printCheck("001", "7,00").isEmpty());
    EXPECT_EQ(paperFiles(), QStringList{"000001-cheque.txt"});
}

// Past 999999 the numbers go on in names of seven digits and more, which the printer
// finds in the folder after a restart, papel.ini lost, and reads back from papel.ini:
// a sheet copied in unseen (the folder's time set back) is not looked for while the
// folder stands as the mark says.
TEST_F(PrinterTest, SheetNumbersGoOnPastSixDigits) {
    const QString paperFolder = folder() + QStringLiteral("/papel/");
    auto check = [this](const QByteArray& amount) {
        return m_printer->ImprimeCheque("001", amount, "Fulano de Tal", "Campinas", "15/03/24", "");
    };
    for (const bool markLost : {false, true}) {
        SCOPED_TRACE(markLost ? "papel.ini lost at the restart" : "papel.ini kept");
        ASSERT_TRUE(startAfresh());
        ASSERT_TRUE(QDir().mkpath(paperFolder));
        writeBytes(paperFolder + QStringLiteral("999999-cheque.txt"), "folha\n");
        EXPECT_EQ(check("1,00"), 1);
        if (markLost) ASSERT_TRUE(QFile::remove(m_printer->paperMarkPath()));
        reopen();
        ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
        EXPECT_EQ(check("2,00"), 1);
        EXPECT_EQ(paperFiles(),
                  (QStringList{"1000000-cheque.txt", "1000001-cheque.txt", "999999-cheque.txt"}));
        EXPECT_TRUE(paper(QStringLiteral("1000001-cheque.txt")).contains(QStringLiteral("Fulano de Tal")));
        const QStringList entries = m_printer->reportEntries();
        ASSERT_EQ(entries.size(), 2);
        EXPECT_TRUE(entries[0].startsWith(QStringLiteral("1000000-cheque.txt | 001 | 1,00")));
        EXPECT_TRUE(entries[1].startsWith(QStringLiteral("1000001-cheque.txt | 001 | 2,00")));
        EXPECT_TRUE(readBytes(m_printer->paperMarkPath()).contains("\nFolha=1000001\n"));

        reopen();
        ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
        const QByteArray paperPath = QFile::encodeName(paperFolder);
        struct stat before {};
        ASSERT_EQ(::stat(paperPath.constData(), &before), 0);
        const auto stamp = platform::folderStampOf(paperFolder);
        ASSERT_TRUE(QFile::copy(paperFolder + QStringLiteral("1000000-cheque.txt"),
                                paperFolder + QStringLiteral("1000040-cheque.txt")));
        const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, paperPath.constData(), times, 0), 0);
        ASSERT_EQ(platform::folderStampOf(paperFolder), stamp);
        EXPECT_EQ(check("3,00"), 1);
        EXPECT_TRUE(logLines().last().contains(QStringLiteral("impresso em 1000002-cheque.txt")))
            << logLines().last().toStdString();
    }
}

// Numbers past a 32-bit count, and of eighteen digits below the last, print and are
// read back after a restart, whether the last sheet came from its name or from
// papel.ini while the folder stands as the mark says.
TEST_F(PrinterTest, WideSheetNumbersPrintAndAreReadBack) {
    const QString paperFolder = folder() + QStringLiteral("/papel/");
    auto sheet = [](qint64 number) { return QStringLiteral("%1-cheque.txt").arg(number); };
    const struct {
        const char* what;
        qint64 last;
        bool byMark;
    } cases[] = {
        {"2^31 - 1 by its name", 2'147'483'647, false},
        {"2^31 - 1 by papel.ini, a higher sheet beside it that the mark was taken with", 2'147'483'647, true},
        {"10^17 by its name", 100'000'000'000'000'000, false},
        {"10^18 - 3 by its name", 999'999'999'999'999'997, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(startAfresh());
        ASSERT_TRUE(QDir().mkpath(paperFolder));
        writeBytes(paperFolder + sheet(c.last), "folha\n");
        if (c.byMark) {
            // Read from the folder, the next sheet would follow this one.
            writeBytes(paperFolder + sheet(c.last + 100), "folha\n");
            const auto stamp = platform::folderStampOf(paperFolder);
            ASSERT_TRUE(stamp);
            writeBytes(m_printer->paperMarkPath(),
                       "Folha=" + QByteArray::number(c.last) + '\n' + folderLine(*stamp));
        }
        for (const auto& [amount, number] : {std::pair{"1,00", c.last + 1}, std::pair{"2,00", c.last + 2}}) {
            reopen();
            ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
            EXPECT_EQ(sheetOfACheck(amount), sheet(number));
            EXPECT_TRUE(paper(sheet(number)).contains(QStringLiteral("Fulano de Tal")));
        }
        const QStringList entries = m_printer->reportEntries();
        EXPECT_EQ(entries.size(), 2);
        EXPECT_TRUE(entries.value(0).startsWith(sheet(c.last + 1) + QStringLiteral(" | 001 | 1,00")));
        EXPECT_TRUE(entries.value(1).startsWith(sheet(c.last + 2) + QStringLiteral(" | 001 | 2,00")));
        EXPECT_TRUE(readBytes(m_printer->paperMarkPath())
                        .contains(QByteArray("\nFolha=") + QByteArray::number(c.last + 2) + '\n'))
            << readBytes(m_printer->paperMarkPath()).toStdString();
    }
}

// A run of digits longer than any sheet number is no sheet's name, in the folder or in
// papel.ini, and never wraps round; after the last number there is, no sheet is printed.
TEST_F(PrinterTest, NumberBeyondTheCountIsNoSheetsNumber) {
    const QString paperFolder = folder() + QStringLiteral("/papel/");
    const struct {
        const char* what;
        std::function<void(EmulatedKx41&)> layDown;
        const char* nextSheet; // nothing when the check is refused
    } cases[] = {
        {"thirty digits in a name",
         [&](EmulatedKx41&) {
             writeBytes(paperFolder + QStringLiteral("123456789012345678901234567890-cheque.txt"), "x\n");
         },
         "000002-cheque.txt"},
        {"the highest number a count holds, in a name",
         [&](EmulatedKx41&) {
             writeBytes(paperFolder + QStringLiteral("9223372036854775807-texto.txt"), "x\n");
         },
         "000002-cheque.txt"},
        {"thirty digits in papel.ini",
         [&](EmulatedKx41& p) {
             QByteArray mark = readBytes(p.paperMarkPath());
             ASSERT_TRUE(mark.contains("\nFolha=1\n"));
             writeBytes(p.paperMarkPath(),
                        mark.replace("\nFolha=1\n", "\nFolha=123456789012345678901234567890\n"));
         },
         "000002-cheque.txt"},
        {"the last sheet number in a name",
         [&](EmulatedKx41&) {
             writeBytes(paperFolder + QStringLiteral("999999999999999999-cheque.txt"), "x\n");
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(startAfresh());
        ASSERT_FALSE(printCheck("001", "1,00").isEmpty());
        c.layDown(*m_printer);
        reopen();
        ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
        const QStringList before = paperFiles();
        const qint16 answer = m_printer->ImprimeCheque("001", "2,00", "Fulano", "Campinas", "15/03/24", "");
        if (!c.nextSheet) {
            EXPECT_EQ(answer, 0);
            EXPECT_TRUE(logLines().last().endsWith(QStringLiteral(" = 0 ; papel não pôde ser gravado")))
                << logLines().last().toStdString();
            EXPECT_EQ(paperFiles(), before);
            continue;
        }
        EXPECT_EQ(answer, 1);
        EXPECT_TRUE(
            logLines().last().contains(QStringLiteral("impresso em ") + QString::fromLatin1(c.nextSheet)))
            << logLines().last().toStdString();
    }
}

// A print killed between the sheet's hidden file and its name leaves that file in the
// paper folder; on a file system of hard links, a second name of the sheet. The folder
// changed, so the next printer reads it, and they go then; the sheet stays whole, and
// nothing else goes, a link or a folder of such a name included. The mark then stored
// is the folder as it stands, which the next print need not read again.
TEST_F(PrinterTest, LeftoversOfAKilledPrintGoWhenThePaperFolderIsRead) {
    const QString paperFolder = folder() + QStringLiteral("/papel/");
    const QString sheet = paperFolder + QStringLiteral("000001-cheque.txt");
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    ASSERT_FALSE(printCheck("001", "1,00").isEmpty());
    const QByteArray face = readBytes(sheet);
    // Names of the writer's leftovers, freed to be laid down as something else.
    auto leftoverName = [&] {
        const QString name = leftoverOfAKilledReplace(sheet);
        return !name.isEmpty() && QFile::remove(name) ? QFileInfo(name).fileName() : QString();
    };
    const QString leftover = leftoverOfAKilledReplace(sheet);
    const QString twin = leftoverName();
    const QString link = leftoverName();
    const QString subfolder = leftoverName();
    ASSERT_FALSE(leftover.isEmpty() || twin.isEmpty() || link.isEmpty() || subfolder.isEmpty());
    ASSERT_EQ(::link(QFile::encodeName(sheet).constData(), QFile::encodeName(paperFolder + twin).constData()),
              0);
    ASSERT_TRUE(QFile::link(sheet, paperFolder + link));
    ASSERT_TRUE(QDir().mkdir(paperFolder + subfolder));
    const QString lookalike = twin.chopped(1);
    writeBytes(paperFolder + lookalike, "do operador\n");

    reopen();
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    ASSERT_FALSE(printCheck("001", "2,00").isEmpty());
    QStringList expected = {"000001-cheque.txt", "000002-cheque.txt", link, subfolder, lookalike};
    expected.sort();
    QStringList left =
        QDir(paperFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(readBytes(sheet), face);
    EXPECT_EQ(QFileInfo(sheet).symLinkTarget(), QString());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(sheet).constData(), &st), 0);
    EXPECT_EQ(st.st_nlink, 1u);
    const auto stamp = platform::folderStampOf(paperFolder);
    ASSERT_TRUE(stamp);
    EXPECT_TRUE(readBytes(m_printer->paperMarkPath()).contains('\n' + folderLine(*stamp)))
        << readBytes(m_printer->paperMarkPath()).toStdString();
}

// The next sheet's name taken while the sheet is written, by another printer's sheet, a
// folder or a link to nothing, on every route a file system gives a new file: the check
// goes on to the next number, and nothing is lost, written over or written through.
TEST_F(PrinterTest, NumberTakenWhileTheSheetIsWrittenGoesToTheNext) {
    const QString paperFolder = folder() + QStringLiteral("/papel/");
    const QString taken = paperFolder + QStringLiteral("000002-cheque.txt");
    const QString elsewhere = m_dir.path() + QStringLiteral("/fora.txt");
    const QByteArray otherSheet = "folha de outra impressora\n";
    const struct {
        const char* what;
        std::function<bool()> take;
        std::function<void()> check; // what took the name, afterwards
    } takers[] = {
        {"another printer's sheet",
         [&] {
             QFile other(taken);
             return other.open(QIODevice::NewOnly) && other.write(otherSheet) == otherSheet.size();
         },
         [&] { EXPECT_EQ(readBytes(taken), otherSheet); }},
        {"a folder", [&] { return QDir().mkdir(taken); },
         [&] { EXPECT_TRUE(QDir(taken).isEmpty() && QFileInfo(taken).isDir()); }},
        {"a link to nothing", [&] { return QFile::link(elsewhere, taken); },
         [&] {
             EXPECT_TRUE(QFileInfo(taken).isSymLink());
             EXPECT_FALSE(QFileInfo::exists(elsewhere)) << "written through the link";
         }},
    };
    for (const NamingRoute& route : kNamingRoutes) {
        for (const auto& t : takers) {
            SCOPED_TRACE(std::string(route.what) + ", the name taken by " + t.what);
            ASSERT_TRUE(startAfresh());
            NamingDisk disk(route);
            ASSERT_FALSE(printCheck("001", "1,00").isEmpty());
            bool took = false;
            disk.atNextWrite = [&] { took = t.take(); };
            EXPECT_EQ(m_printer->ImprimeCheque("001", "2,00", "Beltrano", "Santos", "15/03/24", ""), 1);
            EXPECT_TRUE(took);
            EXPECT_TRUE(logLines().last().contains(QStringLiteral("impresso em 000003-cheque.txt")))
                << logLines().last().toStdString();
            EXPECT_TRUE(paper(QStringLiteral("000003-cheque.txt")).contains(QStringLiteral("Beltrano")));
            t.check();
            QStringList sheets;
            for (const QString& entry : m_printer->reportEntries())
                sheets << entry.section(QStringLiteral(" | "), 0, 0);
            EXPECT_EQ(sheets, (QStringList{"000001-cheque.txt", "000003-cheque.txt"}));
            EXPECT_EQ(QDir(paperFolder)
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      (QStringList{"000001-cheque.txt", "000002-cheque.txt", "000003-cheque.txt"}));
            EXPECT_EQ(m_printer->FechaPorta(), 1) << "nothing of the cycle lost";
        }
    }
}

// The memory turns unreadable while the check's sheet is written, and the paper folder
// will not give the sheet up (its immutable flag): the check is refused for the memory,
// the sheet stays as printed with its number, and the cycle is told as not ended well.
TEST_F(PrinterTest, SheetOfACheckTheMemoryRefusedThatCannotGoIsToldAtTheClose) {
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    ASSERT_FALSE(printCheck("001", "1,00").isEmpty());
    const QByteArray memory = readBytes(m_printer->memoryPath());
    std::optional<RefusedOpening> refused;
    std::optional<ImmutableFlag> kept;
    {
        NamingDisk disk(kNamingRoutes[0]);
        // The sheet has its name by the time its folder is synced.
        disk.atNextFolderSync = [&] {
            refused.emplace(m_printer->memoryPath());
            kept.emplace(m_printer->paperFolder());
        };
        const qint16 answer = m_printer->ImprimeCheque("001", "2,00", "Beltrano", "Santos", "15/03/24", "");
        ASSERT_TRUE(refused && kept);
        if (!refused->isSet() || !kept->isSet())
            GTEST_SKIP() << "no listener refuses openings here, or no immutable flag is kept";
        EXPECT_EQ(answer, 0);
        EXPECT_TRUE(logLines().last().endsWith(QStringLiteral(" = 0 ; memória não pôde ser lida")))
            << logLines().last().toStdString();
    }
    kept->lift();
    refused->lift();
    EXPECT_EQ(paperFiles(), (QStringList{"000001-cheque.txt", "000002-cheque.txt"}));
    EXPECT_EQ(paperLines(QStringLiteral("000002-cheque.txt")).size(), EmulatedKx41::kFaceLines);
    EXPECT_EQ(m_printer->FechaPorta(), 0);
    EXPECT_TRUE(logLines().last().endsWith(
        QStringLiteral("FechaPorta() = 0 ; um documento do ciclo não pôde ser gravado")))
        << logLines().last().toStdString();
    EXPECT_EQ(readBytes(m_printer->memoryPath()), memory);

    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    ASSERT_FALSE(printCheck("001", "3,00").isEmpty());
    EXPECT_EQ(paperFiles().last(), QStringLiteral("000003-cheque.txt"));
    EXPECT_EQ(m_printer->reportEntries().size(), 2);
}

namespace {

// The names made in a folder, created or moved in, while this lives, as the kernel
// tells them.
class NamesMade {
public:
    explicit NamesMade(const QString& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        m_set = m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                                 IN_CREATE | IN_MOVED_TO) >= 0;
    }
    ~NamesMade() {
        if (m_fd >= 0) ::close(m_fd);
    }
    NamesMade(const NamesMade&) = delete;
    NamesMade& operator=(const NamesMade&) = delete;

    bool isSet() const { return m_set; }
    // The names made since the last call.
    QStringList names() const {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (const char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->len > 0) names << QFile::decodeName(event->name);
                p += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

private:
    int m_fd;
    bool m_set = false;
};

} // namespace

// A check the memory refuses, as the printer finds it unreadable before printing,
// never reaches the paper, not even for a moment: the paper folder sees no file made.
TEST_F(PrinterTest, CheckRefusedByAnUnreadableMemoryNeverReachesThePaper) {
    const QString backup = m_dir.path() + QStringLiteral("/memoria.bak");
    const struct {
        const char* what;
        RefusedOpening::What refusing;
        bool atStart; // else a memory the running printer never read takes the file's place
    } cases[] = {
        {"opening refused at the start", RefusedOpening::Openings, true},
        {"reading refused at the start", RefusedOpening::Reads, true},
        {"opening refused, put there under a running printer", RefusedOpening::Openings, false},
        {"reading refused, put there under a running printer", RefusedOpening::Reads, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(startAfresh());
        ASSERT_FALSE(printCheck("001", "1,00").isEmpty());
        const QString memory = m_printer->memoryPath();
        if (c.atStart) {
            m_printer.reset();
        } else {
            ASSERT_TRUE(QFile::copy(memory, backup) && QFile::remove(memory) &&
                        QFile::rename(backup, memory));
        }
        RefusedOpening refused(memory, c.refusing);
        if (!refused.isSet()) GTEST_SKIP() << "the kernel asks no listener before a file is opened or read";
        if (c.atStart) {
            reopen();
            ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
        }
        NamesMade made(m_printer->paperFolder());
        ASSERT_TRUE(made.isSet());
        EXPECT_EQ(m_printer->ImprimeCheque("001", "2,00", "Fulano", "Campinas", "15/03/24", ""), 0);
        EXPECT_TRUE(logLines().last().endsWith(QStringLiteral(" = 0 ; memória não pôde ser lida")))
            << logLines().last().toStdString();
        EXPECT_EQ(made.names(), QStringList());

        // The watch sees the paper a check does reach.
        refused.lift();
        ASSERT_FALSE(printCheck("001", "2,00").isEmpty());
        EXPECT_TRUE(made.names().contains(QStringLiteral("000002-cheque.txt")));
    }
}

TEST_F(PrinterTest, MalformedRegistrationsAreRefused) {
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    struct Bank {
        const char* code;
        const char* layout;
    } banks[] = {
        {"001", "004,006,008,010,012,090,005,005,010,030,050,031"},
        {"001", "004,006,008,010,012,090,005,005,010,030,050,031,034,001"},
        {"001", "004,006,008,010,012,090,005,005,010,030,050,031,034,"},
        {"001", "4,6,8,10,12,90,5,5,10,30,50,31,34"},
        {"001", "004;006;008;010;012;090;005;005;010;030;050;031;034"},
        {"001", "004,006,008,010,012,090,005,005,010,030,050,031,03x"},
        {"001", ""},
        {"abc", "004,006,008,010,012,090,005,005,010,030,050,031,034"},
        {"1234", "004,006,008,010,012,090,005,005,010,030,050,031,034"},
        {"", "004,006,008,010,012,090,005,005,010,030,050,031,034"},
    };
    for (const auto& b : banks)
        EXPECT_EQ(m_printer->IncluiBanco(b.code, b.layout), 0) << b.code << " " << b.layout;
    EXPECT_EQ(m_printer->IncluiFavorecido("7", "Fulano"), 0);
    EXPECT_EQ(m_printer->IncluiFavorecido("100", "Fulano"), 0);
    EXPECT_EQ(m_printer->IncluiFavorecido("ab", "Fulano"), 0);
    EXPECT_EQ(m_printer->IncluiFavorecido("07", "  "), 0);
    EXPECT_EQ(m_printer->ExcluiFavorecido("7"), 0);
    EXPECT_EQ(m_printer->ExcluiFavorecido(""), 0);
    EXPECT_EQ(m_printer->CancelaRel("x"), 0);
    EXPECT_EQ(m_printer->AlteraMoeda("", "Reais"), 0);
    EXPECT_EQ(m_printer->AlteraMoeda("Real", " "), 0);
    EXPECT_EQ(m_printer->ComandoTX(dateFormatCommand('2'), 6), 0); // longer than what was given
    EXPECT_EQ(m_printer->ImprimeCampoX(0, 20, 5, "X"), 0);
    EXPECT_EQ(m_printer->ImprimeCampoX(4, 20, 5, "X"), 0);
    EXPECT_FALSE(QFile::exists(m_printer->memoryPath()));

    // Other commands pass without effect; a date format command with another digit too.
    EXPECT_EQ(m_printer->ComandoTX(dateFormatCommand('3'), 5), 1);
    EXPECT_EQ(m_printer->ComandoTX("\x1B@", 2), 1);
    EXPECT_EQ(m_printer->dateDigits(), 0);
}

TEST_F(PrinterTest, CheckFaceMatchesTheSamplePage) {
    const QString golden =
        readUtf8File(QStringLiteral(KX41_SOURCE_DIR "/tests/kx4132/golden/cheque-layout-exemplo.txt"));
    ASSERT_FALSE(golden.isEmpty());
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    ASSERT_EQ(m_printer->IncluiBanco("237", kSampleLayout), 1);

    // The same page from the stored layout and, for a bank the printer does not know, from its factory
    // layout.
    for (const QByteArray bank : {QByteArray("237"), QByteArray("999")}) {
        // Extra front fields reach the printer unconverted: it shows its own glyphs for them.
        ASSERT_EQ(m_printer->ImprimeCampoX(1, 18, 5, "N\xE3o \xE0 ordem"), 1);
        ASSERT_EQ(m_printer->ImprimeCampoX(3, 21, 112, "Via 1 do sacado"), 1);
        ASSERT_EQ(m_printer->ImprimeCheque(bank, "1.234,56", "Jos\x82 da Concei\x87\xC6o", "S\xC6o Paulo",
                                           "15/03/24", ""),
                  1);
        const QString actual = paper(paperFiles().last());
        if (actual != golden)
            ADD_FAILURE() << "bank " << bank.constData() << " face differs:\n"
                          << lineDiff(golden, actual).toStdString();
    }
    EXPECT_EQ(m_printer->reportEntries().size(), 2);
}

TEST_F(PrinterTest, YearShowsTheDigitsTheDateFormatAsks) {
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    ASSERT_EQ(m_printer->IncluiBanco("001", kNeatLayout), 1);
    const QString year4 = printCheck("001", "10,00").value(11);
    EXPECT_EQ(year4, faceLine({{20, QStringLiteral("Campinas")},
                               {50, QStringLiteral("15")},
                               {54, QStringLiteral("Março")},
                               {64, QStringLiteral("2024")}}));
    struct Case {
        char digit;
        const char* year;
    } cases[] = {{'1', "4"}, {'2', "24"}, {'4', "2024"}};
    for (const auto& c : cases) {
        ASSERT_EQ(m_printer->ComandoTX(dateFormatCommand(c.digit), 5), 1);
        EXPECT_EQ(m_printer->dateDigits(), c.digit - '0');
        EXPECT_EQ(printCheck("001", "10,00").value(11), faceLine({{20, QStringLiteral("Campinas")},
                                                                  {50, QStringLiteral("15")},
                                                                  {54, QStringLiteral("Março")},
                                                                  {64, QString::fromLatin1(c.year)}}))
            << c.digit;
    }
}

TEST_F(PrinterTest, CheckArgumentsThePrinterCannotReadAreRefused) {
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    struct Accepted {
        const char* date;
        const char* day;
        const char* year;
    } accepted[] = {
        {"15/03/24", "15", "2024"}, {"15/03/2024", "15", "2024"}, {"150324", "15", "2024"},
        {"15031999", "15", "1999"}, {" 15/03/49 ", "15", "2049"}, {"5/3/50", "05", "1950"},
    };
    // Factory layout: the day at column 62, the year at 82.
    for (const auto& a : accepted) {
        const QString line = printCheck("001", "10,00", a.date).value(11);
        EXPECT_EQ(line.mid(61, 2), QString::fromLatin1(a.day)) << a.date;
        EXPECT_EQ(line.mid(81, 4), QString::fromLatin1(a.year)) << a.date;
    }
    for (const char* date : {"31/02/24", "15-03-24", "", "1503", "15/13/24", "aa/bb/cc"})
        EXPECT_EQ(m_printer->ImprimeCheque("001", "10,00", "Fulano", "Campinas", date, ""), 0) << date;
    for (const char* amount : {"1.234,56", "1234,56", "0,50"})
        EXPECT_EQ(m_printer->ImprimeCheque("001", amount, "Fulano", "Campinas", "15/03/24", ""), 1) << amount;
    for (const char* amount : {"abc", "-5,00", "", "10.000.000.000,00", "1,2,3"})
        EXPECT_EQ(m_printer->ImprimeCheque("001", amount, "Fulano", "Campinas", "15/03/24", ""), 0) << amount;
    for (const char* bank : {"abc", "1234", ""})
        EXPECT_EQ(m_printer->ImprimeCheque(bank, "10,00", "Fulano", "Campinas", "15/03/24", ""), 0) << bank;
    const int printed = paperFiles().size();
    EXPECT_EQ(m_printer->reportEntries().size(), printed);
}

TEST_F(PrinterTest, WordsBreakAtAWordAndFillBothLines) {
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    // Words from column 70 (51 columns) and from column 5 (116 columns).
    ASSERT_EQ(m_printer->IncluiBanco("010", "004,006,008,010,012,085,070,005,010,020,030,034,044"), 1);
    const QStringList face = printCheck("010", "9.999.999.999,99");
    ASSERT_EQ(face.size(), 22);
    EXPECT_EQ(face[5], QString(69, u' ') +
                           QStringLiteral("Nove Bilhões, Novecentos e Noventa e Nove Milhões,") +
                           QString(1, u'*'));
    EXPECT_EQ(face[7],
              QString(4, u' ') +
                  QStringLiteral("Novecentos e Noventa e Nove Mil, Novecentos e Noventa e Nove Reais e "
                                 "Noventa e Nove Centavos") +
                  QString(24, u'*'));
    EXPECT_EQ(face[3], faceLine({{85, QStringLiteral("9.999.999.999,99")}}));

    // Words that fit the first line leave the second all stars.
    const QStringList small = printCheck("010", "1,00");
    EXPECT_EQ(small[5], QString(69, u' ') + QStringLiteral("Um Real") + QString(44, u'*'));
    EXPECT_EQ(small[7], QString(4, u' ') + QString(116, u'*'));

    // Words that exactly fill the first line (50 columns from 71) stay on it, with no star.
    ASSERT_EQ(m_printer->IncluiBanco("012", "004,006,008,010,012,085,071,005,010,020,030,034,044"), 1);
    const QStringList exact = printCheck("012", "9.999.999.999,99");
    ASSERT_EQ(exact.size(), 22);
    EXPECT_EQ(exact[5],
              QString(70, u' ') + QStringLiteral("Nove Bilhões, Novecentos e Noventa e Nove Milhões,"));
    EXPECT_EQ(exact[7], face[7]);

    // 21 columns a line cannot hold these words: refused, nothing printed or reported.
    ASSERT_EQ(m_printer->IncluiBanco("011", "004,006,008,010,012,085,100,100,010,020,030,034,044"), 1);
    const int sheets = paperFiles().size();
    EXPECT_EQ(m_printer->ImprimeCheque("011", "1.234,56", "Fulano", "Campinas", "15/03/24", ""), 0);
    EXPECT_EQ(paperFiles().size(), sheets);
    EXPECT_EQ(m_printer->reportEntries().size(), sheets);
}

TEST_F(PrinterTest, ExtraFieldsPrintOnceAndAreCutAtTheEdge) {
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    ASSERT_EQ(m_printer->IncluiBanco("001", kNeatLayout), 1);
    EXPECT_EQ(m_printer->ImprimeCampoX(1, 20, 5, "PRIMEIRO"), 1);
    EXPECT_EQ(m_printer->ImprimeCampoX(1, 20, 5, "CAMPO UM"), 1); // a field given again replaces itself
    EXPECT_EQ(m_printer->ImprimeCampoX(2, 21, 115, "ABCDEFGHIJ"), 1);
    EXPECT_EQ(m_printer->ImprimeCampoX(3, 23, 5, "FORA DA FOLHA"), 1);
    // A refused check keeps them for the next one.
    EXPECT_EQ(m_printer->ImprimeCheque("001", "abc", "Fulano", "Campinas", "15/03/24", ""), 0);

    const QStringList face = printCheck("001", "10,00");
    ASSERT_EQ(face.size(), 22);
    EXPECT_EQ(face[19], faceLine({{5, QStringLiteral("CAMPO UM")}}));
    EXPECT_EQ(face[20], faceLine({{115, QStringLiteral("ABCDEF")}}));
    EXPECT_TRUE(face[21].isEmpty());

    const QStringList next = printCheck("001", "10,00");
    EXPECT_TRUE(next[19].isEmpty());
    EXPECT_TRUE(next[20].isEmpty());
}

TEST_F(PrinterTest, TextPrintsAsThePaperShowsIt) {
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    EXPECT_EQ(m_printer->TravaDoc(1), 1);
    EXPECT_EQ(m_printer->FormataTX("Relat\xA2rio\nLinha 2\r\n", 3, 0, 0, 0, 0), 1);
    EXPECT_EQ(m_printer->NorvalisTX("\x1BI"), 1);
    // Converted text shows its letters; text that skipped the conversion, the printer's glyphs.
    EXPECT_EQ(m_printer->NorvalisTX("Jos\x82 e Jos\xE9\r\n"), 1);
    EXPECT_EQ(m_printer->NorvalisTX("\x1BI"), 1);
    EXPECT_EQ(m_printer->FormataTX("abcdef\rXY\x07Z   \r\n\n\x1B@fim", 3, 0, 0, 0, 0), 1);
    EXPECT_TRUE(paperFiles().isEmpty()); // held until released
    EXPECT_EQ(m_printer->TravaDoc(0), 1);
    ASSERT_EQ(paperFiles(), QStringList{QStringLiteral("000001-texto.txt")});
    EXPECT_EQ(paper(QStringLiteral("000001-texto.txt")),
              QStringLiteral("Relatório\nLinha 2\nJosé e JosÚ\nXYZdef\n\nfim\n"));

    // Outside a held document each call is a sheet of its own.
    EXPECT_EQ(m_printer->NorvalisTX("avulso\r\n"), 1);
    EXPECT_EQ(m_printer->FormataTX("outro\n", 2, 0, 0, 1, 0), 1);
    // A document with nothing printed uses no paper.
    EXPECT_EQ(m_printer->TravaDoc(1), 1);
    EXPECT_EQ(m_printer->TravaDoc(0), 1);
    EXPECT_EQ(paperFiles(),
              (QStringList{QStringLiteral("000001-texto.txt"), QStringLiteral("000002-texto.txt"),
                           QStringLiteral("000003-texto.txt")}));
    EXPECT_EQ(paper(QStringLiteral("000002-texto.txt")), QStringLiteral("avulso\n"));
    EXPECT_EQ(m_printer->FormataTX("x", 4, 0, 0, 0, 0), 0);
}

// Blanks with no line end after them move no paper: no sheet, and its number is left
// for the next document that prints.
TEST_F(PrinterTest, DocumentOfBlanksOnlyUsesNoPaper) {
    const Operation cases[] = {
        {"text printed at once", [](EmulatedKx41& p) { return p.FormataTX("     ", 3, 0, 0, 0, 0); }},
        {"raw text over a carriage return",
         [](EmulatedKx41& p) { return p.NorvalisTX("   \r  \x1BI \x1BI"); }},
        {"a held document released",
         [](EmulatedKx41& p) {
             p.TravaDoc(1);
             p.FormataTX("  ", 2, 0, 0, 0, 0);
             p.NorvalisTX(QByteArray(90, ' ')); // short of the 96 columns, where a line wraps
             return p.TravaDoc(0);
         }},
        {"a held document the closing port puts out",
         [](EmulatedKx41& p) {
             p.TravaDoc(1);
             p.FormataTX("   ", 3, 0, 0, 0, 0);
             const qint16 closed = p.FechaPorta();
             p.IniciaPorta("COM1");
             return closed;
         }},
    };
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    for (const Operation& op : cases) {
        EXPECT_EQ(op.call(*m_printer), 1) << op.name;
        EXPECT_TRUE(paperFiles().isEmpty()) << op.name;
    }
    EXPECT_EQ(m_printer->FormataTX("fim\n", 3, 0, 0, 0, 0), 1);
    EXPECT_EQ(paperFiles(), QStringList{QStringLiteral("000001-texto.txt")});
}

TEST_F(PrinterTest, LinesWrapAtTheWidthOfThePrintMode) {
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    struct Case {
        qint16 mode;
        int width;
    } cases[] = {{1, 136}, {2, 96}, {3, 80}};
    for (const auto& c : cases) {
        const QByteArray exact(c.width, 'a');
        const QByteArray longer(c.width + 5, 'b');
        EXPECT_EQ(m_printer->FormataTX(exact + "\n" + longer + "\r\n", c.mode, 0, 0, 0, 0), 1);
        EXPECT_EQ(paperLines(paperFiles().last()),
                  (QStringList{QString(c.width, u'a'), QString(c.width, u'b'), QStringLiteral("bbbbb")}))
            << c.mode;
    }
    // The mode holds for raw text sent after it.
    EXPECT_EQ(m_printer->TravaDoc(1), 1);
    EXPECT_EQ(m_printer->FormataTX("", 2, 0, 0, 0, 0), 1);
    EXPECT_EQ(m_printer->NorvalisTX(QByteArray(100, 'c')), 1);
    EXPECT_EQ(m_printer->TravaDoc(0), 1);
    EXPECT_EQ(paperLines(paperFiles().last()), (QStringList{QString(96, u'c'), QStringLiteral("cccc")}));
}

TEST_F(PrinterTest, ClosingThePortReleasesAHeldDocumentUnlessTheCloseFails) {
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    m_printer->TravaDoc(1);
    m_printer->FormataTX("esquecido\n", 3, 0, 0, 0, 0);
    EXPECT_EQ(m_printer->FechaPorta(), 1);
    ASSERT_EQ(paperFiles().size(), 1);
    EXPECT_EQ(paper(paperFiles().last()), QStringLiteral("esquecido\n"));

    m_printer->IniciaPorta("COM1");
    m_printer->TravaDoc(1);
    m_printer->FormataTX("perdido\n", 3, 0, 0, 0, 0);
    m_printer->setFailing({QStringLiteral("FechaPorta")});
    EXPECT_EQ(m_printer->FechaPorta(), 0);
    EXPECT_EQ(paperFiles().size(), 1);
}

TEST_F(PrinterTest, DiaryHasALinePerCall) {
    ASSERT_EQ(m_printer->IniciaPorta("COM1"), 1);
    m_printer->ComandoTX(dateFormatCommand('4'), 5);
    m_printer->TravaDoc(1);
    m_printer->FormataTX("Jos\x82\n", 3, 0, 0, 0, 0);
    m_printer->NorvalisTX("\x1BI");
    m_printer->TravaDoc(0);
    m_printer->FechaPorta();
    m_printer->FechaPorta();
    m_printer->ImprimeCampoX(1, 2, 3, "x");
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("IniciaPorta(\"COM1\") = 1"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("ComandoTX(\"\\x1B\\xAFD4\\x0D\", 5) = 1")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("FormataTX(\"José\\x0A\", 3, 0, 0, 0, 0) = 1")))
        << lines[3].toStdString();
    EXPECT_TRUE(
        lines[4].contains(QStringLiteral("NorvalisTX(\"\\x1BI\") = 1 ; ESC I: impressão invertida ligada")))
        << lines[4].toStdString();
    EXPECT_TRUE(lines[5].contains(QStringLiteral("000001-texto.txt"))) << lines[5].toStdString();
    EXPECT_TRUE(lines[7].contains(QStringLiteral("FechaPorta() = 0"))) << lines[7].toStdString();
    EXPECT_TRUE(lines[8].contains(QStringLiteral("ImprimeCampoX(1, 2, 3, \"x\") = 1")))
        << lines[8].toStdString();
}

TEST_F(PrinterTest, MontaValorWritesTheWordsForTheCaller) {
    const QString path = m_dir.path() + QStringLiteral("/Extenso.ret");
    struct Good {
        const char* value;
        const char* bytes;
    } good[] = {
        {"1234,56", "Mil, Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos."},
        {"1000000,00", "Um Milh\xE3o de Reais."},
        {"0,01", "Um Centavo."},
        {"0,00", "Zero Reais."},
        {"0001,00", "Um Real."},
        {"9999999999,99", nullptr},
    };
    for (const auto& g : good) {
        EXPECT_EQ(m_printer->MontaValor(g.value, "real", "reais"), 0) << g.value;
        if (g.bytes) EXPECT_EQ(readBytes(path), QByteArray(g.bytes)) << g.value;
    }
    EXPECT_TRUE(readBytes(path).startsWith("Nove Bilh\xF5"
                                           "es, Novecentos"));
    EXPECT_TRUE(readBytes(path).endsWith("Noventa e Nove Centavos."));

    m_printer->MontaValor("10,00", "real", "reais");
    for (const char* bad :
         {"1.234,56", "1234,5", "1234", "-5,00", "abc", "", "10000000000,00", "1234,567", " 10,00"})
        EXPECT_EQ(m_printer->MontaValor(bad, "real", "reais"), 1) << bad;
    EXPECT_EQ(m_printer->MontaValor("10,00", "", "reais"), 1);
    EXPECT_EQ(readBytes(path), QByteArray("Dez Reais."));

    // Words go where the caller stands, not into the printer's folder.
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/Extenso.ret")));

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Extenso.ret")));
    EXPECT_EQ(m_printer->MontaValor("10,00", "real", "reais"), 2);
}
