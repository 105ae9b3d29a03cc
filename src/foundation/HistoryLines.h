#pragma once
// The history's lines held packed: a line whose characters are all Latin-1 (nearly
// every one) takes its 138 bytes and nothing more, any other is kept as it is. A
// history of a million checks would otherwise hold a string object per line.
// Copies share their contents until one of them changes.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class HistoryLines {
public:
    static constexpr int kWidth = 138;

    void reserve(int lines);
    // Empties it for that many lines, keeping the room it had when that room fits them
    // (no new memory to fault in when a list is read again); more than twice the room
    // needed is given back.
    void clearFor(int lines);
    void append(const QString& line);
    // A line of kWidth Latin-1 bytes, every one below 0x80.
    void appendAscii(const char* bytes);

    int size() const { return int(m_flags.size()); }
    bool isEmpty() const { return m_flags.isEmpty(); }
    QString line(int i) const;
    // Every character below 0x80.
    bool isAscii(int i) const { return m_flags[i] & kAscii; }
    // The line's kWidth bytes when it is held packed, else nullptr.
    const char* packed(int i) const;
    QStringList toStringList() const;

private:
    enum Flag : quint8 { kPacked = 1, kAscii = 2 };

    QByteArray m_bytes;      // line i's bytes at i * kWidth; blanks for a line kept whole
    QVector<quint8> m_flags; // one per line
    QHash<int, QString> m_whole;
};
