#pragma once
// What a name written to lands on, and whether that is one of the program's own files.
// A name is followed as the kernel follows it, so that the file a guard checks is the
// file a writer then writes; a file is its device and inode, however it is reached
// (links, hard links, bind mounts, letter case, "..").
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace platform {

// Where a name leads: every link followed, the last one too, each link's target read
// from the link's own folder as reached, and ".." taken after the links before it.
struct Landing {
    // False when the name cannot lead anywhere: a loop or more links than the kernel
    // follows, a name below a file that is no folder, a name that cannot be read.
    bool resolved = false;
    // The deepest entry that exists, as an absolute path with no link, "." or "..":
    // the file itself when it exists.
    QString existing;
    // The names below it that do not exist yet; empty when the file exists. More than
    // one means a folder is missing, where no file can be written.
    QStringList missing;

    bool exists() const { return resolved && missing.isEmpty(); }
    // The path a write to the name lands on.
    QString target() const;
};

Landing landingOf(const QString& path);

// The device and inode of what a name leads to, links followed; nothing when it leads
// nowhere.
struct FileId {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileId&) const = default;
};
std::optional<FileId> fileIdOf(const QString& path);

// What a folder keeps, which nothing the operator names may replace.
struct KeptRequest {
    QString folder;
    // Entries of the folder, each in any letter case.
    QStringList names;
    // Wildcard patterns of entries, "cop[0-9][0-9][0-9][0-9].[0-9][0-9]".
    QStringList patterns;
    // Subfolders kept whole, with everything under them; the folders in them are kept
    // by their identity too, however they are reached (a bind mount).
    QStringList folders;
    // Files of the kept subfolders, in any letter case, kept by their identity wherever
    // they are reached (a hard link elsewhere).
    QStringList folderFiles;
    // Single files kept wherever they are (the executable).
    QStringList files;
};

// The kept files as the one listing of their folder found them (withEntriesFound): a
// question asked of them lists nothing, however many files the folders hold. Made
// empty, it keeps nothing.
class KeptFiles {
public:
    // Where a kept entry spelt otherwise, or that is a link, leads; exact spellings are
    // looked at on every question.
    struct Found {
        QString target; // where the entry leads, a landing's target
        std::optional<FileId> id;
        bool folder = false;
        // One of the kept subfolders itself, not a folder in one.
        bool keptFolder = false;
    };

    KeptFiles() = default;
    const KeptRequest& request() const { return m_request; }
    const QList<Found>& found() const { return m_found; }

private:
    friend KeptFiles withEntriesFound(const KeptRequest& request);
    KeptRequest m_request;
    QList<Found> m_found;
};

// Lists the kept folder once: where each of its entries that matches a kept name,
// pattern or subfolder in another spelling, or that is a link, leads. Each kept
// subfolder is listed too, for its folders and its kept files; nothing below them is
// (the printer's paper may hold 200,000 sheets).
KeptFiles withEntriesFound(const KeptRequest& request);

// Whether a file written at path would land on a kept file: it is one of them (the
// same device and inode as a kept name or file, or as the file a kept link leads to),
// or its folder is the kept folder and its name a kept one, or it lands under a kept
// subfolder. Lists no folder: its cost does not grow with what the folders hold.
bool isKeptFile(const QString& path, const KeptFiles& kept);

// What the program keeps in its application folder, the database named so.
KeptRequest programFilesRequest(const QString& folder, const QString& database = QStringLiteral("KX41.MDB"));

// The files the program keeps in its application folder, listed.
KeptFiles programFiles(const QString& folder, const QString& database = QStringLiteral("KX41.MDB"));

} // namespace platform
