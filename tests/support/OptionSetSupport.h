#pragma once
// Tab and Shift+Tab across a window's set of option buttons, pressed as the operator
// presses them.
#include "support/WindowTestSupport.h"

#include <QRadioButton>

// The option of the set that is chosen, nullptr when none is.
inline QRadioButton* chosenOption(const QList<QRadioButton*>& set) {
    for (QRadioButton* option : set)
        if (option->isChecked()) return option;
    return nullptr;
}

// From `before`, Tab lands on the set's chosen option and the next Tab on `after`;
// from `after`, Shift+Tab lands on the chosen option again and the next on `before`.
inline void expectTabStopsOnTheChosenOption(QWidget* before, const QList<QRadioButton*>& set,
                                            QWidget* after) {
    QRadioButton* chosen = chosenOption(set);
    ASSERT_TRUE(chosen);
    SCOPED_TRACE(chosen->text().toStdString() + " chosen");
    auto key = [](Qt::Key k, Qt::KeyboardModifiers mods) {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
        QTest::qWait(0);
        return QApplication::focusWidget();
    };
    focus(before);
    ASSERT_EQ(QApplication::focusWidget(), before);
    EXPECT_EQ(key(Qt::Key_Tab, Qt::NoModifier), chosen) << "Tab into the set";
    EXPECT_EQ(key(Qt::Key_Tab, Qt::NoModifier), after) << "Tab out of the set";
    focus(after);
    EXPECT_EQ(key(Qt::Key_Backtab, Qt::ShiftModifier), chosen) << "Shift+Tab into the set";
    EXPECT_EQ(key(Qt::Key_Backtab, Qt::ShiftModifier), before) << "Shift+Tab out of the set";
}

// The option clicked as the operator clicks it: on its round mark, which a wide
// caption box does not reach from its middle.
inline void clickOption(QRadioButton* option) {
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    QTest::qWait(0);
}

// The set's Tab stop as it opened, then after each option clicked in turn.
inline void expectTabFollowsTheChoice(QWidget* before, const QList<QRadioButton*>& set, QWidget* after,
                                      const QList<int>& clicks) {
    expectTabStopsOnTheChosenOption(before, set, after);
    for (int i : clicks) {
        clickOption(set[i]);
        ASSERT_TRUE(set[i]->isChecked()) << i;
        expectTabStopsOnTheChosenOption(before, set, after);
    }
}
