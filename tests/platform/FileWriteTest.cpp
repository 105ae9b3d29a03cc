#include "platform/FileWrite.h"
#include "platform/FileIdentity.h"

#include "support/FifoWatchdog.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/ImmutableFlag.h"
#include "support/NamingRoutes.h"
#include "support/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::FileWrite;
using platform::Replacing;

namespace {

QStringList entries(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Text of a given size, lines and all, so that a cut shows.
QByteArray text(int size, char letter) {
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += QByteArray(40, letter) + "\r\n";
    return bytes.left(size);
}

class FileWriteOnAFullDisk : public ::testing::TestWithParam<Filling> {
protected:
    void SetUp() override {
        if (!m_folder.usable()) GTEST_SKIP() << "a tmpfs can be mounted only by root";
    }
    QString path(const QString& name) const { return m_folder.path() + u'/' + name; }

    FillingFolder m_folder{GetParam()};
};

} // namespace

// Small writes are the ones Qt keeps in its buffer until the commit, where a full disk
// went unnoticed; a large one goes to the disk at once.
TEST_P(FileWriteOnAFullDisk, ReplacedFileKeepsItsOldBytesAndTheFailureIsTold) {
    const struct {
        const char* name;
        int oldSize;
        int newSize;
    } cases[] = {
        {"small file, small change", 189, 200},
        {"small file, large change", 189, 25000},
        {"large file, small change", 25000, 150},
        {"empty file", 0, 100},
    };
    for (const auto& c : cases)
        writeBytes(path(QString::fromLatin1(c.name)), text(c.oldSize, 'a'));
    const QStringList before = m_folder.files();
    m_folder.fill();

    for (const auto& c : cases) {
        const QString file = path(QString::fromLatin1(c.name));
        EXPECT_EQ(platform::replaceFile(file, text(c.newSize, 'b')), FileWrite::NotWritten) << c.name;
        EXPECT_EQ(readBytes(file), text(c.oldSize, 'a')) << c.name;
    }
    EXPECT_EQ(m_folder.files(), before) << "nothing is left beside the files";
}

// Appends are not flushed to the disk one by one: a disk refuses them at the write.
using AppendOnAFullDisk = FileWriteOnAFullDisk;

TEST_P(AppendOnAFullDisk, RecordThatDoesNotGoInWholeIsTakenOut) {
    // Larger than a page, so that a real disk takes part of it before it is full.
    const QByteArray record = text(6000, 'r');
    writeBytes(path("diario.log"), text(189, 'a'));
    m_folder.fill();

    EXPECT_EQ(platform::appendToFile(path("diario.log"), record), FileWrite::NotWritten);
    EXPECT_EQ(readBytes(path("diario.log")), text(189, 'a'));
    EXPECT_EQ(platform::appendToFile(path("novo.txt"), record), FileWrite::NotWritten);
    EXPECT_FALSE(QFile::exists(path("novo.txt"))) << "a file made for the record goes again";
}

INSTANTIATE_TEST_SUITE_P(Disks, FileWriteOnAFullDisk, kEveryFilling, fillingName);
INSTANTIATE_TEST_SUITE_P(Disks, AppendOnAFullDisk,
                         ::testing::Values(Filling::NoRoom, Filling::RoomForAFewBytes, Filling::RealTmpfs),
                         fillingName);
// A file system may tell a lost write only when the file is closed.
INSTANTIATE_TEST_SUITE_P(Closing, FileWriteOnAFullDisk, ::testing::Values(Filling::CloseFails), fillingName);
INSTANTIATE_TEST_SUITE_P(Closing, AppendOnAFullDisk, ::testing::Values(Filling::CloseFails), fillingName);

TEST(FileWrite, ReplacedFileKeepsItsPermissionsAndLinks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("KX41.ini");
    writeBytes(file, "velho");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    ASSERT_EQ(platform::replaceFile(file, "novo"), FileWrite::Done);
    EXPECT_EQ(readBytes(file), "novo");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Through a link the file it points at is replaced; the link stays.
    const QString link = dir.filePath("atalho.ini");
    ASSERT_TRUE(QFile::link(file, link));
    ASSERT_EQ(platform::replaceFile(link, "pelo atalho"), FileWrite::Done);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(file), "pelo atalho");

