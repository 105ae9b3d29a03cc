// The issued-checks reports on their destinations: the check printer a document a
// page, a text file named in Save As, a desktop printer job; Cancel at every prompt.
#include "history/ReportsTestLines.h"

#include "foundation/CodePage.h"
#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "history/Reports.h"
#include "platform/FileDialog.h"
#include "support/AppFixture.h"
#include "support/BindMount.h"
#include "support/FakeDesktopPrinter.h"
#include "support/FullDisk.h"
#include "support/ImmutableFlag.h"
#include "support/MockDriver.h"
#include "support/ReportDestinationsFixture.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <optional>
#include <unistd.h>

using ::testing::_;
using ::testing::NiceMock;
using ::testing::Return;
using namespace platform;

namespace {

// Stands in for the report's selection. Each call appends the index it was given, so a test sees
// both where the report left the selection and how many times it moved it.
class RecordingSelection : public ReportSelection {
public:
    void selectReportLine(int index) override { lines << index; }
    QList<int> lines;
};

class ReportDestinations : public ReportDestinationsFixture<AppFixture> {
protected:
    // Builds the pages a report is expected to produce from the same lines, form, page length and
    // line ending, always with the same fixed last argument. Only the pages member of the result
    // is kept, for byte-for-byte comparison.
    static QStringList pages(const QStringList& lines, ReportForm form, int perPage, const QString& eol) {
        return buildReportPages(lines, form, perPage, eol, QStringLiteral("150324")).pages;
    }

    // Shared by every call in a test. Tests that run more than one report clear it between runs
    // where earlier entries would show.
    RecordingSelection m_selection;
};

// The prompt before the first check-printer page, then the one before each later page, as the
// first test traces.
const QString kInsira = QStringLiteral("Insira o Documento.");
const QString kInsiraNovo = QStringLiteral("Insira novo Documento...");

} // namespace

// 37 lines at 36 a page give two pages, of 36 lines and 1. Each page is preceded by a prompt and
// followed by a move of the selection to its last index: 35, then 36.
TEST_F(ReportDestinations, CheckPrinterPrintsADocumentAPageAndAsksForTheNext) {
    const QStringList lines = sampleLines(37);
    RelCompactoImpressora(lines, 0, &m_selection);
    // Printer output passes through ConverteTexto, so the expected pages pass through it too
    // before they are compared.
    const QStringList expected = pages(lines, ReportForm::CompactPrinter, 36, QStringLiteral("\n"));
    ASSERT_EQ(m_printed.size(), 2);
    EXPECT_EQ(m_printed[0], ConverteTexto(expected[0]));
    EXPECT_EQ(m_printed[1], ConverteTexto(expected[1]));
    ASSERT_EQ(m_boxes.shown().size(), 2);
    EXPECT_EQ(m_boxes.shown()[0].text, kInsira);
    EXPECT_EQ(m_boxes.shown()[0].style, vbOKCancel + vbInformation);
    EXPECT_EQ(m_boxes.shown()[0].title, QStringLiteral("Impressão do Cheque"));
    EXPECT_EQ(m_boxes.shown()[1].text, kInsiraNovo);
    EXPECT_EQ(m_boxes.shown()[1].style, vbOKCancel);
    EXPECT_EQ(m_boxes.shown()[1].title, QStringLiteral("Impressão de Relatório"));
    EXPECT_EQ(m_selection.lines, QList<int>({35, 36}));
}

// With 13 lines at 13 a page, the first page is full and a second page is still printed.
TEST_F(ReportDestinations, NormalFormOnTheCheckPrinterExactPages) {
    const QStringList lines = sampleLines(13);
    RelNormalImpressora(lines, 0, &m_selection);
    const QStringList expected = pages(lines, ReportForm::NormalPrinter, 13, QStringLiteral("\n"));
    ASSERT_EQ(m_printed.size(), 2);
    EXPECT_EQ(m_printed[1], ConverteTexto(expected[1]));
    EXPECT_EQ(m_boxes.texts(), QStringList({kInsira, kInsiraNovo}));
    // The page with no checks leaves the selection on the last line reported.
    EXPECT_EQ(m_selection.lines, QList<int>({12}));
}

