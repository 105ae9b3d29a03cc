/*
 * Computes, apart from any widget, what the bank registers and their adjustment windows need.
 * Position boxes are made into three-digit texts or filled from their index or from a default
 * layout, and the [Formato] line is built from the positions and the name. For the check page,
 * markers are placed on the kPage grid from a layout's lines and columns, moved one step at a time
 * by pressKey under a MarkerRule list indexed like the markers, then read back as integers and
 * tested. For the normal check, normalLayout turns the read-outs back into a layout whose date
 * columns are relative to the city's.
 */
#include "banklayouts/LayoutBanco.h"

#include "platform/Text.h"

#include <Qt>
#include <algorithm>

namespace banklayout {

namespace {

QString threeDigits(qint64 value) {
    return platform::formatInteger(value, QStringLiteral("000"));
}

} // namespace

QString normalizedBox(const QString& text) {
    // As the display pattern does: to the nearest whole number, halves away from zero. A
    // number beyond the 64-bit range is none: the text stays as typed.
    const std::optional<qint64> value = platform::leadingWholeNumber(text);
    // Whatever the formatted number or the kept text, only its first three characters come back.
    return (value ? threeDigits(*value) : text).left(3);
}

QStringList preparedPositions(const QStringList& positions, int firstBox, const QStringList& defaults) {
    QStringList out;
    bool anySet = false;
    for (int k = 0; k < positions.size(); ++k) {
        // A box counts as set only when its leading number is above zero; any other box gets a
        // filler from its place.
        if (platform::leadingNumber(positions[k]) > 0) {
            out << normalizedBox(positions[k]);
            anySet = true;
        } else {
            // The filler comes from the box's place: with firstBox 2, box k = 0 gives 2 × 2 =
            // "004" and k = 3 gives 2 × 5 = "010".
            out << threeDigits(2 * (firstBox + k));
        }
    }
    // When no box was set, the fillers are dropped and defaults is returned whole, so the result
    // then has the length of defaults, not of positions.
    return anySet ? out : defaults;
}

const QStringList& defaultNormalLayout() {
    static const QStringList layout = {"001", "005", "007", "010", "013", "092", "017",
                                       "009", "011", "050", "031", "040", "065"};
    return layout;
}

const QStringList& defaultTransferLayout() {
    static const QStringList layout = {"002", "005", "007", "012", "012", "015", "015",
                                       "091", "023", "008", "060", "093", "060", "093"};
    return layout;
}

QString layoutFormato(const QStringList& positions, const QString& nome) {
    QStringList parts;
    for (const QString& p : positions) {
        const double value = platform::leadingNumber(p);
        // A number beyond the 64-bit range is none: kept as typed.
        const bool below100 = value < 100 && platform::leadingWholeNumber(p);
        // The qint64 cast drops any fraction. For example "7" gives "07", "012" gives "12", and
        // "150" stays "150".
        parts << (below100 ? platform::formatInteger(qint64(value), QStringLiteral("00")) : p);
    }
    // For example, positions "007" and "150" with the name "X" give "07,150    ; X".
    return parts.join(u',') + QStringLiteral("    ; ") + nome.left(20);
}

void pressKey(QList<Marker>& markers, const QList<MarkerRule>& rules, int index, int key) {
    // Only index is checked against markers; rules is read at the same index, so it must have at
    // least as many entries.
    if (index < 0 || index >= markers.size()) return;
    Marker& m = markers[index];
    const MarkerRule& rule = rules[index];
    const bool follower = rule.follows >= 0;
    switch (key) {
    case Qt::Key_Left: {
        const GridPosition to = kPage.moved(m.pos, key);
        // At the page edge moved returns the same place; break rather than return still lets the
        // followers be realigned below.
        if (to == m.pos) break;
        m.pos = to;
        // With rule {4, 9, -1, 76, 77}, a left move landing on column 80 adds kWidthStep, 70
        // twips, to the width.
        if (rule.widenFrom > 0 && m.pos.column >= rule.widenFrom) m.width += kWidthStep;
        break;
    }
    case Qt::Key_Right: {
        const GridPosition to = kPage.moved(m.pos, key);
        if (to == m.pos) break;
        m.pos = to;
        if (rule.narrowFrom > 0 && m.pos.column >= rule.narrowFrom)
            m.width = std::max(kMinimumWidth, m.width - kWidthStep);
        break;
    }
    case Qt::Key_Up:
        // A follower never moves up or down on its own; Up and Down on it only realign it with its
        // leader.
        if (follower) break;
        // At its rule's first line Up returns at once, so the follower realignment below is
        // skipped too.
        if (m.pos.line <= rule.firstLine) return;
        m.pos = kPage.moved(m.pos, key);
        break;
    case Qt::Key_Down:
        if (follower) break;
        if (m.pos.line >= rule.lastLine) return;
        m.pos = kPage.moved(m.pos, key);
        break;
    default:
        break;
    }
    // Each follower takes its leader's line after the move, so moving the city carries the date
    // markers with it. follows indexes markers.
    for (int i = 0; i < markers.size(); ++i)
        if (rules[i].follows >= 0) markers[i].pos.line = markers[rules[i].follows].pos.line;
}

// ---- Normal check

namespace {

constexpr int kCity = 4;

bool isDate(int index) {
    return index >= 5 && index <= 7;
}

} // namespace

// Each entry is firstLine, lastLine, follows, narrowFrom, widenFrom. Markers 5..7 follow kCity and
// need no line limits, because Up and Down never move a follower.
const QList<MarkerRule>& normalRules() {
    // Thresholds as the columns at which they act: the words lines narrow
    // from column 76 and widen back from 77, the payee from 112 both ways.
    static const QList<MarkerRule> rules = {
        {1, 5, -1, 0, 0},   {4, 9, -1, 76, 77},  {6, 12, -1, 76, 77}, {8, 15, -1, 112, 112},
        {10, 17, -1, 0, 0}, {0, 0, kCity, 0, 0}, {0, 0, kCity, 0, 0}, {0, 0, kCity, 0, 0},
    };
    return rules;
}

QList<Marker> normalMarkers(const QList<int>& positions, const QList<int>& widths) {
    // positions holds L1..L5 at 0..4 and C1..C8 at 5..12, so it needs 13 entries and widths needs
    // 8. A GridPosition is given column first.
    QList<Marker> markers(kNormalMarkers);
    for (int i = 0; i <= kCity; ++i)
        markers[i] = {kPage.clamped({positions[5 + i], positions[i]}), widths[i]};
    // The date columns are counted from the city marker as it was placed.
    const GridPosition city = markers[kCity].pos;
    // For example, a city on column 40 and C6 = 3 put the day on column 40 + 3 - 1 = 42.
    for (int i = 5; i <= 7; ++i)
        markers[i] = {kPage.clamped({city.column + positions[5 + i] - 1, city.line}), widths[i]};
    return markers;
}

int normalLeft(const QList<Marker>& markers, int index) {
    // Date markers sit one twip left of their column's edge; normalOrderAccepted compares these
    // same lefts.
    return AjusteGrade::leftOfColumn(markers[index].pos.column) - (isDate(index) ? 1 : 0);
}

QList<int> normalReadouts(const QList<Marker>& markers) {
    QList<int> readouts(13);
    for (int i = 0; i <= kCity; ++i) {
        readouts[i] = markers[i].pos.line;
        readouts[5 + i] = markers[i].pos.column;
    }
    for (int i = 5; i <= 7; ++i)
        readouts[5 + i] = markers[i].pos.column + 1;
    return readouts;
}

bool normalOrderAccepted(const QList<Marker>& markers) {
    bool accepted = true;
    // Every pair is checked without stopping early, and one failure is enough to refuse.
    for (int i = 1; i <= kCity; ++i)
        if (markers[i].pos.line <= markers[i - 1].pos.line) accepted = false;
    for (int i = 5; i <= 7; ++i)
        if (normalLeft(markers, i) <= normalLeft(markers, i - 1)) accepted = false;
    return accepted;
}

std::optional<QList<int>> normalLayout(const QList<int>& readouts) {
    QList<int> layout = readouts.mid(0, 10);
    for (int i = 10; i <= 12; ++i) {
        // Continuing the example, 43 - 40 gives back C6 = 3, and a date on the city's own column
        // gives 1.
        const int relative = readouts[i] - readouts[9];
        if (relative < 0) return std::nullopt;
        layout << relative;
    }
    return layout;
}

// ---- Transfer check

namespace {

constexpr int kTransferCity = 3;
constexpr int kAgency = 5;

} // namespace

// Marker 4 (the date) follows kTransferCity and marker 6 (the account) follows kAgency; as
// followers they need no line limits.
const QList<MarkerRule>& transferRules() {
    static const QList<MarkerRule> rules = {
        {1, 5, -1, 0, 0},       {4, 9, -1, 76, 77},          {6, 12, -1, 76, 77},
        {11, 19, -1, 112, 112}, {0, 0, kTransferCity, 0, 0}, {11, 19, -1, 0, 0},
        {0, 0, kAgency, 0, 0},
    };
    return rules;
}

QList<Marker> transferMarkers(const QList<int>& positions, const QList<int>& widths) {
    QList<Marker> markers(kTransferMarkers);
    // positions holds L1..L7 at 0..6 and C1..C7 at 7..13, all absolute, unlike the normal check's
    // date columns.
    for (int i = 0; i < kTransferMarkers; ++i)
        markers[i] = {kPage.clamped({positions[7 + i], positions[i]}), widths[i]};
    return markers;
}

QList<int> transferReadouts(const QList<Marker>& markers) {
    QList<int> readouts(14);
    for (int i = 0; i < kTransferMarkers; ++i) {
        readouts[i] = markers[i].pos.line;
        readouts[7 + i] = markers[i].pos.column;
    }
    return readouts;
}

bool transferAccepted(const QList<int>& r) {
    auto line = [&r](int i) { return r[i]; };
    auto column = [&r](int i) { return r[7 + i]; };
    enum { Amount, Words1, Words2, City, Date, Agency, Account };
    bool accepted = true;
    auto check = [&accepted](bool ok) {
        if (!ok) accepted = false;
    };
    check(line(Words1) > line(Amount));
    check(line(Words2) > line(Words1));
    check(line(City) > line(Words2));
    check(column(Date) != column(City));
    check(column(Agency) != column(Date));
    check(column(Account) != column(Agency));
    // The agency's distance from the date is tested only when both are on one line: a date on
    // column 30 needs the agency on column 43 or beyond.
    if (line(Date) == line(Agency)) check(column(Agency) > column(Date) + 12);
    check(column(Account) > column(Agency) + 18);
    check(column(Date) > column(City) + 14);
    // Every check runs, and any single failure refuses the layout.
    return accepted;
}

} // namespace banklayout