    // A new file, and nothing left beside it.
    ASSERT_EQ(platform::replaceFile(dir.filePath("novo.txt"), ""), FileWrite::Done);
    EXPECT_EQ(readBytes(dir.filePath("novo.txt")), "");
    QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    EXPECT_EQ(names, QStringList({"KX41.ini", "atalho.ini", "novo.txt"}));

    // A folder, or no folder at all, takes no file.
    EXPECT_EQ(platform::replaceFile(dir.path(), "x"), FileWrite::NotOpened);
    EXPECT_EQ(platform::replaceFile(dir.filePath("sem-pasta/x.txt"), "x"), FileWrite::NotOpened);
    EXPECT_EQ(platform::appendToFile(dir.filePath("sem-pasta/x.txt"), "x"), FileWrite::NotOpened);
}

TEST(FileWrite, AppendedRecordsFollowOneAnother) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("cop1503.24");
    ASSERT_EQ(platform::appendToFile(file, "\"um\"\r\n"), FileWrite::Done);
    ASSERT_EQ(platform::appendToFile(file, "\"dois\"\r\n"), FileWrite::Done);
    EXPECT_EQ(readBytes(file), "\"um\"\r\n\"dois\"\r\n");
}

TEST(FileWrite, ChainOfLinksReplacesTheFileItEndsAt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("dados"));
    const QString file = dir.filePath("dados/KX41.ini");
    writeBytes(file, "velho");
    // A relative link in the middle, an absolute one in front.
    ASSERT_EQ(::symlink("dados/KX41.ini", QFile::encodeName(dir.filePath("meio.ini")).constData()), 0);
    ASSERT_TRUE(QFile::link(dir.filePath("meio.ini"), dir.filePath("frente.ini")));

    ASSERT_EQ(platform::replaceFile(dir.filePath("frente.ini"), "novo"), FileWrite::Done);
    EXPECT_EQ(readBytes(file), "novo");
    EXPECT_EQ(QFileInfo(dir.filePath("meio.ini")).symLinkTarget(), file);
    EXPECT_EQ(QFileInfo(dir.filePath("frente.ini")).symLinkTarget(), dir.filePath("meio.ini"));
    EXPECT_EQ(entries(dir.path()), QStringList({"dados", "frente.ini", "meio.ini"}));
    EXPECT_EQ(entries(dir.filePath("dados")), QStringList({"KX41.ini"}));

    // Links that lead back to themselves end nowhere.
    ASSERT_TRUE(QFile::link(dir.filePath("volta.ini"), dir.filePath("ida.ini")));
    ASSERT_TRUE(QFile::link(dir.filePath("ida.ini"), dir.filePath("volta.ini")));
    EXPECT_EQ(platform::replaceFile(dir.filePath("ida.ini"), "x"), FileWrite::NotOpened);
    EXPECT_TRUE(QFileInfo(dir.filePath("ida.ini")).isSymLink());
}

// ".." after a link is taken where the link leads, as the kernel takes it: the file
// written is the one the name leads to, never the one its text reads as.
TEST(FileWrite, DotDotAfterALinkIsTakenWhereTheLinkLeads) {
    const struct {
        const char* what;
        QString name;
    } names[] = {
        {"in a link's target", "atalho.ini"},
        {"in a typed name", "s/../app/KX41.ini"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath("app") && QDir(dir.path()).mkpath("longe/fundo") &&
                    QDir(dir.path()).mkpath("longe/app"));
        writeBytes(dir.filePath("app/KX41.ini"), "configuracao");
        writeBytes(dir.filePath("longe/app/KX41.ini"), "outro");
        ASSERT_EQ(::symlink("longe/fundo", QFile::encodeName(dir.filePath("s")).constData()), 0);
        ASSERT_EQ(::symlink("s/../app/KX41.ini", QFile::encodeName(dir.filePath("atalho.ini")).constData()),
                  0);

        const QString name = dir.filePath(n.name);
        EXPECT_EQ(platform::replaceFile(name, "novo"), FileWrite::Done);
        EXPECT_EQ(platform::appendToFile(name, " e mais"), FileWrite::Done);
        EXPECT_EQ(readBytes(dir.filePath("longe/app/KX41.ini")), "novo e mais");
        EXPECT_EQ(readBytes(dir.filePath("app/KX41.ini")), "configuracao");
        EXPECT_EQ(entries(dir.filePath("longe/app")), QStringList({"KX41.ini"}));
    }
}

