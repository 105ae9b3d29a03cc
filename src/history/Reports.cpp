#include "history/Reports.h"

#include "foundation/Globals.h"
#include "foundation/PrinterProcedures.h"
#include "platform/FileDialog.h"
#include "platform/FileWrite.h"
#include "platform/MessageBox.h"
#include "platform/PrinterJob.h"
#include "platform/Text.h"

#include <QHash>
#include <QSqlQuery>
#include <functional>
#include <optional>

using platform::formatCents;
using platform::formatChars;
using platform::formatInteger;
using platform::mid;

namespace {

constexpr int kTypeMismatch = 13;
constexpr int kDefaultPageSize = 55;

struct Labels {
    QString page, running, cancelled;
};

// What sets the four forms apart.
struct FormLayout {
    bool leadingBlankLine; // the desktop-printer pages start with an empty line
    int margin;
    int rule1First, rule1Later;
    int rule2First, rule2Later;
    int blanks1, blanks2; // around the title
    QString headingFirst, headingLater;
    bool compact;
    int rowIndent; // compact: blanks that start every row
    int perRow;    // compact: checks a row
    int closingRule;
    Labels closedPage, lastPage;
};

const FormLayout& layoutOf(ReportForm form) {
    static const QString compactHeading =
        QStringLiteral("N. Cheque   |Bco| Valor          |   N. Cheque   |Bco| Valor           |   N. Cheque "
                       "  |Bco| Valor         |");
    static const QString winCompactHeading =
        QStringLiteral(" |N. Cheque  |Bco| Valor           | |N. Cheque  |Bco| Valor           |");
    static const QString normalHeading =
        QStringLiteral("N. Cheque    | Bco | Valor            | Data     | Favorecido");
    static const QString winNormalHeading =
        QStringLiteral("  N. Cheque    | Bco | Valor            | Data     | Favorecido");
    static const Labels barLabels{QStringLiteral("Total da página              |"),
                                  QStringLiteral("Total acumulado              |"),
                                  QStringLiteral("Total cancelados acumulados  |")};

    static const FormLayout compactPrinter{
        .leadingBlankLine = false,
        .margin = 8,
        .rule1First = 107,
        .rule1Later = 108,
        .rule2First = 107,
        .rule2Later = 104,
        .blanks1 = 15,
        .blanks2 = 32,
        .headingFirst = compactHeading,
        .headingLater = QStringLiteral("  ") + compactHeading,
        .compact = true,
        .rowIndent = 7,
        .perRow = 3,
        .closingRule = 108,
        .closedPage = {barLabels.page, barLabels.running, QStringLiteral("Total cancelados acumalados  |")},
        .lastPage = barLabels,
    };
    static const FormLayout compactWin{
        .leadingBlankLine = true,
        .margin = 14,
        .rule1First = 72,
        .rule1Later = 72,
        .rule2First = 72,
        .rule2Later = 72,
        .blanks1 = 13,
        .blanks2 = 12,
        .headingFirst = winCompactHeading,
        .headingLater = winCompactHeading,
        .compact = true,
        .rowIndent = 14,
        .perRow = 2,
        .closingRule = 72,
        .closedPage = {QStringLiteral("Total da página            :"),
                       QStringLiteral("Total acumulado            :"),
                       QStringLiteral("Total cancelados acumalados:")},
        .lastPage = {QStringLiteral("Total da página            :"),
                     QStringLiteral("Total acumulado            :"),
                     QStringLiteral("Total cancelados acumulados:")},
    };
    static const FormLayout normalPrinter{
        .leadingBlankLine = false,
        .margin = 12,
        .rule1First = 94,
        .rule1Later = 94,
        .rule2First = 94,
        .rule2Later = 94,
        .blanks1 = 15,
        .blanks2 = 32,
        .headingFirst = normalHeading,
        .headingLater = normalHeading,
        .compact = false,
        .rowIndent = 0,
        .perRow = 1,
        .closingRule = 94,
        .closedPage = barLabels,
        .lastPage = barLabels,
    };
    // The last page's labels are one column shorter than a closed page's.
    static const FormLayout normalWin{
        .leadingBlankLine = true,
        .margin = 2,
        .rule1First = 100,
        .rule1Later = 100,
        .rule2First = 100,
        .rule2Later = 100,
        .blanks1 = 26,
        .blanks2 = 26,
        .headingFirst = winNormalHeading,
        .headingLater = winNormalHeading,
        .compact = false,
        .rowIndent = 0,
        .perRow = 1,
        .closingRule = 100,
        .closedPage = {QStringLiteral("Total da página             :"),
                       QStringLiteral("Total acumulado             :"),
                       QStringLiteral("Total cancelados acumulados :")},
        .lastPage = {QStringLiteral("Total da página            :"),
                     QStringLiteral("Total acumulado            :"),
                     QStringLiteral("Total cancelados acumulados:")},
    };

    switch (form) {
    case ReportForm::CompactPrinter:
        return compactPrinter;
    case ReportForm::CompactWin:
        return compactWin;
    case ReportForm::NormalPrinter:
        return normalPrinter;
    case ReportForm::NormalWin:
        break;
    }
    return normalWin;
}

QString blanks(int n) {
    return QString(n, u' ');
}
QString rule(int n) {
    return QString(n, u'-');
}

class PageWriter {
public:
    PageWriter(ReportForm form, int pageCount, const QString& lineEnd, const QString& dataAtual)
        : m_form(form), m_layout(layoutOf(form)), m_pageCount(pageCount), m_eol(lineEnd),
          m_date(formatChars(dataAtual, QStringLiteral("@@/@@/@@"))) {}

