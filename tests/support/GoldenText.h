#pragma once
// Golden texts kept as UTF-8 files beside the tests, and the lines in which a produced
// text differs from one.
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

// The file's text, or an empty one when it cannot be read.
inline QString readUtf8File(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// The lines that differ, each with what was expected and what came; "(none)" stands
// for a line one of the texts does not have.
inline QString lineDiff(const QString& expected, const QString& actual,
                        const QString& lineEnd = QStringLiteral("\n")) {
    const QStringList e = expected.split(lineEnd);
    const QStringList a = actual.split(lineEnd);
    QString diff;
    for (qsizetype i = 0; i < std::max(e.size(), a.size()); ++i)
        if (i >= e.size() || i >= a.size() || e[i] != a[i])
            diff += QStringLiteral("line %1\n  expected: [%2]\n  actual:   [%3]\n")
                        .arg(i + 1)
                        .arg(i < e.size() ? e[i] : QStringLiteral("(none)"),
                             i < a.size() ? a[i] : QStringLiteral("(none)"));
    return diff;
}

// Compares a text with its golden file; KX41_UPDATE_GOLDEN rewrites the file from it
// instead.
inline void compareWithGolden(const QString& path, const QString& actual) {
    if (qEnvironmentVariableIsSet("KX41_UPDATE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(actual.toUtf8());
        return;
    }
    const QString expected = readUtf8File(path);
    ASSERT_FALSE(expected.isEmpty()) << path.toStdString();
    if (actual != expected)
        ADD_FAILURE() << path.toStdString() << " differs:\n" << lineDiff(expected, actual).toStdString();
}