// With nothing queued the reports go on past every prompt, as the first test shows; here answers
// are queued in the order the prompts come.
TEST_F(ReportDestinations, CancelAtEachCheckPrinterPrompt) {
    const QStringList lines = sampleLines(37);
    // At the first prompt: nothing printed, the selection where it was.
    m_boxes.queueAnswer(vbCancel);
    RelCompactoImpressora(lines, 0, &m_selection);
    EXPECT_TRUE(m_printed.isEmpty());
    EXPECT_TRUE(m_selection.lines.isEmpty());
    EXPECT_EQ(m_boxes.texts(), QStringList({kInsira}));

    // At the next document: the first page stays printed, the rest is not reported.
    m_boxes.clear();
    // OK at the first prompt prints page one and moves the selection to 35; Cancel at the second
    // prompt stops before page two.
    m_boxes.queueAnswer(vbOK);
    m_boxes.queueAnswer(vbCancel);
    RelCompactoImpressora(lines, 0, &m_selection);
    EXPECT_EQ(m_printed.size(), 1);
    EXPECT_EQ(m_selection.lines, QList<int>({35}));
    EXPECT_EQ(m_boxes.texts(), QStringList({kInsira, kInsiraNovo}));
}

TEST_F(ReportDestinations, PageThePrinterRefusesEndsTheReport) {
    // IniciaPorta returning 0 refuses the first page after the first prompt. The report ends there
    // with the communication error and asks for no further document.
    EXPECT_CALL(m_driver, IniciaPorta(_)).WillOnce(Return(0));
    RelNormalImpressora(sampleLines(20), 0, &m_selection);
    EXPECT_TRUE(m_printed.isEmpty());
    EXPECT_EQ(m_boxes.texts(),
              QStringList({kInsira, QStringLiteral("Erro de comunicação com a impressora.")}));
}

// The appended line makes every destination stop with error 13 before any output, checked in turn
// on the check printer, a text file and the desktop printer.
TEST_F(ReportDestinations, AmountThatIsNoAmountStopsBeforeAnythingIsOutput) {
    QStringList lines = sampleLines(2);
    lines << historyLine(false, "9", "001", "", "01/02/24", "X", 9);
    RelNormalImpressora(lines, 0, &m_selection);
    EXPECT_TRUE(m_printed.isEmpty());
    EXPECT_EQ(m_boxes.texts(), QStringList({kInsira, QStringLiteral("Ocorreu erro  13!")}));

    m_boxes.clear();
    // On the file destination the error comes before the file is made, and without the
    // check-printer prompt.
    m_dialogs.queueFileName(path("r.txt"));
    RelNormalImpressora(lines, 1, &m_selection);
    EXPECT_FALSE(QFile::exists(path("r.txt")));
    EXPECT_EQ(m_boxes.texts(), QStringList({QStringLiteral("Ocorreu erro  13!")}));

    m_boxes.clear();
    // On the desktop printer the job is opened but never ended, its first page gets no print, and
    // the selection never moves.
    RelNormalWin(lines, &m_selection);
    EXPECT_FALSE(m_printer.lastJob().ended);
    EXPECT_TRUE(m_printer.lastJob().pages[0].prints.isEmpty());
    EXPECT_EQ(m_boxes.texts(), QStringList({QStringLiteral("Ocorreu erro  13!")}));
    EXPECT_TRUE(m_selection.lines.isEmpty());
}

