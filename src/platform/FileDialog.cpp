/*
 * Asks the operator, through a replaceable dialog seam, for the name of a file to save, and writes
 * the chosen file. askSaveAsFileName loops on fileDialogs().saveFileName. It completes each name
 * with the default suffix and makes it absolute, then refuses kept files and confirms replacing
 * existing ones. writeChosenFile checks the kept files again at write time. The seam is the real
 * QFileDialog unless setFileDialogs installed a test double.
 */
#include "platform/FileDialog.h"

#include "platform/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace platform {

namespace {

// Null selects the real dialog; setFileDialogs(nullptr) restores it.
FileDialogSeam* g_seam = nullptr;

QString withDefaultSuffix(const QString& path, const QString& suffix) {
    // Only the last name is checked: with suffix "txt", "out.d/report" becomes "out.d/report.txt",
    // while "report.csv" stays as it is.
    if (suffix.isEmpty() || QFileInfo(path).fileName().contains(u'.')) return path;
    return path + u'.' + suffix;
}

} // namespace

QString absoluteName(const QString& path) {
    // Not cleaned: "../x" from /home/u gives "/home/u/../x", left for landingOf to follow past
    // links.
    return path.startsWith(u'/') ? path : QDir::currentPath() + u'/' + path;
}

QString qtNameFilter(const QString& toolkitFilter) {
    const QStringList parts = toolkitFilter.split(u'|');
    QStringList filters;
    // Pairs are taken two at a time; a trailing name without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& name = parts[i];
        // "*.a;*.b" becomes "*.a *.b", Qt's separator.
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
    // The request is recorded even when the queue has run out and the answer is Cancel.
    return m_names.isEmpty() ? QString() : m_names.takeFirst();
}

FileDialogSeam& fileDialogs() {
    static WidgetFileDialogs real;
    return g_seam ? *g_seam : real;
}

void setFileDialogs(FileDialogSeam* seam) {
    g_seam = seam;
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
        // A Cancel ends the loop with chosen still empty.
        if (name.isEmpty()) break;
        // Absolute but not cleaned: ".." is taken after the links before it, by the
        // guard as by the writer.
        const QString path = absoluteName(withDefaultSuffix(name, request.defaultSuffix));
        const QString shown = QFileInfo(path).fileName();
        if (isKeptFile(path, kept)) {
            tellKeptFile(shown, request.title);
            continue;
        }
        // landingOf follows links, so a link leading to an existing file also asks; No shows the
        // dialog again.
        if (landingOf(path).exists() && MsgBox(shown + QStringLiteral(" já existe.\nDeseja substituí-lo?"),
                                               vbYesNo + vbExclamation, request.title) != vbYes)
            continue;
        chosen = path;
        break;
    }
    // Reached on both Cancel and a chosen name.
    QDir::setCurrent(returnFolder);
    return chosen;
}

FileWrite writeChosenFile(const QString& path, const QByteArray& bytes, const KeptFiles& kept,
                          const QString& title) {
    const FileWrite written = replaceFile(path, bytes, {.inPlaceWhenRefused = true, .keptFiles = &kept});
    // Only the Kept result is told here; other results go back to the caller.
    if (written == FileWrite::Kept) tellKeptFile(QFileInfo(path).fileName(), title);
    return written;
}

} // namespace platform
