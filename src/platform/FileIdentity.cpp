#include "platform/FileIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The kernel's own limit of links followed in one path.
constexpr int kMaxLinks = 40;

QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString joined(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The names of a path, last first, ready to be taken from the back in order.
void pushNames(QStringList& pending, const QString& path) {
    QStringList names = path.split(u'/', Qt::SkipEmptyParts);
    std::reverse(names.begin(), names.end());
    pending += names;
}

std::optional<QString> readLink(const QString& path) {
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target.data(), size_t(target.size()));
    if (n <= 0 || n >= target.size()) return std::nullopt;
    target.truncate(n);
    return QFile::decodeName(target);
}

bool matchesName(const QString& name, const QStringList& names) {
    return names.contains(name, Qt::CaseInsensitive);
}

QList<QRegularExpression> compiled(const QStringList& patterns) {
    QList<QRegularExpression> expressions;
    for (const QString& pattern : patterns)
        expressions << QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                          QRegularExpression::CaseInsensitiveOption);
    return expressions;
}

bool matchesPattern(const QString& name, const QList<QRegularExpression>& patterns) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const QRegularExpression& pattern) { return pattern.match(name).hasMatch(); });
}

} // namespace

QString Landing::target() const {
    QString path = existing;
    for (const QString& name : missing)
        path = joined(path, name);
    return path;
}

Landing landingOf(const QString& path) {
    Landing landing;
    if (path.isEmpty()) return landing;
    QStringList pending;
    pushNames(pending, path.startsWith(u'/') ? path : joined(QDir::currentPath(), path));
    QString current; // empty: the root
    int links = 0;
    while (!pending.isEmpty()) {
        const QString name = pending.takeLast();
        if (name == u'.') continue;
        if (name == QStringLiteral("..")) {
            current = parentOf(current.isEmpty() ? QStringLiteral("/") : current);
            if (current == u'/') current.clear();
            continue;
        }
        const QString next = current + u'/' + name;
        struct stat st {};
        if (::lstat(QFile::encodeName(next).constData(), &st) != 0) {
            if (errno != ENOENT) return landing;
            landing.existing = current.isEmpty() ? QStringLiteral("/") : current;
            landing.missing << name;
            while (!pending.isEmpty())
                landing.missing << pending.takeLast();
            landing.resolved = true;
            return landing;
        }
        if (S_ISLNK(st.st_mode)) {
            const std::optional<QString> target = readLink(next);
            if (++links > kMaxLinks || !target) return landing;
            // A relative target is read from the link's own folder, as reached.
            if (target->startsWith(u'/')) current.clear();
            pushNames(pending, *target);
            continue;
        }
        if (!pending.isEmpty() && !S_ISDIR(st.st_mode)) return landing;
        current = next;
    }
    landing.existing = current.isEmpty() ? QStringLiteral("/") : current;
    landing.resolved = true;
    return landing;
}

std::optional<FileId> fileIdOf(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return FileId{quint64(st.st_dev), quint64(st.st_ino)};
}

KeptFiles withEntriesFound(KeptFiles kept) {
    if (kept.entriesFound) return kept;
    kept.entriesFound = true;
    DIR* dir = ::opendir(QFile::encodeName(kept.folder).constData());
    if (!dir) return kept;
    const QList<QRegularExpression> patterns = compiled(kept.patterns);
    while (const dirent* e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        const bool folder = matchesName(name, kept.folders);
        const bool named = matchesName(name, kept.names);
        if (!folder && !named && !matchesPattern(name, patterns)) continue;
        // Exact spellings that are no link are looked at on every question anyway.
        const QString path = joined(kept.folder, name);
        struct stat st {};
        const bool link = e->d_type == DT_LNK ||
                          (e->d_type == DT_UNKNOWN &&
                           ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode));
        if (!link && (folder ? kept.folders : kept.names).contains(name)) continue;
        const Landing landing = landingOf(path);
        if (landing.resolved) kept.found.append({landing.target(), fileIdOf(landing.target()), folder});
    }
    ::closedir(dir);
    return kept;
}

bool isKeptFile(const QString& path, const KeptFiles& kept) {
    const Landing landing = landingOf(path);
    // A name that leads nowhere cannot be written either.
    if (!landing.resolved) return false;
    const std::optional<FileId> folder = fileIdOf(kept.folder);

    // The folder the file is, or would be, an entry of, and its name there.
    const QString entryFolder = landing.exists() ? parentOf(landing.existing) : landing.existing;
    const QString entry = landing.exists() ? nameOf(landing.existing) : landing.missing.constFirst();
    if (folder && landing.missing.size() <= 1 && fileIdOf(entryFolder) == folder &&
        (matchesName(entry, kept.names) || matchesPattern(entry, compiled(kept.patterns))))
        return true;

    // A kept subfolder anywhere up the chain of folders it lands in, as the folder
    // itself or under the name it has in the kept folder.
    QList<FileId> keptFolders;
    for (const QString& sub : kept.folders)
        if (const auto id = fileIdOf(joined(kept.folder, sub))) keptFolders << *id;
    const QString target = landing.target();
    for (const KeptFiles::Found& found : kept.found) {
        if (found.folder && found.id) keptFolders << *found.id;
        // A kept link to nothing yet: the file would be made where it leads.
        if (target == found.target ||
            (found.folder && target.startsWith(found.target) && target.at(found.target.size()) == u'/'))
            return true;
    }
    QString below = entry;
    for (QString at = entryFolder;; below = nameOf(at), at = parentOf(at)) {
        const std::optional<FileId> id = fileIdOf(at);
        if (id && (keptFolders.contains(*id) || (id == folder && matchesName(below, kept.folders))))
            return true;
        if (at == u'/') break;
    }

    // The file itself, reached under another name: a hard link, or what a kept link
    // leads to.
    if (!landing.exists()) return false;
    const std::optional<FileId> chosen = fileIdOf(landing.existing);
    if (!chosen) return false;
    for (const QString& name : kept.names)
        if (fileIdOf(joined(kept.folder, name)) == chosen) return true;
    for (const QString& file : kept.files)
        if (fileIdOf(file) == chosen) return true;
    for (const KeptFiles::Found& found : kept.found)
        if (!found.folder && found.id == chosen) return true;
    return false;
}

KeptFiles programFiles(const QString& folder, const QString& database) {
    KeptFiles kept;
    kept.folder = folder;
    // The database with SQLite's files beside it, which it needs to open whole.
    for (const char* side : {"", "-journal", "-wal", "-shm"})
        kept.names << database + QString::fromLatin1(side);
    kept.names << QStringLiteral("KX41.ini") << QStringLiteral("ChequeTransf.txt")
               << QStringLiteral("KX41.lock") << QStringLiteral("Extenso.ret") << QStringLiteral("KX31A.bmp")
               << QStringLiteral("nvlg01.bmp");
    // The copy files "copDDMM.YY".
    kept.patterns << QStringLiteral("cop[0-9][0-9][0-9][0-9].[0-9][0-9]");
    // The printer's memory, its log and its paper.
    kept.folders << QStringLiteral("KX41PRN");
    // The program itself, as started and as it runs.
    if (QCoreApplication::instance()) kept.files << QCoreApplication::applicationFilePath();
    kept.files << QStringLiteral("/proc/self/exe");
    return withEntriesFound(kept);
}

} // namespace platform
