#pragma once
// What the main window's check fields compute when they are left, and the defaults
// remembered for them in the settings file. Values in, values out: no widgets.
#include <QString>
#include <array>
#include <optional>

namespace frontfields {

// Longest text the amount box holds; a formatted amount longer than this would be cut
// into another amount.
inline constexpr int kAmountBoxLimit = 16;

// The bank number as a three-digit code ("7" gives "007"); nullopt when it reads as
// zero or negative (the field is then emptied).
std::optional<QString> bankCode(const QString& text);

// The amount formatted "###,##0.00" ("1234,5" gives "1.234,50"); an empty text stays
// empty; nullopt when it is not an amount or would not fit a box of limit characters.
std::optional<QString> formatAmount(const QString& text, int limit = kAmountBoxLimit);

// The date as typed (DDMMYY, DD/MM/YY or DD/MM/YYYY) turned into dd/mm/yy; an empty
// text gives today (DDMMYY). nullopt when it is not a valid date.
std::optional<QString> formatDate(const QString& typed, const QString& today);

} // namespace frontfields

// Stores the default of front field 0..3 under [FrenteInfo]; other indexes do nothing.
// An empty value is stored as one blank.
void GravaInfoFrente(QString Valor, int Index);
// Stores the default of back line 0..9 under [Verso] LinhaNN; empty is stored as " ".
void GravaLinhaVerso(QString Valor, int Index);
// The stored default of back line Index, empty when there is none.
QString LeLinhaVerso(int Index);

// The front defaults as stored: fields 0..3 and the three extra front texts; a key
// that is absent gives nullopt (its field keeps its text).
struct PadroesFrente {
    std::array<std::optional<QString>, 4> campos;
    std::array<std::optional<QString>, 3> extras;
};
PadroesFrente LePadroesFrente();
