/*
 * Finds the help file beside the program and opens it, either through a viewer that tests put in
 * place or through the desktop's own handler.
 */
#include "issuing/Help.h"

#include "foundation/Globals.h"
#include "platform/AppFolder.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace help {

namespace {

// Built on first use; as long as it holds no function, the desktop's handler is used.
DocumentViewer& viewer() {
    static DocumentViewer v;
    return v;
}

} // namespace

void setDocumentViewer(DocumentViewer v) {
    viewer() = std::move(v);
}

QString helpFile() {
    // The Windows help format has no viewer elsewhere; a converted copy may stand beside it.
    for (const char* name : {"DUDIRODEDERE.hlp", "DUDIRODEDERE.html", "DUDIRODEDERE.pdf"}) {
        const QFileInfo found(platform::findFileNoCase(DirAplicacao, QString::fromLatin1(name)));
        if (found.isFile()) return found.absoluteFilePath();
    }
    return QString();
}

} // namespace help

void MostraAjuda(const QString& topico) {
    Q_UNUSED(topico);
    const QString file = help::helpFile();
    if (file.isEmpty()) return;
    const QUrl url = QUrl::fromLocalFile(file);
    // The viewer's answer is not looked at either way, so a document no viewer takes fails
    // silently.
    if (help::viewer())
        help::viewer()(url);
    else
        QDesktopServices::openUrl(url);
}
