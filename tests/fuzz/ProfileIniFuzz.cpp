// The settings file: any file read, a value written into it and read back.
// Input: five lines (section, key, value, another section, another key), then the
// settings file's own bytes.
#include "FuzzSupport.h"
#include "platform/ProfileIni.h"
#include "platform/Text.h"

#include <QFile>
#include <QTemporaryDir>

using namespace platform;

namespace {

QString g_path;

// A name as the file holds it: trimmed of blanks and tabs, in its code page.
QString stored(const QString& name) {
    qsizetype begin = 0, end = name.size();
    while (begin < end && (name[begin] == u' ' || name[begin] == u'\t'))
        ++begin;
    while (end > begin && (name[end - 1] == u' ' || name[end - 1] == u'\t'))
        --end;
    return fromCp1252(toCp1252(name.mid(begin, end - begin)));
}

bool sameName(const QString& a, const QString& b) {
    return stored(a).compare(stored(b), Qt::CaseInsensitive) == 0;
}

QByteArray fileBytes() {
    QFile f(g_path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QTemporaryDir dir;
    if (!dir.isValid()) std::abort();
    g_path = dir.filePath(QStringLiteral("KX41.INI"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> parts = bytes.split('\n');
    while (parts.size() < 6)
        parts.append(QByteArray());
    const QString section = fuzz::text(parts[0]), key = fuzz::text(parts[1]), value = fuzz::text(parts[2]);
    const QString otherSection = fuzz::text(parts[3]), otherKey = fuzz::text(parts[4]);
    qsizetype headerSize = 0;
    for (int i = 0; i < 5; ++i)
        headerSize += parts[i].size() + 1;
    const QByteArray file = bytes.mid(std::min(headerSize, bytes.size()));
    const QString& input = value;

    QFile::remove(g_path);
    {
        QFile f(g_path);
        if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size()) std::abort();
    }
    const QString absent = QStringLiteral("<absent>");
    const QString otherBefore = readProfileString(g_path, otherSection, otherKey, absent);

    const bool valid = isValidProfileName(section) && isValidProfileName(key);
    const bool written = writeProfileString(g_path, section, key, value);
    FUZZ_EQUAL(written, valid, input);
    if (!written) {
        FUZZ_EQUAL(fileBytes(), file, input);
        return 0;
    }

    // The value comes back as written: on one line, in the code page, trimmed.
    QString expected = value;
    expected.remove(u'\r');
    expected.remove(u'\n');
    FUZZ_EQUAL(readProfileString(g_path, section, key, absent), stored(expected), input);

    // Every other key keeps its value.
    if (!(sameName(otherSection, section) && sameName(otherKey, key)))
        FUZZ_EQUAL(readProfileString(g_path, otherSection, otherKey, absent), otherBefore, input);

    // Written again with the same value, the file does not change.
    const QByteArray once = fileBytes();
    FUZZ_CHECK(writeProfileString(g_path, section, key, value), input);
    FUZZ_EQUAL(fileBytes(), once, input);
    return 0;
}
