#include "platform/FileIdentity.h"
#include "platform/AppFolder.h"
#include "platform/FileDialog.h"
#include "platform/FileWrite.h"
#include "platform/MessageBox.h"

#include "support/BindMount.h"
#include "support/FileBytes.h"
#include "support/ImmutableFlag.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/mount.h>
#include <unistd.h>

using namespace platform;

namespace {

void symlinkTo(const QString& target, const QString& link) {
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

void hardLink(const QString& file, const QString& link) {
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
}

const QByteArray kReport = "relatorio novo\r\n";
const QString kRefused =
    QStringLiteral(" é um arquivo do programa e não pode ser substituído.\nEscolha outro nome.");

// An application folder with its files reached in every way a name can reach them:
// its printer's folder is a link elsewhere, one copy file is a link, a real subfolder
// holds reports. Each case asks the Save As of a report and writes what it answers,
// as "Criar Agora" does.
class KeptFileSpellings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_base.isValid());
        QDir base(m_base.path());
        ASSERT_TRUE(base.mkpath("app/relatorios") && base.mkpath("prn/papel") && base.mkpath("trancada") &&
                    base.mkpath("longe/fundo") && base.mkpath("longe/app"));
        writeBytes(at("app/KX41.MDB"), "banco de dados");
        writeBytes(at("app/KX41.ini"), "[Config]\r\n");
        writeBytes(at("app/relatorio.txt"), "relatorio velho");
        writeBytes(at("app/kx41"), "o programa");
        writeBytes(at("prn/memoria.ini"), "memoria");
        writeBytes(at("prn/papel/000001.txt"), "folha");
        writeBytes(at("copia.txt"), "copia do dia");
        writeBytes(at("longe/app/KX41.ini"), "outro");
        symlinkTo(at("prn"), at("app/KX41PRN"));
        symlinkTo(at("copia.txt"), at("app/cop1503.24"));

        setMessageBoxes(&m_boxes);
        setFileDialogs(&m_dialogs);
        m_request.filter = QStringLiteral("Arquivo Texto (*.txt)|*.txt|Todos os Arquivos (*.*)|*.*");
        m_request.defaultSuffix = QStringLiteral("txt");
        KeptRequest keeping = programFilesRequest(at("app"));
        // The program's own executable stands in the application folder here; the
        // real one is asked about only, never written.
        keeping.files = QStringList({at("app/kx41")});
        m_kept = withEntriesFound(keeping);
    }
    void TearDown() override {
        setFileDialogs(nullptr);
        setMessageBoxes(nullptr);
        QDir::setCurrent(QDir::tempPath());
    }

    QString at(const QString& name) const { return m_base.filePath(name); }

    QMap<QString, QByteArray> keptBytes() const {
        QMap<QString, QByteArray> bytes;
        for (const char* name : {"app/KX41.MDB", "app/KX41.ini", "app/kx41", "prn/memoria.ini",
                                 "prn/papel/000001.txt", "copia.txt"})
            bytes.insert(QString::fromLatin1(name), readBytes(at(QString::fromLatin1(name))));
        return bytes;
    }

    // Answers what the Save As answered; writes the report there as the report does.
    QString saveReportAs(const QString& chosen) {
        m_dialogs.clear();
        m_boxes.clear();
        m_dialogs.queueFileName(chosen);
        m_dialogs.queueCancel();
        m_boxes.queueAnswer(vbYes);
        const QString answer = askSaveAsFileName(m_request, m_kept, at("app"));
        if (!answer.isEmpty())
            EXPECT_EQ(replaceFile(answer, kReport, {.inPlaceWhenRefused = true, .keptFiles = &m_kept}),
                      FileWrite::Done);
        return answer;
    }

    QTemporaryDir m_base;
    ScriptedMessageBoxes m_boxes;
    ScriptedFileDialogs m_dialogs;
    SaveAsRequest m_request;
    KeptFiles m_kept;
};

} // namespace

