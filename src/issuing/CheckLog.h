#pragma once
// The check log rows of a normal check and of an instalment: their key, the amount
// text and the rows themselves, kept apart from the windows so that they can be tested
// without them.
#include <QString>

// What the main window holds for one printed check, as the fields hold it.
struct LinhaLog {
    QString comentario1;  // back line 1 (Text2(0))
    QString comentario2;  // back line 2 (Text2(1))
    QString comentario3;  // back line 3 (Text2(2))
    QString banco;        // front field 0
    QString valor;        // front field 1, as displayed (1.234,56)
    QString favorecido;   // front field 2, "." when it was empty
    QString cidade;       // front field 3
    QString data;         // front field 4, dd/mm/yy
    QString numeroCheque; // front field 6, may be empty
};

// The Index of the next row, read from RsLog holding the log's rows in table order (or
// only its first and last, as GravaChequeNoLog reads it): when the first row has a
// Codigo, the last row's Index read as a number plus one, ten digits; otherwise,
// or when that Index is no number within the 64-bit range (nor below its top),
// "0000000001". Rows are only ever appended with this rule, so the last row in table
// order also holds the largest Index, deletions and purges included. Moves RsLog.
QString ProximoIndex();

// The amount field as V_CH stores it: read under the regional settings and written
// "###########.##", so 1.234,56 -> "1234,56", 1.234,50 -> "1234,5", 1.234,00 ->
// "1234," and 0,50 -> ",5". A text that is not a number is kept as it stands, trimmed.
QString FormataVCH(const QString& valorCampo);

// Appends the row of a printed check to Log (Main.GravaLog) and answers whether it
// was stored. On every failure (no database, the row refused, e.g. a repeated Index)
// it shows AvisaChequeNaoRegistrado itself, so callers must not show it again.
bool GravaChequeNoLog(const LinhaLog& dados);

// One printed instalment as the post-dated checks window shows it.
struct LinhaParcela {
    QString banco; // three digits
    QString valor; // as shown, "#,###,##0.00" (1.234,56)
    QString favorecido;
    QString cidade;
    QString data;         // dd/mm/yy
    QString numeroCheque; // may be empty
};

// Appends the row of a printed instalment to Log and answers whether it was stored.
// Unlike a normal check's row, V_CH keeps the value as shown, an empty check number
// becomes "SEQ:" and the row's Codigo, and StCancel and the comments get no value.
// Failures are told as for a normal check.
bool GravaParcelaNoLog(const LinhaParcela& dados);

// Tells the operator that a printed check could not be entered in the report.
void AvisaChequeNaoRegistrado();
