/*
 * Turns the window's fields, a bank's transfer layout and the amount in words into the printed
 * face and the paper copy of a transfer check. ValorTransf and FormataValorTransf check and shape
 * the amount box, VerificaData checks the date box by position. ComponhaChequeTransf pads the
 * words with "*" over the room of two lines, cuts them into those lines, and places every field on
 * 21 lines by the layout's rows L and scaled columns C. ComponhaCopiaTransf reuses the two word
 * lines it made, and Maiusculas capitalises both results.
 */
#include "issuing/TransferPage.h"

#include "kx4132/Extenso.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

using platform::blanks;
using platform::padded;

namespace {

const QString kAmountPattern = QStringLiteral("###,##0.00");

// Tenths to the nearest whole number; a layout's tenths never end in 5.
qint64 nearest(qint64 tenths) {
    // Halves round away from zero: 27 gives (27 + 5) / 10 = 3, -27 gives -3.
    return tenths >= 0 ? (tenths + 5) / 10 : -((-tenths + 5) / 10);
}

struct Item {
    int coluna; // scaled
    QString texto;
};

// Items of one line from its first member's column on: each next member starts at
// its own scaled column counted from the same origin.
QString membros(std::initializer_list<Item> items) {
    QString out;
    int anterior = 0;
    int comprimento = 0;
    bool primeiro = true;
    for (const Item& item : items) {
        // The gap is counted from the end of the previous item: "AB" at 10 then "C" at 15 gives 10
        // blanks, "AB", 15 - 10 - 2 = 3 blanks, "C".
        out += primeiro ? blanks(item.coluna) : blanks(qint64(item.coluna) - anterior - comprimento);
        out += item.texto;
        anterior = item.coluna;
        comprimento = int(item.texto.size());
        primeiro = false;
    }
    return out;
}

// The room of a words line in tenths of a column: 96 less the exact scaled column.
qint64 espaco(int coluna) {
    // For example, coluna 20 leaves 960 - 160 = 800 tenths, room for 80 characters.
    return qint64(transf::kLarguraLinha) * 10 - qint64(coluna) * 8;
}

} // namespace

namespace transf {

std::optional<qint64> ValorTransf(const QString& text) {
    const auto cents = platform::parseAmountCents(text);
    // Only the upper limit is checked here, so a negative amount is accepted.
    if (!cents || *cents > kx4132::kMaxAmountCents) return std::nullopt;
    return cents;
}

std::optional<QString> FormataValorTransf(const QString& text) {
    const auto cents = ValorTransf(text);
    if (!cents) return std::nullopt;
    return platform::formatCents(*cents, kAmountPattern);
}

bool VerificaData(const QString& text) {
    // The day and year are rounded but the month is not, so a month such as 2.5, or one outside
    // 1..12, meets no branch and the date is refused.
    const double dia = std::nearbyint(platform::leadingNumber(platform::mid(text, 1, 2)));
    const double mes = platform::leadingNumber(platform::mid(text, 4, 2));
    const qint64 ano = std::llround(platform::leadingNumber(platform::mid(text, 7, 4)));
    if (dia < 1) return false;
    if (mes == 1 || mes == 3 || mes == 5 || mes == 7 || mes == 8 || mes == 10 || mes == 12) return dia <= 31;
    if (mes == 4 || mes == 6 || mes == 9 || mes == 11) return dia <= 30;
    // Every year divisible by 4 is a leap year here, century years included.
    if (mes == 2) return dia <= (ano % 4 == 0 ? 29 : 28);
    return false;
}

QString Maiusculas(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        // "ÿ" and "µ" have capitals outside the printer's code pages: they stay small.
        const QChar upper = c.toUpper();
        // A capital outside Latin-1 is not taken; the letter is left as it was.
        if (upper.unicode() <= 0xFF) c = upper;
    }
    return out;
}

