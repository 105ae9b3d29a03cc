#pragma once
// Golden copies live beside the tests as UTF-8 text with LF line ends and no line end
// after the last line; they are compared as the copy's CR LF text, and a difference is
// shown line by line. KX41_UPDATE_GOLDEN=1 rewrites them from what the test produced.
#include "support/GoldenText.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

inline QString goldenCopyPath(const QString& name) {
    return QStringLiteral(KX41_SOURCE_DIR "/tests/copies/golden/") + name;
}

inline ::testing::AssertionResult matchesGoldenCopy(const QString& name, const QString& actual) {
    const QString path = goldenCopyPath(name);
    if (qEnvironmentVariableIntValue("KX41_UPDATE_GOLDEN") == 1) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        out.write(QString(actual).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8());
        return ::testing::AssertionSuccess();
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "no golden copy " << path.toStdString();
    const QString expected = QString::fromUtf8(in.readAll()).replace(u'\n', QStringLiteral("\r\n"));
    if (actual == expected) return ::testing::AssertionSuccess();

    QString diff = lineDiff(expected, actual, QStringLiteral("\r\n"));
    if (diff.isEmpty()) diff = QStringLiteral("line ends differ\n");
    return ::testing::AssertionFailure() << name.toStdString() << " differs:\n" << diff.toStdString();
}