TEST_F(ReportDestinations, TextFileHoldsThePagesInWindows1252WithCrLf) {
    const QStringList lines = sampleLines(37);
    // The working directory is moved away on purpose: the report must put it back in the
    // application folder, as checked after the run.
    QDir::setCurrent(QDir::tempPath());
    // Given without an extension, the name gets the dialog's default suffix, so the file read back
    // is relatorio.txt.
    m_dialogs.queueFileName(path("relatorio"));
    RelCompactoImpressora(lines, 1, &m_selection);

    ASSERT_EQ(m_dialogs.asked().size(), 1);
    EXPECT_EQ(m_dialogs.asked()[0].filter,
              QStringLiteral("Arquivo Texto (*.txt)|*.txt|Todos os Arquivos (*.*)|*.*"));
    EXPECT_EQ(m_dialogs.asked()[0].defaultSuffix, QStringLiteral("txt"));
    const QByteArray bytes = readFile(QStringLiteral("relatorio.txt"));
    EXPECT_EQ(bytes,
              toCp1252(pages(lines, ReportForm::CompactPrinter, 36, QStringLiteral("\r\n")).join(QString())));
    // Equal counts mean every LF in the file is preceded by a CR, so no bare line ending slipped
    // through.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    // 0xE1 is á in Windows-1252, so this checks that the page-total text was converted and not
    // written as UTF-8.
    EXPECT_TRUE(bytes.contains("Total da p\xE1gina"));
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    // Straight to the last line reported, also where the last page holds only a heading.
    EXPECT_EQ(m_selection.lines, QList<int>({36}));
    EXPECT_EQ(QDir::currentPath(), QDir(DirAplicacao).canonicalPath());
    // Second run, with 36 lines: the selection still moves once, to 35, the last index.
    m_selection.lines.clear();
    m_dialogs.queueFileName(path("relatorio"));
    RelCompactoImpressora(sampleLines(36), 1, &m_selection);
    EXPECT_EQ(m_selection.lines, QList<int>({35}));
}

TEST_F(ReportDestinations, TextFileOverALongerOneHoldsOnlyTheReport) {
    // The old file is far longer than the report, so any bytes left past the new end would show in
    // the comparison below.
    writeFile(QStringLiteral("antigo.txt"), QByteArray(20000, 'x'));
    m_dialogs.queueFileName(path("antigo.txt"));
    // Yes answers the single replace question; the file must then equal the one-line report
    // exactly, with none of the old bytes after it.
    m_boxes.queueAnswer(vbYes);
    RelNormalImpressora(sampleLines(1), 1, &m_selection);
    EXPECT_EQ(
        readFile(QStringLiteral("antigo.txt")),
        toCp1252(
            pages(sampleLines(1), ReportForm::NormalPrinter, 13, QStringLiteral("\r\n")).join(QString())));
    EXPECT_EQ(m_boxes.texts(), QStringList({QStringLiteral("antigo.txt já existe.\nDeseja substituí-lo?")}));
}

TEST_F(ReportDestinations, TextFileCancelledOrNotWritable) {
    // Cancel in Save As ends the report silently: no box, no selection move, and only the database
    // left in the application folder.
    m_dialogs.queueCancel();
    RelCompactoImpressora(sampleLines(3), 1, &m_selection);
    EXPECT_EQ(m_dialogs.asked().size(), 1);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_TRUE(m_selection.lines.isEmpty());
    EXPECT_EQ(QDir(DirAplicacao).entryList(QDir::Files), QStringList({"KX41.MDB"}));

    // A folder that does not exist gives error 75 and no other box.
    m_dialogs.queueFileName(path("sem-pasta/relatorio.txt"));
    RelCompactoImpressora(sampleLines(3), 1, &m_selection);
    EXPECT_EQ(m_boxes.texts(), QStringList({QStringLiteral("Ocorreu erro  75!")}));

    // A full disk keeps the old file whole.
    writeFile(QStringLiteral("relatorio.txt"), "antigo");
    m_boxes.clear();
    m_dialogs.queueFileName(path("relatorio.txt"));
    m_boxes.queueAnswer(vbYes);
    {
        // FullDisk lives only in this block, so the disk is back to normal before the old file is
        // read back.
        FullDisk full;
        RelNormalImpressora(sampleLines(3), 1, &m_selection);
    }
    EXPECT_EQ(m_boxes.texts(), QStringList({QStringLiteral("relatorio.txt já existe.\nDeseja substituí-lo?"),
                                            QStringLiteral("Ocorreu erro  57!")}));
    EXPECT_EQ(readFile(QStringLiteral("relatorio.txt")), "antigo");
}