    QString heading(int page) const {
        const FormLayout& f = m_layout;
        const QString margin = blanks(f.margin);
        const bool first = page == 1;
        QString text;
        if (f.leadingBlankLine) text += m_eol;
        text += margin + rule(first ? f.rule1First : f.rule1Later) + m_eol;
        text += margin + m_date + blanks(f.blanks1) + QStringLiteral("Relatorio de Cheques Impressos") +
                blanks(f.blanks2) + QStringLiteral("Pag:") + formatInteger(page, QStringLiteral("00")) +
                u'/' + formatInteger(m_pageCount, QStringLiteral("00")) + m_eol;
        const QString rule2 = margin + rule(first ? f.rule2First : f.rule2Later) + m_eol;
        text += rule2;
        text += margin + (first ? f.headingFirst : f.headingLater) + m_eol;
        text += rule2;
        if (f.compact) text += blanks(f.rowIndent);
        return text;
    }

    // The check's text on the page; count is the checks on the page with this one.
    QString check(const QString& line, bool cancelled, int count) const {
        switch (m_form) {
        case ReportForm::CompactPrinter:
        case ReportForm::CompactWin: {
            QString item = (cancelled ? QStringLiteral("C|") : QStringLiteral(" |")) + mid(line, 5, 11) +
                           u'|' + mid(line, 19, 3) + u'|' + mid(line, 24, 17) + u'|';
            if (count % m_layout.perRow == 0) item += m_eol + blanks(m_layout.rowIndent);
            return item;
        }
        case ReportForm::NormalPrinter:
            return (cancelled ? QStringLiteral("   Cancelado") : blanks(12)) + mid(line, 4, 94) + m_eol;
        case ReportForm::NormalWin:
            break;
        }
        return blanks(2) + (cancelled ? QStringLiteral("C|") : QStringLiteral(" |")) + mid(line, 4, 100) +
               m_eol;
    }

    QString closingRule() const {
        const QString ruleLine = blanks(m_layout.margin) + rule(m_layout.closingRule) + m_eol;
        return m_layout.compact ? m_eol + ruleLine : ruleLine;
    }

