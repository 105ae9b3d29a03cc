/*
 * Checks AjusteGrade, which moves 1-based column and line positions by arrow keys within a page
 * whose size is set at construction, clamps positions into that page, and moves edge points given
 * in twips by whole steps.
 */
#include "foundation/AjusteGrade.h"

#include <Qt>
#include <gtest/gtest.h>

// A page of 5 columns and 3 lines: arrow steps stop at the edges, other keys change nothing, and a
// position already past the right edge can only step back.
TEST(AjusteGrade, StepsStayOnAPageOfItsOwnSize) {
    const AjusteGrade small(5, 3);
    const struct {
        const char* name;
        GridPosition from;
        int key;
        GridPosition to;
    } cases[] = {
        {"right to the last column", {4, 2}, Qt::Key_Right, {5, 2}},
        {"right at the last column", {5, 2}, Qt::Key_Right, {5, 2}},
        {"down at the last line", {2, 3}, Qt::Key_Down, {2, 3}},
        {"up at the first line", {2, 1}, Qt::Key_Up, {2, 1}},
        {"left at the first column", {1, 1}, Qt::Key_Left, {1, 1}},
        {"off the page to the right comes back", {9, 2}, Qt::Key_Left, {8, 2}},
        {"off the page to the right goes no further", {9, 2}, Qt::Key_Right, {9, 2}},
        {"another key", {2, 2}, Qt::Key_Space, {2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(small.moved(c.from, c.key), c.to);
    }
    // clamped pulls each coordinate into 1..5 and 1..3 separately, so {0, 9} becomes {1, 3}.
    EXPECT_EQ(small.clamped({0, 9}), (GridPosition{1, 3}));
    EXPECT_EQ(small.clamped({-4, -1}), (GridPosition{1, 1}));
    EXPECT_EQ(small.clamped({3, 2}), (GridPosition{3, 2}));
}

TEST(AjusteGrade, EdgesMoveByWholeStepsAndKeepTheirOffset) {
    const AjusteGrade page(120, 22);
    // One twip left of column 80, as a date marker stands.
    const QPoint date(AjusteGrade::leftOfColumn(80) - 1, AjusteGrade::topOfLine(13));
    // A step right adds 68 twips and a step up takes away 188, so the one-twip offset from the
    // column edge survives the move.
    EXPECT_EQ(page.movedEdges(date, Qt::Key_Right), date + QPoint(68, 0));
    EXPECT_EQ(page.movedEdges(date, Qt::Key_Up), date - QPoint(0, 188));
    const QPoint last(AjusteGrade::leftOfColumn(120), AjusteGrade::topOfLine(22));
    EXPECT_EQ(page.movedEdges(last, Qt::Key_Right), last);
    EXPECT_EQ(page.movedEdges(last, Qt::Key_Down), last);
    // positionOf reads a numeric text and caps it: "012" gives 12, and a fourteen-digit text gives
    // 1000000.
    EXPECT_EQ(AjusteGrade::positionOf("012"), 12);
    EXPECT_EQ(AjusteGrade::positionOf("99999999999999"), 1000000);
}