// Neither report's Save As ("Enviar Lista" to a file, "Criar Agora") replaces a file the
// program keeps, however it is named or reached: the operator is sent back to the dialog.
TEST_F(ReportDestinations, SaveAsNeverReplacesAFileTheProgramKeeps) {
    // The test goes on only if AbreBanco's result is not valid. KX41.MDB is read back further
    // down, and every run must leave it byte for byte as it is then.
    ASSERT_FALSE(AbreBanco(1, 0, 0, 1, 0).isValid());
    QDir app(DirAplicacao);
    // KX41PRN/papel and exports must exist before the kept files and links are planted in them.
    ASSERT_TRUE(app.mkpath("KX41PRN/papel") && app.mkdir("exports"));
    const QStringList keptFiles = {"KX41.MDB-journal", "KX41.MDB-wal",        "KX41.MDB-shm",
                                   "KX41.ini",         "ChequeTransf.txt",    "KX41.lock",
                                   "Extenso.ret",      "KX31A.bmp",           "nvlg01.bmp",
                                   "cop1503.24",       "KX41PRN/memoria.ini", "KX41PRN/papel/0001.txt"};
    // Each kept file holds a marker, so a refused run that still wrote anything would change it.
    for (const QString& name : keptFiles)
        writeFile(name, "guardado");
    // A symbolic link to the database, a link to that link, and a link to the ini file: the
    // refusal has to follow each chain to the file finally reached.
    ASSERT_TRUE(QFile::link(path("KX41.MDB"), path("exports/relatorio.txt")));
    ASSERT_TRUE(QFile::link(path("exports/relatorio.txt"), path("exports/corrente.txt")));
    ASSERT_TRUE(QFile::link(path("KX41.ini"), path("exports/config.ini")));

    // One row per name typed in Save As. It gives the path chosen, the name the refusal must show
    // (the file name only, never its folder), and the file whose contents are checked afterwards.
    struct Case {
        QString chosen; // in the application folder
        QString shown;  // the name the message gives
        QString kept;   // the file that must stay as it was
    };
    QList<Case> cases;
    cases.append({"KX41.MDB", "KX41.MDB", "KX41.MDB"});
    for (const QString& name : keptFiles)
        cases.append({name, QFileInfo(name).fileName(), name});
    cases.append({"exports/relatorio.txt", "relatorio.txt", "KX41.MDB"}); // a link
    cases.append({"exports/corrente.txt", "corrente.txt", "KX41.MDB"});   // a chain of links
    cases.append({"exports/config.ini", "config.ini", "KX41.ini"});
    // Names written in a different case must still be matched to the kept files they name.
    cases.append({"kx41.mdb-WAL", "kx41.mdb-WAL", "KX41.MDB-wal"});
    cases.append({"chequetransf.TXT", "chequetransf.TXT", "ChequeTransf.txt"});
    cases.append({"COP1503.24", "COP1503.24", "cop1503.24"});
    cases.append({"kx41prn/MEMORIA.INI", "MEMORIA.INI", "KX41PRN/memoria.ini"});
    // A name in the printer folder with no file yet. The default suffix is added and the name is
    // still refused; there is nothing to check, because nothing may be made.
    cases.append({"KX41PRN/novo", "novo.txt", QString()}); // not made yet

    // Both Save As callers run over every case. The Enviar Lista lambda captures the fixture for
    // m_selection; Criar Agora needs nothing.
    const std::pair<const char*, std::function<void()>> callers[] = {
        {"Enviar Lista", [&] { RelCompactoImpressora(sampleLines(3), 1, &m_selection); }},
        {"Criar Agora", [] { CriarRelatorioGeral(); }},
    };
    const QByteArray database = readFile("KX41.MDB");
    for (const auto& [caller, run] : callers)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(caller) + " over " + c.chosen.toStdString());
            m_dialogs.clear();
            m_boxes.clear();
            // The refused name is queued first and Cancel second. After the refusal the dialog
            // comes back once, which is why exactly two dialogs are expected, and the Cancel ends
            // the run.
            m_dialogs.queueFileName(path(c.chosen));
            m_dialogs.queueCancel();
            run();
            EXPECT_EQ(m_boxes.texts(),
                      QStringList({c.shown + " é um arquivo do programa e não pode ser substituído.\n"
                                             "Escolha outro nome."}));
            EXPECT_EQ(m_dialogs.asked().size(), 2);
            // Rows with no kept file skip the content check. The database is compared with its
            // earlier bytes, every other kept file with its marker.
            if (!c.kept.isEmpty())
                EXPECT_EQ(readFile(c.kept), c.kept == "KX41.MDB" ? database : QByteArray("guardado"));
        }
    // The not-yet-made name must still not exist after both callers, and the working directory
    // must be the application folder.
    EXPECT_FALSE(QFile::exists(path("KX41PRN/novo.txt")));
    EXPECT_EQ(QDir::currentPath(), QDir(DirAplicacao).canonicalPath());
}

