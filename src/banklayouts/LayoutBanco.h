#pragma once
// What the bank registers and their graphic adjustments compute, apart from their
// widgets: the position boxes' rules, the [Formato] value, and the markers of the check
// page with their arrow-key moves and the tests of an adjusted layout.
#include "foundation/AjusteGrade.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace banklayout {

// --- Register boxes

// A box left by the operator: its leading number with three digits ("7" gives "007",
// "12a" "012", "abc" "000"), cut to the box's three characters.
QString normalizedBox(const QString& text);

// The position boxes made ready for the adjustment: each box above 0 normalised, any
// other given 2 × its box index (the first position box being firstBox); when none
// was above 0, the default layout instead.
QStringList preparedPositions(const QStringList& positions, int firstBox, const QStringList& defaults);

// L1..L5 then C1..C8 of a normal-check layout the adjustment starts from when none is set.
const QStringList& defaultNormalLayout();
// L1..L7 then C1..C7 of a transfer layout likewise.
const QStringList& defaultTransferLayout();

// The [Formato] value of a bank: the thirteen positions (a box below 100 with two
// digits, any other as typed) joined by ",", then "    ; " and the name's first 20
// characters.
QString layoutFormato(const QStringList& positions, const QString& nome);

// --- The check page of the adjustment windows

inline constexpr AjusteGrade kPage{120, 22};
inline constexpr int kMarkerHeight = 285;
inline constexpr int kWidthStep = 70;
// A marker never gets narrower than one column.
inline constexpr int kMinimumWidth = AjusteGrade::kColumnTwips;

struct MarkerRule {
    int firstLine = 0; // the lines the arrow keys keep it within
    int lastLine = 0;
    int follows = -1;   // the marker whose line it stands on, or -1
    int narrowFrom = 0; // a right move landing on this column or beyond narrows it; 0 never
    int widenFrom = 0;  // a left move landing on this column or beyond widens it; 0 never
};

struct Marker {
    GridPosition pos;
    int width = 0;
};

// A key pressed on marker index: Left and Right move it a column within the page
// (narrowing or widening it where its rule says), Up and Down a line within its rule's
// lines, and a marker that cannot go further does nothing more. Every key that did not
// stop there puts the followers back on their leaders' lines.
void pressKey(QList<Marker>& markers, const QList<MarkerRule>& rules, int index, int key);

// --- Normal check: markers 0 amount, 1 and 2 the words lines, 3 payee, 4 city, 5 day,
// 6 month, 7 year. The date markers stand on the city's line; each is drawn one twip
// left of grid column C5 + c - 1 and reads back as the absolute column C5 + c.
inline constexpr int kNormalMarkers = 8;
const QList<MarkerRule>& normalRules();
// The markers placed from L1..L5, C1..C8 (C6..C8 relative to C5), inside the page.
QList<Marker> normalMarkers(const QList<int>& positions, const QList<int>& widths);
// A marker's left edge in twips as the window draws it.
int normalLeft(const QList<Marker>& markers, int index);
// The thirteen read-outs: lines of markers 0..4, their columns, then the date
// markers' absolute columns.
QList<int> normalReadouts(const QList<Marker>& markers);
// The tops of markers 0..4 and the lefts of the city, day, month and year strictly
// increasing.
bool normalOrderAccepted(const QList<Marker>& markers);
// L1..L5, C1..C8 from the read-outs, the date columns made relative to the city's;
// nothing when a date column would fall left of the city, which no three-digit box holds.
std::optional<QList<int>> normalLayout(const QList<int>& readouts);

// --- Transfer check: markers 0 amount, 1 and 2 the words lines, 3 city, 4 date,
// 5 agency, 6 account; the date stands on the city's line and the account on the
// agency's once a key has been pressed.
inline constexpr int kTransferMarkers = 7;
const QList<MarkerRule>& transferRules();
// The markers placed from L1..L7, C1..C7, inside the page.
QList<Marker> transferMarkers(const QList<int>& positions, const QList<int>& widths);
// The fourteen read-outs: the lines of markers 0..6, then their columns.
QList<int> transferReadouts(const QList<Marker>& markers);
// The amount, both words lines and the city going down the page; date, agency and
// account each in a column of its own; an agency on the date's line more than 12
// columns right of it, the account more than 18 right of the agency and the date more
// than 14 right of the city.
bool transferAccepted(const QList<int>& readouts);

} // namespace banklayout
