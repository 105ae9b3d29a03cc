#pragma once
// What a transfer check is made of, without widgets: the amount, the date rule, the
// words cut into two lines, the 21-line face and the paper copy, from the window's
// fields, the bank's transfer layout and the amount in words.
#include "foundation/TransferLayout.h"

#include <QString>
#include <optional>

namespace transf {

// The text line of the face in print mode 2.
inline constexpr int kLarguraLinha = 96;
inline constexpr int kLinhasPagina = 21;

// The fields as the window holds them when a check is printed or copied.
struct CamposTransf {
    QString banco;
    QString nomeBanco; // as the window's name label shows it
    QString valor;
    QString agencia;
    QString conta;
    QString cidade;
    QString data;
    QString numeroCheque;
    QString comentario; // line breaks as CR LF
};

struct ChequeComposto {
    QString pagina; // 21 lines, each ending in LF, then CR LF ESC @; in capitals
    QString linha1; // words line 1, as ValorExtenso keeps it
    QString linha2;
};

// The amount in cents when it is a number in the regional format that the printer
// can put in words (up to 9.999.999.999,99); negative amounts read too.
std::optional<qint64> ValorTransf(const QString& text);

// The amount box's text once left: "###,##0.00", or nothing when it is no amount.
std::optional<QString> FormataValorTransf(const QString& text);

// The window's date rule on a DD/MM/YYYY text read by position.
bool VerificaData(const QString& text);

// Capitals of every letter that has one in a single byte; digits, signs and control
// characters as they are.
QString Maiusculas(const QString& text);

// The face: extenso is ValorExtenso as ValorPorExtenso left it.
ChequeComposto ComponhaChequeTransf(const CamposTransf& campos, const LayoutTransf& layout,
                                    const QString& extenso);

// The paper copy's text (without its closing CR LF), in capitals.
QString ComponhaCopiaTransf(const CamposTransf& campos, const LayoutTransf& layout,
                            const ChequeComposto& cheque);

// The copy's header line, not in capitals, before the code-page conversion.
QString CabecalhoCopiaTransf();

} // namespace transf
