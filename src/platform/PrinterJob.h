#pragma once
// The desktop printer behind one seam, in the shape the windows were written against:
// a print dialog, a font, lines printed one under the other, new pages and the end of
// the document. Tests put a recording fake in place of the real printer.
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform {

// Error numbers of a printer job, as the windows report them.
inline constexpr int kPrinterCancelled = 32755;  // Cancel in the print dialog: silent
inline constexpr int kPrinterError = 482;        // the printer failed or could not start

class PrinterJob {
public:
    virtual ~PrinterJob() = default;
    // Shows the print dialog; the printer chosen there takes the job. Answers 0, or
    // kPrinterCancelled when the operator cancelled.
    virtual int showPrintDialog() = 0;
    virtual QFont font() const = 0;
    virtual void setFont(const QFont& font) = 0;
    // Prints text at the current position and moves to the next line; line breaks
    // inside the text start new lines. Answers 0 or an error number.
    virtual int print(const QString& text) = 0;
    virtual int newPage() = 0;
    virtual int endDoc() = 0;
};

class DesktopPrinter {
public:
    virtual ~DesktopPrinter() = default;
    virtual std::unique_ptr<PrinterJob> newJob() = 0;
};

// The desktop printer in use; the real one unless a test installed another.
DesktopPrinter& desktopPrinter();
void setDesktopPrinter(DesktopPrinter* printer);

} // namespace platform
