#pragma once
// The page of a graphic adjustment window: a grid of printer columns and lines drawn in
// twips, on which each item stands at a whole column and line and moves one step per
// arrow key. The bank layouts and the copy layouts each have a page of their own size.
#include <QPoint>
#include <QString>

class QEvent;
class QWidget;

struct GridPosition {
    int column = 1;
    int line = 1;
    bool operator==(const GridPosition&) const = default;
};

class AjusteGrade {
public:
    static constexpr int kColumnTwips = 68;
    static constexpr int kLineTwips = 188;
    static constexpr int kOrigin = 119;

    constexpr AjusteGrade(int columns, int lines) : m_columns(columns), m_lines(lines) {}

    constexpr int columns() const { return m_columns; }
    constexpr int lines() const { return m_lines; }

    // Left and top edge, in twips from the page's top left corner, of an item at a
    // column and a line (both counted from 1).
    static constexpr int leftOfColumn(int column) { return kOrigin + (column - 1) * kColumnTwips; }
    static constexpr int topOfLine(int line) { return kOrigin + (line - 1) * kLineTwips; }
    // The column and the line an edge stands for, to the nearest whole number.
    static int columnAt(int left);
    static int lineAt(int top);

    // A position box's or hand-over text as a position: its leading number, 0 when it
    // has none, to the nearest whole number (a half to the even one).
    static int positionOf(const QString& text);

    // The position brought inside the page, onto its nearest edge.
    GridPosition clamped(GridPosition p) const;

    // The position one step further for an arrow key (Qt::Key_Left/Right/Up/Down): never
    // past the page's first or last column or line, and never further out for a position
    // that lies off the page. Other keys answer the position unchanged.
    GridPosition moved(GridPosition p, int key) const;

    // The same for an item held by its edges in twips: moved by whole steps, the edges
    // otherwise kept.
    QPoint movedEdges(QPoint leftTop, int key) const;

    static bool isArrow(int key);

    // A read-out's background: lit while its item has the focus, yellow otherwise.
    static void lightReadout(QWidget* readout, bool focused);

    // What an event on an item of the page means to the window: a key pressed, or the
    // operator (not a change of active window) moving the focus onto or off the item.
    struct ItemEvent {
        enum Kind { Other, Key, FocusIn, FocusOut } kind = Other;
        int key = 0;
    };
    static ItemEvent itemEvent(const QEvent* event);

private:
    int m_columns;
    int m_lines;
};
