#pragma once
// What the copy dialog sends, apart from the window: the day's copy file, its record,
// and the copy cut into lines for the check printer.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace copies {

// The copy file of a day: "cop", day and month with two digits each, ".", the year
// with two digits (cop0503.24), the name the start-up purge dates its files by.
QString copyFileName(const QDate& day);

// One sending as the copy file keeps it: a double quote, the copy as it stands (line
// ends CR LF, quotes unchanged), a double quote, CR LF; single bytes of Windows-1252.
QByteArray copyFileRecord(const QString& copy);

// Appends the record to the file, made when absent. Answers 0, or the error number
// the sending reports: 75 when the file cannot be opened, 57 when writing fails.
int appendCopyFile(const QString& path, const QString& copy);

// The copy's lines: the pieces between CR LF pairs; a copy ending in CR LF has an
// empty last line.
QStringList copyLines(const QString& copy);

// The most lines the check printer takes in one copy, and its width.
inline constexpr int kPrinterMaxLines = 40;
inline constexpr int kPrinterColumns = 80;

// A line as it goes to the check printer: cut to 80 characters, trailing blanks
// dropped, CR LF added.
QString printerLine(const QString& line);

} // namespace copies