// A record is added only to a plain file: what else stands under the name (a FIFO, a
// folder) is a file that cannot be opened, and no write waits on it.
TEST(FileWrite, AppendNeverWaitsOnWhatIsNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath("diario.log");
    ASSERT_TRUE(makeFifo(fifo));
    ASSERT_TRUE(QDir(dir.path()).mkdir("pasta.txt"));
    FifoWatchdog watchdog({fifo});
    EXPECT_EQ(platform::appendToFile(fifo, "linha\n"), FileWrite::NotOpened);
    EXPECT_EQ(platform::appendToFile(dir.filePath("pasta.txt"), "linha\n"), FileWrite::NotOpened);
    EXPECT_FALSE(watchdog.blocked());
    EXPECT_TRUE(isFifo(fifo));
}

// A link to a device is no plain file either: nothing is appended to what it leads to.
TEST(FileWrite, AppendToALinkToADeviceIsRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = dir.filePath("cop1503.24");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), link));
    EXPECT_EQ(platform::appendToFile(link, "\"um\"\r\n"), FileWrite::NotOpened);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// The file written beside has a short name of its own: a name at the file system's
// limit is replaced like any other.
TEST(FileWrite, NameOfTheLongestLegalLengthIsReplaced) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* what;
        QString name;
    } cases[] = {
        {"plain letters", QString(251, u'r') + QStringLiteral(".txt")},
        {"accented letters, two bytes each", QString(125, u'\u00E7') + QStringLiteral("r.txt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(QFile::encodeName(c.name).size(), 255);
        const QString file = dir.filePath(c.name);
        EXPECT_EQ(platform::replaceFile(file, "primeiro"), FileWrite::Done);
        EXPECT_EQ(platform::replaceFile(file, "segundo"), FileWrite::Done);
        EXPECT_EQ(readBytes(file), "segundo");
        EXPECT_EQ(entries(dir.path()), QStringList({c.name}));
        QFile::remove(file);
    }
}

namespace {

// The real disk, noting every folder flushed and what the replaced file held then.
class FolderSyncs : public platform::DiskSeam {
public:
    explicit FolderSyncs(QString file, bool folderSyncFails)
        : m_file(std::move(file)), m_fails(folderSyncFails) {
        platform::setDisk(this);
    }
    ~FolderSyncs() override { platform::setDisk(nullptr); }
    bool write(int fd, const char* data, qint64 size) override {
        return platform::realDisk().write(fd, data, size);
    }
    bool flush(int fd) override {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) return platform::realDisk().flush(fd);
        seen << readBytes(m_file);
        // The folder as the descriptor names it, links and all resolved.
        folders << descriptorPath(fd);
        if (!m_fails) return platform::realDisk().flush(fd);
        errno = EIO;
        return false;
    }

    QList<QByteArray> seen; // the file's bytes at each folder sync
    QStringList folders;    // the folder of each sync

private:
    QString m_file;
    bool m_fails;
};

} // namespace