    // The end of the last page: compact forms close a page with checks like a closed
    // one; normal forms always draw the rule.
    QString endRule(int count) const {
        if (m_layout.compact && count == 0) return QString();
        return closingRule();
    }

    QString totals(bool closedPage, qint64 page, qint64 running, qint64 cancelled) const {
        const Labels& labels = closedPage ? m_layout.closedPage : m_layout.lastPage;
        const QString margin = blanks(m_layout.margin);
        const auto line = [&](const QString& label, qint64 cents) {
            return margin + label +
                   formatChars(formatCents(cents, QStringLiteral("##,###,###,##0.00")), QString(17, u'@')) +
                   m_eol;
        };
        return line(labels.page, page) + line(labels.running, running) + line(labels.cancelled, cancelled);
    }

private:
    ReportForm m_form;
    const FormLayout& m_layout;
    int m_pageCount;
    QString m_eol;
    QString m_date;
};

int effectivePageSize(int pageSize) {
    return pageSize < 1 ? kDefaultPageSize : pageSize;
}

const QString kReportFilter = QStringLiteral("Arquivo Texto (*.txt)|*.txt|Todos os Arquivos (*.*)|*.*");

// A report file chosen, with the program's files as the Save As found them; an empty
// path when cancelled.
struct ReportFile {
    QString path;
    platform::KeptFiles kept;
};

// The Save As of the report files: never over a file the program keeps. A report
// saved before is no such file and may be replaced.
ReportFile askReportFile() {
    platform::SaveAsRequest request;
    request.filter = kReportFilter;
    request.defaultSuffix = QStringLiteral("txt");
    ReportFile file;
    file.kept = platform::programFiles(DirAplicacao, ArquivoBanco);
    file.path = platform::askSaveAsFileName(request, file.kept, DirAplicacao);
    return file;
}

// Asks for a report file and writes the text into it, made once, for the first name
// chosen (none when it could not be made; makeText told why). A name refused as it is
// written, having come to lead to one of the program's files since it was asked about,
// was told there: the Save As shows again. Answers whether the report was written; a
// failure is told.
bool saveReport(const std::function<std::optional<QString>()>& makeText) {
    std::optional<QString> text;
    for (;;) {
        const ReportFile file = askReportFile();
        if (file.path.isEmpty()) return false;
        if (!text) text = makeText();
        if (!text) return false;
        const platform::FileWrite written = writeReportFile(file.path, *text, file.kept);
        if (written == platform::FileWrite::Kept) continue;
        if (written == platform::FileWrite::Done) return true;
        platform::reportPrinterJobError(platform::writeErrorNumber(written));
        return false;
    }
}

void select(ReportSelection* selection, int line) {
    if (selection && line >= 0) selection->selectReportLine(line);
}

// The last line the pages up to page (counted from 0) report, -1 for none.
int lastLineUpTo(const ReportPages& report, qsizetype page) {
    for (qsizetype i = std::min(page, report.lastLine.size() - 1); i >= 0; --i)
        if (report.lastLine[i] >= 0) return report.lastLine[i];
    return -1;
}

// The check printer and text file destinations of the two forms.
void reportOnPrinterOrFile(const QStringList& linhas, ReportForm form, int Destino,
                           ReportSelection* selection) {
    const int perPage = checksPerPage(form, 0);
    if (Destino == 0) {
        if (MsgBox(QStringLiteral("Insira o Documento."), platform::vbOKCancel + platform::vbInformation,
                   QStringLiteral("Impressão do Cheque")) == platform::vbCancel)
            return;
        const ReportPages report = buildReportPages(linhas, form, perPage, QStringLiteral("\n"), DataAtual);
        if (report.error) {
            platform::reportPrinterJobError(report.error);
            return;
        }
        for (qsizetype i = 0; i < report.pages.size(); ++i) {
            select(selection, report.lastLine[i]);
            // A page the printer refused would only be followed by more refusals.
            if (!ImprimeTexto(report.pages[i], 1)) return;
            if (i + 1 < report.pages.size() &&
                MsgBox(QStringLiteral("Insira novo Documento..."), platform::vbOKCancel,
                       QStringLiteral("Impressão de Relatório")) == platform::vbCancel)
                return;
        }
        return;
    }

    saveReport([&]() -> std::optional<QString> {
        const ReportPages report = buildReportPages(linhas, form, perPage, QStringLiteral("\r\n"), DataAtual);
        if (report.error) {
            platform::reportPrinterJobError(report.error);
            return std::nullopt;
        }
        // Nobody sees the list while the file is written: the selection goes straight to
        // where the walk ends, whatever the length of the list.
        select(selection, lastLineUpTo(report, report.pages.size() - 1));
        return report.pages.join(QString());
    });
}

// The pages go out in one job with no question between them: the selection is moved
// once, to the last line of the page the job reached.
void reportOnDesktopPrinter(const QStringList& linhas, ReportForm form, ReportSelection* selection) {
    int reached = -1;
    platform::runPrinterJob({platform::kFixedPitchFamily, 9}, [&](platform::PrinterJob& job) {
        const ReportPages report = buildReportPages(linhas, form, checksPerPage(form, NumChkPgRel),
                                                    QStringLiteral("\r\n"), DataAtual);
        if (report.error) return report.error;
        for (qsizetype i = 0; i < report.pages.size(); ++i) {
            reached = lastLineUpTo(report, i);
            if (const int error = job.print(report.pages[i])) return error;
            if (i + 1 < report.pages.size())
                if (const int error = job.newPage()) return error;
        }
        return 0;
    });
    select(selection, reached);
}

} // namespace

