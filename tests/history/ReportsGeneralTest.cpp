// The general text report: the rows of RsLog, a block each, into a file named in
// Save As.
#include "history/ReportsTestLines.h"

#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "history/Reports.h"
#include "platform/FileDialog.h"
#include "support/AppFixture.h"
#include "support/FullDisk.h"

#include <QDir>

using namespace platform;

namespace {

// The only message a run that writes the report shows; tests compare the message boxes' texts
// against it.
const QString kSuccess =
    QStringLiteral("O Relatório Foi Criado Com Sucesso, Poderá Abri-lo no Word ou Excel");

class GeneralReport : public AppFixture {
protected:
    // The scripted dialogs are installed before any test body, so each Save As inside
    // CriarRelatorioGeral takes the next answer queued on m_dialogs instead of opening a real
    // window.
    void SetUp() override {
        AppFixture::SetUp();
        setFileDialogs(&m_dialogs);
        // Codes 001 and 237 supply the names printed after the bank code; the 999 used later is
        // deliberately left out.
        sql("INSERT INTO Bancos (Codigo, Nome) VALUES ('001', 'Banco do Brasil'), ('237', 'Bradesco')");
        // A check from the main window with its first and third back lines, and a
        // cancelled instalment with no number, city or back lines.
        sql("INSERT INTO Log (Comentario, Comentario1, Comentario2, StCancel, Codigo, Banco, V_CH, Favor, "
            "Local, "
            "Data, \"Index\", NRCH) VALUES "
            "('Ref. aluguel de março', '', 'Pago em mãos', ' ', '00001', '001', '1234,5', 'José da "
            "Conceição', "
            "'São Paulo', '15/03/24', '0000000001', '000123'), "
            "(NULL, NULL, NULL, 'C', '00002', '237', '1.000,00', 'Padaria Pão Quente', NULL, '16/03/24', "
            "'0000000002', 'SEQ:00002')");
    }
    void TearDown() override {
        // The dialogs are uninstalled before the base teardown, so no pointer to m_dialogs remains
        // set once the fixture and its member are destroyed.
        setFileDialogs(nullptr);
        AppFixture::TearDown();
    }

