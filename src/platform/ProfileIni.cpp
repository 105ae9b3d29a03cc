#include "platform/ProfileIni.h"

#include "platform/FileRead.h"
#include "platform/FileStamp.h"
#include "platform/FileWrite.h"

#include "platform/AppFolder.h"
#include "platform/Text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <optional>

namespace platform {

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// One line of the file as it stands: its text and its own line end ("\r\n", "\n" or
// none for a last line without one), so untouched lines go back byte for byte.
struct Line {
    QByteArray text;
    QByteArray end;
};

QList<Line> splitLines(const QByteArray& bytes) {
    QList<Line> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', start);
        if (lf < 0) {
            lines.append({bytes.mid(start), QByteArray()});
            break;
        }
        qsizetype textEnd = lf;
        if (textEnd > start && bytes[textEnd - 1] == '\r') --textEnd;
        lines.append({bytes.mid(start, textEnd - start), bytes.mid(textEnd, lf + 1 - textEnd)});
        start = lf + 1;
    }
    return lines;
}

QByteArray joinLines(const QList<Line>& lines) {
    QByteArray bytes;
    for (const Line& line : lines)
        bytes += line.text + line.end;
    return bytes;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArray trimmedBlanks(const QByteArray& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString trimmedName(const QString& name) {
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && (name[begin] == u' ' || name[begin] == u'\t'))
        ++begin;
    while (end > begin && (name[end - 1] == u' ' || name[end - 1] == u'\t'))
        --end;
    return name.mid(begin, end - begin);
}

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    QByteArray name;  // section or key name, trimmed
    QByteArray value; // key value, trimmed
};

ParsedLine parseLine(const QByteArray& text) {
    const QByteArray line = trimmedBlanks(text);
    if (line.startsWith('[')) {
        // A bracket line always opens a section, so keys never slip into the one before.
        const qsizetype close = line.indexOf(']');
        return {LineKind::Section, trimmedBlanks(line.mid(1, close < 0 ? -1 : close - 1)), QByteArray()};
    }
    if (line.startsWith(';')) return {};
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) return {};
    return {LineKind::Key, trimmedBlanks(line.left(eq)), trimmedBlanks(line.mid(eq + 1))};
}

// Names compare as Windows does, without regard to case, accented letters included.
bool sameName(const QByteArray& stored, const QString& wanted) {
    return fromCp1252(stored).compare(wanted, Qt::CaseInsensitive) == 0;
}

// Where a key stands in the file: the first section of that name, the first key of
// that name inside it, and the last key line of the section (new keys go after it).
struct Location {
    qsizetype section = -1;
    qsizetype key = -1;
    qsizetype lastKey = -1;
    QByteArray keySpelling;
    QByteArray value;
};

Location locate(const QList<Line>& lines, const QString& section, const QString& key) {
    Location at;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ParsedLine parsed = parseLine(lines[i].text);
        if (parsed.kind == LineKind::Section) {
            if (at.section >= 0) break;
            if (sameName(parsed.name, section)) at.section = i;
        } else if (parsed.kind == LineKind::Key && at.section >= 0) {
            at.lastKey = i;
            if (at.key < 0 && sameName(parsed.name, key)) {
                at.key = i;
                at.keySpelling = parsed.name;
                at.value = parsed.value;
            }
        }
    }
    return at;
}

// The name as it will stand in the file, characters outside the code page shown as "?".
QString fileName(const QString& name) {
    return fromCp1252(toCp1252(trimmedName(name)));
}

bool readLines(const QString& path, QList<Line>* lines) {
    const std::optional<QByteArray> bytes = readRegularFile(path);
    if (!bytes) return false;
    *lines = splitLines(*bytes);
    return true;
}

// ---- The file as last read ----------------------------------------------------------
// A settings file is read once and parsed into a table of its first sections and first
// keys; it is read again only when it changed on disk (another size, time, inode or
// device) and after this process wrote it, so that a large file is not read for every key.

qint64 nowNs() {
    return QDateTime::currentMSecsSinceEpoch() * 1000000;
}

// A file changed within this long of its reading may change again with the same stamp
// (times are kept coarsely): it is not trusted until it is that old.
constexpr qint64 kStampGrainNs = 2'000'000'000;

struct ParsedFile {
    FileStamp stamp;
    qint64 readNs = 0;
    bool written = false; // this process wrote it: its bytes are known
    // Names case folded, as Windows compares them, the first of each; values as stored,
    // decoded when asked for.
    QHash<QString, QHash<QString, QByteArray>> sections;
};

ParsedFile parseFile(const QByteArray& bytes) {
    ParsedFile parsed;
    QHash<QString, QByteArray>* section = nullptr;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        qsizetype textEnd = end;
        if (textEnd > start && bytes[textEnd - 1] == '\r') --textEnd;
        const ParsedLine line =
            parseLine(QByteArray::fromRawData(bytes.constData() + start, textEnd - start));
        if (line.kind == LineKind::Section) {
            // Only the first section of a name counts; keys of a later one are ignored.
            const QString name = fromCp1252(line.name).toCaseFolded();
            section = parsed.sections.contains(name) ? nullptr : &parsed.sections[name];
        } else if (line.kind == LineKind::Key && section) {
            const QString name = fromCp1252(line.name).toCaseFolded();
            if (!section->contains(name)) section->insert(name, line.value);
        }
        start = end + 1;
    }
    return parsed;
}

