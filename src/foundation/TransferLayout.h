#pragma once
// A bank's transfer-check layout as kept under [ChequeTransf]: fourteen three-digit
// positions (L1..L7 then C1..C7) joined by ",", then "    ; " and the bank's name.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

struct LayoutTransf {
    // 0..6 the lines L1..L7, 7..13 the columns C1..C7: amount, words 1, words 2,
    // city, date, agency, account.
    std::array<int, 14> pos{};
    QString nome;

    int L(int n) const { return pos[n - 1]; }
    int C(int n) const { return pos[6 + n]; }
};

// The stored value from the register's fourteen position texts (L1..L7, C1..C7) and
// the name: a text below 100 as a number with three digits, any other as typed; the
// name cut to 30 characters.
QString MontaLayoutChequeTransf(const QStringList& positions, const QString& nome);

// Reads a stored value: field k in the three characters from 1 + 4k, the name from
// the 62nd character on. Nothing when the value is too short or a field is not a
// whole number.
std::optional<LayoutTransf> LeLayoutChequeTransf(const QString& value);

// The page column of a layout column, to the nearest whole number.
int ColunaEscalada(int coluna);

// Whether a transfer check prints the layout whole: the printed lines (amount, both
// words lines, city, agency) within 1..21, and city and agency not on one line and
// one page column (the page would drop city, date, agency and account).
bool LayoutTransfImprimivel(const LayoutTransf& layout);
