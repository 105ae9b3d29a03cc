#pragma once
// What every window test does between its steps and after it: let the windows' queued
// work run, and close every window so that the next test starts with none.
#include "platform/FormBase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QListWidget>
#include <QPointer>
#include <QStringList>
#include <QTest>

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

// Typed key by key; QTest's own key clicks know ASCII only.
inline void keyIn(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// Key presses as typed; letters beyond ASCII arrive as text, as from a keyboard layout.
inline void typeInto(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(box, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
