#pragma once
// The Save As dialog behind a seam, the sibling of the message boxes: tests queue the
// names the operator would choose (or a Cancel) and read back what was asked. The file
// chosen is written here too, checked once more against the program's files.
#include "platform/FileIdentity.h"
#include "platform/FileWrite.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

struct SaveAsRequest {
    // In the toolkit's form, "Arquivo Texto (*.txt)|*.txt|Todos os Arquivos (*.*)|*.*".
    QString filter;
    // Without the dot; added to a name chosen without an extension. Empty adds none.
    QString defaultSuffix;
    QString title = QStringLiteral("Salvar como");
};

class FileDialogSeam {
public:
    virtual ~FileDialogSeam() = default;
    // Shows the dialog over the current directory and answers the chosen path, or an
    // empty text when cancelled. It asks nothing about an existing file.
    virtual QString saveFileName(const SaveAsRequest& request) = 0;
};

// The real dialog, on QFileDialog.
class WidgetFileDialogs : public FileDialogSeam {
public:
    QString saveFileName(const SaveAsRequest& request) override;
};

// Test double: chosen names queued in advance, every request recorded. An empty name,
// or the queue run out, is the operator's Cancel.
class ScriptedFileDialogs : public FileDialogSeam {
public:
    QString saveFileName(const SaveAsRequest& request) override;
    void queueFileName(const QString& path) { m_names.append(path); }
    void queueCancel() { m_names.append(QString()); }
    const QList<SaveAsRequest>& asked() const { return m_asked; }
    void clear() {
        m_names.clear();
        m_asked.clear();
    }

private:
    QStringList m_names;
    QList<SaveAsRequest> m_asked;
};

// The seam in use; the real dialog unless a test installed another.
FileDialogSeam& fileDialogs();
void setFileDialogs(FileDialogSeam* seam);

// "Name|pattern|Name|pattern" as Qt's "Name (pattern);;Name (pattern)".
QString qtNameFilter(const QString& toolkitFilter);

// A name as given, made absolute from the current directory without cleaning it.
QString absoluteName(const QString& path);

// Tells the operator that the file chosen is one the program keeps.
void tellKeptFile(const QString& fileName, const QString& title = QString());

// Asks for the name of a file to write until the operator picks one that may be
// written or cancels:
// - the default suffix is added to a name without an extension;
// - a name that lands on a kept file is refused with a message and the dialog shows
//   again;
// - an existing file is replaced only after Yes to "<name> já existe.\nDeseja
//   substituí-lo?"; No shows the dialog again.
// The current directory is then set to returnFolder, whatever the dialog did. Answers
// the absolute path, or an empty text when cancelled. The writer then checks the name
// again against the same kept files (Replacing::keptFiles): they are listed once.
QString askSaveAsFileName(const SaveAsRequest& request, const KeptFiles& kept, const QString& returnFolder);

// Writes a file the operator chose (a report, a document printed into a file) over it
// whole, or in place where its folder takes no new file. When the name has come to
// lead to one of kept since it was asked about, nothing is written, the operator is
// told as the Save As tells it (under title) and the answer is FileWrite::Kept;
// otherwise the write's result, told as writeErrorNumber numbers it.
FileWrite writeChosenFile(const QString& path, const QByteArray& bytes, const KeptFiles& kept,
                          const QString& title = QString());

} // namespace platform