TEST_F(KeptFileSpellings, EachSpellingOfAKeptFileIsRefusedAndNothingIsWritten) {
    hardLink(at("app/KX41.MDB"), at("ligado.txt"));
    hardLink(at("app/KX41.MDB"), at("trancada/ligado.txt"));
    symlinkTo(at("app/KX41.ini"), at("atalho.txt"));
    symlinkTo(at("elo2.txt"), at("elo1.txt"));
    symlinkTo(at("app/KX41.MDB"), at("elo2.txt"));
    symlinkTo(at("app/relatorios"), at("t"));
    symlinkTo(QStringLiteral("t/../KX41.ini"), at("volta.txt"));
    symlinkTo(at("app/KX41PRN"), at("impressora"));
    symlinkTo(at("app/kx41"), at("programa.bin"));
    const struct {
        const char* what;
        QString chosen;
        bool immutableFolder = false;
    } cases[] = {
        {"a hard link", at("ligado.txt")},
        {"a link", at("atalho.txt")},
        {"a chain of links", at("elo1.txt")},
        {"<link>/.. in a link's target", at("volta.txt")},
        {"<link>/.. in a typed name", at("t/../KX41.MDB")},
        {"another letter case", at("app/kx41.INI")},
        {"a missing folder under a link", at("impressora/nova/r.txt")},
        {"the printer's folder itself a link", at("prn/memoria.ini")},
        {"a sheet reached through a link to the printer's folder", at("impressora/papel/000001.txt")},
        {"a name below the printer's folder in another letter case", at("app/kx41prn/papel/000002.txt")},
        {"a copy file that is a link", at("copia.txt")},
        {"the executable", at("programa.bin")},
        // Last: where the flag cannot be set, the rows before it have run.
        {"a hard link in a folder refusing new files", at("trancada/ligado.txt"), true},
    };
    const QMap<QString, QByteArray> before = keptBytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<ImmutableFlag> refusing;
        if (c.immutableFolder) {
            refusing.emplace(QFileInfo(c.chosen).path());
            if (!refusing->isSet()) GTEST_SKIP() << "the file system keeps no immutable flag here";
        }
        EXPECT_TRUE(saveReportAs(c.chosen).isEmpty());
        EXPECT_EQ(m_boxes.texts(), QStringList({QFileInfo(c.chosen).fileName() + kRefused}));
        EXPECT_EQ(keptBytes(), before);
    }
}

TEST_F(KeptFileSpellings, OtherFilesAreWrittenWhereTheirNamesLead) {
    ASSERT_TRUE(QDir(at("outra")).mkpath(".") && QDir(at("prnx")).mkpath("."));
    symlinkTo(at("longe/fundo"), at("s"));
    symlinkTo(QStringLiteral("s/../app/KX41.ini"), at("desvio.txt"));
    const struct {
        const char* what;
        QString chosen;
        QString lands;
        bool existed;
    } cases[] = {
        {"an ordinary earlier report", at("app/relatorio.txt"), at("app/relatorio.txt"), true},
        {"a new report in the application folder", at("app/novo.txt"), at("app/novo.txt"), false},
        {"a name shaped like a copy file in another folder", at("outra/cop1503.24"), at("outra/cop1503.24"),
         false},
        {"a link through <link>/.. to a file elsewhere", at("desvio.txt"), at("longe/app/KX41.ini"), true},
        {"a folder beside the printer's whose name only begins like it", at("prnx/r.txt"), at("prnx/r.txt"),
         false},
    };
    const QMap<QString, QByteArray> before = keptBytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(saveReportAs(c.chosen), c.chosen);
        EXPECT_EQ(m_boxes.texts().size(), c.existed ? 1 : 0);
        EXPECT_EQ(readBytes(c.lands), kReport);
        EXPECT_EQ(keptBytes(), before);
    }
}

