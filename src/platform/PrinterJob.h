#pragma once
// The desktop printer behind one seam, in the shape the windows were written against:
// a print dialog, a font, lines printed one under the other, new pages and the end of
// the document. Tests put a recording fake in place of the real printer.
//
// Windows do not drive a job by hand: they hand their printing to runPrinterJob, which
// keeps the order (font remembered, dialog, font set, body, end of document, font put
// back) and reports errors in one place.
#include "platform/FileIdentity.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform {

// Error numbers of a printer job, as the windows report them.
inline constexpr int kPrinterCancelled = 32755; // Cancel in the print dialog, or a refusal told: silent
inline constexpr int kPrinterError = 482;       // the printer failed or could not start

// The fixed-pitch family that takes Courier New's place (metric-compatible).
inline const QString kFixedPitchFamily = QStringLiteral("Liberation Mono");

class PrinterJob {
public:
    virtual ~PrinterJob() = default;
    // Shows the print dialog; the printer chosen there takes the job. Answers 0,
    // kPrinterCancelled when the operator cancelled, or kPrinterError when the printer
    // chosen cannot take the job.
    virtual int showPrintDialog() = 0;
    virtual QFont font() const = 0;
    virtual void setFont(const QFont& font) = 0;
    // Prints text at the current position and moves to the next line; line breaks
    // inside the text (CR LF, LF or CR) start new lines, and a line that would not fit
    // on the page goes to a new one. Answers 0 or an error number.
    virtual int print(const QString& text) = 0;
    virtual int newPage() = 0;
    // Ends the document; a job printing into a file writes it now. Answers 0 or an
    // error number, kPrinterCancelled when the file's name was found to lead to one of
    // the program's files (the operator is told as by the dialog).
    virtual int endDoc() = 0;
};

class DesktopPrinter {
public:
    virtual ~DesktopPrinter() = default;
    virtual std::unique_ptr<PrinterJob> newJob() = 0;
};

// The real printer on Qt's print support. A job starts in the fixed-pitch family at 10
// points; a job destroyed before its end of document is aborted, so that a failed
// report never leaves half a document queued.
class WidgetDesktopPrinter : public DesktopPrinter {
public:
    std::unique_ptr<PrinterJob> newJob() override;
    // Jobs skip the print dialog and print into this PDF file; empty goes back to the
    // dialog.
    void setPdfOutput(const QString& path) { m_pdfOutput = path; }

private:
    QString m_pdfOutput;
};

// The desktop printer in use; the real one unless a test installed another.
DesktopPrinter& desktopPrinter();
void setDesktopPrinter(DesktopPrinter* printer);

// What a job changes of the printer's font; what is left unset keeps the printer's own.
struct JobFont {
    QString family;      // empty: keep the family
    qreal pointSize = 0; // 0: keep the size
};

// Which errors other than 482 and the cancelled dialog show a message.
enum class OtherErrors { Report, Silent };

// Runs one job on desktopPrinter(): remembers the font values that font changes, shows
// the print dialog, sets the font, runs body (which prints and breaks pages and answers
// 0 or the first error number), ends the document and puts the remembered font values
// back. The first error ends the job at once, with no further call on the job, and is
// reported here (reportPrinterJobError; Silent keeps other errors quiet). Answers 0
// when the document was ended, otherwise the error number.
int runPrinterJob(const JobFont& font, const std::function<int(PrinterJob&)>& body,
                  OtherErrors others = OtherErrors::Report);

// The message of a printing error: the printer's four-line message for 482, nothing
// for a cancelled print dialog, "Ocorreu erro  N!" for any other number. OK only, no
// icon, the application's title.
void reportPrinterJobError(int error);

} // namespace platform
