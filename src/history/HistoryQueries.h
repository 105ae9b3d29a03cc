#pragma once
// Which logged checks the history window lists, cancelling and deleting log rows, and
// the columns of a history line that the history windows read back.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <optional>

class HistoryLines;

namespace history {

// What the filter asks for; an empty text is a criterion not given.
struct Criteria {
    QString banco;       // equal to Banco
    QString dataInicial; // dd/mm/yy; with dataFinal empty, that day only
    QString dataFinal;
    QString valorMinimo; // an amount; with valorMaximo empty, that amount only
    QString valorMaximo;
    QString favorecido; // equal to Favor
    QString cidade;     // equal to Local
    QString comentario; // found in any of the three back lines
};

// A selection over Log whose first column is its rowid, with its bound values.
struct Query {
    QString sql;
    QVariantList params;
};

// The rows of Log that meet every criterion given, in table order. Texts compare
// without regard to case, accented letters included; dates and amounts compare as
// dates and cents, and a row whose Data or V_CH does not read as one falls outside
// every range, as does every row when a bound itself does not read. Needs the
// functions of platform::registerValueFunctions on the connection.
Query historyQuery(const Criteria& criteria);

// Columns of a history line (LinhaHistorico), counted from 1.
QString chaveDaLinha(const QString& line); // 129-138 without blanks: the row's Index
QString bancoDaLinha(const QString& line); // 19-21
bool linhaCancelada(const QString& line);  // starts with "C"
// A key read as a number the way QString::toLongLong reads it; nothing when it does not.
std::optional<qint64> indexNumber(QByteArrayView utf8Key);

// The Index keys of a list's lines, in list order, held in one buffer: a million of
// them cost about their bytes rather than a string each.
class ListedKeys {
public:
    void reserve(qsizetype keys, qsizetype bytes);
    void append(QByteArrayView utf8Key);
    qsizetype size() const { return m_ends.size(); }
    QByteArrayView at(qsizetype i) const;

private:
    QByteArray m_bytes;
    QVector<qsizetype> m_ends;
};

// Puts history lines in the order of the history list: by text ignoring case, accented
// letters beside plain ones (as listLineLess), then by exact text; equal lines keep
// their order.
void sortHistoryLines(QStringList& lines);
// The same order as positions into lines: the first line of the list, then the next.
QVector<int> historyOrder(const HistoryLines& lines);

// Marks the rows of these Index keys cancelled, in the order given, in one transaction:
// for each key the first row with that Index gets StCancel "C". A key with no row
// (an empty key included) shows "Cheque nao registrado!" and the others go on.
// Answers whether any row could be written; a failing write shows its own message.
// RsLog is left holding the rows of the last key, none for an empty one.
bool cancelLoggedChecks(const QStringList& keys);
// The same for a whole list, in one statement that reads the log once, whatever the
// number of keys: what a lookup per key would cost a million times over. The boxes for
// keys with no row come after the statement, one per such key.
bool cancelListedChecks(const ListedKeys& keys);

// Deletes the row with that Index; false when there is none or it cannot be deleted.
// RsLog is left holding the lookup.
bool deleteLoggedCheck(const QString& index);

} // namespace history

// FiltraRelatorio: selects the rows that meet the criteria into RsLog, then refills
// the history list and its total (CarregaLista 3). A selection that fails (no database
// open) leaves RsLog and the list as they were.
void FiltraRelatorio(const QString& banco, const QString& dataInicial, const QString& dataFinal,
                     const QString& valorMinimo, const QString& valorMaximo, const QString& favorecido,
                     const QString& cidade, const QString& comentario);
// The same with the first five criteria; all empty lists the whole log.
void ListaRelatorio(const QString& banco, const QString& dataInicial, const QString& dataFinal,
                    const QString& valorMinimo, const QString& valorMaximo);

// Marks the log row of that Index cancelled when the operation is "C" in any case;
// "Cheque nao registrado!" when there is no such row.
void CancelaChequeLog(const QString& chave, const QString& operacao);
