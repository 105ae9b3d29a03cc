#include "platform/PrinterJob.h"
#include "platform/MessageBox.h"
#include "support/FakeDesktopPrinter.h"
#include "support/FileBytes.h"
#include "support/ImmutableFlag.h"
#include "support/RefusedOpening.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <unistd.h>

using namespace platform;

namespace {

const QString k482Message = QStringLiteral("Ocorreu erro 482! Possiveis Causas:\n"
                                           "- A impressora não foi encontrada!\n"
                                           "- A impressora está desligada!\n"
                                           "- Fim de papel ou papel enroscado!");

class PrinterJobRun : public ::testing::Test {
protected:
    void SetUp() override {
        setMessageBoxes(&m_boxes);
        setDesktopPrinter(&m_printer);
    }
    void TearDown() override {
        setDesktopPrinter(nullptr);
        setMessageBoxes(nullptr);
    }

    // Two pages, as the reports print them.
    static int twoPages(PrinterJob& job) {
        if (int e = job.print(QStringLiteral("um\r\ndois"))) return e;
        if (int e = job.newPage()) return e;
        return job.print(QStringLiteral("três"));
    }

    ScriptedMessageBoxes m_boxes;
    FakeDesktopPrinter m_printer;
};

// Scripted message boxes in use while they live.
class MessageBoxesInUse : public ScriptedMessageBoxes {
public:
    MessageBoxesInUse() { setMessageBoxes(this); }
    ~MessageBoxesInUse() override { setMessageBoxes(nullptr); }
    MessageBoxesInUse(const MessageBoxesInUse&) = delete;
    MessageBoxesInUse& operator=(const MessageBoxesInUse&) = delete;
};

// The desktop printer given in use while this lives (nullptr: the real one).
class DesktopPrinterInUse {
public:
    explicit DesktopPrinterInUse(DesktopPrinter* printer) { setDesktopPrinter(printer); }
    ~DesktopPrinterInUse() { setDesktopPrinter(nullptr); }
    DesktopPrinterInUse(const DesktopPrinterInUse&) = delete;
    DesktopPrinterInUse& operator=(const DesktopPrinterInUse&) = delete;
};

// KX41_HOME names the folder while this lives, and is then as it was.
class HomeAt {
public:
    explicit HomeAt(const QString& folder)
        : m_was(qEnvironmentVariableIsSet("KX41_HOME")), m_before(qgetenv("KX41_HOME")) {
        qputenv("KX41_HOME", QFile::encodeName(folder));
    }
    ~HomeAt() {
        if (m_was)
            qputenv("KX41_HOME", m_before);
        else
            qunsetenv("KX41_HOME");
    }
    HomeAt(const HomeAt&) = delete;
    HomeAt& operator=(const HomeAt&) = delete;

private:
    bool m_was;
    QByteArray m_before;
};

// Answers the real print dialog: the first time it shows, printing into the file;
// every later time, Cancel. Counts the times it showed.
class PrintDialogIntoAFile {
public:
    explicit PrintDialogIntoAFile(const QString& file) {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this, file] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            if (m_shown++ > 0) {
                dialog->reject();
                return;
            }
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_TRUE(printers && fileName);
            printers->setCurrentIndex(printers->count() - 1); // printing into a file
            fileName->setText(file);
            dialog->accept();
        });
        m_timer.start();
    }
    int shown() const { return m_shown; }

private:
    QTimer m_timer;
    int m_shown = 0;
};

} // namespace

