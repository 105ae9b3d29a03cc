/*
 * Reads a path's stat record into a FileStamp, giving nothing when stat fails or the path is not
 * of the kind asked for, a regular file or a folder.
 */
#include "platform/FileStamp.h"

#include <QFile>
#include <sys/stat.h>

namespace platform {

namespace {

std::optional<FileStamp> stampOf(const QString& path, mode_t kind) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || (st.st_mode & S_IFMT) != kind)
        return std::nullopt;
    // The time folds into nanoseconds: 5 s and 7 ns give 5000000007.
    return FileStamp{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

} // namespace

std::optional<FileStamp> fileStampOf(const QString& path) {
    return stampOf(path, S_IFREG);
}

std::optional<FileStamp> folderStampOf(const QString& path) {
    return stampOf(path, S_IFDIR);
}

} // namespace platform
