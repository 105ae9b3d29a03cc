// The main window over a printer whose files are not as it left them: a memory file
// there but unreadable (left by another user, held by a scanner) has the check told as
// not printed, once, and neither logged nor printed with a memory the printer does not
// have; a name in the paper folder that is no sheet only takes its number.
#include "issuing/Main.h"

#include "kx4132/EmulatedKx41.h"
#include "support/MainWindowSupport.h"
#include "support/RefusedOpening.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace {

const QString kInsira = QStringLiteral("Insira o Documento.");
const QString kProblemas = QStringLiteral("Problemas com a impressao do cheque");

class PrinterMemoryTest : public MainOnEmulatedPrinter {
protected:
    // A check of bank 001 filled in and printed, to be logged.
    static void printCheck(Main* main) {
        fillCheck(main);
        QTest::mouseClick(main->Opcoes(0), Qt::LeftButton);
        QTest::qWait(0);
    }
};

} // namespace

TEST_F(PrinterMemoryTest, UnreadableMemoryIsToldOnceAsACheckNotPrinted) {
    writeFile(QStringLiteral("KX41.ini"),
              "[Sistema]\r\nInRel=1\r\nport=COM1\r\n[Opcoes]\r\nConfiguraData=2\r\n");
    {
        // A printer that has its bank's layout, a payee and a check in its memory.
        kx4132::EmulatedKx41 before(path(QStringLiteral("KX41PRN")));
        ASSERT_EQ(before.IniciaPorta("COM1"), 1);
        ASSERT_EQ(before.IncluiBanco("001", "004,006,008,010,012,085,010,005,010,020,030,034,044"), 1);
        ASSERT_EQ(before.IncluiFavorecido("07", "Maria"), 1);
        ASSERT_EQ(before.ImprimeCheque("001", "1,00", "Fulano", "Campinas", "15/03/24", ""), 1);
    }
    const QString memoryPath = path(QStringLiteral("KX41PRN/memoria.ini"));
    const QByteArray memory = readFile(QStringLiteral("KX41PRN/memoria.ini"));
    const QStringList sheets = paper();

    RefusedOpening refused(memoryPath);
    if (!refused.isSet()) GTEST_SKIP() << "the kernel asks no listener before a file is opened";
    Main* main = loadMain();
    ASSERT_TRUE(main);
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << "the start tells nothing of the printer";
    m_boxes.clear();
    printCheck(main);
    EXPECT_EQ(m_boxes.texts(), (QStringList{kInsira, kProblemas}));
    EXPECT_TRUE(logRows().isEmpty()) << "a check not printed is not logged";
    EXPECT_EQ(paper(), sheets);
    refused.lift();
    EXPECT_EQ(readFile(QStringLiteral("KX41PRN/memoria.ini")), memory);
}

TEST_F(PrinterMemoryTest, FolderNamedAsTheNextSheetIsPassedOver) {
    writeFile(QStringLiteral("KX41.ini"),
              "[Sistema]\r\nInRel=1\r\nport=COM1\r\n[Opcoes]\r\nConfiguraData=2\r\n");
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("KX41PRN/papel/000001-cheque.txt"))));
    Main* main = loadMain();
    ASSERT_TRUE(main);
    m_boxes.clear();
    printCheck(main);
    EXPECT_EQ(m_boxes.texts(), QStringList{kInsira});
    EXPECT_EQ(logRows().size(), 1);
    EXPECT_EQ(paper(), QStringList{"000002-cheque.txt"});
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("KX41PRN/papel/000001-cheque.txt"))).isDir());
}
