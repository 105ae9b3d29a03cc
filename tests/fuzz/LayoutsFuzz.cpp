// The bank layouts' position texts: the register boxes' rewrite, the [Formato] and
// [ChequeTransf] values built from them, and the transfer layout read back from a stored
// value.
// Input: the position texts one a line (fourteen, L1..L7 then C1..C7; a normal layout
// takes the first thirteen), then the bank's name; the same text is also taken whole as
// a stored [ChequeTransf] value.
#include "FuzzSupport.h"
#include "banklayouts/LayoutBanco.h"
#include "foundation/TransferLayout.h"
#include "platform/Text.h"

namespace {

bool threeDigits(const QString& s) {
    return s.size() == 3 && platform::digitsOf(s) == s;
}

bool allThreeDigits(const QStringList& boxes) {
    for (const QString& b : boxes)
        if (!threeDigits(b)) return false;
    return true;
}

QString joined(const QStringList& parts, const QString& nome) {
    return parts.join(u',') + QStringLiteral("    ; ") + nome;
}

// Whatever the texts, a number beyond the 64-bit range is written as typed.
void keepsRefusedAsTyped(const QString& value, const QStringList& typed, const QString& input) {
    for (const QString& t : typed)
        if (!platform::leadingWholeNumber(t)) FUZZ_CHECK(value.contains(t), input);
}

// A layout read from a stored value holds three-digit positions and the value's name,
// and written again it reads back the same.
void readsBack(const std::optional<LayoutTransf>& layout, const QString& value, const QString& input) {
    if (!layout) return;
    QStringList boxes;
    for (int p : layout->pos) {
        FUZZ_CHECK(p >= 0 && p <= 999, input);
        boxes << platform::formatInteger(p, QStringLiteral("000"));
    }
    FUZZ_EQUAL(layout->nome, value.mid(61), input);
    const std::optional<LayoutTransf> again =
        LeLayoutChequeTransf(MontaLayoutChequeTransf(boxes, layout->nome));
    FUZZ_CHECK(again && again->pos == layout->pos, input);
    FUZZ_EQUAL(again->nome, layout->nome.left(30), input);
    (void)LayoutTransfImprimivel(*layout);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = fuzz::text(data, size);
    QStringList lines = input.split(u'\n');
    const QString nome = lines.size() > 14 ? lines[14] : QString();
    QStringList typed = lines.mid(0, 14);
    while (typed.size() < 14)
        typed << QString();
    const QStringList typedNormal = typed.mid(0, 13);

    // As typed, straight into the values.
    const QString transf = MontaLayoutChequeTransf(typed, nome);
    keepsRefusedAsTyped(transf, typed, input);
    FUZZ_CHECK(transf.endsWith(QStringLiteral("    ; ") + nome.left(30)), input);
    readsBack(LeLayoutChequeTransf(transf), transf, input);
    const QString formato = banklayout::layoutFormato(typedNormal, nome);
    keepsRefusedAsTyped(formato, typedNormal, input);
    FUZZ_CHECK(formato.endsWith(QStringLiteral("    ; ") + nome.left(20)), input);

    // As the register has them: each box rewritten on leaving, three characters at most;
    // a box of digits keeps them when left again.
    QStringList boxes;
    for (const QString& t : typed) {
        const QString box = banklayout::normalizedBox(t);
        FUZZ_CHECK(box.size() <= 3, input);
        if (const std::optional<qint64> n = platform::leadingWholeNumber(t); n && *n >= 0 && *n <= 999)
            FUZZ_EQUAL(box, platform::formatInteger(*n, QStringLiteral("000")), input);
        if (threeDigits(box)) FUZZ_EQUAL(banklayout::normalizedBox(box), box, input);
        boxes << box;
    }
    // Boxes of three digits make a value of three digits a field, read back exactly; the
    // [Formato] value writes those below 100 with two.
    if (allThreeDigits(boxes)) {
        const QString value = MontaLayoutChequeTransf(boxes, nome);
        FUZZ_EQUAL(value, joined(boxes, nome.left(30)), input);
        const std::optional<LayoutTransf> layout = LeLayoutChequeTransf(value);
        FUZZ_CHECK(layout.has_value(), input);
        for (int k = 0; k < 14; ++k)
            FUZZ_EQUAL(layout->pos[k], boxes[k].toInt(), input);
        FUZZ_EQUAL(layout->nome, nome.left(30), input);

        QStringList parts;
        for (const QString& b : boxes.mid(0, 13))
            parts << (b.toInt() < 100 ? b.right(2) : b);
        FUZZ_EQUAL(banklayout::layoutFormato(boxes.mid(0, 13), nome), joined(parts, nome.left(20)), input);
    }
    // The adjustment starts from positions above 0, three digits each.
    for (const QString& p : banklayout::preparedPositions(boxes, 2, banklayout::defaultTransferLayout()))
        FUZZ_CHECK(threeDigits(p) && p != QStringLiteral("000"), input);

    // The input as a value stored under [ChequeTransf], however it was written.
    readsBack(LeLayoutChequeTransf(input), input, input);
    return 0;
}
