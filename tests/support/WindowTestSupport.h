#pragma once
// What every window test does between its steps and after it: let the windows' queued
// work run, and close every window so that the next test starts with none.
#include "platform/FormBase.h"

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

// Runs the queued events, deferred deletes included; a few rounds, for work that
// queues more work.
inline void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Ends every loaded window without its unload hook, as the program ending does, then
// deletes any top-level widget still standing.
inline void closeAllWindows() {
    platform::Forms::endAll();
    settle();
    // A window deleted may take another of the list with it.
    QList<QPointer<QWidget>> left;
    for (QWidget* w : QApplication::topLevelWidgets())
        left << w;
    for (const QPointer<QWidget>& w : left)
        delete w.data();
}

// The texts of a list box, top to bottom.
inline QStringList linesOf(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// The controls in the order the focus chain reaches them, starting from the first.
inline QList<QWidget*> focusChainOrder(const QList<QWidget*>& controls) {
    QList<QWidget*> chain;
    for (QWidget* w = controls[0]; chain.size() < controls.size(); w = w->nextInFocusChain())
        if (controls.contains(w)) chain << w;
    return chain;
}

// Puts the focus into a control the way Tab or a click would, then lets the queued work
// of the focus change run.
inline void focus(QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    QTest::qWait(0);
}

// Key presses as typed: ASCII with its key code, letters beyond it as text only, as from
// a keyboard layout (QTest's own key clicks know ASCII only).
inline void typeInto(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(box, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Opens a menu by its access key from the control with the focus, as the keyboard
// does, and answers the menu once it is up (nullptr when none opened).
inline QWidget* openMenuByKey(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    settle();
    return QApplication::activePopupWidget();
}

// Enters the box as Tab would and types over its whole text.
inline void retype(QLineEdit* box, const QString& text) {
    focus(box);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeInto(box, text);
}

// The window an opener has just shown, once it is active and its queued work has run.
template <class T> T* shownWindow() {
    T* w = platform::Forms::find<T>();
    EXPECT_TRUE(w);
    if (w) EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    settle();
    return w;
}
