#include "platform/FileWrite.h"

#include "support/FullDisk.h"
#include "support/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::FileWrite;

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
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
