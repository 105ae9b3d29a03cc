/*
 * Turns what is typed into the check's front fields into the form in which it is printed and
 * logged, and reads and writes the defaults remembered for those fields and for the back lines in
 * the settings file. Each computation answers std::nullopt when the text cannot be used, and the
 * caller then empties the field. The readers compare each stored text with "-2" to tell a missing
 * key. The writers store an empty value as one blank, so a default saved empty reads back as " "
 * and not as an empty text.
 */
#include "issuing/FrontFields.h"

#include "foundation/LeGravaIni.h"
#include "foundation/WordsAndDates.h"
#include "platform/Text.h"

#include <algorithm>
#include <optional>

namespace {

// The text the readers below compare with to tell a missing key. A value stored as exactly "-2"
// reads as missing too.
const QString kAbsent = QStringLiteral("-2");

// A leading number rounded to a whole one and written with zeros; nothing when it is
// beyond the 64-bit range, which no box can mean.
std::optional<QString> pattern(const QString& text, const QString& zeros) {
    const std::optional<qint64> value = platform::leadingWholeNumber(text);
    if (!value) return std::nullopt;
    return platform::formatInteger(*value, zeros);
}

// Only the ASCII digits 0 to 9 count, so digits from other scripts make the date refused.
bool isSixDigits(const QString& text) {
    return text.size() == 6 && std::all_of(text.begin(), text.end(),
                                           [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; });
}

QString versoKey(int index) {
    return QStringLiteral("Linha") + platform::formatInteger(index, QStringLiteral("00"));
}

} // namespace

namespace frontfields {

std::optional<QString> bankCode(const QString& text) {
    // The sign is tested before the padding, so "0" and "-5" give nullopt rather than "000" or a
    // negative code.
    if (platform::leadingNumber(text) <= 0) return std::nullopt;
    return pattern(text, QStringLiteral("000"));
}

std::optional<QString> formatAmount(const QString& text, int limit) {
    if (text.isEmpty()) return QString();
    const auto cents = platform::parseAmountCents(text);
    if (!cents) return std::nullopt;
    const QString formatted = platform::formatCents(*cents, QStringLiteral("###,##0.00"));
    if (formatted.size() > limit) return std::nullopt;
    return formatted;
}

std::optional<QString> formatDate(const QString& typed, const QString& today) {
    QString field = typed;
    if (typed.isEmpty()) {
        field = today;
    } else {
        QString s = typed;
        QString day;
        // Worked case "1/2/26": the day becomes "01" and s becomes "2/26". The second slash then
        // gives month "02" and year "0026", so s is "01020026".
        int slash = s.indexOf(u'/');
        if (slash >= 0) {
            const std::optional<QString> d = pattern(s.left(slash), QStringLiteral("00"));
            if (!d) return std::nullopt;
            day = *d;
            s = s.mid(slash + 1);
        }
        slash = s.indexOf(u'/');
        if (slash >= 0) {
            const std::optional<QString> month = pattern(s.left(slash), QStringLiteral("00"));
            const std::optional<QString> year = pattern(s.mid(slash + 1), QStringLiteral("0000"));
            if (!month || !year) return std::nullopt;
            s = day + *month + *year;
        }
        // Keeps characters 1 to 4 and 7 to 8 (1-based), dropping the century. "01020026" and a
        // typed "01022026" both give "010226".
        if (s.size() >= 8) s = platform::left(s, 4) + platform::mid(s, 7, 2);
        // A short date with slashes ("1/2/26") is converted too, so the field always
        // ends up as dd/mm/yy.
        if (typed.size() > 6 || typed.contains(u'/')) field = s;
    }
    // Anything but six digits would be printed and logged as a garbled date.
    if (!isSixDigits(field) || !ValidaData(field)) return std::nullopt;
    // "010226" becomes "01/02/26". Text with a single slash, such as "1/2", leaves only "2" in s,
    // and that fails the six-digit test.
    return platform::formatChars(field, QStringLiteral("@@/@@/@@"));
}

} // namespace frontfields

void GravaInfoFrente(QString Valor, int Index) {
    static const char* const keys[] = {"NumBanco", "Valor", "Favorecido", "Cidade"};
    // The four keys line up with front fields 0 (bank), 1 (amount), 2 (payee) and 3 (city), the
    // same keys LePadroesFrente reads back.
    if (Index < 0 || Index > 3) return;
    if (Valor.isEmpty()) Valor = QStringLiteral(" ");
    GravaIniAvisando(QStringLiteral("FrenteInfo"), QString::fromLatin1(keys[Index]), Valor);
}

void GravaLinhaVerso(QString Valor, int Index) {
    if (Valor.isEmpty()) Valor = QStringLiteral(" ");
    GravaIniAvisando(QStringLiteral("Verso"), versoKey(Index), Valor);
}

QString LeLinhaVerso(int Index) {
    const QString stored = LeGravaIni(QStringLiteral("Verso"), versoKey(Index), QString());
    return stored == kAbsent ? QString() : stored;
}

PadroesFrente LePadroesFrente() {
    PadroesFrente p;
    static const char* const keys[] = {"NumBanco", "Valor", "Favorecido", "Cidade"};
    for (int i = 0; i < 4; ++i) {
        const QString v = LeGravaIni(QStringLiteral("FrenteInfo"), QString::fromLatin1(keys[i]), QString());
        // A key that is missing leaves the optional empty, so the caller keeps whatever the box
        // holds.
        if (v != kAbsent) p.campos[i] = v;
    }
    for (int n = 0; n < 3; ++n) {
        const QString v = LeGravaIni(QStringLiteral("FrenteInfo"),
                                     QStringLiteral("Campo0") + QString::number(n), QString());
        if (v != kAbsent) p.extras[n] = v;
    }
    return p;
}
