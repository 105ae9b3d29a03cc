#include "platform/FileIdentity.h"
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
    ASSERT_TRUE(QDir(at("outra")).mkpath("."));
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
    } cases[] = {
        {"a hard link of the printer's memory", at("memoria.txt")},
        {"a hard link of its paper mark", at("trancada/papel.txt")},
        {"a hard link of its diary", at("diario.txt")},
        {"a new name where a folder of the printer leads", at("longe/arquivo/novo.txt")},
        // Last: where no bind mount can be made, the rows before it have run.
        {"a sheet through a bind mount of the paper", at("vista/000001.txt"), true},
        {"a new sheet through a bind mount of the paper", at("vista/000001-cheque.txt"), true},
    };
    const QMap<QString, QByteArray> before = printers();
    std::optional<BindMount> paper;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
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

// The printer replaces its memory and paper mark as it works, a new file each time: the
// file its folder holds now is kept, though the dialog's listing met an older one.
TEST_F(KeptFileSpellings, ThePrintersFilesReplacedSinceTheListingAreKeptAsTheyAreNow) {
    writeBytes(at("prn/papel.ini"), "[Papel]\r\n");
    m_kept = withEntriesFound(m_kept.request());
    for (const char* name : {"memoria.ini", "papel.ini"}) {
        SCOPED_TRACE(name);
        const QString file = at("prn/") + QLatin1String(name);
        writeBytes(at("prn/novo"), "trocado");
        ASSERT_TRUE(QFile::remove(file) && QFile::rename(at("prn/novo"), file));
        const QString other = at("outro-") + QLatin1String(name);
        hardLink(file, other);
        EXPECT_TRUE(saveReportAs(other).isEmpty());
        EXPECT_EQ(m_boxes.texts(), QStringList({QFileInfo(other).fileName() + kRefused}));
        EXPECT_EQ(readBytes(file), "trocado");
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
