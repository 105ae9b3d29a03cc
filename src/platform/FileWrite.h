#pragma once
// Whole files replaced and records added so that a write that fails, on a full disk
// above all, leaves the file as it was and is told to the caller. QSaveFile is not
// enough: with Qt 6.4 a small write that failed on a full disk is still committed,
// the empty file in place of the old one.
#include <QByteArray>
#include <QString>

namespace platform {

class KeptFiles;

enum class FileWrite {
    Done,
    NotOpened,  // the file, or one beside it, could not be made or opened
    NotWritten, // its bytes did not all reach the disk; the file is as it was
    Kept,       // as it came to be written, the name led to a file the program keeps: nothing
                // was written
};

// How a file is replaced.
struct Replacing {
    // When the folder refuses a new file beside it (a report the operator names in a
    // folder where he may only change files), the file itself is written over; a
    // failure then leaves it cut short. Never a file with another name (a hard link),
    // nor one of keptFiles.
    bool inPlaceWhenRefused = false;
    // The bytes are on the disk itself before the rename, so that the file survives a
    // crash; a file read back at once and never again need not wait for the disk.
    bool durable = true;
    // The program's own files, which a name the operator chose may no longer lead to as
    // it is written: checked right before the rename, and before the write in place
    // opens the file. The name may have changed since it was asked about.
    const KeptFiles* keptFiles = nullptr;
};

// Writes bytes beside the file, flushes them and checks every step before renaming
// them over it: the file holds either its old bytes or the new ones. The file keeps
// its permissions and owner; the file replaced is the one the name leads to as the
// kernel follows it (landingOf), and the links on the way stay. A durable replace then
// syncs the folder, so that the rename survives a power cut too.
FileWrite replaceFile(const QString& path, const QByteArray& bytes, Replacing how = {});

// Writes bytes as a new file under path, whole and on the disk before it takes the name:
// nothing may stand under the name, not even a link that leads nowhere, and nothing is
// ever written through one. NotOpened when something does, or the folder takes no file.
// Where the file system can place a name by neither call (FAT or exFAT through FUSE),
// the name itself is made, only if free, and written: a run killed meanwhile leaves the
// file cut short under it.
FileWrite writeNewFile(const QString& path, const QByteArray& bytes);

// Removes the files of the folder (not of its subfolders) that a replace or a new file
// left behind when its run was killed: plain files of the names they give them, nothing
// else. Only where no other run may be writing files there.
void removeReplaceLeftovers(const QString& folder);
// Whether a file name is one of those, for a reader that lists the folder anyway.
bool isReplaceLeftover(const QString& fileName);
// Removes path when it is one of those files; true when it was removed.
bool removeReplaceLeftover(const QString& path);

// Adds bytes at the end of the file, made when absent. When not all of them go in,
// what went in is taken out again (a file made for them is removed).
FileWrite appendToFile(const QString& path, const QByteArray& bytes);

// The run-time error number the operator is told for a write: 0 when done, 75 (path
// or file access) when the file could not be opened or was a kept one, 57 (device I/O)
// when its bytes did not all reach the disk.
int writeErrorNumber(FileWrite result);

// Where the bytes and the names meet the disk. Tests put a disk that fills up, or one
// that lacks a call, in its place.
class DiskSeam {
public:
    virtual ~DiskSeam() = default;
    // Writes all size bytes at the descriptor's position; false, with errno, when not.
    virtual bool write(int fd, const char* data, qint64 size) = 0;
    // Flushes what was written to the descriptor's file, or folder, onto the disk.
    virtual bool flush(int fd) = 0;
    // Closes the descriptor; false, with errno, when the file system reports a failure
    // there (a network file system may tell a lost write only then). The descriptor is
    // closed either way. The real close unless a disk says otherwise.
    virtual bool close(int fd);
    // Gives the file at from the name to only when nothing stands under it (renameat2
    // without replace), and makes a second name to for it only then (a hard link);
    // false, with errno, when not. The real calls unless a disk says otherwise.
    virtual bool renameWithoutReplace(const char* from, const char* to);
    virtual bool link(const char* from, const char* to);
};

// The real disk; the one in use, the real one unless a test installed another.
DiskSeam& realDisk();
DiskSeam& disk();
// Installs a disk (not owned); nullptr goes back to the real one.
void setDisk(DiskSeam* seam);

} // namespace platform
