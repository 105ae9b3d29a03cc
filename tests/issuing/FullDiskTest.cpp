// The main window with its folder on a disk that fills up: what the operator asked to
// keep or print is told as not done, and the files stay as they were.
#include "issuing/Main.h"

#include "kx4132/Kx4132.h"
#include "support/FullDisk.h"
#include "support/MainWindowSupport.h"
#include "support/QtPrinting.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>

namespace {

// Texts of the insert prompt and of the print problem box expected from the main window.
const QString kInsira = QStringLiteral("Insira o Documento.");
const QString kProblemas = QStringLiteral("Problemas com a impressao do cheque");

// Runs the main window on the emulated printer fixture.
class FullDiskTest : public MainOnEmulatedPrinter {};

} // namespace

TEST_F(FullDiskTest, NothingIsToldAsDoneAndNoFileIsLost) {
    // Settings with InRel, a port, one back line and one transfer layout row for bank 237.
    writeFile(QStringLiteral("KX41.ini"),
              "[Sistema]\r\nInRel=1\r\nport=COM1\r\n[Verso]\r\nLinha00=Cruzado\r\n"
              "[ChequeTransf]\r\n237=BRADESCO,004,010,006,015,008,015,012,060,"
              "012,080,014,010,014,040\r\n");
    Main* main = loadMain();
    ASSERT_TRUE(main);
    // A first print on a disk with room gives the baseline: one sheet, one log row, and the
    // settings and printer memory files as they stand then.
    fillCheck(main);
    QTest::mouseClick(main->Opcoes(0), Qt::LeftButton);
    QTest::qWait(0);
    ASSERT_EQ(paper(), QStringList{"000001-cheque.txt"});
    ASSERT_EQ(logRows().size(), 1);
    const QByteArray settings = readFile(QStringLiteral("KX41.ini"));
    const QByteArray memory = readFile(QStringLiteral("KX41PRN/memoria.ini"));
    // The boxes of the baseline print are forgotten, so only the full-disk boxes are compared.
    m_boxes.clear();

    // From here on the disk counts as full.
    FullDisk full;
    main->Text2(1)->setText(QStringLiteral("Nominal"));
    focus(main->Text2(1));
    // F4 in a back line asks for it to be kept. The only box expected is kIniNaoGravado, and the
    // settings file must be byte for byte as before.
    QTest::keyClick(main->Text2(1), Qt::Key_F4);
    EXPECT_EQ(m_boxes.texts(), QStringList{kIniNaoGravado});
    EXPECT_EQ(readFile(QStringLiteral("KX41.ini")), settings);

    m_boxes.clear();
    QTest::mouseClick(main->Opcoes(0), Qt::LeftButton);
    QTest::qWait(0);
    // The second print shows the prompt and then the problem box, and leaves the printer memory,
    // the paper and the log as they were.
    EXPECT_EQ(m_boxes.texts(), (QStringList{kInsira, kProblemas}));
    EXPECT_EQ(readFile(QStringLiteral("KX41PRN/memoria.ini")), memory);
    EXPECT_EQ(paper(), QStringList{"000001-cheque.txt"});
    EXPECT_EQ(logRows().size(), 1) << "a check not printed is not logged";
}
