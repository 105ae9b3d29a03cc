// The history line of a log row, the columns the history windows read back from it,
// and the order the list keeps.
// Input: StCancel, NRCH, Banco, V_CH, Data, Favor and Index, one a line; every line of
// the input is also a line of a list to sort.
#include "FuzzSupport.h"
#include "foundation/Lists.h"
#include "history/HistoryQueries.h"
#include "platform/Text.h"

#include <algorithm>

using platform::formatCents;
using platform::parseAmountCents;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = fuzz::text(data, size);
    QStringList fields = input.split(u'\n');
    const QStringList all = fields;
    while (fields.size() < 7)
        fields.append(QString());
    const LogLineFields row{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]};
    const QString line = LinhaHistorico(row);

    // Every column in its place whatever the fields hold.
    FUZZ_EQUAL(line.size(), 138, input);
    FUZZ_EQUAL(line.mid(0, 3), QString(row.StCancel == u"C" ? "C |" : "  |"), input);
    for (int at : {15, 21, 40, 51})
        FUZZ_EQUAL(line.mid(at, 3), QStringLiteral(" | "), input);
    FUZZ_EQUAL(line.mid(3, 12), row.NRCH.right(12).rightJustified(12), input);
    FUZZ_EQUAL(line.mid(43, 8), row.Data.left(8).leftJustified(8), input);
    FUZZ_EQUAL(line.mid(54, 74), row.Favor.left(74).leftJustified(74), input);

    // What the history windows read back.
    FUZZ_EQUAL(history::chaveDaLinha(line), platform::trimBlanks(row.Index.right(10)), input);
    FUZZ_EQUAL(history::bancoDaLinha(line), row.Banco.left(3).leftJustified(3), input);
    FUZZ_EQUAL(history::linhaCancelada(line), row.StCancel == u"C", input);

    // The amount: the pattern's figure when it fits, stars when not, blanks for no amount.
    const QString amount = line.mid(24, 16);
    if (const std::optional<qint64> cents = parseAmountCents(row.V_CH)) {
        const QString figure = formatCents(*cents, QStringLiteral("#,###,###,##0.00"));
        FUZZ_EQUAL(amount, figure.size() <= 16 ? figure.rightJustified(16) : QString(16, u'*'), input);
        if (figure.size() <= 16) FUZZ_EQUAL(parseAmountCents(amount), *cents, input);
    } else {
        FUZZ_EQUAL(amount, QString(16, u' '), input);
    }

    // The list's fast sort gives the order of listLineLess.
    QStringList sorted = all;
    sorted.append(line);
    QStringList expected = sorted;
    std::stable_sort(expected.begin(), expected.end(), listLineLess);
    history::sortHistoryLines(sorted);
    FUZZ_CHECK(sorted == expected, input);
    return 0;
}
