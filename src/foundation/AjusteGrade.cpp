/*
 * Converts between an item's edges in twips and its whole grid column and line, keeps positions
 * inside the page, and turns arrow keys and focus changes into moves and read-out highlighting.
 * columnAt and lineAt round an edge to its cell, and moved steps one cell within m_columns and
 * m_lines. movedEdges goes through both, so an item held in twips moves by whole cells.
 */
#include "foundation/AjusteGrade.h"

#include "platform/FormBase.h"
#include "platform/Text.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

#include <Qt>
#include <algorithm>
#include <cmath>

int AjusteGrade::columnAt(int left) {
    // Column 3's edge 255 gives 135 / 68 + 1 = 2.99, which rounds to 3. A left of 290 gives 3.5,
    // which goes to the even 4.
    return int(std::nearbyint(double(left - 120) / kColumnTwips + 1));
}

int AjusteGrade::lineAt(int top) {
    return int(std::nearbyint(double(top - 120) / kLineTwips + 1));
}

int AjusteGrade::positionOf(const QString& text) {
    // Far beyond any page, yet clear of the integer's range.
    const double value = std::clamp(platform::leadingNumber(text), -1e6, 1e6);
    return int(std::nearbyint(value));
}

GridPosition AjusteGrade::clamped(GridPosition p) const {
    return {std::clamp(p.column, 1, m_columns), std::clamp(p.line, 1, m_lines)};
}

bool AjusteGrade::isArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

void AjusteGrade::lightReadout(QWidget* readout, bool focused) {
    QPalette pal = readout->palette();
    pal.setColor(QPalette::Window, focused ? QColor(0, 255, 255) : QColor(255, 255, 128));
    readout->setPalette(pal);
}

GridPosition AjusteGrade::moved(GridPosition p, int key) const {
    switch (key) {
    case Qt::Key_Left:
        if (p.column > 1) --p.column;
        break;
    case Qt::Key_Right:
        if (p.column < m_columns) ++p.column;
        break;
    case Qt::Key_Up:
        if (p.line > 1) --p.line;
        break;
    case Qt::Key_Down:
        if (p.line < m_lines) ++p.line;
        break;
    default:
        break;
    }
    return p;
}

QPoint AjusteGrade::movedEdges(QPoint leftTop, int key) const {
    const GridPosition from{columnAt(leftTop.x()), lineAt(leftTop.y())};
    const GridPosition to = moved(from, key);
    // Only the difference in whole cells is added. An edge of 260 (column 3) moved right becomes
    // 328 and keeps its 5 twips past the cell's own 255. At the last column the difference is 0
    // and the edges stay.
    return leftTop + QPoint((to.column - from.column) * kColumnTwips, (to.line - from.line) * kLineTwips);
}

AjusteGrade::ItemEvent AjusteGrade::itemEvent(const QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        return {ItemEvent::Key, static_cast<const QKeyEvent*>(event)->key()};
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Focus changes that isFieldFocusChange rejects answer Other, as does every event type not
        // listed.
        if (!platform::FormBase::isFieldFocusChange(static_cast<const QFocusEvent*>(event))) return {};
        return {event->type() == QEvent::FocusIn ? ItemEvent::FocusIn : ItemEvent::FocusOut};
    default:
        return {};
    }
}
