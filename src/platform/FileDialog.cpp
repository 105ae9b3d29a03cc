#include "platform/FileDialog.h"

#include "platform/AppFolder.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform {

namespace {

FileDialogSeam* g_seam = nullptr;

QString withDefaultSuffix(const QString& path, const QString& suffix) {
    if (suffix.isEmpty() || QFileInfo(path).fileName().contains(u'.')) return path;
    return path + u'.' + suffix;
}

// The kernel's own limit of links followed in one path.
constexpr int kMaxLinks = 40;

// Where a file written at path lands: every link resolved, in its folders too, also
// where the file or some of its folders do not exist yet.
QString resolvedPath(const QString& path, int links = 0) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    // A link to nothing yet: the file would be made where it points.
    if (info.isSymLink() && links < kMaxLinks) return resolvedPath(info.symLinkTarget(), links + 1);
    const QFileInfo absolute(QDir::cleanPath(info.absoluteFilePath()));
    const QString parent = absolute.path();
    if (parent == absolute.filePath()) return parent; // the root
    const QString folder = resolvedPath(parent, links);
    return (folder.endsWith(u'/') ? folder : folder + u'/') + absolute.fileName();
}

bool samePath(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isUnder(const QString& path, const QString& folder) {
    return path.size() > folder.size() && path.at(folder.size()) == u'/' &&
           path.startsWith(folder, Qt::CaseInsensitive);
}

// A kept name in the letter case it has on the disk, and where its links lead.
bool landsOnName(const QString& chosen, const QString& folder, const QString& resolvedFolder,
                 const QString& name) {
    return samePath(chosen, resolvedFolder + u'/' + name) ||
           samePath(chosen, resolvedPath(findFileNoCase(folder, name)));
}

// The links among the entries of a folder and its subfolders, each resolved.
QStringList resolvedLinksUnder(const QString& folder) {
    QStringList targets;
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        if (entry.isSymLink()) targets << resolvedPath(entry.filePath());
    }
    return targets;
}

} // namespace

bool isKeptFile(const QString& path, const KeptFiles& kept) {
    const QString chosen = resolvedPath(path);
    const QString folder = resolvedPath(kept.folder);
    for (const QString& name : kept.names)
        if (landsOnName(chosen, kept.folder, folder, name)) return true;

    const QFileInfo chosenInfo(chosen);
    for (const QString& pattern : kept.patterns) {
        const QRegularExpression names(QRegularExpression::wildcardToRegularExpression(pattern),
                                       QRegularExpression::CaseInsensitiveOption);
        if (samePath(chosenInfo.path(), folder) && names.match(chosenInfo.fileName()).hasMatch()) return true;
        const QStringList entries =
            QDir(kept.folder).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& entry : entries)
            if (names.match(entry).hasMatch() && samePath(chosen, resolvedPath(kept.folder + u'/' + entry)))
                return true;
    }

    for (const QString& sub : kept.folders) {
        const QString onDisk = findFileNoCase(kept.folder, sub);
        if (isUnder(chosen, folder + u'/' + sub) || isUnder(chosen, resolvedPath(onDisk)) ||
            resolvedLinksUnder(onDisk).contains(chosen, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString qtNameFilter(const QString& toolkitFilter) {
    const QStringList parts = toolkitFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& name = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        // Qt reads the patterns from the parentheses of the name.
        filters << (name.contains(u'(' + patterns + u')') ? name
                                                          : name + QStringLiteral(" (") + patterns + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString WidgetFileDialogs::saveFileName(const SaveAsRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title, QDir::currentPath(),
                       qtNameFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Replacing is asked by askSaveAsFileName, where the message-box seam sees it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

QString ScriptedFileDialogs::saveFileName(const SaveAsRequest& request) {
    m_asked.append(request);
    return m_names.isEmpty() ? QString() : m_names.takeFirst();
}

FileDialogSeam& fileDialogs() {
    static WidgetFileDialogs real;
    return g_seam ? *g_seam : real;
}

void setFileDialogs(FileDialogSeam* seam) {
    g_seam = seam;
}

KeptFiles programFiles(const QString& folder, const QString& database) {
    KeptFiles kept;
    kept.folder = folder;
    // The database with SQLite's files beside it, which it needs to open whole.
    for (const char* side : {"", "-journal", "-wal", "-shm"})
        kept.names << database + QString::fromLatin1(side);
    kept.names << QStringLiteral("KX41.ini") << QStringLiteral("ChequeTransf.txt")
               << QStringLiteral("KX41.lock") << QStringLiteral("Extenso.ret") << QStringLiteral("KX31A.bmp")
               << QStringLiteral("nvlg01.bmp");
    // The copy files "copDDMM.YY".
    kept.patterns << QStringLiteral("cop[0-9][0-9][0-9][0-9].[0-9][0-9]");
    // The printer's memory, its log and its paper.
    kept.folders << QStringLiteral("KX41PRN");
    return kept;
}

void tellKeptFile(const QString& fileName, const QString& title) {
    MsgBox(fileName +
               QStringLiteral(" é um arquivo do programa e não pode ser substituído.\nEscolha outro nome."),
           vbExclamation, title);
}

QString askSaveAsFileName(const SaveAsRequest& request, const KeptFiles& kept, const QString& returnFolder) {
    QString chosen;
    for (;;) {
        const QString name = fileDialogs().saveFileName(request);
        if (name.isEmpty()) break;
        const QFileInfo info(withDefaultSuffix(name, request.defaultSuffix));
        if (isKeptFile(info.absoluteFilePath(), kept)) {
            tellKeptFile(info.fileName(), request.title);
            continue;
        }
        if (info.exists() && MsgBox(info.fileName() + QStringLiteral(" já existe.\nDeseja substituí-lo?"),
                                    vbYesNo + vbExclamation, request.title) != vbYes)
            continue;
        chosen = info.absoluteFilePath();
        break;
    }
    QDir::setCurrent(returnFolder);
    return chosen;
}

} // namespace platform
