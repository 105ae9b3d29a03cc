#include "platform/FileRead.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool openRegularFile(QFile& file, QIODevice::OpenMode mode) {
    return openRegularFileTelling(file, mode) == Opening::Opened;
}

Opening openRegularFileTelling(QFile& file, QIODevice::OpenMode mode) {
    // Nothing under the name: no file, and no folder on its way where one could be.
    auto refused = [] { return errno == ENOENT || errno == ENOTDIR ? Opening::Missing : Opening::Refused; };
    int access = 0;
    if (mode == QIODevice::ReadOnly)
        access = O_RDONLY;
    else if (mode == QIODevice::WriteOnly)
        access = O_WRONLY;
    else
        return Opening::Refused;
    const QByteArray name = QFile::encodeName(file.fileName());
    struct stat st {};
    // Looked at before it is opened: opening a device alone may act on it (a serial
    // port's lines change).
    if (name.isEmpty()) return Opening::Missing;
    if (::stat(name.constData(), &st) != 0) return refused();
    if (!S_ISREG(st.st_mode)) return Opening::Refused;
    // Not held up by a FIFO that took the name meanwhile; what was opened is looked at
    // again. A regular file reads and writes the same without waiting either way.
    int fd = -1;
    do
        fd = ::open(name.constData(), access | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return refused();
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Opening::Refused;
    }
    return Opening::Opened;
}

std::optional<QByteArray> readRegularFile(const QString& path) {
    QFile file(path);
    if (!openRegularFile(file)) return std::nullopt;
    // A read that fails part-way is no file read: half a list is not the list.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

} // namespace platform
