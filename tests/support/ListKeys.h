#pragma once
// The keys an operator may press first in a list the keyboard has just entered: the
// moves, Space with and without Ctrl, a character typed (lines that start with "0"
// abound in the registers) and Enter.
#include <QTest>
#include <QWidget>
#include <Qt>

struct ListKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;

    // Pressed and released as the keyboard does, the modifier's own key first.
    void click(QWidget* list) const {
        if (key == Qt::Key_Space && modifiers == Qt::ControlModifier)
            ctrlSpace(list);
        else if (key == Qt::Key_Shift)
            shiftAlone(list);
        else
            QTest::keyClick(list, key, modifiers);
    }

    // Shift pressed alone as X11 delivers it: the press carries its own modifier.
    static void shiftAlone(QWidget* list) {
        QTest::sendKeyEvent(QTest::Press, list, Qt::Key_Shift, QString(), Qt::ShiftModifier);
        QTest::sendKeyEvent(QTest::Release, list, Qt::Key_Shift, QString(), Qt::NoModifier);
    }

    // Ctrl+Space as X11 delivers it: its text is a NUL, where QTest would give a blank
    // that starts the list's search for a line beginning with one, as no keyboard does.
    static void ctrlSpace(QWidget* list) {
        QTest::sendKeyEvent(QTest::Click, list, Qt::Key_Space, QString(QChar(0)), Qt::ControlModifier);
    }
};

inline const ListKey kFirstListKeys[] = {
    {"Down", Qt::Key_Down},
    {"Up", Qt::Key_Up},
    {"Home", Qt::Key_Home},
    {"End", Qt::Key_End},
    {"PgDown", Qt::Key_PageDown},
    {"PgUp", Qt::Key_PageUp},
    {"Space", Qt::Key_Space},
    {"Ctrl+Space", Qt::Key_Space, Qt::ControlModifier},
    {"0", Qt::Key_0},
    {"Enter", Qt::Key_Return},
};