// The report's write itself, called with no Save As before it, writes in place in a
// folder that takes no new file, but never over a file the program keeps: that is told
// as the Save As tells it.
TEST_F(ReportDestinations, ReportWrittenInPlaceNeverGoesOverAKeptFile) {
    // KX41.ini is written before programFiles gathers the set of kept files the writes below are
    // checked against.
    writeFile("relatorio.txt", "antigo");
    writeFile("KX41.ini", "[Config]\r\n");
    const KeptFiles kept = programFiles(DirAplicacao, ArquivoBanco);
    // The immutable flag on the application folder stops new files from being made in it, so only
    // an in-place write can succeed there. Where the flag cannot be set, the test is skipped.
    ImmutableFlag refusing(DirAplicacao);
    if (!refusing.isSet()) GTEST_SKIP() << "the file system keeps no immutable flag here";
    // Done means the existing file was written in place; its bytes are then the text in
    // Windows-1252.
    EXPECT_EQ(writeReportFile(path("relatorio.txt"), QStringLiteral("relatório"), kept), FileWrite::Done);
    EXPECT_EQ(readFile("relatorio.txt"), toCp1252(QStringLiteral("relatório")));
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    // Kept means nothing was written, and the refusal box appears here without any Save As around
    // the call.
    EXPECT_EQ(writeReportFile(path("KX41.ini"), QStringLiteral("relatório"), kept), FileWrite::Kept);
    EXPECT_EQ(
        m_boxes.texts(),
        QStringList({"KX41.ini é um arquivo do programa e não pode ser substituído.\nEscolha outro nome."}));
    EXPECT_EQ(readFile("KX41.ini"), "[Config]\r\n");
}

// The printer's folder is kept whole by identity: its paper shown elsewhere by a bind
// mount, its own files shown elsewhere by hard links.
TEST_F(ReportDestinations, SaveAsNeverReplacesThePrintersFilesShownElsewhere) {
    ASSERT_FALSE(AbreBanco(1, 0, 0, 1, 0).isValid());
    QDir app(DirAplicacao);
    // vista is the mount point for the bind mount made later; exports receives the hard links.
    ASSERT_TRUE(app.mkpath("KX41PRN/papel") && app.mkdir("exports") && app.mkdir("vista"));
    const QStringList printers = {"KX41PRN/memoria.ini", "KX41PRN/papel.ini", "KX41PRN/diario.log",
                                  "KX41PRN/papel/000001-cheque.txt"};
    for (const QString& name : printers)
        writeFile(name, "guardado");
    // Hard links give the first three printer files a second name outside the printer folder, so
    // only their identity ties them to it; ::link returns 0 on success.
    for (const QString& name : printers.first(3))
        ASSERT_EQ(::link(QFile::encodeName(path(name)).constData(),
                         QFile::encodeName(path("exports/" + QFileInfo(name).fileName())).constData()),
                  0);
    const QStringList chosen = {"exports/memoria.ini", "exports/papel.ini", "exports/diario.log",
                                // Last: where no bind mount can be made, the rows before it have run.
                                "vista/000001-cheque.txt", "vista/000002-cheque.txt"};

    const std::pair<const char*, std::function<void()>> callers[] = {
        {"Enviar Lista", [&] { RelCompactoImpressora(sampleLines(3), 1, &m_selection); }},
        {"Criar Agora", [] { CriarRelatorioGeral(); }},
    };
    // Held in an optional so the mount is made once, before the first vista row, and then lasts
    // for every later row.
    std::optional<BindMount> paper;
    // Names are the outer loop and callers the inner one, so each chosen name is tried by both
    // reports before the next.
    for (const QString& name : chosen)
        for (const auto& [caller, run] : callers) {
            SCOPED_TRACE(std::string(caller) + " over " + name.toStdString());
            if (name.startsWith("vista/") && !paper) {
                paper.emplace(path("KX41PRN/papel"), path("vista"));
                if (!paper->isMounted()) GTEST_SKIP() << "a bind mount needs root and a mount namespace";
            }
            m_dialogs.clear();
            m_boxes.clear();
            m_dialogs.queueFileName(path(name));
            m_dialogs.queueCancel();
            run();
            EXPECT_EQ(
                m_boxes.texts(),
                QStringList({QFileInfo(name).fileName() +
                             " é um arquivo do programa e não pode ser substituído.\nEscolha outro nome."}));
            EXPECT_EQ(m_dialogs.asked().size(), 2);
            // After each run every printer file must still hold its marker, whether it was reached
            // by a hard link or through the mount.
            for (const QString& kept : printers)
                EXPECT_EQ(readFile(kept), "guardado") << kept.toStdString();
        }
    // 000002-cheque.txt was offered only through the mount, so any write would have landed in the
    // paper folder.
    EXPECT_FALSE(QFile::exists(path("KX41PRN/papel/000002-cheque.txt")));
}