int checksPerPage(ReportForm form, int pageSize) {
    switch (form) {
    case ReportForm::CompactPrinter:
        return 36;
    case ReportForm::CompactWin:
        return 2 * effectivePageSize(pageSize);
    case ReportForm::NormalPrinter:
        return 13;
    case ReportForm::NormalWin:
        break;
    }
    return effectivePageSize(pageSize);
}

ReportPages buildReportPages(const QStringList& lines, ReportForm form, int perPage, const QString& lineEnd,
                             const QString& dataAtual) {
    perPage = std::max(perPage, 1);
    const int pageCount = int(lines.size() / perPage) + 1;
    const PageWriter writer(form, pageCount, lineEnd, dataAtual);

    ReportPages out;
    int pageNumber = 1;
    QString page = writer.heading(pageNumber);
    int count = 0;
    int lastLine = -1;
    qint64 pageTotal = 0, runningTotal = 0, cancelledTotal = 0;
    bool closed = false;

    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        closed = false;
        const bool cancelled = line.startsWith(u'C');
        const std::optional<qint64> amount = platform::parseAmountCents(mid(line, 24, 17));
        if (!amount) return ReportPages{{}, {}, kTypeMismatch};
        (cancelled ? cancelledTotal : pageTotal) += *amount;
        ++count;
        page += writer.check(line, cancelled, count);
        lastLine = i;
        if (count == perPage) {
            page += writer.closingRule();
            runningTotal += pageTotal;
            page += writer.totals(true, pageTotal, runningTotal, cancelledTotal);
            pageTotal = 0;
            closed = true;
            out.pages << page;
            out.lastLine << lastLine;
            page = writer.heading(++pageNumber);
            count = 0;
            lastLine = -1;
        }
    }
    page += writer.endRule(count);
    if (!closed) {
        runningTotal += pageTotal;
        page += writer.totals(false, pageTotal, runningTotal, cancelledTotal);
    }
    out.pages << page;
    out.lastLine << lastLine;
    return out;
}

void RelCompactoImpressora(const QStringList& linhas, int Destino, ReportSelection* selection) {
    reportOnPrinterOrFile(linhas, ReportForm::CompactPrinter, Destino, selection);
}

