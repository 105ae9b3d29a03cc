#pragma once
// The immutable flag of a file or folder, which refuses root as well: a folder that
// takes no new file and loses or renames none, a file that cannot be replaced. Set
// while this lives.
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

class ImmutableFlag {
public:
    explicit ImmutableFlag(const QString& path) : m_path(QFile::encodeName(path)) { m_set = change(true); }
    ~ImmutableFlag() {
        if (m_set) change(false);
    }
    ImmutableFlag(const ImmutableFlag&) = delete;
    ImmutableFlag& operator=(const ImmutableFlag&) = delete;

    // False where the file system keeps no such flag, or the test does not run as root.
    bool isSet() const { return m_set; }
    // Takes the flag off before this goes.
    void lift() {
        if (m_set) m_set = !change(false);
    }

private:
    bool change(bool on) const {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QByteArray m_path;
    bool m_set = false;
};
