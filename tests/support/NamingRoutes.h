#pragma once
// The ways a new file takes its name, each forced through the disk seam: the real disk
// whose calls that place a name answer as a file system that lacks them would (FAT or
// exFAT through FUSE), with a moment to act at while the file is written and once the
// folder is synced. In use while it lives.
#include "platform/FileWrite.h"

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <utility>

struct NamingRoute {
    const char* what;
    int renameError = 0; // what renameat2 without replace answers; 0: the real call
    int linkError = 0;   // what a hard link answers; 0: the real call
};

// One row per route a new file can take.
inline const NamingRoute kNamingRoutes[] = {
    {"renamed without replace"},
    // FUSE answers the rename's flag so when its file system has no such rename.
    {"hard link", EINVAL},
    {"made under its name, as on FAT through FUSE", EINVAL, ENOSYS},
};

class NamingDisk : public platform::DiskSeam {
public:
    explicit NamingDisk(const NamingRoute& route) : m_route(route) { platform::setDisk(this); }
    ~NamingDisk() override { platform::setDisk(nullptr); }
    NamingDisk(const NamingDisk&) = delete;
    NamingDisk& operator=(const NamingDisk&) = delete;

    // Each runs once: before the next write's bytes go, and as the next folder is
    // synced (a new file's name is in place by then).
    std::function<void()> atNextWrite;
    std::function<void()> atNextFolderSync;

    bool write(int fd, const char* data, qint64 size) override {
        if (auto act = std::exchange(atNextWrite, {})) act();
        return platform::realDisk().write(fd, data, size);
    }
    bool flush(int fd) override {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
            if (auto act = std::exchange(atNextFolderSync, {})) act();
        return platform::realDisk().flush(fd);
    }
    bool renameWithoutReplace(const char* from, const char* to) override {
        return answer(m_route.renameError) && platform::realDisk().renameWithoutReplace(from, to);
    }
    bool link(const char* from, const char* to) override {
        return answer(m_route.linkError) && platform::realDisk().link(from, to);
    }

private:
    static bool answer(int error) {
        if (error == 0) return true;
        errno = error;
        return false;
    }

    NamingRoute m_route;
};
