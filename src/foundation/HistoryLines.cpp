/*
 * Keeps every line as kWidth bytes in one array, with a flag byte per line. append packs a line of
 * exactly kWidth Latin-1 characters into the array; any other line is stored whole in m_whole
 * under its index, with blanks holding its place. line() reads from whichever place the flag
 * names.
 */
#include "foundation/HistoryLines.h"

void HistoryLines::reserve(int lines) {
    m_bytes.reserve(qsizetype(lines) * kWidth);
    m_flags.reserve(lines);
}

void HistoryLines::clearFor(int lines) {
    const qsizetype needed = qsizetype(lines) * kWidth;
    // Example: for 100 lines needed is 13800, so the old room is dropped only above 2*13800 +
    // 1024*138 = 168912 bytes.
    if (m_bytes.capacity() > 2 * needed + qsizetype(1024) * kWidth) {
        m_bytes = QByteArray();
        m_flags = QVector<quint8>();
    } else {
        m_bytes.resize(0);
        m_flags.resize(0);
    }
    m_whole.clear();
    reserve(lines);
}

void HistoryLines::append(const QString& line) {
    bool latin1 = line.size() == kWidth;
    bool ascii = true;
    for (const QChar c : line) {
        if (c.unicode() >= 0x80) ascii = false;
        if (c.unicode() > 0xFF) latin1 = false;
    }
    const quint8 flags = (latin1 ? kPacked : 0) | (ascii ? kAscii : 0);
    if (latin1) {
        m_bytes.append(line.toLatin1());
    } else {
        // Keyed by size() before this line's flag is appended, which is exactly this line's index.
        m_whole.insert(size(), line);
        m_bytes.append(kWidth, ' ');
    }
    m_flags.append(flags);
}

void HistoryLines::appendAscii(const char* bytes) {
    m_bytes.append(bytes, kWidth);
    m_flags.append(kPacked | kAscii);
}

QString HistoryLines::line(int i) const {
    if (i < 0 || i >= size()) return QString();
    if (const char* bytes = packed(i)) return QString::fromLatin1(bytes, kWidth);
    return m_whole.value(i);
}

const char* HistoryLines::packed(int i) const {
    return (m_flags[i] & kPacked) ? m_bytes.constData() + qsizetype(i) * kWidth : nullptr;
}

QStringList HistoryLines::toStringList() const {
    QStringList lines;
    lines.reserve(size());
    for (int i = 0; i < size(); ++i)
        lines.append(line(i));
    return lines;
}
