#pragma once
// History lines for the report tests, and the golden-text helpers they share.
#include "foundation/Lists.h"
#include "platform/Text.h"
#include "support/GoldenText.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

inline QString historyLine(bool cancelled, const QString& nrch, const QString& banco, const QString& vch,
                           const QString& data, const QString& favor, int index) {
    LogLineFields f;
    f.StCancel = cancelled ? QStringLiteral("C") : QStringLiteral(" ");
    f.NRCH = nrch;
    f.Banco = banco;
    f.V_CH = vch;
    f.Data = data;
    f.Favor = favor;
    f.Index = QStringLiteral("%1").arg(index, 10, 10, QChar(u'0'));
    return LinhaHistorico(f);
}

// n lines cycling through four kinds of check: a plain one with accents, a cancelled
// one, a 12-character number with a long payee and a large amount, and one with no
// number and no date.
inline QStringList sampleLines(int n) {
    QStringList lines;
    for (int i = 0; i < n; ++i) {
        const QString seq = QString::number(1001 + i);
        switch (i % 4) {
        case 0:
            lines << historyLine(false, seq, QStringLiteral("001"), QStringLiteral("1234,56"),
                                 QStringLiteral("15/03/24"), QStringLiteral("José da Conceição"), i + 1);
            break;
        case 1:
            lines << historyLine(true, seq, QStringLiteral("237"), QStringLiteral("10"),
                                 QStringLiteral("16/03/24"), QStringLiteral("Padaria Pão Quente Ltda"),
                                 i + 1);
            break;
        case 2:
            lines << historyLine(
                false, QStringLiteral("98765432") + seq, QStringLiteral("341"), QStringLiteral("987654,3"),
                QStringLiteral("17/03/24"),
                QStringLiteral("Companhia Brasileira de Distribuição e Comércio de Alimentos "
                               "Ltda - Filial 12"),
                i + 1);
            break;
        default:
            lines << historyLine(false, QStringLiteral(" "), QStringLiteral("104"), QStringLiteral("0,5"),
                                 QString(), QStringLiteral("Maria"), i + 1);
        }
    }
    return lines;
}

// The amount of the totals line whose label starts with label, in cents.
inline std::optional<qint64> totalAfter(const QString& page, const QString& label) {
    for (const QString& line : page.split(u'\n')) {
        const QString bare = QString(line).remove(u'\r');
        if (platform::trimBlanks(bare).startsWith(label))
            return platform::parseAmountCents(platform::trimBlanks(bare.right(17)));
    }
    return std::nullopt;
}
