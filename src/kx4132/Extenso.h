#pragma once
// The amount in words as the printer writes it: "Mil, Duzentos e Trinta e Quatro
// Reais e Cinquenta e Seis Centavos".
#include <QString>
#include <QtGlobal>

namespace kx4132 {

// The largest amount the printer words: 9.999.999.999,99.
constexpr qint64 kMaxAmountCents = 999'999'999'999;

// The amount in words with the given currency names (capitalised in the result),
// the singular for exactly one. Zero reads "Zero" and the plural. An amount below
// zero or above kMaxAmountCents answers the empty text.
QString amountInWords(qint64 cents, const QString& singular, const QString& plural);

// Each word's first letter in capitals, but "e" and "de", which stay as they are
// written in small letters.
QString capitaliseWords(const QString& text);

} // namespace kx4132