TEST_F(PrinterJobRun, KeepsTheOrderAndPutsTheFontBack) {
    EXPECT_EQ(runPrinterJob({kFixedPitchFamily, 9}, twoPages), 0);
    ASSERT_EQ(m_printer.jobs().size(), 1u);
    const auto& job = m_printer.lastJob();
    EXPECT_EQ(job.calls, QStringList({"font", "showPrintDialog", "setFont Liberation Mono 9", "print",
                                      "newPage", "print", "endDoc", "setFont Liberation Mono 10"}));
    ASSERT_EQ(job.pages.size(), 2);
    EXPECT_EQ(job.pages[0].lines(), QStringList({"um", "dois"}));
    EXPECT_EQ(job.pages[1].lines(), QStringList({"três"}));
    EXPECT_EQ(job.pages[1].fonts.value(0).pointSizeF(), 9);
    EXPECT_TRUE(job.ended);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(PrinterJobRun, SizeAloneKeepsThePrintersFamily) {
    m_printer.defaultFont = QFont(QStringLiteral("DejaVu Sans Mono"), 11);
    EXPECT_EQ(runPrinterJob({QString(), 12}, twoPages), 0);
    EXPECT_EQ(m_printer.lastJob().fontsSet.value(0).family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(m_printer.lastJob().fontsSet.value(0).pointSizeF(), 12);
    EXPECT_EQ(m_printer.lastJob().fontsSet.value(1).pointSizeF(), 11);
}

TEST_F(PrinterJobRun, NoFontLeavesTheFontAlone) {
    EXPECT_EQ(runPrinterJob({}, twoPages), 0);
    EXPECT_TRUE(m_printer.lastJob().fontsSet.isEmpty());
}

// Every failure ends the job where it happens: nothing is called on the job after it
// and the font is not put back.
TEST_F(PrinterJobRun, ErrorsEndTheJobAtOnce) {
    struct Case {
        const char* name;
        const char* call;
        int error;
        int occurrence;
        OtherErrors others;
        QStringList calls;
        QStringList messages;
    } cases[] = {
        {"cancelled dialog",
         "showPrintDialog",
         kPrinterCancelled,
         1,
         OtherErrors::Report,
         {"font", "showPrintDialog -> 32755"},
         {}},
        {"printer missing at the dialog",
         "showPrintDialog",
         kPrinterError,
         1,
         OtherErrors::Report,
         {"font", "showPrintDialog -> 482"},
         {k482Message}},
        {"printer fails on the second page",
         "print",
         kPrinterError,
         2,
         OtherErrors::Report,
         {"font", "showPrintDialog", "setFont Liberation Mono 9", "print", "newPage", "print -> 482"},
         {k482Message}},
        {"page break refused",
         "newPage",
         5,
         1,
         OtherErrors::Report,
         {"font", "showPrintDialog", "setFont Liberation Mono 9", "print", "newPage -> 5"},
         {"Ocorreu erro  5!"}},
        {"end of document",
         "endDoc",
         32767,
         1,
         OtherErrors::Report,
         {"font", "showPrintDialog", "setFont Liberation Mono 9", "print", "newPage", "print",
          "endDoc -> 32767"},
         {"Ocorreu erro  32767!"}},
        {"quiet job, other error",
         "endDoc",
         70,
         1,
         OtherErrors::Silent,
         {"font", "showPrintDialog", "setFont Liberation Mono 9", "print", "newPage", "print",
          "endDoc -> 70"},
         {}},
        {"quiet job still reports the printer",
         "print",
         kPrinterError,
         1,
         OtherErrors::Silent,
         {"font", "showPrintDialog", "setFont Liberation Mono 9", "print -> 482"},
         {k482Message}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_printer.clearFailures();
        m_boxes.clear();
        m_printer.failAt(QString::fromLatin1(c.call), c.error, c.occurrence);
        EXPECT_EQ(runPrinterJob({kFixedPitchFamily, 9}, twoPages, c.others), c.error);
        EXPECT_EQ(m_printer.lastJob().calls, c.calls);
        EXPECT_FALSE(m_printer.lastJob().ended);
        EXPECT_EQ(m_boxes.texts(), c.messages);
        for (const auto& box : m_boxes.shown()) {
            EXPECT_EQ(box.style, 0);
            EXPECT_EQ(box.title, QStringLiteral("Quillmar"));
        }
    }
}

TEST_F(PrinterJobRun, ErrorOfTheBodyIsReportedWithItsNumber) {
    EXPECT_EQ(runPrinterJob({}, [](PrinterJob&) { return 13; }), 13);
    EXPECT_EQ(m_boxes.texts(), QStringList({"Ocorreu erro  13!"}));
    EXPECT_EQ(m_printer.lastJob().calls, QStringList({"font", "showPrintDialog"}));
}

namespace {

int countPdfPages(const QByteArray& pdf) {
    // Page objects, not the page tree ("/Type /Pages").
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/") +
               pdf.count("/Type /Page>"));
}

} // namespace

// The real job paints into a PDF file: explicit page breaks, and a page that runs
// full continues on the next sheet.
TEST(WidgetPrinterJob, PrintsIntoAPdfFile) {
    MessageBoxesInUse boxes;
    QTemporaryDir dir;
    WidgetDesktopPrinter printer;
    printer.setPdfOutput(dir.filePath(QStringLiteral("relatorio.pdf")));
    DesktopPrinterInUse inUse(&printer);

    QString longPage;
    for (int i = 1; i <= 120; ++i)
        longPage += QStringLiteral("Linha %1 | Favorecido com acentuação\r\n").arg(i, 3);
    const int rc = runPrinterJob({kFixedPitchFamily, 9}, [&](PrinterJob& job) {
        EXPECT_EQ(job.font().family(), kFixedPitchFamily);
        if (int e = job.print(QStringLiteral("\r\n        Relatorio de Cheques Impressos   Pag:01/02")))
            return e;
        if (int e = job.newPage()) return e;
        return job.print(longPage);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(boxes.shown().isEmpty());
    QFile pdf(dir.filePath(QStringLiteral("relatorio.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // One short page, then 121 lines at 9 points: more than one sheet.
    EXPECT_EQ(countPdfPages(bytes), 3);
}

TEST(WidgetPrinterJob, JobEndedByAnErrorPrintsNothing) {
    MessageBoxesInUse boxes;
    QTemporaryDir dir;
    WidgetDesktopPrinter printer;
    printer.setPdfOutput(dir.filePath(QStringLiteral("meio.pdf")));
    DesktopPrinterInUse inUse(&printer);
    const int rc = runPrinterJob({kFixedPitchFamily, 9}, [](PrinterJob& job) {
        job.print(QStringLiteral("primeira página"));
        return 13;
    });
    EXPECT_EQ(rc, 13);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("meio.pdf"))));
    EXPECT_EQ(boxes.texts(), QStringList({"Ocorreu erro  13!"}));
}

TEST(WidgetPrinterJob, CancelInThePrintDialogIsSilent) {
    MessageBoxesInUse boxes;
    DesktopPrinterInUse inUse(nullptr);
    bool sawDialog = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QPrintDialog*>(w)) {
                sawDialog = true;
                dialog->reject();
            }
    });
    bool bodyRan = false;
    EXPECT_EQ(runPrinterJob({kFixedPitchFamily, 9},
                            [&](PrinterJob&) {
                                bodyRan = true;
                                return 0;
                            }),
              kPrinterCancelled);
    EXPECT_TRUE(sawDialog);
    EXPECT_FALSE(bodyRan);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The print dialog's file is never one the program keeps: the operator is told and
// the dialog shows again.
TEST(WidgetPrinterJob, PrintIntoAFileNeverGoesOverTheProgramsOwn) {
    MessageBoxesInUse boxes;
    DesktopPrinterInUse inUse(nullptr);
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("KX41PRN")));
    HomeAt homeAt(home.path());

    // The first time the dialog shows, the printer's folder is chosen; then Cancel.
    PrintDialogIntoAFile dialog(home.filePath(QStringLiteral("kx41prn/folha.pdf")));
    EXPECT_EQ(runPrinterJob({kFixedPitchFamily, 9}, [](PrinterJob&) { return 0; }), kPrinterCancelled);
    EXPECT_EQ(dialog.shown(), 2);
    EXPECT_EQ(
        boxes.texts(),
        QStringList({"folha.pdf é um arquivo do programa e não pode ser substituído.\nEscolha outro nome."}));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("KX41PRN/folha.pdf"))));
}

