#pragma once
// What a file on disk is and how it was last left: another file under the same name
// (a replaced file) has another device or inode, a changed one another size or time.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace platform {

struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
    bool sameFile(const FileStamp& other) const { return device == other.device && inode == other.inode; }
};

// Nothing when the path names no regular file that can be read.
std::optional<FileStamp> fileStampOf(const QString& path);
// The same of a folder, whose time changes with its list of files; nothing when the
// path names no folder.
std::optional<FileStamp> folderStampOf(const QString& path);

} // namespace platform
