/*
 * Builds the name and the record of a day's copy file, appends a record to that file, and cuts a
 * copy into lines for the check printer.
 */
#include "copies/EnvioCopia.h"

#include "platform/FileWrite.h"
#include "platform/Text.h"

namespace copies {

QString copyFileName(const QDate& day) {
    // The year modulo 100, padded with zeros to two digits, so 2024 gives "24" and 2005 gives
    // "05".
    return QStringLiteral("cop") + day.toString(QStringLiteral("ddMM")) + u'.' +
           QStringLiteral("%1").arg(day.year() % 100, 2, 10, QLatin1Char('0'));
}

QByteArray copyFileRecord(const QString& copy) {
    return '"' + platform::toCp1252(copy) + "\"\r\n";
}

int appendCopyFile(const QString& path, const QString& copy) {
    return platform::writeErrorNumber(platform::appendToFile(path, copyFileRecord(copy)));
}

QStringList copyLines(const QString& copy) {
    return copy.split(QStringLiteral("\r\n"));
}

QString printerLine(const QString& line) {
    return platform::rtrimBlanks(line.left(kPrinterColumns)) + QStringLiteral("\r\n");
}

} // namespace copies
