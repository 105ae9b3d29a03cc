#pragma once
// A file's bytes read and written whole, for tests that look at what a write left.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// The bytes, or "<missing>" when the file cannot be read.
inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}
