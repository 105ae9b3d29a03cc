/*
 * Turns typed codes into three-character stored codes and register list lines, converts position
 * boxes to numbers and back for the read-outs, and tests a layout for items that collide.
 * checkLayout walks a fixed table of item pairs in order and stops at the first pair that fails.
 * It blames the item standing further right, with a message built from both items' column extents.
 * The position parsing is handed to AjusteGrade.
 */
#include "copies/ScriptLogic.h"

#include "foundation/Lists.h"
#include "platform/Text.h"

#include <Qt>
#include <algorithm>
#include <cmath>

namespace scriptlayout {

QString padCode(const QString& typed) {
    // One character gets two zeros and two characters get one, so "7" becomes "007" and "12"
    // becomes "012".
    if (typed.size() == 1) return QStringLiteral("00") + typed;
    if (typed.size() == 2) return QStringLiteral("0") + typed;
    return typed;
}

QString registerLine(const QString& codigo, const QString& nome) {
    return codigo + QStringLiteral("        -") + nome;
}

QString codeOfLine(const QString& line) {
    return platform::left(line, 3);
}

QStringList sortedLines(QStringList lines) {
    // A stable sort keeps lines that listLineLess counts as equal in the order they came in.
    std::stable_sort(lines.begin(), lines.end(), listLineLess);
    return lines;
}

int positionOf(const QString& text) {
    return AjusteGrade::positionOf(text);
}

QString readoutText(int position) {
    // A negative position keeps to three characters ("-1", "-99"), so that the register
    // window's three-character boxes take it back whole.
    if (position < 0) return QString::number(position);
    // Padded to at least three digits, so 7 gives "007".
    return platform::formatInteger(position, QStringLiteral("000"));
}

namespace {

// The name an item has in a problem message, and the number of columns it claims.
struct ItemRule {
    QString name;
    int extent; // columns claimed from the item's column on
};

const ItemRule& ruleOf(Item item) {
    // Indexed by Item, so the entries must follow the enum's order.
    static const ItemRule rules[kTestedItems] = {
        {QStringLiteral("Valor"), 19},        {QStringLiteral("Banco"), 37},
        {QStringLiteral("Favorecido"), 48},   {QStringLiteral("Cidade"), 21},
        {QStringLiteral("Nº do Cheque"), 15}, {QStringLiteral("Dia"), 3},
        {QStringLiteral("Mês"), 10},          {QStringLiteral("Ano"), 5},
    };
    return rules[int(item)];
}

// Pairs with sameLineOnly set are skipped when their two lines differ. The date pairs, which
// follow Cidade, are tested whatever their lines.
struct Pair {
    Item first;
    Item second;
    bool sameLineOnly;
    const char* firstBlamed; // phrase for the second item when the first is blamed
    const char* secondBlamed;
};

// In the order they are tested; the phrases keep their own capitals.
const Pair kPairs[] = {
    {Item::Valor, Item::Banco, true, "do banco", "do valor"},
    {Item::Valor, Item::Favorecido, true, "do favorecido", "do valor"},
    {Item::Valor, Item::Cidade, true, "da cidade", "do valor"},
    {Item::Valor, Item::NCheque, true, "do Nº do cheque", "do valor"},
    {Item::Banco, Item::Favorecido, true, "do favorecido", "do banco"},
    {Item::Banco, Item::Cidade, true, "da cidade", "do banco"},
    {Item::Banco, Item::NCheque, true, "do nº do cheque", "do banco"},
    {Item::Favorecido, Item::Cidade, true, "da cidade", "do favorecido"},
    {Item::Favorecido, Item::NCheque, true, "do Nº do Cheque", "do favorecido"},
    {Item::Cidade, Item::NCheque, true, "do nº do cheque", "da cidade"},
    {Item::Cidade, Item::Dia, false, "do dia", "da cidade"},
    {Item::Dia, Item::Mes, false, "do mês", "do dia"},
    {Item::Mes, Item::Ano, false, "do ano", "do mês"},
};

// The blamed item is right. The message gives the left item's extent as the room the right item
// must leave it, and the right item's extent minus one as the room it needs before column 80.
QString problemText(const ItemRule& right, const ItemRule& left, const QString& phrase) {
    return QStringLiteral("Há problemas no posicionamento do campo ") + right.name + QStringLiteral(". ") +
           QStringLiteral("O campo ") + right.name + QStringLiteral(" não está respeitando o tamanho de ") +
           QString::number(left.extent) + QStringLiteral(" ") + QStringLiteral("posições ") + phrase +
           QStringLiteral(" ou não está respeitando o limite ") + QStringLiteral("de ") +
           QString::number(right.extent - 1) +
           QStringLiteral(" posições em relação a última coluna do cheque ( coluna 80). ") +
           QStringLiteral("Por favor verifique.");
}

} // namespace

std::optional<LayoutProblem> checkLayout(const LayoutPlaces& places) {
    for (const Pair& pair : kPairs) {
        const ItemPlace& a = places[int(pair.first)];
        const ItemPlace& b = places[int(pair.second)];
        if (pair.sameLineOnly && a.line != b.line) continue;
        // The item on the right is blamed; equal columns blame the second.
        const bool firstOnRight = a.column > b.column;
        const Item right = firstOnRight ? pair.first : pair.second;
        const Item left = firstOnRight ? pair.second : pair.first;
        const ItemPlace& r = places[int(right)];
        const ItemPlace& l = places[int(left)];
        const ItemRule& rightRule = ruleOf(right);
        const ItemRule& leftRule = ruleOf(left);
        // 64-bit sums: positions come from three-character boxes but the test should not
        // depend on that.
        const bool clear = qint64(l.column) + leftRule.extent - 1 < r.column &&
                           qint64(r.column) + rightRule.extent - 1 <= kColumns;
        // Valor at column 10 and Banco at 25 on one line: 10+19-1=28 is not below 25, so Banco is
        // blamed. Banco at 30 would pass only if 30+37-1=66 is at most 80, which it is.
        if (clear) continue;
        const QString phrase = QString::fromUtf8(firstOnRight ? pair.firstBlamed : pair.secondBlamed);
        // The loop ends at the first failing pair, so the pairs after it are not tested.
        return LayoutProblem{right, problemText(rightRule, leftRule, phrase)};
    }
    return std::nullopt;
}

} // namespace scriptlayout