// A rename is on the disk only once its folder is: a power cut must not bring the old
// file back after the replace was told done.
TEST(FileWrite, FolderIsSyncedAfterTheRename) {
    const struct {
        const char* what;
        bool durable;
        bool folderSyncFails;
        QList<QByteArray> seen;
    } cases[] = {
        {"durable replace syncs the folder with the new file in place", true, false, {"novo"}},
        // The new bytes are in place and flushed: the file is not as it was.
        {"a failing folder sync still leaves the replace done", true, true, {"novo"}},
        {"a file read back at once waits for no disk", false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath("memoria.ini");
        writeBytes(file, "velho");
        FolderSyncs disk(file, c.folderSyncFails);
        EXPECT_EQ(platform::replaceFile(file, "novo", {.durable = c.durable}), FileWrite::Done);
        EXPECT_EQ(disk.seen, c.seen);
        EXPECT_EQ(readBytes(file), "novo");
        EXPECT_EQ(entries(dir.path()), QStringList({"memoria.ini"}));
    }
}

// The rename that must reach the disk is in the folder of the file replaced: a link
// elsewhere leads there, and its own folder holds nothing new.
TEST(FileWrite, FolderSyncedThroughALinkIsTheReplacedFilesFolder) {
    const struct {
        const char* what;
        QList<QPair<const char*, const char*>> links; // made in order: link, what it points at
    } cases[] = {
        {"a link in another folder", {{"atalhos/memoria.ini", "../dados/memoria.ini"}}},
        {"a chain of links through a third folder",
         {{"meio/memoria.ini", "../dados/memoria.ini"}, {"atalhos/memoria.ini", "../meio/memoria.ini"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const char* folder : {"dados", "meio", "atalhos"})
            ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
        const QString file = dir.filePath("dados/memoria.ini");
        writeBytes(file, "velho");
        for (const auto& [link, target] : c.links)
            ASSERT_EQ(::symlink(target, QFile::encodeName(dir.filePath(link)).constData()), 0) << link;
        FolderSyncs disk(file, false);
        EXPECT_EQ(platform::replaceFile(dir.filePath("atalhos/memoria.ini"), "novo"), FileWrite::Done);
        EXPECT_EQ(readBytes(file), "novo");
        EXPECT_EQ(disk.seen, QList<QByteArray>{"novo"});
        EXPECT_EQ(disk.folders, QStringList{QFileInfo(dir.filePath("dados")).canonicalFilePath()});
    }
}

// A folder where the operator may change files but make none (Extenso.ret, a report):
// the file itself is written over, and only for the writers that ask for it.
TEST(FileWrite, FolderThatRefusesANewFileIsWrittenInPlaceWhenAsked) {
    const struct {
        const char* what;
        bool inPlace;
        bool secondName; // a hard link beside it
        bool kept;       // the file is one the program keeps
        FileWrite result;
        QByteArray after;
    } cases[] = {
        {"in place when asked", true, false, false, FileWrite::Done, "novo e mais longo"},
        {"otherwise refused", false, false, false, FileWrite::NotOpened, "velho"},
        {"never through a file of two names", true, true, false, FileWrite::NotOpened, "velho"},
        {"never over a kept file", true, false, true, FileWrite::Kept, "velho"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath("Extenso.ret");
        writeBytes(file, "velho");
        QStringList names({"Extenso.ret"});
        if (c.secondName) {
            ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                             QFile::encodeName(dir.filePath("banco.txt")).constData()),
                      0);
            names.append("banco.txt");
        }
        platform::KeptRequest keeping;
        keeping.folder = dir.path();
        if (c.kept) keeping.names << "extenso.RET";
        const platform::KeptFiles kept = platform::withEntriesFound(keeping);
        ImmutableFlag refusing(dir.path());
        if (!refusing.isSet()) GTEST_SKIP() << "the file system keeps no immutable flag here";
        EXPECT_EQ(platform::replaceFile(file, "novo e mais longo",
                                        {.inPlaceWhenRefused = c.inPlace, .keptFiles = &kept}),
                  c.result);
        EXPECT_EQ(readBytes(file), c.after);
        EXPECT_EQ(entries(dir.path()), names);
    }
}

// Written in place through a link, the file written is the one the link leads to; the
// link stays a link.
TEST(FileWrite, InPlaceWriteThroughALinkLandsWhereItLeads) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("relatorios"));
    const QString file = dir.filePath("relatorios/mensal.txt");
    const QString link = dir.filePath("mensal.txt");
    writeBytes(file, "velho");
    ASSERT_TRUE(QFile::link(file, link));
    ImmutableFlag refusing(dir.filePath("relatorios"));
    if (!refusing.isSet()) GTEST_SKIP() << "the file system keeps no immutable flag here";
    EXPECT_EQ(platform::replaceFile(link, "novo e mais longo", {.inPlaceWhenRefused = true}),
              FileWrite::Done);
    EXPECT_EQ(readBytes(file), "novo e mais longo");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(entries(dir.path()), QStringList({"mensal.txt", "relatorios"}));
    EXPECT_EQ(entries(dir.filePath("relatorios")), QStringList({"mensal.txt"}));
}