// The name is looked at again as the report is written, against the files the Save As
// found: turned into a link to a kept file while the operator is asked whether to
// replace it, it is refused as the Save As refuses it and nothing is written. The Save
// As then comes back, as on its own refusal: another name takes the report, made once,
// and a Cancel ends it with nothing written.
TEST_F(ReportDestinations, NameTurnedIntoAKeptFileWhileAskedIsRefusedAsItIsWritten) {
    ASSERT_FALSE(AbreBanco(1, 0, 0, 1, 0).isValid());
    ASSERT_TRUE(QDir(DirAplicacao).mkpath("KX41PRN/papel") && QDir(DirAplicacao).mkdir("exports"));
    writeFile("KX41PRN/papel/000001-cheque.txt", "folha");
    // "ln -sfn <kept> r.new && mv -T r.new r.txt" while the question is open.
    class SwapWhileAsked : public MessageBoxSeam {
    public:
        // Wraps the scripted boxes and answers from them unchanged; it does its swap only when the
        // replace question comes up.
        SwapWhileAsked(ScriptedMessageBoxes& boxes, const QString& name) : m_boxes(boxes), m_name(name) {}
        int show(const QString& text, int style, const QString& title) override {
            if (text.endsWith(QStringLiteral("Deseja substituí-lo?"))) {
                // The link is made beside the name and renamed over it. Rename replaces the target
                // in one step, so the regular r.txt becomes a link to the kept file between the
                // question and the write.
                const QString link = m_name + QStringLiteral(".new");
                EXPECT_TRUE(QFile::link(leadsTo, link));
                EXPECT_EQ(
                    ::rename(QFile::encodeName(link).constData(), QFile::encodeName(m_name).constData()), 0);
            }
            return m_boxes.show(text, style, title);
        }
        // Set on each run to the kept file the swapped-in link points at.
        QString leadsTo;

    private:
        ScriptedMessageBoxes& m_boxes;
        QString m_name;
    } swapping(m_boxes, path("exports/r.txt"));
    // Message boxes go through the wrapper from here until the fixture's own boxes are restored at
    // the end.
    setMessageBoxes(&swapping);

    const QString created =
        QStringLiteral("O Relatório Foi Criado Com Sucesso, Poderá Abri-lo no Word ou Excel");
    // For each caller: how to run it, the bytes the report must hold once written, and the boxes
    // expected after a successful write. Enviar Lista shows none; Criar Agora shows its success
    // message.
    const struct {
        const char* name;
        std::function<void()> run;
        QByteArray text;  // the report as written
        QStringList told; // once written
    } callers[] = {
        {"Enviar Lista",
         [&] { RelCompactoImpressora(sampleLines(3), 1, &m_selection); },
         toCp1252(
             pages(sampleLines(3), ReportForm::CompactPrinter, 36, QStringLiteral("\r\n")).join(QString())),
         {}},
        {"Criar Agora", [] { CriarRelatorioGeral(); }, toCp1252(TextoRelatorioGeral()), {created}},
    };
    const QString refused =
        QStringLiteral("r.txt é um arquivo do programa e não pode ser substituído.\nEscolha outro nome.");
    const QByteArray database = readFile("KX41.MDB");
    // Two kept files, two callers, and either another name or Cancel give eight runs.
    for (const QString& kept :
         {QStringLiteral("KX41.MDB"), QStringLiteral("KX41PRN/papel/000001-cheque.txt")})
        for (const auto& c : callers)
            for (const bool another : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + " over " + kept.toStdString() +
                             (another ? ", then another name" : ", then Cancel"));
                // Each run starts from a regular r.txt holding old text. QFile::remove deletes the
                // link left by the previous run, not the file it leads to.
                QFile::remove(path("exports/r.txt"));
                QFile::remove(path("exports/r2.txt"));
                writeFile("exports/r.txt", "antigo");
                swapping.leadsTo = path(kept);
                m_dialogs.clear();
                m_boxes.clear();
                m_selection.lines.clear();
                m_dialogs.queueFileName(path("exports/r.txt"));
                // With another name, r2 gets the default suffix and takes the report. The Cancel
                // queued after it stays unused and is dropped by the clear at the next run.
                if (another) m_dialogs.queueFileName(path("exports/r2"));
                m_dialogs.queueCancel();
                // Yes to the replace question is what triggers the swap, and the refusal must
                // follow it.
                m_boxes.queueAnswer(vbYes);
                c.run();
                EXPECT_EQ(m_boxes.texts(), QStringList({"r.txt já existe.\nDeseja substituí-lo?", refused}) +
                                               (another ? c.told : QStringList()));
                if (m_boxes.shown().size() >= 2) {
                    EXPECT_EQ(m_boxes.shown()[1].style, vbExclamation);
                    EXPECT_EQ(m_boxes.shown()[1].title, QStringLiteral("Salvar como"));
                }
                // Two dialogs either way: one for r.txt, then one for r2 or for the Cancel.
                EXPECT_EQ(m_dialogs.asked().size(), 2);
                if (another) {
                    EXPECT_EQ(readFile("exports/r2.txt"), c.text);
                } else {
                    EXPECT_FALSE(QFile::exists(path("exports/r2.txt")));
                }
                // Only Enviar Lista moves the selection. Its 3 lines make one page and one move to
                // index 2, so the pages were not made again for the second name.
                if (c.told.isEmpty()) EXPECT_EQ(m_selection.lines, QList<int>({2})) << "the pages made once";
                EXPECT_EQ(readFile("KX41.MDB"), database);
                EXPECT_EQ(readFile("KX41PRN/papel/000001-cheque.txt"), "folha");
                // Nothing may be created in the paper folder or left as a temporary file in the
                // application folder. exports must hold only the swapped link and r2.txt.
                EXPECT_EQ(QDir(path("KX41PRN/papel")).entryList(QDir::Files | QDir::Hidden),
                          QStringList({"000001-cheque.txt"}));
                EXPECT_TRUE(QDir(DirAplicacao).entryList({".kx41~*"}, QDir::Files | QDir::Hidden).isEmpty());
                EXPECT_EQ(QDir(path("exports")).entryList(QDir::Files | QDir::Hidden),
                          QStringList(another ? QStringList({"r.txt", "r2.txt"}) : QStringList({"r.txt"})));
            }
    // Restores the fixture's boxes before swapping, a local, goes out of scope.
    setMessageBoxes(&m_boxes);
}

