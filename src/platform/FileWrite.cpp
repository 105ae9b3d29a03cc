#include "platform/FileWrite.h"

#include "platform/FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

class RealDisk : public DiskSeam {
public:
    bool write(int fd, const char* data, qint64 size) override {
        while (size > 0) {
            const ssize_t n = ::write(fd, data, size_t(size));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) errno = EIO;
                return false;
            }
            data += n;
            size -= n;
        }
        return true;
    }
    bool flush(int fd) override {
        // A file system that cannot sync (EINVAL) has nothing held back to lose.
        return ::fsync(fd) == 0 || errno == EINVAL;
    }
};

DiskSeam* g_disk = nullptr;

// The names of the files written beside the ones replaced: short whatever the name
// replaced, so that any legal name can be replaced, and hidden.
const QString kLeftoverPrefix = QStringLiteral(".kx41~");
const QString kLeftoverAlphabet = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
constexpr int kLeftoverRandomChars = 8;

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// Writes, flushes and closes; the descriptor is closed whatever happens.
bool writeAndClose(int fd, const QByteArray& bytes, bool flush) {
    bool ok = disk().write(fd, bytes.constData(), bytes.size()) && (!flush || disk().flush(fd));
    ok = disk().close(fd) && ok;
    return ok;
}

QString leftoverName() {
    QString name = kLeftoverPrefix;
    for (int i = 0; i < kLeftoverRandomChars; ++i)
        name += kLeftoverAlphabet.at(QRandomGenerator::global()->bounded(int(kLeftoverAlphabet.size())));
    return name;
}

// A new hidden file beside target, made with the default permissions; -1 when the
// folder takes none.
int createBeside(const QString& target, QByteArray* name) {
    const QString folder = QFileInfo(target).path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = encoded(folder + u'/' + leftoverName());
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The rename is an entry of the folder: until the folder is on the disk, a power cut
// may bring back the old name.
void syncFolder(const QString& folder) {
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    disk().flush(fd);
    ::close(fd);
}

// The answers of a call that cannot place a name on this file system at all, as
// against a name taken (EEXIST) or a folder that refuses.
bool placesNoName(int error) {
    return error == EINVAL || error == ENOSYS || error == EPERM || error == ENOTSUP || error == EOPNOTSUPP;
}

// The third way to a new name: made only when free, and never through a link
// (O_EXCL), then written. What it made goes again when the bytes do not all reach the
// disk.
FileWrite writeUnderFreeName(const QByteArray& name, const QByteArray& bytes) {
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return FileWrite::NotOpened;
    if (writeAndClose(fd, bytes, true)) return FileWrite::Done;
    ::unlink(name.constData());
    return FileWrite::NotWritten;
}

} // namespace

// Whether a file name is one createBeside gives.
bool isReplaceLeftover(const QString& fileName) {
    if (fileName.size() != kLeftoverPrefix.size() + kLeftoverRandomChars ||
        !fileName.startsWith(kLeftoverPrefix))
        return false;
    for (qsizetype i = kLeftoverPrefix.size(); i < fileName.size(); ++i)
        if (!kLeftoverAlphabet.contains(fileName.at(i))) return false;
    return true;
}

bool removeReplaceLeftover(const QString& path) {
    if (!isReplaceLeftover(QFileInfo(path).fileName())) return false;
    const QByteArray name = encoded(path);
    // Only a plain file can be one we wrote; a link of that name is someone else's.
    struct stat st {};
    return ::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(name.constData()) == 0;
}

bool DiskSeam::close(int fd) {
    return ::close(fd) == 0;
}

bool DiskSeam::renameWithoutReplace(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0;
}

bool DiskSeam::link(const char* from, const char* to) {
    return ::link(from, to) == 0;
}

DiskSeam& realDisk() {
    static RealDisk real;
    return real;
}

DiskSeam& disk() {
    return g_disk ? *g_disk : realDisk();
}

void setDisk(DiskSeam* seam) {
    g_disk = seam;
}

namespace {

// Writes over the file itself, for a folder that takes no new file: never through
// another name of the same file, nor onto one the program keeps, nor anything that is no
// plain file; the file is cut only once that is known.
FileWrite writeInPlace(const QString& target, const QByteArray& bytes, const Replacing& how) {
    if (how.keptFiles && isKeptFile(target, *how.keptFiles)) return FileWrite::Kept;
    const int fd = ::open(encoded(target).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return FileWrite::NotOpened;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || ::ftruncate(fd, 0) != 0) {
        disk().close(fd);
        return FileWrite::NotOpened;
    }
    return writeAndClose(fd, bytes, how.durable) ? FileWrite::Done : FileWrite::NotWritten;
}

} // namespace

