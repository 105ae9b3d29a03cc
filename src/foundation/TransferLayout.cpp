/*
 * Converts a transfer-check layout between the register's position texts and the stored value, and
 * judges whether a read layout prints whole. The reader takes fields at fixed offsets, so the
 * builder's three-digit padding keeps field k at 4k.
 */
#include "foundation/TransferLayout.h"

#include "platform/Text.h"

QString MontaLayoutChequeTransf(const QStringList& positions, const QString& nome) {
    QStringList parts;
    for (int k = 0; k < 14; ++k) {
        const QString text = k < positions.size() ? positions[k] : QString();
        const double n = platform::leadingNumber(text);
        // A number beyond the 64-bit range is none: kept as typed, the reader refuses it.
        const bool below100 = n < 100 && platform::leadingWholeNumber(text);
        // e.g. "7" becomes "007", while "150" is kept as typed.
        parts << (below100 ? QStringLiteral("%1").arg(qint64(n), 3, 10, QLatin1Char('0')) : text);
    }
    return parts.join(u',') + QStringLiteral("    ; ") + nome.left(30);
}

std::optional<LayoutTransf> LeLayoutChequeTransf(const QString& value) {
    // 14 fields of 3 characters plus 13 commas make 55; the six-character "    ; " puts the name
    // at 61.
    if (value.size() < 55) return std::nullopt;
    LayoutTransf layout;
    for (int k = 0; k < 14; ++k) {
        bool ok = false;
        const int n = value.mid(4 * k, 3).toInt(&ok);
        if (!ok || n < 0) return std::nullopt;
        layout.pos[k] = n;
    }
    layout.nome = value.mid(61);
    return layout;
}

int ColunaEscalada(int coluna) {
    // C × 8 / 10 ends in .0, .2, .4, .6 or .8: no halves to round.
    return (coluna * 8 + 5) / 10;
}

bool LayoutTransfImprimivel(const LayoutTransf& layout) {
    for (int line : {1, 2, 3, 4, 6}) {
        if (layout.L(line) < 1 || layout.L(line) > 21) return false;
    }
    // e.g. L4 = L6 = 5 with C4 = 13 and C6 = 12: both columns scale to 10, so the layout is
    // refused.
    return !(layout.L(4) == layout.L(6) && ColunaEscalada(layout.C(4)) == ColunaEscalada(layout.C(6)));
}
