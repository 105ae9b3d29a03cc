/*
 * Turns an amount in cents into Brazilian Portuguese words the way the printer words it.
 * groupInWords words one group of three digits. wholeInWords splits the whole part into billions,
 * millions, thousands and units, words each group, and joins the groups with a comma or "e".
 * amountInWords adds the capitalised currency names and the centavos. capitaliseWords is used on
 * the currency names as well as being offered on its own.
 */
#include "kx4132/Extenso.h"

#include <QStringList>
#include <array>

namespace kx4132 {

namespace {

// Indexed by 0..19; entry 0 is empty because a zero digit is never spoken inside a group, and
// 10..19 are here because the teens are single words rather than tens plus units.
const std::array<QString, 20> kUnits = {
    QString(),
    QStringLiteral("Um"),
    QStringLiteral("Dois"),
    QStringLiteral("Três"),
    QStringLiteral("Quatro"),
    QStringLiteral("Cinco"),
    QStringLiteral("Seis"),
    QStringLiteral("Sete"),
    QStringLiteral("Oito"),
    QStringLiteral("Nove"),
    QStringLiteral("Dez"),
    QStringLiteral("Onze"),
    QStringLiteral("Doze"),
    QStringLiteral("Treze"),
    QStringLiteral("Quatorze"),
    QStringLiteral("Quinze"),
    QStringLiteral("Dezesseis"),
    QStringLiteral("Dezessete"),
    QStringLiteral("Dezoito"),
    QStringLiteral("Dezenove"),
};

// Entries 0 and 1 are empty: a remainder below 20 is taken from kUnits instead.
const std::array<QString, 10> kTens = {
    QString(),
    QString(),
    QStringLiteral("Vinte"),
    QStringLiteral("Trinta"),
    QStringLiteral("Quarenta"),
    QStringLiteral("Cinquenta"),
    QStringLiteral("Sessenta"),
    QStringLiteral("Setenta"),
    QStringLiteral("Oitenta"),
    QStringLiteral("Noventa"),
};

// Entry 1 is "Cento", the form used when more follows; exactly one hundred is caught before this
// table is used.
const std::array<QString, 10> kHundreds = {
    QString(),
    QStringLiteral("Cento"),
    QStringLiteral("Duzentos"),
    QStringLiteral("Trezentos"),
    QStringLiteral("Quatrocentos"),
    QStringLiteral("Quinhentos"),
    QStringLiteral("Seiscentos"),
    QStringLiteral("Setecentos"),
    QStringLiteral("Oitocentos"),
    QStringLiteral("Novecentos"),
};

// 1..999 in words.
QString groupInWords(int n) {
    // Only exactly 100 reads "Cem"; 101 reads "Cento e Um".
    if (n == 100) return QStringLiteral("Cem");
    QStringList parts;
    if (n >= 100) parts << kHundreds[n / 100];
    const int rest = n % 100;
    if (rest >= 20) {
        parts << kTens[rest / 10];
        if (rest % 10) parts << kUnits[rest % 10];
    } else if (rest > 0) {
        parts << kUnits[rest];
    }
    // Every part is joined by "e": 123 gives "Cento e Vinte e Três", 200 gives "Duzentos" and 110
    // gives "Cento e Dez".
    return parts.join(QStringLiteral(" e "));
}

// A whole number up to 9.999.999.999 in words, and whether it ends in a
// "Milhão"/"Bilhão" word, which takes "de" before the currency.
QString wholeInWords(qint64 n, bool* endsInLargeScale) {
    struct Group {
        int value;
        QString words;
    };
    // At most 9 billions within the range, so the int casts cannot overflow; n of 0 words as the
    // empty text.
    const int billions = int(n / 1'000'000'000);
    const int millions = int(n / 1'000'000 % 1000);
    const int thousands = int(n / 1000 % 1000);
    const int units = int(n % 1000);

    QList<Group> groups;
    if (billions)
        groups.append({billions, billions == 1 ? QStringLiteral("Um Bilhão")
                                               : groupInWords(billions) + QStringLiteral(" Bilhões")});
    if (millions)
        groups.append({millions, millions == 1 ? QStringLiteral("Um Milhão")
                                               : groupInWords(millions) + QStringLiteral(" Milhões")});
    if (thousands)
        groups.append({thousands, thousands == 1 ? QStringLiteral("Mil")
                                                 : groupInWords(thousands) + QStringLiteral(" Mil")});
    // A group of value 0 is left out entirely, so 1.000.005 gives only the million and the units.
    if (units) groups.append({units, groupInWords(units)});

    *endsInLargeScale = (billions || millions) && !thousands && !units;

    QString out;
    for (int i = 0; i < groups.size(); ++i) {
        if (i > 0) {
            // "e" before a last group below a hundred or of whole hundreds, a comma elsewhere.
            const bool last = i == groups.size() - 1;
            const int v = groups[i].value;
            // 1234 gives "Mil, Duzentos e Trinta e Quatro" (234 is above 100 and not whole
            // hundreds), while 1200 gives "Mil e Duzentos" and 2.000.050 gives "Dois Milhões e
            // Cinquenta".
            out += (last && (v < 100 || v % 100 == 0)) ? QStringLiteral(" e ") : QStringLiteral(", ");
        }
        out += groups[i].words;
    }
    return out;
}

} // namespace

QString capitaliseWords(const QString& text) {
    // Splitting on single spaces keeps empty pieces from doubled spaces, so the spacing comes back
    // unchanged after the join.
    QStringList words = text.split(u' ');
    for (QString& w : words) {
        if (w.isEmpty()) continue;
        const QString lower = w.toLower();
        // The comparison ignores case, so "DE" or "E" also come out in small letters.
        if (lower == u"e" || lower == u"de")
            w = lower;
        else
            w[0] = w[0].toUpper();
    }
    return words.join(u' ');
}

QString amountInWords(qint64 cents, const QString& singular, const QString& plural) {
    if (cents < 0 || cents > kMaxAmountCents) return QString();
    const qint64 whole = cents / 100;
    const int fraction = int(cents % 100);
    const QString one = capitaliseWords(singular);
    const QString many = capitaliseWords(plural);

    if (whole == 0 && fraction == 0) return QStringLiteral("Zero ") + many;

    QString out;
    if (whole > 0) {
        bool large = false;
        out = wholeInWords(whole, &large);
        // Only a bare million or billion takes "de": 2.000.000,00 reads "Dois Milhões de Reais".
        out += large ? QStringLiteral(" de ") : QStringLiteral(" ");
        out += whole == 1 ? one : many;
    }
    // 150 cents gives "Um Real e Cinquenta Centavos"; 1 cent alone gives "Um Centavo" with no
    // currency word.
    if (fraction > 0) {
        if (!out.isEmpty()) out += QStringLiteral(" e ");
        out += groupInWords(fraction);
        out += fraction == 1 ? QStringLiteral(" Centavo") : QStringLiteral(" Centavos");
    }
    return out;
}

} // namespace kx4132
