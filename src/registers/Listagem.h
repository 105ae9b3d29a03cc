#pragma once
// The printed listings of the registers: cities, payees and banks, on the check printer
// (a document a page) or on a desktop printer (one job), each page with its header
// (date, title, page number and page total, column headings) and the codes and names.
#include <QList>
#include <QString>
#include <QStringList>

namespace listagem {

enum class Register { Cidades, Favorecidos, Bancos };

// Where a listing goes, as the listing dialog numbers it.
inline constexpr int kKx41 = 0;
inline constexpr int kImpressoraWin = 1;

struct Row {
    QString codigo;
    QString nome;
};

// Records a page: on the check printer 32 cities or banks (two a line) or 16 payees;
// on a desktop printer 50 of any register.
int recordsPerPage(Register reg, int destino);

// Pages needed for that many records, at least none.
int pageTotal(int records, int perPage);

// The check printer's pages, one text each, header and record lines together. Cities
// and payees end their lines in CR LF, banks in LF. dataAtual is DDMMYY.
QStringList checkPrinterPages(Register reg, const QList<Row>& rows, int total, const QString& dataAtual);

// A desktop printer's page: its header and its record lines, one print call each.
struct DesktopPage {
    QString header;
    QString lines;
};
QList<DesktopPage> desktopPages(Register reg, const QList<Row>& rows, int total, const QString& dataAtual);

} // namespace listagem

// The listing of cities (registro "Cidade") or payees (any other registro) by code
// (ordem "0") or by name (ordem "1"), on the check printer (destino 0) or a desktop
// printer (1). RsLista is left holding the listed rows; QtdRegistros gives the page
// total. Shows its own prompts and messages.
void ImprimeListaCadastro(int destino, const QString& ordem, const QString& registro);

// The same for the banks of normal checks (TipoBanco 1); any other TipoBanco lists
// nothing.
void ImprimeListaBancos(int destino, const QString& ordem);

// The message of a register that could not be read for its listing.
void MostraErroListagem();
