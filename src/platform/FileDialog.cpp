#include "platform/FileDialog.h"

#include "platform/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace platform {

namespace {

FileDialogSeam* g_seam = nullptr;

QString withDefaultSuffix(const QString& path, const QString& suffix) {
    if (suffix.isEmpty() || QFileInfo(path).fileName().contains(u'.')) return path;
    return path + u'.' + suffix;
}

// The folder's canonical path, or its absolute one when it does not exist.
QString folderKey(const QString& folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool isUntouchable(const QFileInfo& chosen, const QStringList& untouchable) {
    for (const QString& path : untouchable) {
        const QFileInfo kept(path);
        if (chosen.fileName().compare(kept.fileName(), Qt::CaseInsensitive) == 0 &&
            folderKey(chosen.absolutePath()) == folderKey(kept.absolutePath()))
            return true;
    }
    return false;
}

} // namespace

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

QString askSaveAsFileName(const SaveAsRequest& request, const QStringList& untouchable,
                          const QString& returnFolder) {
    QString chosen;
    for (;;) {
        const QString name = fileDialogs().saveFileName(request);
        if (name.isEmpty()) break;
        const QFileInfo info(withDefaultSuffix(name, request.defaultSuffix));
        if (isUntouchable(info, untouchable)) {
            MsgBox(info.fileName() + QStringLiteral(" é um arquivo do programa e não pode ser substituído.\n"
                                                    "Escolha outro nome."),
                   vbExclamation, request.title);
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
