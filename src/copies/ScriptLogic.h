#pragma once
// What the copy-layout register and its graphic adjustment compute, apart from their
// widgets: the Script row and its boxes, codes and list lines, the placement grid of
// the mock copy, the arrow-key moves and the overlap test of a layout.
#include "foundation/AjusteGrade.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace scriptlayout {

// The fields of a Script row in table order, each with the box of the register window
// that shows it.
struct LayoutField {
    const char* name;
    int box;
};
inline constexpr std::array<LayoutField, 21> kLayoutFields = {{
    {"Codigo", 0}, {"Nome", 1}, {"l1", 2},  {"l2", 3},  {"l3", 4},  {"l4", 7},   {"l5", 8},
    {"l6", 5},     {"l7", 6},   {"l8", 9},  {"c1", 10}, {"c2", 11}, {"c3", 12},  {"c4", 15},
    {"c5", 16},    {"c6", 18},  {"c7", 19}, {"c8", 20}, {"c9", 13}, {"c10", 14}, {"c11", 17},
}};

// A code typed with one or two characters gets "00" or "0" in front; any other text
// (empty, or three characters) is answered as it is.
QString padCode(const QString& typed);

// A stored code has exactly three characters.
inline bool isCompleteCode(const QString& code) {
    return code.size() == 3;
}

// The register window's own list line: code, eight blanks, "-" and name.
QString registerLine(const QString& codigo, const QString& nome);

// The code a list line belongs to: its first three characters.
QString codeOfLine(const QString& line);

// The lines in the order the register lists keep them.
QStringList sortedLines(QStringList lines);

// --- The mock copy of the graphic adjustment: 80 columns by 21 lines, in twips from
// the mock-copy panel's top left corner.
inline constexpr AjusteGrade kCopyGrid{80, 21};
inline constexpr int kColumnTwips = AjusteGrade::kColumnTwips;
inline constexpr int kLineTwips = AjusteGrade::kLineTwips;
inline constexpr int kGridOrigin = AjusteGrade::kOrigin;
inline constexpr int kColumns = kCopyGrid.columns();
inline constexpr int kLines = kCopyGrid.lines();

// Left and top edge of a field at a column and a line.
constexpr int leftOfColumn(int column) {
    return AjusteGrade::leftOfColumn(column);
}
constexpr int topOfLine(int line) {
    return AjusteGrade::topOfLine(line);
}

// The column and the line a field's edge stands for, to the nearest whole number.
inline int columnAt(int left) {
    return AjusteGrade::columnAt(left);
}
inline int lineAt(int top) {
    return AjusteGrade::lineAt(top);
}

// A position box's text as a position: its leading number, 0 when it has none, to the
// nearest whole number (a half to the even one).
int positionOf(const QString& text);

// A position as a read-out shows it: three digits at least ("007", "120"); a negative
// one as its plain number ("-1").
QString readoutText(int position);

// The edges a field moves to for an arrow key (Qt::Key_Left/Right/Up/Down), one column
// or line at a time and never further out past the grid's first or last column or line;
// other keys, and moves the grid refuses, answer the edges unchanged.
inline QPoint movedByKey(QPoint leftTop, int key) {
    return kCopyGrid.movedEdges(leftTop, key);
}

// --- The overlap test of a layout. Extenso 1 and 2 and the comment take part in none.
enum class Item { Valor, Banco, Favorecido, Cidade, NCheque, Dia, Mes, Ano };
inline constexpr int kTestedItems = 8;

struct ItemPlace {
    int line = 0;
    int column = 0;
};
// Indexed by Item. Dia, Mes and Ano stand on Cidade's line; their own line is not read.
using LayoutPlaces = std::array<ItemPlace, kTestedItems>;

struct LayoutProblem {
    Item blamed;
    QString message; // shown with the exclamation icon, titled "Layout de Cópia"
};

// The first pair of items that run into each other on a line or past column 80, or
// nothing when the layout passes.
std::optional<LayoutProblem> checkLayout(const LayoutPlaces& places);

} // namespace scriptlayout
