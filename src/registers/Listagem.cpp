/*
 * Builds and prints the listings of cities, payees and banks. A Layout, chosen by register and
 * destination, fixes line ends, title, headings, records a page and whether records go two a line.
 * recordPages cuts the rows into pages, and header adds each page's header. listTable decides
 * whether a listing runs at all, reads the rows through RsLista and prints them: on the check
 * printer one page a document, with a prompt before each; on a desktop printer as one job. The
 * page total comes from QtdRegistros, not from the rows read, so it is fixed before any row is
 * read.
 */
#include "registers/Listagem.h"

#include "foundation/Globals.h"
#include "foundation/PrinterProcedures.h"
#include "platform/MessageBox.h"
#include "platform/PrinterJob.h"
#include "platform/Text.h"

#include <algorithm>

using platform::blanks;
using platform::padded;

namespace listagem {

namespace {

// Check printer lines open with this many blanks; desktop lines have no margin.
constexpr int kMarginWidth = 12;
constexpr int kCheckPrinterRule = 107;
constexpr int kDesktopRule = 76;

const QString kMargin = blanks(kMarginWidth);

// What sets one register's pages apart on one destination.
struct Layout {
    QString eol;
    QString title;
    QString headingFirst;
    QString headingLater;
    // Records a page; recordPages starts a new page when this count is reached.
    int perPage;
    bool twoALine;
    int firstWidth; // two a line: code and name of the first record with their blanks
    int codeWidth;  // the code and the blanks after it (of the second record, two a line)
};

// The first heading is padded to 53 characters and the second, behind "||", to 52, so one heading
// line covers two record columns side by side.
QString twoHeadings(const QString& heading) {
    return padded(heading, 53) + padded(QStringLiteral("||") + heading, 52);
}

// Bancos falls out of the switch to the code after it, so banks get LF line ends, 32 records a
// page two a line, and a first-record width of 54 where cities have 49. Payees go one a line, 16 a
// page, with their code padded to 15.
Layout checkPrinterLayout(Register reg) {
    switch (reg) {
    case Register::Cidades: {
        const QString heading = twoHeadings(QStringLiteral("NºCidade  |Cidade"));
        return {QStringLiteral("\r\n"),
                QStringLiteral("Relatório de Cidades"),
                heading,
                heading,
                32,
                true,
                49,
                12};
    }
    case Register::Favorecidos: {
        const QString heading = QStringLiteral("NºFavorec.   |Favorecido");
        return {QStringLiteral("\r\n"),
                QStringLiteral("Relatório de Favorecidos"),
                heading,
                heading,
                16,
                false,
                0,
                15};
    }
    case Register::Bancos:
        break;
    }
    const QString heading = twoHeadings(QStringLiteral("Nº Banco  |Banco"));
    return {QStringLiteral("\n"), QStringLiteral("Relatório de Bancos"), heading, heading, 32, true, 54, 12};
}

// All desktop layouts go one a line, 50 records a page, with codes padded to 12. Only payees have
// a first-page heading that differs from the later ones. Banks get one heading padded to 53.
Layout desktopLayout(Register reg) {
    switch (reg) {
    case Register::Cidades: {
        const QString heading = twoHeadings(QStringLiteral("NºCidade  |Cidade"));
        return {QStringLiteral("\r\n"),
                QStringLiteral("Relatório de Cidade"),
                heading,
                heading,
                50,
                false,
                0,
                12};
    }
    case Register::Favorecidos:
        return {QStringLiteral("\r\n"),
                QStringLiteral("Relatório de Favorecidos"),
                QStringLiteral("NºFavorec.|Favorecido"),
                QStringLiteral("NºFavorec.   |Favorecido"),
                50,
                false,
                0,
                12};
    case Register::Bancos:
        break;
    }
    const QString heading = padded(QStringLiteral("Nº Banco  |Banco"), 53);
    return {QStringLiteral("\n"), QStringLiteral("Relatório de Bancos"), heading, heading, 50, false, 0, 12};
}

// Page and total each go through the format "00".
QString pageMark(int page, int total) {
    return QStringLiteral("Pag:") + platform::formatInteger(page, QStringLiteral("00")) + u'/' +
           platform::formatInteger(total, QStringLiteral("00"));
}

// dataAtual comes in as DDMMYY and goes through the "@@/@@/@@" character mask.
QString date(const QString& dataAtual) {
    return platform::formatChars(dataAtual, QStringLiteral("@@/@@/@@"));
}

// The header of page p; its last line, seven blanks, has no line end.
QString header(const Layout& l, bool checkPrinter, int page, int total, const QString& dataAtual) {
    // The header is a rule, the date, title and page mark, a rule, the heading, a rule, and then
    // seven blanks with no line end. The first record is appended to that last line. On the check
    // printer the margin is added, the rule has 107 dashes instead of 76, and the gap after the
    // title is 36 blanks instead of 24.
    const QString margin = checkPrinter ? kMargin : QString();
    const QString rule = margin + QString(checkPrinter ? kCheckPrinterRule : kDesktopRule, u'-') + l.eol;
    const QString gap = checkPrinter ? blanks(12 + 24) : blanks(24);
    return rule + margin + date(dataAtual) + blanks(15) + l.title + gap + pageMark(page, total) + l.eol +
           rule + margin + (page == 1 ? l.headingFirst : l.headingLater) + l.eol + rule + blanks(7);
}

// The text of the record that is the n-th of its page (from 0).
QString record(const Layout& l, bool checkPrinter, const Row& row, int n) {
    // With one a line, each record is a full line. With two a line, an even n opens a line
    // (margin, code padded to 11, name, then blanks up to firstWidth), and the next odd n finishes
    // it without a margin and with the line end. Example: a city with a 5-character code and a
    // 9-character name gets 49 − 14 = 35 trailing blanks.
    const QString margin = checkPrinter ? kMargin : QString();
    if (!l.twoALine) return margin + padded(row.codigo, l.codeWidth) + row.nome + l.eol;
    if (n % 2 == 0)
        return margin + padded(row.codigo, 11) + row.nome +
               blanks(l.firstWidth - int(row.codigo.size() + row.nome.size()));
    return padded(row.codigo, l.codeWidth) + row.nome + l.eol;
}

// The rows cut into pages: each page's record text.
QStringList recordPages(const Layout& l, bool checkPrinter, const QList<Row>& rows) {
    // The list starts with one empty page, so even no rows give one page. onPage is both the count
    // on the page and the index passed to record, which decides the side of a two-a-line record.
    // Example: 33 cities at 32 a page give two pages, the second holding one record at index 0.
    QStringList pages{QString()};
    int onPage = 0;
    for (const Row& row : rows) {
        if (onPage == l.perPage) {
            pages << QString();
            onPage = 0;
        }
        pages.last() += record(l, checkPrinter, row, onPage++);
    }
    return pages;
}

} // namespace

// Any destino other than kKx41 is measured with the desktop layout.
int recordsPerPage(Register reg, int destino) {
    return (destino == kKx41 ? checkPrinterLayout(reg) : desktopLayout(reg)).perPage;
}

// Rounds up: 33 records at 32 a page give (33 + 31) / 32 = 2, 64 give 2, and 65 give 3. No
// records, or a non-positive page size, give 0 rather than dividing.
int pageTotal(int records, int perPage) {
    if (records <= 0 || perPage <= 0) return 0;
    return (records + perPage - 1) / perPage;
}

// Headers are numbered from 1 in page order against the given total, and each is put in front of
// its page's record text.
QStringList checkPrinterPages(Register reg, const QList<Row>& rows, int total, const QString& dataAtual) {
    const Layout l = checkPrinterLayout(reg);
    QStringList pages = recordPages(l, true, rows);
    for (qsizetype i = 0; i < pages.size(); ++i)
        pages[i].prepend(header(l, true, int(i) + 1, total, dataAtual));
    return pages;
}

// Header and record lines stay apart so that listTable can print them with separate calls.
QList<DesktopPage> desktopPages(Register reg, const QList<Row>& rows, int total, const QString& dataAtual) {
    const Layout l = desktopLayout(reg);
    const QStringList records = recordPages(l, false, rows);
    QList<DesktopPage> pages;
    for (qsizetype i = 0; i < records.size(); ++i)
        pages.append({header(l, false, int(i) + 1, total, dataAtual), records[i]});
    return pages;
}

} // namespace listagem

