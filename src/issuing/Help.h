#pragma once
// The help command of the main window's menu: the help file of the application's
// folder, opened with the desktop's own viewer.
#include <QString>
#include <QUrl>
#include <functional>

namespace help {

// Hands a document to the desktop's viewer; answers whether one took it.
using DocumentViewer = std::function<bool(const QUrl&)>;
// Tests record the document instead of launching a viewer; an empty one puts back
// the desktop's.
void setDocumentViewer(DocumentViewer viewer);

// The help file in the application's folder, its name found without regard to case:
// "DUDIRODEDERE.hlp", or the same stem as html or pdf, in that order. Empty when
// there is none.
QString helpFile();

} // namespace help

// Opens the help file at its contents; the topic is not used. A missing help file
// shows nothing, as the viewer would have been left to say.
void MostraAjuda(const QString& topico);