// The writer looks at the name itself as it writes, with the kept files it is given:
// a name that leads to one of them is refused and nothing is left beside it.
TEST(FileWrite, NameThatLeadsToAKeptFileIsNotWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("app/KX41PRN/papel") && QDir(dir.path()).mkdir("outra"));
    writeBytes(dir.filePath("app/KX41.MDB"), "banco");
    writeBytes(dir.filePath("app/KX41PRN/papel/000001.txt"), "folha");
    platform::KeptRequest keeping;
    keeping.folder = dir.filePath("app");
    keeping.names << "KX41.MDB";
    keeping.folders << "KX41PRN";
    const platform::KeptFiles kept = platform::withEntriesFound(keeping);
    const struct {
        const char* what;
        QString leadsTo;
    } cases[] = {
        {"a link to the database", dir.filePath("app/KX41.MDB")},
        {"a link to a sheet", dir.filePath("app/KX41PRN/papel/000001.txt")},
        {"a link to a new sheet", dir.filePath("app/KX41PRN/papel/000002.txt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = dir.filePath("outra/r.txt");
        QFile::remove(name);
        ASSERT_TRUE(QFile::link(c.leadsTo, name));
        EXPECT_EQ(platform::replaceFile(name, "relatorio", {.inPlaceWhenRefused = true, .keptFiles = &kept}),
                  FileWrite::Kept);
        EXPECT_EQ(readBytes(dir.filePath("app/KX41.MDB")), "banco");
        EXPECT_EQ(readBytes(dir.filePath("app/KX41PRN/papel/000001.txt")), "folha");
        EXPECT_EQ(entries(dir.filePath("app")), QStringList({"KX41.MDB", "KX41PRN"}));
        EXPECT_EQ(entries(dir.filePath("app/KX41PRN/papel")), QStringList({"000001.txt"}));
    }
}

// A disk that has no file left to give is full, not refusing: writing in place there
// would cut the file short on the next failure.
TEST(FileWrite, DiskWithoutRoomForANewFileIsNotWrittenInPlace) {
    SmallTmpfs disk("nr_inodes=16");
    if (!disk.isMounted()) GTEST_SKIP() << "a tmpfs can be mounted only by root";
    const QString file = disk.path() + QStringLiteral("/relatorio.txt");
    const QString other = disk.path() + QStringLiteral("/outro.txt");
    writeBytes(file, "velho");
    writeBytes(other, "velho");
    ASSERT_GT(disk.takeEveryInode(), 0);

    EXPECT_EQ(platform::replaceFile(file, "novo", {.inPlaceWhenRefused = true}), FileWrite::NotOpened);
    EXPECT_EQ(readBytes(file), "velho");
    EXPECT_EQ(entries(disk.path()), QStringList({"inodes", "outro.txt", "relatorio.txt"}));
    // There was room for the bytes: only the missing file stopped the write.
    EXPECT_EQ(platform::appendToFile(other, " e novo"), FileWrite::Done);
    EXPECT_EQ(readBytes(other), "velho e novo");
}

TEST(FileWrite, RefusedRenameFailsAndLeavesNothingBeside) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("KX41.ini");
    writeBytes(file, "velho");
    ImmutableFlag fixed(file);
    if (!fixed.isSet()) GTEST_SKIP() << "the file system keeps no immutable flag here";
    for (bool inPlace : {false, true}) {
        EXPECT_EQ(platform::replaceFile(file, "novo", {.inPlaceWhenRefused = inPlace}),
                  FileWrite::NotWritten);
        EXPECT_EQ(readBytes(file), "velho");
        EXPECT_EQ(entries(dir.path()), QStringList({"KX41.ini"}));
    }
}

// Only the names the replace makes go; an operator's file that looks like one stays.
TEST(FileWrite, LeftoversOfAKilledReplaceAreRemovedAndNothingElse) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeBytes(dir.filePath("KX41.ini"), "velho");
    const QString leftover = leftoverOfAKilledReplace(dir.filePath("KX41.ini"));
    ASSERT_FALSE(leftover.isEmpty());
    const QString second = leftoverOfAKilledReplace(dir.filePath("KX41.ini"));
    ASSERT_FALSE(second.isEmpty());
    const QString leftoverName = QFileInfo(leftover).fileName();
    ASSERT_EQ(entries(dir.path()).size(), 3);

    const QStringList operators = {
        ".KX41.ini.bak",                     // a copy kept by hand beside the settings
        leftoverName.toUpper(),              // another letter case
        leftoverName.chopped(1),             // shorter
        leftoverName + u'0',                 // longer
        leftoverName.mid(1),                 // not hidden
        leftoverName.chopped(1) + u'\u00E9', // a letter outside the names made
        leftoverName.chopped(1) + u'.',
    };
    for (const QString& name : operators)
        writeBytes(dir.filePath(name), "do operador");
    // A link or a folder of such a name is no file the replace made.
    const QString linkName = leftoverName.chopped(1) + (leftoverName.endsWith(u'a') ? u'b' : u'a');
    ASSERT_TRUE(QFile::link(dir.filePath("KX41.ini"), dir.filePath(linkName)));
    const QString folderName = leftoverName.chopped(1) + (leftoverName.endsWith(u'c') ? u'd' : u'c');
    ASSERT_TRUE(QDir(dir.path()).mkdir(folderName));

    platform::removeReplaceLeftovers(dir.path());

    QStringList expected = operators;
    expected << "KX41.ini" << linkName << folderName;
    expected.sort();
    EXPECT_EQ(entries(dir.path()), expected);
    EXPECT_EQ(readBytes(dir.filePath("KX41.ini")), "velho");
}

