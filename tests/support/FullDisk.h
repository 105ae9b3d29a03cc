#pragma once
// Disks that fill up, for the writers that must leave a file as it was and say so: the
// disk seam's double with room for only so many bytes, and a small real tmpfs filled to
// the brim (root only).
#include "platform/FileWrite.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// The disk with room for room more bytes: a write takes what fits, then fails as a
// full disk does. With flushFails, what was written never reaches the disk instead;
// with closeFails, the file system reports the loss only when the file is closed.
// In use while it lives.
class FullDisk : public platform::DiskSeam {
public:
    explicit FullDisk(qint64 room = 0, bool flushFails = false, bool closeFails = false)
        : m_room(room), m_flushFails(flushFails), m_closeFails(closeFails) {
        platform::setDisk(this);
    }
    ~FullDisk() override { platform::setDisk(nullptr); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool write(int fd, const char* data, qint64 size) override {
        const qint64 taken = std::min(size, m_room);
        if (taken > 0 && !platform::realDisk().write(fd, data, taken)) return false;
        m_room -= taken;
        if (taken == size) return true;
        errno = ENOSPC;
        return false;
    }
    bool flush(int fd) override {
        if (!m_flushFails) return platform::realDisk().flush(fd);
        errno = EIO;
        return false;
    }
    bool close(int fd) override {
        const bool closed = platform::realDisk().close(fd);
        if (!m_closeFails) return closed;
        errno = EIO;
        return false;
    }

private:
    qint64 m_room;
    bool m_flushFails;
    bool m_closeFails;
};

// The file or folder a descriptor is open on, as the kernel names it (links resolved);
// empty when it cannot be told.
inline QString descriptorPath(int fd) {
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    char name[4096];
    const ssize_t n = ::readlink(link.constData(), name, sizeof name);
    return n > 0 ? QFile::decodeName(QByteArray(name, n)) : QString();
}

// What a replace of path leaves beside it when its run is killed before the rename:
// the file of the name replaceFile gave it, with the bytes written so far. Answers its
// path, empty when the replace wrote nothing beside the file.
inline QString leftoverOfAKilledReplace(const QString& path, const QByteArray& bytes = "meio escrito") {
    class NameTaker : public platform::DiskSeam {
    public:
        bool write(int fd, const char*, qint64) override {
            if (const QString name = descriptorPath(fd); !name.isEmpty()) taken = name;
            errno = EIO;
            return false;
        }
        bool flush(int fd) override { return platform::realDisk().flush(fd); }
        QString taken;
    } taker;
    platform::setDisk(&taker);
    platform::replaceFile(path, "novo");
    platform::setDisk(nullptr);
    // The run that failed took it away; a killed one would not have.
    if (!taker.taken.isEmpty()) {
        QFile leftover(taker.taken);
        if (!leftover.open(QIODevice::NewOnly) || leftover.write(bytes) != bytes.size()) return QString();
    }
    return taker.taken;
}

// A 400 KB tmpfs on a temporary folder, seen by this thread only: the kernel takes it
// away with the process whatever the test does, and it is unmounted when this goes.
// Options add to or change the mount's, "nr_inodes=16" for a disk that runs out of
// files before it runs out of bytes.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const QByteArray& options = QByteArray()) {
        if (::geteuid() != 0 || !m_dir.isValid()) return;
        const QByteArray path = QFile::encodeName(m_dir.path());
        // A mount namespace of its own when the system allows one, kept from the others.
        if (::unshare(CLONE_NEWNS) == 0) ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        const QByteArray all = options.isEmpty() ? QByteArray("size=400k") : "size=400k," + options;
        m_mounted = ::mount("tmpfs", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, all.constData()) == 0;
    }
    ~SmallTmpfs() {
        if (m_mounted) ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

    // Takes every byte left; every write after this one finds the disk full.
    void fill() const {
        const QByteArray filler = QFile::encodeName(path() + u'/' + fillerName());
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        ::close(fd);
    }
    static QString fillerName() { return QStringLiteral("enchimento"); }

    // Takes every file the disk has left, in a folder of its own: no new file can be
    // made, while the bytes of the files there can still grow. Answers how many it took.
    int takeEveryInode() const {
        const QString folder = path() + QStringLiteral("/inodes");
        int taken = ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 ? 1 : 0;
        for (;; ++taken) {
            const QByteArray name = QFile::encodeName(folder + u'/' + QString::number(taken));
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (fd < 0) return taken;
            ::close(fd);
        }
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// The ways a disk fills up under a writer, each a row of the full-disk tests.
enum class Filling { NoRoom, RoomForAFewBytes, FlushFails, RealTmpfs, CloseFails };

inline std::string fillingName(const ::testing::TestParamInfo<Filling>& info) {
    switch (info.param) {
    case Filling::NoRoom:
        return "NoRoom";
    case Filling::RoomForAFewBytes:
        return "RoomForAFewBytes";
    case Filling::FlushFails:
        return "FlushFails";
    case Filling::RealTmpfs:
        return "RealTmpfs";
    case Filling::CloseFails:
        return "CloseFails";
    }
    return "";
}

inline const auto kEveryFilling =
    ::testing::Values(Filling::NoRoom, Filling::RoomForAFewBytes, Filling::FlushFails, Filling::RealTmpfs);

// A folder whose disk fills up when fill() is called: the seam's double over a
// temporary folder, or a real small tmpfs. usable() is false where the tmpfs cannot be
// mounted (not root), and the test is skipped.
class FillingFolder {
public:
    explicit FillingFolder(Filling how) : m_how(how) {
        if (how == Filling::RealTmpfs)
            m_tmpfs = std::make_unique<SmallTmpfs>();
        else
            m_dir = std::make_unique<QTemporaryDir>();
    }
    bool usable() const { return m_tmpfs ? m_tmpfs->isMounted() : m_dir->isValid(); }
    QString path() const { return m_tmpfs ? m_tmpfs->path() : m_dir->path(); }
    void fill() {
        switch (m_how) {
        case Filling::NoRoom:
            m_disk = std::make_unique<FullDisk>(0);
            break;
        case Filling::RoomForAFewBytes:
            m_disk = std::make_unique<FullDisk>(10);
            break;
        case Filling::FlushFails:
            m_disk = std::make_unique<FullDisk>(1 << 30, true);
            break;
        case Filling::RealTmpfs:
            m_tmpfs->fill();
            break;
        case Filling::CloseFails:
            m_disk = std::make_unique<FullDisk>(1 << 30, false, true);
            break;
        }
    }
    // The folder's files, hidden ones too, but the one that fills the tmpfs.
    QStringList files(const QString& folder = QString()) const {
        QStringList names = QDir(folder.isEmpty() ? path() : folder).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(SmallTmpfs::fillerName());
        return names;
    }

private:
    Filling m_how;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SmallTmpfs> m_tmpfs;
    std::unique_ptr<FullDisk> m_disk;
};