ChequeComposto ComponhaChequeTransf(const CamposTransf& campos, const LayoutTransf& layout,
                                    const QString& extenso) {
    using platform::trimBlanks;
    const auto cents = platform::parseAmountCents(campos.valor);
    // An amount that does not parse is printed as typed, only trimmed.
    const QString valor = trimBlanks(cents ? platform::formatCents(*cents, kAmountPattern) : campos.valor);
    const QString agencia = trimBlanks(campos.agencia);
    const QString conta = trimBlanks(campos.conta);
    const QString cidade = trimBlanks(campos.cidade);
    const QString data = trimBlanks(campos.data);

    // The driver's words end in a full stop.
    QString palavras = trimBlanks(extenso);
    palavras.chop(1);

    const qint64 espaco1 = espaco(layout.C(2));
    const qint64 espaco2 = espaco(layout.C(3));
    // The words are padded to fill both lines: with espaco1 800, espaco2 840 and 60 characters,
    // sobra is 1640 - 600 = 1040, so 104 "*" are added.
    const qint64 sobra = espaco1 + espaco2 - qint64(palavras.size()) * 10;
    if (sobra > 0) palavras += QString(nearest(sobra), u'*');

    ChequeComposto cheque;
    if (qint64(palavras.size()) * 10 > espaco1) {
        const qint64 corte = std::max<qint64>(nearest(espaco1), 0);
        cheque.linha1 = palavras.left(corte);
        cheque.linha2 = palavras.mid(corte);
    } else {
        cheque.linha1 = palavras;
    }

    const int s1 = ColunaEscalada(layout.C(1));
    const int s2 = ColunaEscalada(layout.C(2));
    const int s3 = ColunaEscalada(layout.C(3));
    const int s4 = ColunaEscalada(layout.C(4));
    const int s5 = ColunaEscalada(layout.C(5));
    const int s6 = ColunaEscalada(layout.C(6));
    const int s7 = ColunaEscalada(layout.C(7));
    const Item itemCidade{s4, cidade}, itemData{s5, data}, itemAgencia{s6, agencia}, itemConta{s7, conta};

    // An item whose line lies outside the page is on none of its lines.
    QString pagina;
    for (int i = 1; i <= kLinhasPagina; ++i) {
        QString linha;
        if (i == layout.L(1)) linha += blanks(s1) + u'(' + valor + u')';
        if (i == layout.L(2)) linha += blanks(s2) + cheque.linha1;
        if (i == layout.L(3)) linha += blanks(s3) + cheque.linha2;
        // When city and agency share a line, the pair further left comes first; if s6 equals s4,
        // none of the four items is added.
        if (i == layout.L(4) && i == layout.L(6)) {
            if (s6 > s4)
                linha += membros({itemCidade, itemData, itemAgencia, itemConta});
            else if (s6 < s4)
                linha += membros({itemAgencia, itemConta, itemCidade, itemData});
        } else {
            if (i == layout.L(6)) linha += membros({itemAgencia, itemConta});
            if (i == layout.L(4)) linha += membros({itemCidade, itemData});
        }
        pagina += linha + u'\n';
    }
    pagina += QStringLiteral("\r\n\x1B@");
    cheque.pagina = Maiusculas(pagina);
    return cheque;
}

QString ComponhaCopiaTransf(const CamposTransf& campos, const LayoutTransf& layout,
                            const ChequeComposto& cheque) {
    QString copia = QStringLiteral("\n\n\n");
    copia += campos.banco + QStringLiteral(" - ") + padded(campos.nomeBanco, 40) + QStringLiteral("Nº ") +
             padded(campos.numeroCheque, 20) + campos.valor + QStringLiteral("\n\n\n\n");
    copia += blanks(ColunaEscalada(layout.C(2))) + cheque.linha1 + QStringLiteral("\n\n");
    copia += cheque.linha2 + QString(std::max<qint64>(95 - cheque.linha2.size(), 0), u'*') +
             QStringLiteral("\n\n\n\n");
    copia += blanks(24) + padded(campos.cidade, 20) + padded(campos.data, 20) + padded(campos.agencia, 20) +
             padded(campos.conta, 20) + QStringLiteral("\n\n\n");
    copia += campos.comentario;
    return Maiusculas(copia);
}

QString CabecalhoCopiaTransf() {
    return QStringLiteral("          CóPIA DE CHEQUE TRANSFERÊNCIA\r\n");
}

} // namespace transf
