#pragma once
// The lists of the register windows (payees, cities, banks, copy layouts) and of the
// check history, refilled from their table's shared record set.
//
// A window registers where its lines go when it loads (DefineDestinoLista) and takes
// that back when it unloads (LiberaDestinoLista); CarregaLista then fills whatever is
// registered for the kind. List kinds (Tipo): 0 Favorecido, 1 Cidade, 2 Bancos,
// 3 Log (history), 9 Script; any other kind is never filled.
#include <QString>
#include <QStringList>
#include <functional>

class HistoryLines;
class QListWidget;
class QLineEdit;
class QStringListModel;

namespace platform {
class RecordSet;
}

// Where one kind's lines go. setLines receives the whole list in one call and
// replaces what was shown; setTotal (history only) receives the total text. Either
// may be empty.
struct ListTarget {
    std::function<void(const QStringList&)> setLines;
    std::function<void(const QString&)> setTotal;
    // History only: the same lines held packed, given instead of setLines when set.
    std::function<void(const HistoryLines&)> setHistoryLines;
    // History only: the lines shown, taken out of the list (left empty) to be filled
    // again in the same room.
    std::function<HistoryLines()> takeHistoryLines;
};

// A register window's list box: cleared and refilled with the lines as handed over.
// Leave the widget's own sorting off: the lines come already in list order
// (listLineLess) and Qt's sorting would order them differently.
// The history's total goes to total when given. Both are watched, so a widget
// deleted before LiberaDestinoLista is simply skipped.
ListTarget listWidgetTarget(QListWidget* list, QLineEdit* total = nullptr);

// Leaves the list box as clear() and addItems(lines) would, but keeps the lines that
// stay where they are: a register reloaded after one row changed remakes only that one.
void replaceLines(QListWidget* list, const QStringList& lines);

// One line per row of a register's record set, Codigo, " - ", Nome, exactly as stored,
// sorted by listLineLess; none when the record set is not open.
QStringList registerLines(const platform::RecordSet& rs);

// Lets a list box that is refilled whole measure each distinct line once: the view
// measures every line again after any change, which for a register of ten thousand
// lines costs more than the rest of the refill. A size is kept for each line while it
// stays unchanged, and for each text, until the list's font changes.
void keepLineSizes(QListWidget* list);

// A model behind a list view, replaced with one setStringList call: the way to show
// the history's tens of thousands of lines (give the view uniformItemSizes).
ListTarget listModelTarget(QStringListModel* model, QLineEdit* total = nullptr);

// Registers the target of a kind (0, 1, 2, 3 or 9; other kinds are ignored),
// replacing the one before.
void DefineDestinoLista(int Tipo, ListTarget target);
// Forgets the target of a kind, so that nothing is filled for it any more.
void LiberaDestinoLista(int Tipo);

// The order the register lists keep: by text ignoring case (accented letters beside
// plain ones, as the database's KXNOCASE), then by exact text.
bool listLineLess(const QString& a, const QString& b);
// Puts lines in that order, folding each line once rather than at every comparison.
void sortListLines(QStringList& lines);

// The fields of one Log row that its history line shows. Null reads as empty.
struct LogLineFields {
    QString StCancel;
    QString NRCH;
    QString Banco;
    QString V_CH;
    QString Data;
    QString Favor;
    QString Index;
};

// The 138-character history line of a Log row, at fixed columns counted from 1:
//   1-3 "C |" when StCancel is "C", else "  |"      4-15 NRCH, right-aligned
//   16-18 " | "   19-21 Banco, left-aligned           22-24 " | "
//   25-40 V_CH as "#,###,###,##0.00", right-aligned  41-43 " | "
//   44-51 Data, left-aligned                         52-54 " | "
//   55-128 Favor, left-aligned                       129-138 Index, right-aligned
// The history window reads fields back by column, so every column keeps its width
// whatever the field holds: an empty field gives blanks, a longer one is cut keeping
// its leftmost characters (Banco, Data, Favor) or, for the right-aligned keys NRCH and
// Index, its rightmost ones. A V_CH that does not read as an amount gives 16 blanks;
// an amount too wide for its 16 columns gives 16 "*" rather than a cut figure.
QString LinhaHistorico(const LogLineFields& row);

// Refills the list of the kind's window from its shared record set, from its first
// row in the record set's order, and leaves the record set past its last row:
// - 0 RsFavorecido, 1 RsCidade, 2 RsBancos, 9 RsScript: one line per row, Codigo,
//   " - ", Nome, exactly as stored, handed over sorted by listLineLess;
// - 3 RsLog: the list emptied first (its target called with no lines), then one
//   LinhaHistorico per row, in the record set's order; TotalCheques is
//   recomputed from 0 as the sum of the amounts of the rows whose StCancel is not "C"
//   (an amount that does not read as one counts nothing) and its text,
//   "###,###,###,###,##0.00" ("0,00" when nothing counts), goes to setTotal;
// - any other kind does nothing.
// A record set that is not open counts as empty. With no target registered for the
// kind nothing is filled, but TotalCheques is still recomputed.
void CarregaLista(int Tipo);