QMutex& cacheMutex() {
    static QMutex mutex;
    return mutex;
}

QHash<QString, ParsedFile>& cache() {
    static QHash<QString, ParsedFile> files;
    return files;
}

void remember(const QString& path, ParsedFile parsed) {
    auto& files = cache();
    if (files.size() >= 16 && !files.contains(path)) files.clear();
    files.insert(path, std::move(parsed));
}

// The value of the key, read from the cached file when it is still the one on disk.
std::optional<QString> cachedValue(const QString& path, const QString& section, const QString& key) {
    const std::optional<FileStamp> stamp = platform::fileStampOf(path);
    if (!stamp) return std::nullopt;
    QMutexLocker locked(&cacheMutex());
    auto it = cache().find(path);
    const bool trusted = it != cache().end() && it->stamp == *stamp &&
                         (it->written || it->readNs - it->stamp.modifiedNs >= kStampGrainNs);
    if (!trusted) {
        QFile file(path);
        if (!openRegularFile(file)) return std::nullopt;
        const qint64 readNs = nowNs();
        ParsedFile parsed = parseFile(file.readAll());
        // A file that changed while it was read is taken as read, but read again next time.
        const std::optional<FileStamp> after = platform::fileStampOf(path);
        parsed.stamp = after.value_or(FileStamp{});
        parsed.readNs = after == stamp ? readNs : parsed.stamp.modifiedNs;
        remember(path, std::move(parsed));
        it = cache().find(path);
    }
    const auto sectionIt = it->sections.constFind(section.toCaseFolded());
    if (sectionIt == it->sections.constEnd()) return std::nullopt;
    const auto keyIt = sectionIt->constFind(key.toCaseFolded());
    if (keyIt == sectionIt->constEnd()) return std::nullopt;
    return fromCp1252(*keyIt);
}

// What this process just wrote is what the file holds; nothing else need be read.
void rememberWritten(const QString& path, const QByteArray& bytes) {
    QMutexLocker locked(&cacheMutex());
    const std::optional<FileStamp> stamp = platform::fileStampOf(path);
    if (!stamp || stamp->size != bytes.size()) {
        cache().remove(path);
        return;
    }
    ParsedFile parsed = parseFile(bytes);
    parsed.stamp = *stamp;
    parsed.readNs = nowNs();
    parsed.written = true;
    remember(path, std::move(parsed));
}

void forget(const QString& path) {
    QMutexLocker locked(&cacheMutex());
    cache().remove(path);
}

} // namespace

bool isValidProfileName(const QString& name) {
    const QString trimmed = trimmedName(name);
    if (trimmed.isEmpty() || trimmed.startsWith(u';')) return false;
    for (QChar c : trimmed)
        if (c == u'=' || c == u'[' || c == u']' || c == u'\r' || c == u'\n') return false;
    return true;
}

QString readProfileString(const QString& path, const QString& section, const QString& key,
                          const QString& defaultValue) {
    if (!isValidProfileName(section) || !isValidProfileName(key)) return defaultValue;
    const QFileInfo info(path);
    return cachedValue(findFileNoCase(info.path(), info.fileName()), fileName(section), fileName(key))
        .value_or(defaultValue);
}

bool writeProfileString(const QString& path, const QString& section, const QString& key,
                        const QString& value) {
    if (!isValidProfileName(section) || !isValidProfileName(key)) return false;
    const QFileInfo given(path);
    const QFileInfo info(findFileNoCase(given.path(), given.fileName()));
    if (!info.dir().exists()) return false;

    QList<Line> lines;
    if (info.exists()) {
        // The owner-write bit stands for the Windows read-only attribute; root would
        // otherwise be allowed to replace a file the operator protected.
        if (!info.isFile() || !(info.permissions() & QFileDevice::WriteOwner)) return false;
        if (!readLines(info.filePath(), &lines)) return false;
    }

    QString stored = value;
    stored.remove(u'\r');
    stored.remove(u'\n');
    const QByteArray storedBytes = toCp1252(stored);
    const QString sectionName = fileName(section);
    const QString keyName = fileName(key);

    const Location at = locate(lines, sectionName, keyName);
    if (at.key >= 0) {
        lines[at.key].text = at.keySpelling + '=' + storedBytes;
    } else {
        const QByteArray keyLine = toCp1252(keyName) + '=' + storedBytes;
        if (at.section >= 0) {
            const qsizetype after = at.lastKey >= 0 ? at.lastKey : at.section;
            if (lines[after].end.isEmpty()) lines[after].end = kCrLf;
            lines.insert(after + 1, {keyLine, kCrLf});
        } else {
            if (!lines.isEmpty() && lines.last().end.isEmpty()) lines.last().end = kCrLf;
            lines.append({'[' + toCp1252(sectionName) + ']', kCrLf});
            lines.append({keyLine, kCrLf});
        }
    }

    // A write that fails, a full disk above all, leaves the old settings whole.
    const QByteArray bytes = joinLines(lines);
    if (replaceFile(info.filePath(), bytes) != FileWrite::Done) {
        forget(info.filePath());
        return false;
    }
    rememberWritten(info.filePath(), bytes);
    return true;
}

} // namespace platform
