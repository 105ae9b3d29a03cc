// The amount in words, read back to its amount by a reader of its own.
// Input: an amount as typed ("1.234,56"); its first eight bytes are also taken as cents.
#include "FuzzSupport.h"
#include "kx4132/Extenso.h"
#include "platform/Text.h"

#include <QHash>
#include <cstring>

namespace {

// The number every plain word stands for.
const QHash<QString, int>& wordValues() {
    static const QHash<QString, int> values = [] {
        QHash<QString, int> v;
        const char* const units[] = {"Um",        "Dois",      "Três",    "Quatro",   "Cinco",
                                     "Seis",      "Sete",      "Oito",    "Nove",     "Dez",
                                     "Onze",      "Doze",      "Treze",   "Quatorze", "Quinze",
                                     "Dezesseis", "Dezessete", "Dezoito", "Dezenove"};
        for (int i = 0; i < 19; ++i)
            v.insert(QString::fromUtf8(units[i]), i + 1);
        const char* const tens[] = {"Vinte",    "Trinta",  "Quarenta", "Cinquenta",
                                    "Sessenta", "Setenta", "Oitenta",  "Noventa"};
        for (int i = 0; i < 8; ++i)
            v.insert(QString::fromUtf8(tens[i]), (i + 2) * 10);
        const char* const hundreds[] = {"Cento",        "Duzentos",   "Trezentos",
                                        "Quatrocentos", "Quinhentos", "Seiscentos",
                                        "Setecentos",   "Oitocentos", "Novecentos"};
        for (int i = 0; i < 9; ++i)
            v.insert(QString::fromUtf8(hundreds[i]), (i + 1) * 100);
        v.insert(QStringLiteral("Cem"), 100);
        return v;
    }();
    return values;
}

// Reads "Mil, Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos" back to
// cents; nothing when a word is unknown, out of place or in the wrong number.
std::optional<qint64> readWords(const QString& words) {
    if (words == u"Zero Reais") return 0;
    QString text = words;
    text.replace(QStringLiteral(", "), QStringLiteral(" , "));
    const QStringList tokens = text.split(u' ');
    qint64 total = 0; // groups already closed by their scale word
    qint64 group = 0; // the group being read
    bool de = false;  // "de" came before the currency
    std::optional<qint64> whole;
    std::optional<qint64> fraction;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString& t = tokens[i];
        if (i == 0 && (t == u"e" || t == u"," || t == u"de")) return std::nullopt;
        if (t == u"e" || t == u",") continue;
        if (t == u"de") {
            if (i + 1 >= tokens.size() || !tokens[i + 1].startsWith(u"Rea")) return std::nullopt;
            de = true;
            continue;
        }
        if (const auto it = wordValues().constFind(t); it != wordValues().constEnd()) {
            group += *it;
        } else if (t == u"Mil") {
            total += (group == 0 ? 1 : group) * 1000;
            group = 0;
        } else if (t == u"Milhão" || t == u"Milhões") {
            if ((group == 1) != (t == u"Milhão")) return std::nullopt;
            total += group * 1'000'000;
            group = 0;
        } else if (t == u"Bilhão" || t == u"Bilhões") {
            if ((group == 1) != (t == u"Bilhão")) return std::nullopt;
            total += group * 1'000'000'000;
            group = 0;
        } else if (t == u"Real" || t == u"Reais") {
            const qint64 n = total + group;
            if (whole || fraction || n == 0 || (n == 1) != (t == u"Real")) return std::nullopt;
            // "de" after a whole number of millions or billions, and only there.
            if (de != (group == 0 && total % 1'000'000 == 0)) return std::nullopt;
            whole = n;
            total = group = 0;
        } else if (t == u"Centavo" || t == u"Centavos") {
            const qint64 n = total + group;
            if (fraction || n == 0 || n > 99 || (n == 1) != (t == u"Centavo")) return std::nullopt;
            fraction = n;
            total = group = 0;
        } else {
            return std::nullopt;
        }
    }
    if (total != 0 || group != 0 || (!whole && !fraction)) return std::nullopt;
    return whole.value_or(0) * 100 + fraction.value_or(0);
}

void wordsComeBack(qint64 cents, const QString& input) {
    const QString words = kx4132::amountInWords(cents, QStringLiteral("real"), QStringLiteral("reais"));
    if (cents < 0 || cents > kx4132::kMaxAmountCents) {
        FUZZ_CHECK(words.isEmpty(), input);
        return;
    }
    if (readWords(words) != cents)
        fuzz::fail(__FILE__, __LINE__, "the words read back to their amount",
                   "  cents " + std::to_string(cents) + "\n  words " + fuzz::show(words) + "\n  read  " +
                       fuzz::show(readWords(words)));
    // The printer writes what its code page holds.
    FUZZ_EQUAL(platform::fromCp1252(platform::toCp1252(words)), words, input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = fuzz::text(data, size);
    if (const std::optional<qint64> cents = platform::parseAmountCents(input)) wordsComeBack(*cents, input);
    if (size >= 8) {
        qint64 raw = 0;
        std::memcpy(&raw, data, 8);
        wordsComeBack(raw, input);
        wordsComeBack(qint64(quint64(raw) % quint64(kx4132::kMaxAmountCents + 1)), input);
    }
    return 0;
}