// A folder reached through a bind mount is the same folder: the application folder,
// and the printer's folder with everything under it.
TEST_F(KeptFileSpellings, BindMountsAreTheFoldersTheyShow) {
    const struct {
        const char* what;
        QString folder;
        QString chosen;
    } cases[] = {
        {"the settings in the application folder", at("app"), QStringLiteral("KX41.ini")},
        {"a sheet in the printer's folder", at("prn"), QStringLiteral("papel/000001.txt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString view = at("vista");
        ASSERT_TRUE(QDir(view).mkpath("."));
        if (::mount(QFile::encodeName(c.folder).constData(), QFile::encodeName(view).constData(), nullptr,
                    MS_BIND, nullptr) != 0)
            GTEST_SKIP() << "a bind mount needs root and a mount namespace that allows it";
        const QMap<QString, QByteArray> before = keptBytes();
        EXPECT_TRUE(saveReportAs(view + u'/' + c.chosen).isEmpty());
        EXPECT_EQ(m_boxes.texts(), QStringList({QFileInfo(c.chosen).fileName() + kRefused}));
        EXPECT_EQ(keptBytes(), before);
        ::umount2(QFile::encodeName(view).constData(), MNT_DETACH);
    }
}

// A kept name that is itself a link to a file not made yet: the file would be made where
// the link leads, so that name is kept as well as the link's own.
TEST_F(KeptFileSpellings, AKeptLinkToAFileNotMadeYetKeepsWhereItLeads) {
    ASSERT_TRUE(QDir(at("app")).mkdir("outra"));
    symlinkTo(at("app/outra/logo-novo.bmp"), at("app/nvlg01.bmp"));
    m_kept = withEntriesFound(m_kept.request());
    for (const QString& chosen : {at("app/nvlg01.bmp"), at("app/outra/logo-novo.bmp")}) {
        SCOPED_TRACE(chosen.toStdString());
        EXPECT_TRUE(saveReportAs(chosen).isEmpty());
        EXPECT_EQ(m_boxes.texts(), QStringList({QFileInfo(chosen).fileName() + kRefused}));
        EXPECT_FALSE(QFileInfo::exists(at("app/outra/logo-novo.bmp")));
    }
}

// Entries the listing found (a copy file, a kept name spelt otherwise, the file a kept
// link leads to) are refused under a hard link of theirs elsewhere too.
TEST_F(KeptFileSpellings, HardLinksOfTheEntriesTheListingFoundAreRefused) {
    writeBytes(at("app/cop1603.24"), "copia de outro dia");
    writeBytes(at("app/Kx41.INI"), "[Config]\r\n");
    m_kept = withEntriesFound(m_kept.request());
    const struct {
        const char* what;
        QString file;
    } cases[] = {
        {"a copy file", at("app/cop1603.24")},
        {"a kept name spelt otherwise", at("app/Kx41.INI")},
        {"the file a kept link leads to", at("copia.txt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = readBytes(c.file);
        const QString other = at(QStringLiteral("outra-%1.txt").arg(QFileInfo(c.file).fileName()));
        hardLink(c.file, other);
        EXPECT_TRUE(saveReportAs(other).isEmpty());
        EXPECT_EQ(m_boxes.texts(), QStringList({QFileInfo(other).fileName() + kRefused}));
        EXPECT_EQ(readBytes(c.file), bytes);
    }
}

// The printer's folder named by a link in another letter case, its target reached
// through a bind mount: still the printer's folder.
TEST_F(KeptFileSpellings, APrinterFolderLinkSpeltOtherwiseIsKeptThroughABindMount) {
    ASSERT_TRUE(QFile::remove(at("app/KX41PRN")));
    symlinkTo(at("prn"), at("app/kx41prn"));
    m_kept = withEntriesFound(m_kept.request());
    const QString view = at("vista");
    ASSERT_TRUE(QDir(view).mkpath("."));
    const BindMount printer(at("prn"), view);
    if (!printer.isMounted()) GTEST_SKIP() << "a bind mount needs root and a mount namespace";
    const QMap<QString, QByteArray> before = keptBytes();
    for (const QString& chosen : {view + "/papel/000001.txt", view + "/papel/000002.txt"}) {
        SCOPED_TRACE(chosen.toStdString());
        EXPECT_TRUE(saveReportAs(chosen).isEmpty());
        EXPECT_EQ(m_boxes.texts(), QStringList({QFileInfo(chosen).fileName() + kRefused}));
    }
    EXPECT_EQ(keptBytes(), before);
    EXPECT_FALSE(QFileInfo::exists(at("prn/papel/000002.txt")));
}

// The application folder named through a link, as KX41_HOME may name it: the names it
// keeps that are not made yet are kept through the link and through the folder itself.
TEST(ProgramFiles, AFolderNamedThroughALinkKeepsItsNamesNotMadeYet) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    writeBytes(dir.filePath("real/KX41.MDB"), "banco de dados");
    symlinkTo(dir.filePath("real"), dir.filePath("kx41"));
    qputenv("KX41_HOME", QFile::encodeName(dir.filePath("kx41")));
    const KeptFiles kept = programFiles(applicationFolder());
    qunsetenv("KX41_HOME");
    for (const char* folder : {"kx41", "real"})
        for (const char* name : {"cop1503.24", "KX41.lock", "KX41.MDB-journal", "relatorio.txt"}) {
            const QString path = dir.filePath(QString::fromLatin1(folder) + u'/' + QString::fromLatin1(name));
            SCOPED_TRACE(path.toStdString());
            EXPECT_EQ(isKeptFile(path, kept), qstrcmp(name, "relatorio.txt") != 0);
        }
}

// A file is its device and its inode: two fresh file systems number their files alike,
// and a file on one is no file of the other.
TEST(FileId, TheSameInodeNumberOnAnotherDeviceIsAnotherFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString app = dir.filePath("app");
    const QString other = dir.filePath("outro");
    ASSERT_TRUE(QDir(app).mkpath(".") && QDir(other).mkpath("."));
    if (::mount("tmpfs", QFile::encodeName(app).constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "a tmpfs can be mounted only by root";
    if (::mount("tmpfs", QFile::encodeName(other).constData(), "tmpfs", 0, "size=1m") != 0) {
        ::umount2(QFile::encodeName(app).constData(), MNT_DETACH);
        GTEST_SKIP() << "a tmpfs can be mounted only by root";
    }
    writeBytes(app + "/KX41.MDB", "banco de dados");
    writeBytes(other + "/relatorio.txt", "relatorio");
    const KeptFiles kept = programFiles(app);
    const std::optional<FileId> database = fileIdOf(app + "/KX41.MDB");
    const std::optional<FileId> report = fileIdOf(other + "/relatorio.txt");
    const bool numberedAlike = database && report && database->inode == report->inode &&
                               fileIdOf(app)->inode == fileIdOf(other)->inode;
    if (numberedAlike) {
        EXPECT_NE(database, report);
        EXPECT_FALSE(isKeptFile(other + "/relatorio.txt", kept)) << "not the database";
        EXPECT_FALSE(isKeptFile(other + "/KX41.ini", kept)) << "not in the application folder";
        EXPECT_TRUE(isKeptFile(app + "/KX41.ini", kept));
    }
    ::umount2(QFile::encodeName(other).constData(), MNT_DETACH);
    ::umount2(QFile::encodeName(app).constData(), MNT_DETACH);
    if (!numberedAlike) GTEST_SKIP() << "this kernel's tmpfs numbers its files apart";
}

// The printer's folder is kept whole by identity, as the application folder is: its own
// files wherever a hard link shows them, and the folders in it however they are reached.
// Its sheets are not listed for it.
TEST_F(KeptFileSpellings, ThePrintersFilesAndFoldersAreKeptByIdentity) {
    writeBytes(at("prn/papel.ini"), "[Papel]\r\n");
    writeBytes(at("prn/diario.log"), "diario\r\n");
    ASSERT_TRUE(QDir(at("longe/arquivo")).mkpath(".") && QDir(at("vista")).mkpath("."));
    symlinkTo(at("longe/arquivo"), at("prn/arquivo"));
    hardLink(at("prn/memoria.ini"), at("memoria.txt"));
    hardLink(at("prn/papel.ini"), at("trancada/papel.txt"));
    hardLink(at("prn/diario.log"), at("diario.txt"));
    // The printer's folder as the dialog opening now would list it.
    m_kept = withEntriesFound(m_kept.request());
    const auto printers = [this] {
        QMap<QString, QByteArray> bytes = keptBytes();
        for (const char* name : {"prn/papel.ini", "prn/diario.log"})
            bytes.insert(QString::fromLatin1(name), readBytes(at(QString::fromLatin1(name))));
        return bytes;
    };
    const struct {
        const char* what;
        QString chosen;
        bool boundPaper = false;
        // The printer's folder as the application folder spells it.
        QString printerFolder = QStringLiteral("KX41PRN");
    } cases[] = {
        {"a hard link of the printer's memory", at("memoria.txt")},
        {"a hard link of its paper mark", at("trancada/papel.txt")},
        {"a hard link of its diary", at("diario.txt")},
        {"a new name where a folder of the printer leads", at("longe/arquivo/novo.txt")},
        {"a hard link of the memory, the printer's folder spelt kx41prn", at("memoria.txt"), false,
         QStringLiteral("kx41prn")},
        // Last: where no bind mount can be made, the rows before it have run.
        {"a sheet through a bind mount of the paper", at("vista/000001.txt"), true},
        {"a new sheet through a bind mount of the paper", at("vista/000001-cheque.txt"), true},
    };
    const QMap<QString, QByteArray> before = printers();
    std::optional<BindMount> paper;
    QString spelt = QStringLiteral("KX41PRN");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.printerFolder != spelt) {
            ASSERT_TRUE(QFile::rename(at("app/" + spelt), at("app/" + c.printerFolder)));
            spelt = c.printerFolder;
            m_kept = withEntriesFound(m_kept.request());
        }
        if (c.boundPaper && !paper) {
            paper.emplace(at("prn/papel"), at("vista"));
            if (!paper->isMounted()) GTEST_SKIP() << "a bind mount needs root and a mount namespace";
        }
        EXPECT_TRUE(saveReportAs(c.chosen).isEmpty());
        EXPECT_EQ(m_boxes.texts(), QStringList({QFileInfo(c.chosen).fileName() + kRefused}));
        EXPECT_EQ(printers(), before);
    }
    EXPECT_FALSE(QFile::exists(at("longe/arquivo/novo.txt")));
    EXPECT_FALSE(QFile::exists(at("prn/papel/000001-cheque.txt")));
}

// The printer replaces its memory and paper mark as it works, a new file each time, and
// adds to its diary: the file its folder holds now is kept, though the dialog's listing
// met an older one. The printer finds its folder in any letter case, so a link to it is
// spelt both ways; as installed it is a plain folder under its own name.
TEST_F(KeptFileSpellings, ThePrintersFilesWrittenSinceTheListingAreKeptAsTheyAreNow) {
    writeBytes(at("prn/papel.ini"), "[Papel]\r\n");
    writeBytes(at("prn/diario.log"), "diario\r\n");
    const struct {
        QString entry; // the printer's folder as the application folder names it
        bool plain;    // a folder there, not a link to "prn"
        const char* name;
        bool replaced; // a new file renamed over it; else added to
    } cases[] = {
        {QStringLiteral("KX41PRN"), false, "memoria.ini", true},
        {QStringLiteral("KX41PRN"), false, "papel.ini", true},
        {QStringLiteral("kx41prn"), false, "memoria.ini", true},
        {QStringLiteral("kx41prn"), false, "papel.ini", true},
        {QStringLiteral("KX41PRN"), true, "memoria.ini", true},
        {QStringLiteral("KX41PRN"), true, "papel.ini", true},
        {QStringLiteral("KX41PRN"), true, "diario.log", false},
    };
    QString entry = QStringLiteral("KX41PRN");
    bool plain = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.toStdString() + (c.plain ? " folder/" : " link/") + c.name);
        if (c.entry != entry || c.plain != plain) {
            if (plain)
                ASSERT_TRUE(QFile::rename(at("app/" + entry), at("prn")));
            else
                ASSERT_TRUE(QFile::remove(at("app/" + entry)));
            if (c.plain)
                ASSERT_TRUE(QFile::rename(at("prn"), at("app/" + c.entry)));
            else
                symlinkTo(at("prn"), at("app/" + c.entry));
            entry = c.entry;
            plain = c.plain;
        }
        const QString folder = plain ? at("app/" + entry) : at("prn");
        m_kept = withEntriesFound(m_kept.request());
        const QString file = folder + u'/' + QLatin1String(c.name);
        QByteArray now;
        if (c.replaced) {
            now = "trocado";
            writeBytes(folder + "/novo", now);
            ASSERT_TRUE(QFile::remove(file) && QFile::rename(folder + "/novo", file));
        } else {
            now = readBytes(file) + "mais\r\n";
            ASSERT_EQ(appendToFile(file, "mais\r\n"), FileWrite::Done);
        }
        const QString other = at("outro-" + c.entry + (plain ? "-pasta-" : "-elo-") + QLatin1String(c.name));
        hardLink(file, other);
        EXPECT_TRUE(saveReportAs(other).isEmpty());
        EXPECT_EQ(m_boxes.texts(), QStringList({QFileInfo(other).fileName() + kRefused}));
        EXPECT_EQ(readBytes(file), now);
    }
}

// The program's files as the application keeps them: the executable it runs from, in
// whatever way it is named.
TEST(ProgramFiles, TheRunningExecutableIsKept) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    symlinkTo(QCoreApplication::applicationFilePath(), dir.filePath("programa"));
    const KeptFiles kept = programFiles(dir.path());
    EXPECT_TRUE(isKeptFile(dir.filePath("programa"), kept));
    EXPECT_TRUE(isKeptFile(QCoreApplication::applicationFilePath(), kept));
    EXPECT_FALSE(isKeptFile(dir.filePath("outro"), kept));
}