void RelNormalImpressora(const QStringList& linhas, int Destino, ReportSelection* selection) {
    reportOnPrinterOrFile(linhas, ReportForm::NormalPrinter, Destino, selection);
}

void RelCompactoWin(const QStringList& linhas, ReportSelection* selection) {
    reportOnDesktopPrinter(linhas, ReportForm::CompactWin, selection);
}

void RelNormalWin(const QStringList& linhas, ReportSelection* selection) {
    reportOnDesktopPrinter(linhas, ReportForm::NormalWin, selection);
}

platform::FileWrite writeReportFile(const QString& path, const QString& text,
                                    const platform::KeptFiles& kept) {
    // A folder where no file can be made beside it still takes the report directly,
    // never over the program's own files.
    return platform::writeChosenFile(path, platform::toCp1252(text), kept, platform::SaveAsRequest().title);
}

QString TextoRelatorioGeral() {
    static const QString eol = QStringLiteral("\r\n");
    QHash<QString, QPair<QString, QString>> banks; // Codigo -> (Codigo, Nome)
    {
        QSqlQuery query(BancoDados());
        if (query.exec(QStringLiteral("SELECT Codigo, Nome FROM Bancos ORDER BY rowid")))
            while (query.next()) {
                const QString code = query.value(0).toString();
                if (!banks.contains(code)) banks.insert(code, {code, query.value(1).toString()});
            }
    }

    QString text = QStringLiteral("Relatório Geral de Cheques Emitidos") + eol + eol;
    if (!RsLog.isOpen()) return text;
    for (RsLog.MoveFirst(); !RsLog.isEOF(); RsLog.MoveNext()) {
        const QString bancoLog = RsLog.field(QStringLiteral("Banco"));
        // A bank no longer registered keeps the check's own code, named as the detail
        // boxes name it.
        const auto bank = banks.value(bancoLog, {bancoLog, QStringLiteral("Inexistente")});
        const QString vch = RsLog.field(QStringLiteral("V_CH"));
        const std::optional<qint64> cents = platform::parseAmountCents(vch);
        // An amount that does not read as one is written as stored rather than lost.
        const QString amount =
            cents ? formatCents(*cents, QStringLiteral("#,###0.00")) : platform::trimBlanks(vch);

        text += RsLog.field(QStringLiteral("Codigo")) + QStringLiteral("   ") +
                platform::trimBlanks(bank.first) + QStringLiteral(" - ") + bank.second +
                QStringLiteral("  CH. Nº: ") + RsLog.field(QStringLiteral("NRCH")) + eol;
        text += QStringLiteral("Valor: ") + amount + QStringLiteral("   Loc.: ") +
                RsLog.field(QStringLiteral("Local")) + QStringLiteral("   Data: ") +
                RsLog.field(QStringLiteral("Data")) + eol;
        text += QStringLiteral("Fav.: ") + RsLog.field(QStringLiteral("Favor")) + eol;
        for (const char* backLine : {"Comentario", "Comentario1", "Comentario2"}) {
            const QString value = RsLog.field(QString::fromLatin1(backLine));
            if (!value.isEmpty()) text += value + eol;
        }
        text += QString(56, u'*') + eol;
    }
    return text;
}

void CriarRelatorioGeral() {
    // GravaLog closes the shared log: an empty report would pass for the listed checks.
    if (!RsLog.isOpen()) {
        MsgBox(
            QStringLiteral("A lista de cheques precisa ser atualizada.\n"
                           "Clique em \"Lista Completa\" ou filtre novamente e crie o relatório outra vez."),
            platform::vbExclamation);
        return;
    }
    if (saveReport([] { return std::optional<QString>(TextoRelatorioGeral()); }))
        MsgBox(QStringLiteral("O Relatório Foi Criado Com Sucesso, Poderá Abri-lo no Word ou Excel"));
}