namespace {

// The engine's number for a table it cannot read.
constexpr int kTabelaIlegivel = 3078;

const QString kInsiraDocumento = QStringLiteral("Insira o Documento.");

// RsLista over the whole table in the order asked, its rows read out.
bool selectRows(const QString& table, const QString& ordem, QList<listagem::Row>& rows) {
    // ordem "0" sorts by Codigo and anything else by Nome, both under KXNOCASE. rowid breaks ties,
    // so equal keys keep table order. Rows are appended to the caller's list. False comes back
    // only when the open fails.
    const QString field = ordem == u"0" ? QStringLiteral("Codigo") : QStringLiteral("Nome");
    if (!RsLista.open(BancoDados(), table,
                      QStringLiteral("ORDER BY ") + field + QStringLiteral(" COLLATE KXNOCASE, rowid")))
        return false;
    const int codigo = RsLista.columnOf(QStringLiteral("Codigo"));
    const int nome = RsLista.columnOf(QStringLiteral("Nome"));
    for (int row = 0; row < RsLista.RecordCount(); ++row)
        rows.append({RsLista.textAt(row, codigo), RsLista.textAt(row, nome)});
    return true;
}

// The listing of one table; an empty table name lists nothing.
void listTable(listagem::Register reg, int destino, const QString& ordem, const QString& table,
               const QString& firstPromptTitle) {
    using namespace listagem;
    // Any destination other than the two known ones does nothing: no prompt, no read.
    if (destino != kKx41 && destino != kImpressoraWin) return;
    const int total = pageTotal(QtdRegistros, recordsPerPage(reg, destino));
    // On the check printer the first document is asked for before the table name is checked. A
    // bank listing that lists nothing still shows this prompt.
    if (destino == kKx41 && MsgBox(kInsiraDocumento, platform::vbOKCancel + platform::vbInformation,
                                   firstPromptTitle) == platform::vbCancel)
        return;
    if (table.isEmpty()) return;
    QList<Row> rows;
    if (!selectRows(table, ordem, rows)) {
        MostraErroListagem();
        return;
    }

    if (destino == kKx41) {
        // Each page after the first asks for a new document, and Cancel ends the listing with the
        // pages before it already printed.
        const QStringList pages = checkPrinterPages(reg, rows, total, DataAtual);
        for (qsizetype i = 0; i < pages.size(); ++i) {
            if (i > 0 && MsgBox(kInsiraDocumento, platform::vbOKCancel + platform::vbInformation,
                                QStringLiteral("Impressão do Cheque")) == platform::vbCancel)
                return;
            // A page the printer refused would only be followed by more refusals.
            if (!ImprimeTexto(pages[i], 1)) return;
        }
        return;
    }

    const QList<DesktopPage> pages = desktopPages(reg, rows, total, DataAtual);
    // The printer's own font: the columns are aligned with blanks.
    platform::runPrinterJob({}, [&](platform::PrinterJob& job) {
        // A page after the first opens with newPage. Any non-zero error from newPage or print ends
        // the job body at once and is returned as its result.
        for (qsizetype i = 0; i < pages.size(); ++i) {
            if (i > 0)
                if (const int error = job.newPage()) return error;
            if (const int error = job.print(pages[i].header)) return error;
            if (const int error = job.print(pages[i].lines)) return error;
        }
        return 0;
    });
}

} // namespace

// Only registro "Cidade" lists cities. Any other value lists the payees table "Favorecido".
void ImprimeListaCadastro(int destino, const QString& ordem, const QString& registro) {
    const bool cidades = registro == u"Cidade";
    listTable(cidades ? listagem::Register::Cidades : listagem::Register::Favorecidos, destino, ordem,
              cidades ? QStringLiteral("Cidade") : QStringLiteral("Favorecido"),
              QStringLiteral("Impressão de Relatório"));
}

// Only TipoBanco 1 names the Bancos table. Otherwise the empty name makes listTable stop after its
// prompt.
void ImprimeListaBancos(int destino, const QString& ordem) {
    // Transfer banks have no listing of their own.
    listTable(listagem::Register::Bancos, destino, ordem,
              TipoBanco == 1 ? QStringLiteral("Bancos") : QString(), QStringLiteral("Impressão"));
}

// The error goes through the printer job's error report with the engine's code for an unreadable
// table.
void MostraErroListagem() {
    platform::reportPrinterJobError(kTabelaIlegivel);
}
