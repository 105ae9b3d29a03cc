/*
 * Finds the application's data folder and finds names inside it regardless of letter case.
 */
#include "platform/AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

QString applicationFolder() {
    QString folder = qEnvironmentVariable("KX41_HOME");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    // The result is absolute and cleaned, so a relative KX41_HOME counts from the working folder.
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    return folder;
}

QString findFileNoCase(const QString& folder, const QString& name) {
    const QString exact = folder + u'/' + name;
    if (QFileInfo::exists(exact))
        return exact;
    const QDir dir(folder);
    // Hidden entries and folders are included; the first entry matching without regard to case
    // wins.
    const auto entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + u'/' + entry;
    return exact;
}

} // namespace platform