// A new file takes only a name under which nothing stands: a file, a folder, a FIFO or a
// link, even to nothing, keeps it, and nothing is written through the link; nothing is
// left beside either way.
TEST(FileWrite, NewFileTakesOnlyAFreeName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath("000002-cheque.txt");
    const QString elsewhere = dir.filePath("fora.txt");
    const struct {
        const char* what;
        std::function<bool()> layDown; // what stands under name beforehand
        FileWrite written;
    } cases[] = {
        {"nothing", [] { return true; }, FileWrite::Done},
        {"a file", [&] { return (writeBytes(name, "velho"), QFileInfo(name).isFile()); },
         FileWrite::NotOpened},
        {"a folder", [&] { return QDir().mkdir(name); }, FileWrite::NotOpened},
        {"a FIFO", [&] { return makeFifo(name); }, FileWrite::NotOpened},
        {"a link to nothing", [&] { return QFile::link(elsewhere, name); }, FileWrite::NotOpened},
        {"a link to a file", [&] { return (writeBytes(elsewhere, "fora"), QFile::link(elsewhere, name)); },
         FileWrite::NotOpened},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(dir.path()).removeRecursively() && QDir().mkpath(dir.path()));
        ASSERT_TRUE(c.layDown());
        const QStringList before = entries(dir.path());
        const QByteArray outside = readBytes(elsewhere);
        struct stat was {};
        const bool stood = ::lstat(QFile::encodeName(name).constData(), &was) == 0;

        FifoWatchdog watch({name});
        EXPECT_EQ(platform::writeNewFile(name, "folha\n"), c.written);
        EXPECT_FALSE(watch.blocked());
        if (c.written == FileWrite::Done) {
            EXPECT_EQ(readBytes(name), "folha\n");
            EXPECT_EQ(entries(dir.path()), QStringList{"000002-cheque.txt"});
            continue;
        }
        EXPECT_EQ(entries(dir.path()), before) << "nothing made beside";
        EXPECT_EQ(readBytes(elsewhere), outside);
        struct stat is {};
        ASSERT_TRUE(stood && ::lstat(QFile::encodeName(name).constData(), &is) == 0);
        EXPECT_EQ(is.st_ino, was.st_ino);
        EXPECT_EQ(is.st_mode, was.st_mode);
        EXPECT_EQ(is.st_size, was.st_size);
    }
}