    // The file as text, after checking that every line ends in CR LF.
    QString reportText(const QString& name) {
        // Equal counts of "\n" and "\r\n" mean no bare LF slipped in; the text is then decoded
        // from CP1252 and folded to "\n" so the golden file can use plain line ends.
        const QByteArray bytes = readFile(name);
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        return fromCp1252(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }

    // Answers are consumed one per Save As, in queue order; asked() records each time the dialog
    // was raised.
    ScriptedFileDialogs m_dialogs;
};

} // namespace

TEST_F(GeneralReport, TwoRowsMatchTheGoldenText) {
    // The tests treat an invalid result from AbreBanco as the tables opening without error, and
    // stop otherwise.
    ASSERT_FALSE(AbreBanco(1, 0, 0, 1, 0).isValid());
    m_dialogs.queueFileName(path("geral.txt"));
    CriarRelatorioGeral();
    const QString golden = QStringLiteral(KX41_SOURCE_DIR "/tests/history/golden/relatorio-geral.txt");
    const QString actual = reportText(QStringLiteral("geral.txt"));
    compareWithGolden(golden, actual);
    // Exactly one box is expected: the success message, with style 0 and the application title.
    EXPECT_EQ(m_boxes.texts(), QStringList({kSuccess}));
    EXPECT_EQ(m_boxes.shown()[0].style, 0);
    EXPECT_EQ(m_boxes.shown()[0].title, QStringLiteral("Quillmar"));
    // The run walks RsLog to its end and leaves it there.
    EXPECT_TRUE(RsLog.isEOF());
    // Whatever folder Save As pointed at, the current directory is back at the canonical
    // application folder afterwards.
    EXPECT_EQ(QDir::currentPath(), QDir(DirAplicacao).canonicalPath());
}

TEST_F(GeneralReport, HoldsWhatRsLogHolds) {
    ASSERT_FALSE(AbreBanco(1, 0, 0, 1, 0).isValid());
    // After a click on a line only that check is in RsLog.
    ASSERT_EQ(LocalizaCodigo(QStringLiteral("0000000002"), 3), 1);
    // A block, traced for row 00002: code, bank code and registered name, check number; amount as
    // stored, a NULL Local leaving nothing after "Loc.:", date; payee; then 56 asterisks closing
    // the block.
    EXPECT_EQ(TextoRelatorioGeral(), QStringLiteral("Relatório Geral de Cheques Emitidos\r\n\r\n"
                                                    "00002   237 - Bradesco  CH. Nº: SEQ:00002\r\n"
                                                    "Valor: 1.000,00   Loc.:    Data: 16/03/24\r\n"
                                                    "Fav.: Padaria Pão Quente\r\n") +
                                         QString(56, u'*') + QStringLiteral("\r\n"));
    // A filter that found nothing: the title and the empty line.
    ASSERT_EQ(LocalizaCodigo(QStringLiteral("9999999999"), 3), 0);
    // With nothing in RsLog only the title and its blank line remain, with no asterisk line.
    EXPECT_EQ(TextoRelatorioGeral(), QStringLiteral("Relatório Geral de Cheques Emitidos\r\n\r\n"));
}

TEST_F(GeneralReport, BankNoLongerRegisteredAndOddAmounts) {
    sql("INSERT INTO Log (Codigo, Banco, V_CH, Favor, Data, \"Index\", NRCH) VALUES "
        "('00003', '999', 'abc', 'Fulano', '17/03/24', '0000000003', '7'), "
        "('00004', '001', '1234567,8', '', '', '0000000004', '')");
    // The tables are opened after the extra inserts so that RsLog holds all four rows.
    ASSERT_FALSE(AbreBanco(1, 0, 0, 1, 0).isValid());
    const QStringList lines = TextoRelatorioGeral().split(QStringLiteral("\r\n"));
    // An unregistered bank prints as "Inexistente", and an amount that cannot be read ("abc")
    // passes through unchanged.
    EXPECT_TRUE(lines.contains(QStringLiteral("00003   999 - Inexistente  CH. Nº: 7")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Valor: abc   Loc.:    Data: 17/03/24")));
    EXPECT_TRUE(lines.contains(QStringLiteral("00004   001 - Banco do Brasil  CH. Nº: ")));
    // A readable amount is reformatted: 1234567,8 becomes 1.234.567,80, with thousands dots and
    // two decimals; empty NRCH, Data and Favor leave their labels with nothing after them.
    EXPECT_TRUE(lines.contains(QStringLiteral("Valor: 1.234.567,80   Loc.:    Data: ")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Fav.: ")));
}

TEST_F(GeneralReport, ExistingFileReplacedWhole) {
    ASSERT_FALSE(AbreBanco(1, 0, 0, 1, 0).isValid());
    writeFile(QStringLiteral("geral.txt"), QByteArray(50000, 'x'));
    m_dialogs.queueFileName(path("geral.txt"));
    // vbYes answers the overwrite question, which comes before anything is written.
    m_boxes.queueAnswer(vbYes);
    CriarRelatorioGeral();
    // Reopened because the run left RsLog at its end, so the text rebuilt for comparison sees all
    // the rows again.
    ASSERT_FALSE(AbreBanco(1, 0, 0, 1, 0).isValid());
    // Byte equality shows that none of the 50000 'x' bytes survive past the end of the new,
    // shorter report.
    EXPECT_EQ(readFile(QStringLiteral("geral.txt")), toCp1252(TextoRelatorioGeral()));
    EXPECT_EQ(m_boxes.texts(), QStringList({"geral.txt já existe.\nDeseja substituí-lo?", kSuccess}));
}

TEST_F(GeneralReport, CancelAndFailuresSayNoSuccess) {
    ASSERT_FALSE(AbreBanco(1, 0, 0, 1, 0).isValid());
    m_dialogs.queueCancel();
    CriarRelatorioGeral();
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    // A cancel ends the run after a single dialog and shows no box at all.
    EXPECT_EQ(m_dialogs.asked().size(), 1);

    // The database and the settings are never a report file.
    m_dialogs.queueFileName(path("kx41.mdb"));
    // After the refusal the dialog is raised again; this queued cancel ends the run, and the
    // database bytes must be unchanged.
    m_dialogs.queueCancel();
    const QByteArray database = readFile(QStringLiteral("KX41.MDB"));
    CriarRelatorioGeral();
    EXPECT_EQ(readFile(QStringLiteral("KX41.MDB")), database);
    EXPECT_EQ(
        m_boxes.texts(),
        QStringList({"kx41.mdb é um arquivo do programa e não pode ser substituído.\nEscolha outro nome."}));

    m_boxes.clear();
    m_dialogs.queueFileName(path("sem-pasta/geral.txt"));
    CriarRelatorioGeral();
    // A folder that does not exist is reported as an error box carrying its number, with the two
    // spaces the message format gives.
    EXPECT_EQ(m_boxes.texts(), QStringList({QStringLiteral("Ocorreu erro  75!")}));

    // A full disk keeps the old report whole.
    writeFile(QStringLiteral("geral.txt"), "antigo");
    m_boxes.clear();
    m_dialogs.queueFileName(path("geral.txt"));
    m_boxes.queueAnswer(vbYes);
    {
        // Writes fail while FullDisk lives; afterwards the old file must still read "antigo", so a
        // failed write never leaves a partial report in its place.
        FullDisk full;
        CriarRelatorioGeral();
    }
    EXPECT_EQ(m_boxes.texts(),
              QStringList({"geral.txt já existe.\nDeseja substituí-lo?", "Ocorreu erro  57!"}));
    EXPECT_EQ(readFile(QStringLiteral("geral.txt")), "antigo");
}

TEST_F(GeneralReport, LogClosedByAnotherWindowIsRefusedBeforeTheDialog) {
    ASSERT_FALSE(AbreBanco(1, 0, 0, 1, 0).isValid());
    FechaBanco(0, 0, 0, 1); // as logging a check from the main window leaves it
    // With Log closed, the run refuses before any Save As: one exclamation box and no success
    // message.
    CriarRelatorioGeral();
    EXPECT_TRUE(m_dialogs.asked().isEmpty());
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].style, vbExclamation);
    EXPECT_FALSE(m_boxes.texts().contains(kSuccess));
}
