#pragma once
// The check log row of a normal check: its key, its amount text and the row itself,
// kept apart from the main window so that it can be tested without one.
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

// The Index of the next row, read from RsLog as AbreBanco left it: when the first row
// has a Codigo, the last row's Index read as a number plus one, ten digits; otherwise,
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

// Tells the operator that a printed check could not be entered in the report.
void AvisaChequeNaoRegistrado();