// Printing into a file is checked before anything is written and replaces the file
// whole, beside and then renamed over it: a hard link of a kept file is refused, an
// earlier file is replaced and its other name keeps the old bytes.
TEST(WidgetPrinterJob, PrintIntoAFileReplacesItWholeOrNotAtAll) {
    MessageBoxesInUse boxes;
    DesktopPrinterInUse inUse(nullptr);
    QTemporaryDir home;
    QTemporaryDir other;
    const QByteArray database = "banco de dados";
    const QByteArray earlier(200000, 'x');
    writeBytes(home.filePath("KX41.MDB"), database);
    writeBytes(other.filePath("anterior.pdf"), earlier);
    ASSERT_EQ(::link(QFile::encodeName(home.filePath("KX41.MDB")).constData(),
                     QFile::encodeName(other.filePath("banco.pdf")).constData()),
              0);
    ASSERT_EQ(::link(QFile::encodeName(other.filePath("anterior.pdf")).constData(),
                     QFile::encodeName(other.filePath("guardado.pdf")).constData()),
              0);
    HomeAt homeAt(home.path());

    const struct {
        const char* what;
        QString chosen;
        bool kept;
    } cases[] = {
        {"a hard link of the database", other.filePath("banco.pdf"), true},
        {"a file printed before", other.filePath("anterior.pdf"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        PrintDialogIntoAFile dialog(c.chosen);
        const int rc = runPrinterJob({kFixedPitchFamily, 9}, [](PrinterJob& job) {
            return job.print(QStringLiteral("Relatorio de Cheques Impressos"));
        });
        EXPECT_EQ(readBytes(home.filePath("KX41.MDB")), database);
        if (c.kept) {
            EXPECT_EQ(rc, kPrinterCancelled);
            EXPECT_EQ(dialog.shown(), 2);
            EXPECT_EQ(boxes.texts(), QStringList({"banco.pdf é um arquivo do programa e não pode ser "
                                                  "substituído.\nEscolha outro nome."}));
        } else {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(dialog.shown(), 1);
            EXPECT_TRUE(boxes.shown().isEmpty());
            const QByteArray printed = readBytes(c.chosen);
            EXPECT_TRUE(printed.startsWith("%PDF"));
            EXPECT_FALSE(printed.contains("xxxx")) << "written over in place";
            EXPECT_EQ(readBytes(other.filePath("guardado.pdf")), earlier);
        }
    }
}

// The file printed into is looked at again as the document is written, against the
// files the dialog found: a name turned into a link to a kept file while the document
// was printed is refused as the dialog refuses it, and nothing is written.
TEST(WidgetPrinterJob, PrintIntoAFileTurnedIntoAKeptFileIsRefusedAsItIsWritten) {
    MessageBoxesInUse boxes;
    DesktopPrinterInUse inUse(nullptr);
    QTemporaryDir home;
    QTemporaryDir other;
    const QByteArray database = "banco de dados";
    writeBytes(home.filePath("KX41.MDB"), database);
    writeBytes(other.filePath("r.pdf"), "anterior");
    HomeAt homeAt(home.path());

    PrintDialogIntoAFile dialog(other.filePath("r.pdf"));
    const int rc = runPrinterJob({kFixedPitchFamily, 9}, [&](PrinterJob& job) {
        // "ln -sfn <app>/KX41.MDB r.new && mv -T r.new r.pdf" between the dialog and the write.
        EXPECT_TRUE(QFile::link(home.filePath("KX41.MDB"), other.filePath("r.new")));
        EXPECT_EQ(::rename(QFile::encodeName(other.filePath("r.new")).constData(),
                           QFile::encodeName(other.filePath("r.pdf")).constData()),
                  0);
        return job.print(QStringLiteral("Relatorio de Cheques Impressos"));
    });
    EXPECT_EQ(rc, kPrinterCancelled);
    EXPECT_EQ(dialog.shown(), 1);
    EXPECT_EQ(
        boxes.texts(),
        QStringList({"r.pdf é um arquivo do programa e não pode ser substituído.\nEscolha outro nome."}));
    EXPECT_EQ(readBytes(home.filePath("KX41.MDB")), database);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"KX41.MDB"}));
}