// A report the operator saved in the application folder is his, whatever its name
// looks like: it may be replaced.
TEST_F(ReportDestinations, ReportSavedBeforeIsReplacedAgain) {
    // Names that resemble the program's kept files but are new files made by a report. Each is
    // created first, with no box, since it did not exist yet.
    for (const QString& name : {"relatorio.txt", "KX41.txt", "cop1503.txt", "KX41PRN.txt", "Extenso.txt"}) {
        SCOPED_TRACE(name.toStdString());
        m_boxes.clear();
        m_dialogs.queueFileName(path(name));
        RelCompactoImpressora(sampleLines(40), 1, &m_selection);
        ASSERT_TRUE(m_boxes.shown().isEmpty());
        // The second save over the same name asks once and replaces the file with the one-line
        // report, so a name a report created is not taken for a kept file.
        m_dialogs.queueFileName(path(name));
        m_boxes.queueAnswer(vbYes);
        RelNormalImpressora(sampleLines(1), 1, &m_selection);
        EXPECT_EQ(m_boxes.texts(), QStringList({name + " já existe.\nDeseja substituí-lo?"}));
        EXPECT_EQ(readFile(name),
                  toCp1252(pages(sampleLines(1), ReportForm::NormalPrinter, 13, QStringLiteral("\r\n"))
                               .join(QString())));
    }
}

