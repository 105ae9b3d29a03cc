#pragma once
// The reports of the history window: the issued-checks reports, made from the text of
// the history list's lines (LinhaHistorico), in the compact or the normal form on the
// check printer, into a text file or on a desktop printer; and the general text report,
// made from the rows of RsLog.
#include "platform/FileIdentity.h"
#include "platform/FileWrite.h"

#include <QString>
#include <QStringList>

// The history list as the reports move its selection. The window passes itself; a
// report without a window passes nullptr.
class ReportSelection {
public:
    virtual ~ReportSelection() = default;
    // Selects line index (from 0) of the list, alone.
    virtual void selectReportLine(int index) = 0;
};

enum class ReportForm {
    CompactPrinter, // compact, three checks a row: check printer or text file
    CompactWin,     // compact, two checks a row: desktop printer
    NormalPrinter,  // one check a line with date and payee: check printer or text file
    NormalWin,      // one check a line: desktop printer
};

// The checks a page of a form: 36, 2 x pageSize, 13, pageSize. A page size below 1
// (a hand-edited settings file) counts as 55.
int checksPerPage(ReportForm form, int pageSize);

struct ReportPages {
    QStringList pages;   // the page texts, in order; the last may hold only a heading
    QList<int> lastLine; // per page, the index of its last check's line, or -1
    int error = 0;       // 13 when a line's amount column does not read as an amount
};

// Lays out the report over the lines: every page with its heading (dated with the six
// digits of dataAtual, DDMMYY) and, when it holds checks, its totals. lineEnd is "\n" on
// the check printer and "\r\n" elsewhere. Totals are in whole cents. With an error the
// pages are left empty.
ReportPages buildReportPages(const QStringList& lines, ReportForm form, int perPage, const QString& lineEnd,
                             const QString& dataAtual);

// The four report operations of the history window's "Enviar Lista". Destino 0 is the
// check printer (a document a page, the operator asked for each; the report stops at
// the first page the printer refuses), 1 a text file chosen in a Save As dialog. They
// read DataAtual, NumChkPgRel and DirAplicacao, show their own messages and answer
// nothing. An amount column that does not read as one ("Ocorreu erro  13!") stops a
// report before anything is output.
void RelCompactoImpressora(const QStringList& linhas, int Destino, ReportSelection* selection);
void RelNormalImpressora(const QStringList& linhas, int Destino, ReportSelection* selection);
void RelCompactoWin(const QStringList& linhas, ReportSelection* selection);
void RelNormalWin(const QStringList& linhas, ReportSelection* selection);

// The general report's text over RsLog from its first row to its last, leaving RsLog
// past its last row; banks are looked up in the Bancos table of BancoDados().
QString TextoRelatorioGeral();

// "Criar Agora": asks for a file in a Save As dialog and writes TextoRelatorioGeral
// into it, then says so. Refuses, before any dialog, when RsLog was closed by another
// window since the list was filled.
void CriarRelatorioGeral();

// Writes text to the file in Windows-1252, replacing what was there only once the whole
// text is written. Answers what the write did; writeErrorNumber gives the number the
// report shows for a failure (75 when the file cannot be created, 57 when it cannot be
// written). A name that leads to one of the kept files (those the Save As asked about)
// when it comes to be written is refused as the Save As refuses it, told here: the
// answer is then FileWrite::Kept, and the report asks for another name.
platform::FileWrite writeReportFile(const QString& path, const QString& text,
                                    const platform::KeptFiles& kept);