// A folder that takes no new file still takes the print into a file written over the
// file itself, as the report's Save As does, with the same refusals: never through a
// file of two names.
TEST(WidgetPrinterJob, PrintIntoAFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
    MessageBoxesInUse boxes;
    DesktopPrinterInUse inUse(nullptr);
    QTemporaryDir home;
    QTemporaryDir other;
    HomeAt homeAt(home.path());
    const QByteArray earlier(200000, 'x');
    writeBytes(other.filePath("rel.pdf"), earlier);
    writeBytes(other.filePath("dois.pdf"), earlier);
    ASSERT_EQ(::link(QFile::encodeName(other.filePath("dois.pdf")).constData(),
                     QFile::encodeName(other.filePath("segundo.pdf")).constData()),
              0);
    const struct {
        const char* what;
        QString chosen;
        int rc;
        QStringList messages;
    } cases[] = {
        {"a file printed before", other.filePath("rel.pdf"), 0, {}},
        {"a file of two names", other.filePath("dois.pdf"), 75, {"Ocorreu erro  75!"}},
    };
    ImmutableFlag refusing(other.path());
    if (!refusing.isSet()) GTEST_SKIP() << "the file system keeps no immutable flag here";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        PrintDialogIntoAFile dialog(c.chosen);
        EXPECT_EQ(runPrinterJob({kFixedPitchFamily, 9},
                                [](PrinterJob& job) {
                                    return job.print(QStringLiteral("Relatorio de Cheques Impressos"));
                                }),
                  c.rc);
        EXPECT_EQ(boxes.texts(), c.messages);
        const QByteArray after = readBytes(c.chosen);
        if (c.rc == 0) {
            EXPECT_TRUE(after.startsWith("%PDF"));
            EXPECT_FALSE(after.contains("xxxx")) << "not cut before it was written";
        } else {
            EXPECT_EQ(after, earlier);
        }
    }
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"dois.pdf", "rel.pdf", "segundo.pdf"}));
}