FileWrite replaceFile(const QString& path, const QByteArray& bytes, Replacing how) {
    const Landing landing = landingOf(path);
    if (!landing.resolved || landing.missing.size() > 1) return FileWrite::NotOpened;
    const QString target = landing.target();
    struct stat old {};
    const bool existed = ::stat(encoded(target).constData(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) return FileWrite::NotOpened;

    QByteArray temporary;
    const int fd = createBeside(target, &temporary);
    if (fd < 0) {
        // Only a folder that refuses the operator; a full one would lose the file here.
        if (!how.inPlaceWhenRefused || (errno != EACCES && errno != EPERM)) return FileWrite::NotOpened;
        return writeInPlace(target, bytes, how);
    }
    if (existed) {
        // Owner first: changing it may clear the mode's special bits.
        [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
        ::fchmod(fd, old.st_mode & 07777);
    }
    // Flushed and closed before the rename, so that what replaces the file is whole on
    // the disk; a full disk shows here at the latest.
    if (!writeAndClose(fd, bytes, how.durable)) {
        ::unlink(temporary.constData());
        return FileWrite::NotWritten;
    }
    // What the name leads to is looked at as late as can be, on the file renamed over.
    if (how.keptFiles && isKeptFile(target, *how.keptFiles)) {
        ::unlink(temporary.constData());
        return FileWrite::Kept;
    }
    if (::rename(temporary.constData(), encoded(target).constData()) != 0) {
        ::unlink(temporary.constData());
        return FileWrite::NotWritten;
    }
    // The new bytes are in place and on the disk whatever the folder's sync answers:
    // NotWritten would tell the caller the file is as it was, which it no longer is.
    if (how.durable) syncFolder(QFileInfo(target).path());
    return FileWrite::Done;
}

FileWrite writeNewFile(const QString& path, const QByteArray& bytes) {
    QByteArray temporary;
    const int fd = createBeside(path, &temporary);
    if (fd < 0) return FileWrite::NotOpened;
    if (!writeAndClose(fd, bytes, true)) {
        ::unlink(temporary.constData());
        return FileWrite::NotWritten;
    }
    // Neither takes a name that stands for anything, a link included; a file system
    // without the first may have hard links. A name taken (EEXIST) is told as such.
    const QByteArray name = encoded(path);
    bool placed = disk().renameWithoutReplace(temporary.constData(), name.constData());
    bool nowhere = false;
    if (!placed) {
        if (placesNoName(errno)) {
            placed = disk().link(temporary.constData(), name.constData());
            nowhere = !placed && placesNoName(errno);
        }
        ::unlink(temporary.constData());
    }
    if (nowhere) {
        // Neither call works here (FAT or exFAT through FUSE): the hidden file is gone
        // before the name is made, and the bytes are written under the name itself.
        const FileWrite written = writeUnderFreeName(name, bytes);
        if (written != FileWrite::Done) return written;
    } else if (!placed) {
        return FileWrite::NotOpened;
    }
    syncFolder(QFileInfo(path).path());
    return FileWrite::Done;
}

void removeReplaceLeftovers(const QString& folder) {
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        removeReplaceLeftover(folder + u'/' + name);
}

FileWrite appendToFile(const QString& path, const QByteArray& bytes) {
    const Landing landing = landingOf(path);
    if (!landing.resolved || landing.missing.size() > 1) return FileWrite::NotOpened;
    const QByteArray name = encoded(landing.target());
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return FileWrite::NotOpened;
    struct stat before {};
    if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode)) {
        disk().close(fd);
        return FileWrite::NotOpened;
    }
    const bool made = !landing.missing.isEmpty();
    const bool written = disk().write(fd, bytes.constData(), bytes.size());
    // A record cut short would run into the next one. Nothing more can be done when
    // taking it out fails too: the failure is told either way.
    if (!written) {
        [[maybe_unused]] const int cut = ::ftruncate(fd, before.st_size);
    }
    const bool closed = disk().close(fd);
    if (written && closed) return FileWrite::Done;
    if (made) {
        ::unlink(name.constData());
    } else if (written) {
        [[maybe_unused]] const int cut = ::truncate(name.constData(), before.st_size);
    }
    return FileWrite::NotWritten;
}

int writeErrorNumber(FileWrite result) {
    switch (result) {
    case FileWrite::Done:
        return 0;
    case FileWrite::NotOpened:
    case FileWrite::Kept:
        return 75;
    case FileWrite::NotWritten:
        break;
    }
    return 57;
}

} // namespace platform