// Where a name leads, taken as the kernel takes it.
TEST(Landing, NamesAreFollowedAsTheKernelFollowsThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = QDir(dir.path()).canonicalPath();
    ASSERT_TRUE(QDir(base).mkpath("a/b") && QDir(base).mkpath("c"));
    writeBytes(base + "/c/f", "f");
    symlinkTo("a/b", base + "/ab");
    symlinkTo("../c/f", base + "/a/lf");
    symlinkTo(base + "/volta", base + "/ida");
    symlinkTo(base + "/ida", base + "/volta");
    // As many links one after another as the kernel follows, and one more.
    symlinkTo("c/f", base + "/elo1");
    for (int i = 2; i <= 41; ++i)
        symlinkTo(QStringLiteral("elo%1").arg(i - 1), base + QStringLiteral("/elo%1").arg(i));
    const struct {
        const char* what;
        QString name;
        bool resolved;
        QString existing;
        QStringList missing;
    } cases[] = {
        {"a file", base + "/c/f", true, base + "/c/f", {}},
        {"'..' after a link is taken where it leads", base + "/ab/../lf", true, base + "/c/f", {}},
        {"a relative link from its own folder", base + "/a/lf", true, base + "/c/f", {}},
        {"a name not made yet", base + "/ab/novo", true, base + "/a/b", {"novo"}},
        {"a missing folder", base + "/c/x/y", true, base + "/c", {"x", "y"}},
        {"a loop", base + "/ida", false, {}, {}},
        {"a name below a file", base + "/c/f/g", false, {}, {}},
        {"'..' below a file", base + "/c/f/../x", false, {}, {}},
        {"a chain of 40 links", base + "/elo40", true, base + "/c/f", {}},
        {"a chain of 41 links", base + "/elo41", false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Landing landing = landingOf(c.name);
        EXPECT_EQ(landing.resolved, c.resolved);
        if (!c.resolved) continue;
        EXPECT_EQ(landing.existing, c.existing);
        EXPECT_EQ(landing.missing, c.missing);
    }
}
