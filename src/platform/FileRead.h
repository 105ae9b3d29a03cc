#pragma once
// Files opened under a fixed name (the settings, the transfer list, the printer's memory,
// the logos...). Anything but a regular file under that name, a FIFO, a socket, a device
// or a folder, is a file that cannot be opened: it is never waited on, nor a device
// opened at all.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <optional>

class QFile;

namespace platform {

// Opens file, by its name, read only or write only (never made, never cut short) when
// the name stands for a regular file, links followed. False, the file left closed, when
// it stands for anything else or cannot be opened.
bool openRegularFile(QFile& file, QIODevice::OpenMode mode = QIODevice::ReadOnly);

// How an opening under a fixed name ended. A file that is missing (nothing under the
// name, nor a folder on its way to it) is one that was never made; a file that is there
// but cannot be opened, or is no regular file, is not: what it holds is not known.
enum class Opening { Opened, Missing, Refused };
// As openRegularFile, telling a missing file from one that is there and refused.
Opening openRegularFileTelling(QFile& file, QIODevice::OpenMode mode = QIODevice::ReadOnly);

// The whole of the regular file at path; nothing when it cannot be opened so, or its
// reading fails.
std::optional<QByteArray> readRegularFile(const QString& path);

} // namespace platform
