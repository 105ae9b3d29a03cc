#include "platform/PrinterJob.h"

#include "platform/AppFolder.h"
#include "platform/FileDialog.h"
#include "platform/FileIdentity.h"
#include "platform/FileRead.h"
#include "platform/FileWrite.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace platform {

namespace {

DesktopPrinter* g_printer = nullptr;

// Close to the hard margins of the office printers the reports were laid out for: the
// widest report line (104 columns at 9 points) must fit across A4.
constexpr qreal kMarginMillimetres = 5.0;

// A job collects its pages and paints them only at the end of the document, so that a
// job ended by an error or dropped half-way never reaches the printer.
class WidgetPrinterJob : public PrinterJob {
public:
    explicit WidgetPrinterJob(const QString& pdfOutput)
        : m_printer(QPrinter::HighResolution), m_pdfOutput(pdfOutput) {
        m_font = QFont(kFixedPitchFamily, 10);
        m_font.setStyleHint(QFont::TypeWriter);
        m_font.setFixedPitch(true);
        m_printer.setPageMargins(
            QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
            QPageLayout::Millimeter);
        m_pages.append(Page());
    }

    int showPrintDialog() override {
        if (!m_pdfOutput.isEmpty()) {
            m_printer.setOutputFormat(QPrinter::PdfFormat);
            return intoFile(m_pdfOutput) ? 0 : kPrinterError;
        }
        QPrintDialog dialog(&m_printer, QApplication::activeWindow());
        // No selection, no page numbers; printing into a PDF file stays on offer.
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        m_kept = programFiles(applicationFolder());
        for (;;) {
            if (dialog.exec() != QDialog::Accepted) return kPrinterCancelled;
            // Printed into a file, never over one of the program's own.
            const QString file =
                m_printer.outputFormat() == QPrinter::PdfFormat ? m_printer.outputFileName() : QString();
            if (file.isEmpty()) break;
            if (!isKeptFile(absoluteName(file), m_kept)) {
                if (!intoFile(file)) return kPrinterError;
                break;
            }
            tellKeptFile(QFileInfo(file).fileName());
        }
        return m_printer.isValid() ? 0 : kPrinterError;
    }

    QFont font() const override { return m_font; }
    void setFont(const QFont& font) override { m_font = font; }

    int print(const QString& text) override {
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
        const QFontMetricsF metrics(m_font, &m_printer);
        const qreal height = pageHeight();
        for (const QString& line : text.split(lineBreak)) {
            if (m_y > 0 && m_y + metrics.lineSpacing() > height) startPage();
            m_pages.last().append({m_font, m_y + metrics.ascent(), line});
            m_y += metrics.lineSpacing();
        }
        return 0;
    }

    int newPage() override {
        startPage();
        return 0;
    }

    int endDoc() override {
        QPainter painter;
        if (!painter.begin(&m_printer)) return kPrinterError;
        for (qsizetype i = 0; i < m_pages.size(); ++i) {
            if (i > 0 && !m_printer.newPage()) {
                painter.end();
                return kPrinterError;
            }
            for (const Text& t : m_pages[i]) {
                painter.setFont(t.font);
                painter.drawText(QPointF(0, t.baseline), t.text);
            }
        }
        if (!painter.end() || m_printer.printerState() == QPrinter::Error) return kPrinterError;
        if (m_file.isEmpty()) return 0;
        // The document replaces the file whole, or the file stays as it was; a folder
        // that takes no new file has it written in place, as a report is.
        const std::optional<QByteArray> document = readRegularFile(m_printer.outputFileName());
        if (!document) return kPrinterError;
        const FileWrite written = writeChosenFile(m_file, *document, m_kept);
        // A name refused now was told already; the dialog cannot come back once the
        // document is drawn.
        return written == FileWrite::Kept ? kPrinterCancelled : writeErrorNumber(written);
    }

private:
    // The document goes to a scratch file first and over the named one only once it
    // is whole: an existing file is never cut in place.
    bool intoFile(const QString& file) {
        m_scratch = std::make_unique<QTemporaryDir>();
        if (!m_scratch->isValid()) return false;
        m_file = absoluteName(file);
        m_printer.setOutputFileName(m_scratch->filePath(QStringLiteral("documento.pdf")));
        return true;
    }

    struct Text {
        QFont font;
        qreal baseline;
        QString text;
    };
    using Page = QList<Text>;

    qreal pageHeight() const {
        return m_printer.pageLayout().paintRectPixels(m_printer.resolution()).height();
    }
    void startPage() {
        m_pages.append(Page());
        m_y = 0;
    }

    QPrinter m_printer;
    QString m_pdfOutput;
    QString m_file;
    // The program's files as the dialog found them, which the file is checked against
    // again as it is written.
    KeptFiles m_kept;
    std::unique_ptr<QTemporaryDir> m_scratch;
    QFont m_font;
    QList<Page> m_pages;
    qreal m_y = 0;
};

} // namespace

std::unique_ptr<PrinterJob> WidgetDesktopPrinter::newJob() {
    return std::make_unique<WidgetPrinterJob>(m_pdfOutput);
}

DesktopPrinter& desktopPrinter() {
    static WidgetDesktopPrinter real;
    return g_printer ? *g_printer : real;
}

void setDesktopPrinter(DesktopPrinter* printer) {
    g_printer = printer;
}

void reportPrinterJobError(int error) {
    if (error == kPrinterCancelled) return;
    if (error == kPrinterError) {
        MsgBox(QStringLiteral("Ocorreu erro 482! Possiveis Causas:\n"
                              "- A impressora não foi encontrada!\n"
                              "- A impressora está desligada!\n"
                              "- Fim de papel ou papel enroscado!"),
               vbOKOnly);
        return;
    }
    MsgBox(QStringLiteral("Ocorreu erro ") + str(qint64(error)) + u'!', vbOKOnly);
}

int runPrinterJob(const JobFont& font, const std::function<int(PrinterJob&)>& body, OtherErrors others) {
    std::unique_ptr<PrinterJob> job = desktopPrinter().newJob();
    const auto fail = [others](int error) {
        if (error == kPrinterError || others == OtherErrors::Report) reportPrinterJobError(error);
        return error;
    };
    const bool changesFont = !font.family.isEmpty() || font.pointSize > 0;
    const QFont remembered = job->font();
    if (const int error = job->showPrintDialog()) return fail(error);
    if (changesFont) {
        QFont jobFont = remembered;
        if (!font.family.isEmpty()) jobFont.setFamily(font.family);
        if (font.pointSize > 0) jobFont.setPointSizeF(font.pointSize);
        job->setFont(jobFont);
    }
    if (const int error = body(*job)) return fail(error);
    if (const int error = job->endDoc()) return fail(error);
    if (changesFont) job->setFont(remembered);
    return 0;
}

} // namespace platform
