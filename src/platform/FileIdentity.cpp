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

namespace {

// The folders of a kept subfolder and its kept files, where each leads.
void findInKeptFolder(const QString& folder, const QStringList& files, QList<KeptFiles::Found>& found) {
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name == u'.' || name == QStringLiteral("..")) continue;
        const QString path = joined(folder, name);
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0) continue;
        const bool isFolder = S_ISDIR(st.st_mode);
        if (!isFolder && !matchesName(name, files)) continue;
        const Landing landing = landingOf(path);
        if (landing.resolved)
            found.append({landing.target(), FileId{quint64(st.st_dev), quint64(st.st_ino)}, isFolder});
    }
    ::closedir(dir);
}

} // namespace

KeptFiles withEntriesFound(const KeptRequest& request) {
    KeptFiles kept;
    kept.m_request = request;
    DIR* dir = ::opendir(QFile::encodeName(request.folder).constData());
    if (!dir) return kept;
    // The kept subfolders as they are reached: in their exact spelling and as found.
    QList<FileId> keptFolders;
    const auto findInFolder = [&](const QString& path) {
        const std::optional<FileId> id = fileIdOf(path);
        if (!id || keptFolders.contains(*id)) return;
        keptFolders << *id;
        findInKeptFolder(path, request.folderFiles, kept.m_found);
    };
    for (const QString& sub : request.folders)
        findInFolder(joined(request.folder, sub));
    const QList<QRegularExpression> patterns = compiled(request.patterns);
    while (const dirent* e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        const bool folder = matchesName(name, request.folders);
        const bool named = matchesName(name, request.names);
        if (!folder && !named && !matchesPattern(name, patterns)) continue;
        // Exact spellings that are no link are looked at on every question anyway.
        const QString path = joined(request.folder, name);
        struct stat st {};
        const bool link = e->d_type == DT_LNK ||
                          (e->d_type == DT_UNKNOWN &&
                           ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode));
        if (!link && (folder ? request.folders : request.names).contains(name)) continue;
        const Landing landing = landingOf(path);
        if (!landing.resolved) continue;
        kept.m_found.append({landing.target(), fileIdOf(landing.target()), folder, folder});
        if (folder) findInFolder(landing.target());
    }
    ::closedir(dir);
    return kept;
}

namespace {

// Where a written file lands: the folder it is, or would be, an entry of, and its
// name there.
struct Entry {
    QString folder;
    QString name;
};

Entry entryOf(const Landing& landing) {
    if (landing.exists()) return {parentOf(landing.existing), nameOf(landing.existing)};
    return {landing.existing, landing.missing.constFirst()};
}

// An entry of the kept folder under a kept name or pattern, in any letter case.
bool hasKeptName(const Landing& landing, const Entry& entry, const KeptRequest& request,
                 const std::optional<FileId>& keptFolder) {
    return keptFolder && landing.missing.size() <= 1 && fileIdOf(entry.folder) == keptFolder &&
           (matchesName(entry.name, request.names) || matchesPattern(entry.name, compiled(request.patterns)));
}

// Where a kept link leads, or under a kept link to a folder: a kept link to nothing
// yet has the file made where it leads.
bool landsWhereAKeptLinkLeads(const QString& target, const QList<KeptFiles::Found>& found) {
    return std::any_of(found.begin(), found.end(), [&](const KeptFiles::Found& f) {
        return target == f.target ||
               (f.folder && target.startsWith(f.target) && target.at(f.target.size()) == u'/');
    });
}

// A kept subfolder anywhere up the chain of folders it lands in, as the folder itself
// or under the name it has in the kept folder.
bool landsUnderAKeptFolder(const Entry& entry, const KeptFiles& kept,
                           const std::optional<FileId>& keptFolder) {
    const KeptRequest& request = kept.request();
    QList<FileId> keptFolders;
    for (const QString& sub : request.folders)
        if (const auto id = fileIdOf(joined(request.folder, sub))) keptFolders << *id;
    for (const KeptFiles::Found& found : kept.found())
        if (found.folder && found.id) keptFolders << *found.id;
    QString below = entry.name;
    for (QString at = entry.folder;; below = nameOf(at), at = parentOf(at)) {
        const std::optional<FileId> id = fileIdOf(at);
        if (id && (keptFolders.contains(*id) || (id == keptFolder && matchesName(below, request.folders))))
            return true;
        if (at == u'/') return false;
    }
}

// The file itself, reached under another name: a hard link, or what a kept link leads
// to.
bool isAKeptFileItself(const Landing& landing, const KeptFiles& kept) {
    if (!landing.exists()) return false;
    const std::optional<FileId> chosen = fileIdOf(landing.existing);
    if (!chosen) return false;
    const KeptRequest& request = kept.request();
    for (const QString& name : request.names)
        if (fileIdOf(joined(request.folder, name)) == chosen) return true;
    // The printer replaces its files as it works: under their exact names they are
    // looked at as they are now, not as the listing found them.
    QStringList keptFolders;
    for (const QString& sub : request.folders)
        keptFolders << joined(request.folder, sub);
    // The printer finds its folder in any letter case.
    for (const KeptFiles::Found& found : kept.found())
        if (found.keptFolder) keptFolders << found.target;
    for (const QString& folder : keptFolders)
        for (const QString& name : request.folderFiles)
            if (fileIdOf(joined(folder, name)) == chosen) return true;
    for (const QString& file : request.files)
        if (fileIdOf(file) == chosen) return true;
    for (const KeptFiles::Found& found : kept.found())
        if (!found.folder && found.id == chosen) return true;
    return false;
}

} // namespace

bool isKeptFile(const QString& path, const KeptFiles& kept) {
    const Landing landing = landingOf(path);
    // A name that leads nowhere cannot be written either.
    if (!landing.resolved) return false;
    const std::optional<FileId> keptFolder = fileIdOf(kept.request().folder);
    const Entry entry = entryOf(landing);
    return hasKeptName(landing, entry, kept.request(), keptFolder) ||
           landsWhereAKeptLinkLeads(landing.target(), kept.found()) ||
           landsUnderAKeptFolder(entry, kept, keptFolder) || isAKeptFileItself(landing, kept);
}

KeptRequest programFilesRequest(const QString& folder, const QString& database) {
    KeptRequest kept;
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
    kept.folderFiles << QStringLiteral("memoria.ini") << QStringLiteral("papel.ini")
                     << QStringLiteral("diario.log");
    // The program itself, as started and as it runs.
    if (QCoreApplication::instance()) kept.files << QCoreApplication::applicationFilePath();
    kept.files << QStringLiteral("/proc/self/exe");
    return kept;
}

KeptFiles programFiles(const QString& folder, const QString& database) {
    return withEntriesFound(programFilesRequest(folder, database));
}

} // namespace platform