// A kept name that is a link to a file not made yet: printing into the file it leads to
// would make it. The job's own list of kept files finds the link, with no Save As before.
TEST(WidgetPrinterJob, PrintIntoAFileNeverMakesTheFileAKeptLinkLeadsTo) {
    MessageBoxesInUse boxes;
    DesktopPrinterInUse inUse(nullptr);
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("outra")));
    ASSERT_TRUE(QFile::link(home.filePath("outra/logo-novo.bmp"), home.filePath("nvlg01.bmp")));
    HomeAt homeAt(home.path());

    for (const QString& chosen : {home.filePath("outra/logo-novo.bmp"), home.filePath("nvlg01.bmp")}) {
        SCOPED_TRACE(chosen.toStdString());
        boxes.clear();
        PrintDialogIntoAFile dialog(chosen);
        EXPECT_EQ(runPrinterJob({kFixedPitchFamily, 9}, [](PrinterJob&) { return 0; }), kPrinterCancelled);
        EXPECT_EQ(dialog.shown(), 2);
        EXPECT_EQ(boxes.texts(), QStringList({QFileInfo(chosen).fileName() +
                                              " é um arquivo do programa e não pode ser substituído.\n"
                                              "Escolha outro nome."}));
        EXPECT_FALSE(QFileInfo::exists(home.filePath("outra/logo-novo.bmp")));
    }
}

// A document that cannot replace the file named is told with its error and leaves no
// file.
TEST(WidgetPrinterJob, PrintIntoAFileThatCannotBeReplacedIsTold) {
    MessageBoxesInUse boxes;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("trancada")));
    WidgetDesktopPrinter printer;
    DesktopPrinterInUse inUse(&printer);
    const struct {
        const char* what;
        QString file;
        bool immutableFolder;
    } cases[] = {
        {"a folder not made", dir.filePath("sem-pasta/relatorio.pdf"), false},
        // Last: where the flag cannot be set, the row before it has run.
        {"a folder that takes no new file", dir.filePath("trancada/relatorio.pdf"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        std::optional<ImmutableFlag> refusing;
        if (c.immutableFolder) {
            refusing.emplace(dir.filePath("trancada"));
            if (!refusing->isSet()) GTEST_SKIP() << "the file system keeps no immutable flag here";
        }
        printer.setPdfOutput(c.file);
        EXPECT_EQ(runPrinterJob({kFixedPitchFamily, 9},
                                [](PrinterJob& job) { return job.print(QStringLiteral("Relatorio")); }),
                  75);
        EXPECT_EQ(boxes.texts(), QStringList({"Ocorreu erro  75!"}));
        EXPECT_FALSE(QFileInfo::exists(c.file));
    }
}

// The document is painted into a scratch file and read back before it replaces the file
// named: a document that cannot be read back is a failed print, and the earlier file
// stays as it was.
TEST(WidgetPrinterJob, DocumentThatCannotBeReadBackReplacesNothing) {
    MessageBoxesInUse boxes;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("rascunhos")));
    const QByteArray earlier = "relatorio de ontem";
    writeBytes(dir.filePath("relatorio.pdf"), earlier);
    WidgetDesktopPrinter printer;
    printer.setPdfOutput(dir.filePath("relatorio.pdf"));
    DesktopPrinterInUse inUse(&printer);
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.filePath("rascunhos")));

    // The scratch document laid down before the job paints it, its reads refused.
    std::unique_ptr<RefusedOpening> unreadable;
    const int rc = runPrinterJob({kFixedPitchFamily, 9}, [&](PrinterJob& job) {
        const QStringList scratch =
            QDir(dir.filePath("rascunhos")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        EXPECT_EQ(scratch.size(), 1);
        const QString document = dir.filePath("rascunhos/" + scratch.value(0) + "/documento.pdf");
        writeBytes(document, QByteArray());
        unreadable = std::make_unique<RefusedOpening>(document, RefusedOpening::Reads);
        return job.print(QStringLiteral("Relatorio"));
    });
    const bool refused = unreadable && unreadable->isSet();
    unreadable.reset();
    if (tmpdir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdir);
    if (!refused) GTEST_SKIP() << "the kernel asks no listener before a file is read";

    EXPECT_EQ(rc, kPrinterError);
    EXPECT_EQ(boxes.texts(), QStringList({k482Message}));
    EXPECT_EQ(readBytes(dir.filePath("relatorio.pdf")), earlier);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"relatorio.pdf"}));
}