// A new file takes its name by whichever call the file system has: renamed without
// replace, linked, or, where neither works, made under the name itself. On every route
// it is whole under its name once the folder is synced and nothing is left beside; a
// name already taken, by a file, a folder or a link to nothing, stays as it stood, and
// nothing is written through the link.
TEST(FileWrite, NewFileTakesOnlyAFreeNameOnEveryRoute) {
    const NamingRoute routes[] = {
        kNamingRoutes[0],
        kNamingRoutes[1],
        {"hard link, a kernel without the rename", ENOSYS},
        kNamingRoutes[2],
        {"made under its name, as on FAT", EINVAL, EPERM},
        {"made under its name, a file system with neither call", ENOSYS, EOPNOTSUPP},
    };
    // Larger than a page, so that a file cut short shows.
    const QByteArray sheet = text(100000, 'f');
    for (const NamingRoute& route : routes) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString name = dir.filePath("000002-cheque.txt");
        const QString elsewhere = dir.filePath("fora.txt");
        const struct {
            const char* what;
            std::function<bool()> layDown; // what stands under name beforehand
        } stands[] = {
            {"nothing", [] { return true; }},
            {"a file", [&] { return (writeBytes(name, "velho"), QFileInfo(name).isFile()); }},
            {"a folder", [&] { return QDir().mkdir(name); }},
            {"a link to nothing", [&] { return QFile::link(elsewhere, name); }},
        };
        for (const auto& s : stands) {
            SCOPED_TRACE(std::string(route.what) + ", under the name " + s.what);
            ASSERT_TRUE(QDir(dir.path()).removeRecursively() && QDir().mkpath(dir.path()));
            ASSERT_TRUE(s.layDown());
            const QStringList before = entries(dir.path());
            const QByteArray bytesBefore = readBytes(name);
            struct stat was {};
            const bool stood = ::lstat(QFile::encodeName(name).constData(), &was) == 0;

            NamingDisk disk(route);
            bool synced = false;
            QByteArray atSync;
            QStringList entriesAtSync;
            disk.atNextFolderSync = [&] {
                synced = true;
                atSync = readBytes(name);
                entriesAtSync = entries(dir.path());
            };
            const FileWrite written = platform::writeNewFile(name, sheet);
            if (!stood) {
                EXPECT_EQ(written, FileWrite::Done);
                EXPECT_TRUE(synced);
                EXPECT_TRUE(atSync == sheet)
                    << "the folder synced with " << atSync.size() << " bytes in place";
                EXPECT_EQ(entriesAtSync, QStringList{"000002-cheque.txt"});
                EXPECT_TRUE(readBytes(name) == sheet);
                EXPECT_EQ(entries(dir.path()), QStringList{"000002-cheque.txt"});
                continue;
            }
            EXPECT_EQ(written, FileWrite::NotOpened);
            EXPECT_EQ(entries(dir.path()), before) << "nothing made beside";
            EXPECT_FALSE(QFileInfo::exists(elsewhere)) << "nothing written through the link";
            EXPECT_EQ(readBytes(name), bytesBefore);
            struct stat is {};
            ASSERT_EQ(::lstat(QFile::encodeName(name).constData(), &is), 0);
            EXPECT_EQ(is.st_ino, was.st_ino);
            EXPECT_EQ(is.st_mode, was.st_mode);
            EXPECT_EQ(is.st_size, was.st_size);
        }
    }
}

namespace {

// A disk that fails the file under one name, and only it: the write after part of its
// bytes, its flush, or its close.
class FailingUnderAName : public NamingDisk {
public:
    enum Failing { Write, Flush, Close };
    FailingUnderAName(const NamingRoute& route, QString name, Failing failing)
        : NamingDisk(route), m_name(std::move(name)), m_failing(failing) {}
    bool write(int fd, const char* data, qint64 size) override {
        if (m_failing != Write || !isTheName(fd)) return NamingDisk::write(fd, data, size);
        platform::realDisk().write(fd, data, size / 2);
        errno = ENOSPC;
        return false;
    }
    bool flush(int fd) override {
        if (m_failing != Flush || !isTheName(fd)) return NamingDisk::flush(fd);
        errno = EIO;
        return false;
    }
    bool close(int fd) override {
        const bool failing = m_failing == Close && isTheName(fd);
        const bool closed = platform::realDisk().close(fd);
        if (!failing) return closed;
        errno = EIO;
        return false;
    }

private:
    bool isTheName(int fd) const { return descriptorPath(fd) == m_name; }

    QString m_name;
    Failing m_failing;
};

} // namespace

// Made under its name, a new file whose bytes do not all reach the disk goes again:
// the failure is told and nothing is left, under the name or beside it.
TEST(FileWrite, NewFileMadeUnderItsNameGoesWhenNotWrittenWhole) {
    const struct {
        const char* what;
        FailingUnderAName::Failing failing;
    } cases[] = {
        {"the disk full part-way", FailingUnderAName::Write},
        {"the flush failing", FailingUnderAName::Flush},
        {"the close failing", FailingUnderAName::Close},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString name = QFileInfo(dir.filePath("000002-cheque.txt")).absoluteFilePath();
        FailingUnderAName disk(kNamingRoutes[2], name, c.failing);
        EXPECT_EQ(platform::writeNewFile(name, text(100000, 'f')), FileWrite::NotWritten);
        EXPECT_EQ(entries(dir.path()), QStringList());
    }
}
