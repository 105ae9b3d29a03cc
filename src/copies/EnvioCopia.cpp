#include "copies/EnvioCopia.h"

#include "platform/Text.h"

#include <QFile>

namespace copies {

QString copyFileName(const QDate& day) {
    return QStringLiteral("cop") + day.toString(QStringLiteral("ddMM")) + u'.' +
           QStringLiteral("%1").arg(day.year() % 100, 2, 10, QLatin1Char('0'));
}

QByteArray copyFileRecord(const QString& copy) {
    return '"' + platform::toCp1252(copy) + "\"\r\n";
}

int appendCopyFile(const QString& path, const QString& copy) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return kCopyFileOpenError;
    const QByteArray record = copyFileRecord(copy);
    if (file.write(record) != record.size() || !file.flush()) return kCopyFileWriteError;
    file.close();
    return file.error() == QFileDevice::NoError ? 0 : kCopyFileWriteError;
}

QStringList copyLines(const QString& copy) {
    return copy.split(QStringLiteral("\r\n"));
}

QString printerLine(const QString& line) {
    return platform::rtrimBlanks(line.left(kPrinterColumns)) + QStringLiteral("\r\n");
}

} // namespace copies