TEST_F(ReportDestinations, DesktopPrinterJobInTheFixedPitchFont) {
    // With the setting at 2, the compact desktop form holds 4 lines a page, so 5 lines give pages
    // of 4 and 1.
    NumChkPgRel = 2;
    const QStringList lines = sampleLines(5);
    RelCompactoWin(lines, &m_selection);
    const auto& job = m_printer.lastJob();
    // The font is asked for first and size 10 is set again after endDoc. The size-9 fixed-pitch
    // font is set only after the print dialog is shown.
    EXPECT_EQ(job.calls, QStringList({"font", "showPrintDialog", "setFont Liberation Mono 9", "print",
                                      "newPage", "print", "endDoc", "setFont Liberation Mono 10"}));
    const QStringList expected = pages(lines, ReportForm::CompactWin, 4, QStringLiteral("\r\n"));
    ASSERT_EQ(job.pages.size(), 2);
    EXPECT_EQ(job.pages[0].prints, QStringList({expected[0]}));
    EXPECT_EQ(job.pages[1].prints, QStringList({expected[1]}));
    EXPECT_EQ(m_selection.lines, QList<int>({4})) << "moved once, where the job ended";
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(ReportDestinations, DesktopPageSizeFromTheSettingsWithItsFallback) {
    const struct {
        int numChkPgRel;
        int lines;
        int pages;
    } cases[] = {{55, 55, 2}, {55, 54, 1}, {0, 56, 2}, {-1, 54, 1}, {20, 41, 3}};
    for (const auto& c : cases) {
        NumChkPgRel = c.numChkPgRel;
        // The reports must accept a null selection; no moves are recorded here.
        RelNormalWin(sampleLines(c.lines), nullptr);
        EXPECT_EQ(m_printer.lastJob().pages.size(), c.pages) << c.numChkPgRel << " " << c.lines;
    }
    // With the setting at 0, the compact desktop form puts 110 lines on 2 pages.
    NumChkPgRel = 0;
    RelCompactoWin(sampleLines(110), nullptr);
    EXPECT_EQ(m_printer.lastJob().pages.size(), 2);
}

TEST_F(ReportDestinations, DesktopPrinterCancelledOrFailing) {
    // Cancel in the print dialog: the call log stops at the dialog with its returned code, and
    // there is no box and no selection move.
    m_printer.cancelDialog();
    RelNormalWin(sampleLines(3), &m_selection);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_TRUE(m_selection.lines.isEmpty());
    EXPECT_EQ(m_printer.lastJob().calls, QStringList({"font", "showPrintDialog -> 32755"}));

    m_printer.clearFailures();
    // newPage fails with kPrinterError. The report shows error 482 with its causes, leaves the job
    // unended and makes no call after the failing one.
    m_printer.failAt(QStringLiteral("newPage"), kPrinterError);
    // At 2 lines a page, the first page ends at index 1; that is where the selection moves before
    // the failing newPage.
    NumChkPgRel = 2;
    RelNormalWin(sampleLines(3), &m_selection);
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_TRUE(m_boxes.shown()[0].text.startsWith(QStringLiteral("Ocorreu erro 482! Possiveis Causas:\n")));
    EXPECT_FALSE(m_printer.lastJob().ended);
    EXPECT_EQ(m_printer.lastJob().calls.last(), QStringLiteral("newPage -> 482"));
    EXPECT_EQ(m_selection.lines, QList<int>({1})) << "the last line of the page printed";
}
