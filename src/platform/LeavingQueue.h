#pragma once
// What a window's leaving rules do once a field has been left (their message, the focus
// back or on to another field) runs after the focus change is over, never inside the
// focus event. A button pressed meanwhile runs it first, and does not act when the rule
// refused the field the focus was leaving for that button.
#include "platform/LeavingWork.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace platform {

class LeavingQueue {
public:
    explicit LeavingQueue(QWidget* form) : m_form(form), m_pending(form) {}

    // Work that runs once the current event is over, while the window is shown.
    void later(std::function<void()> work);

    // Held while the window handles a focus event.
    class InFocusEvent {
    public:
        explicit InFocusEvent(LeavingQueue& queue) : m_queue(queue) { ++m_queue.m_focusDepth; }
        ~InFocusEvent() { --m_queue.m_focusDepth; }
        InFocusEvent(const InFocusEvent&) = delete;
        InFocusEvent& operator=(const InFocusEvent&) = delete;

    private:
        LeavingQueue& m_queue;
    };
    // Runs the work now, or once the focus event being handled is over: a message box
    // opened inside it would take the focus mid-change.
    void nowOrLater(std::function<void()> work);

    // A field is being left: no refusal stands yet.
    void fieldLeft() { m_refusedFor = nullptr; }
    // Queues what the leaving rule does next. refusedFor is the control the focus went
    // to when the rule refused the field; nullptr when it did not refuse.
    void afterLeaving(QWidget* refusedFor, std::function<void()> work);
    // For a button about to act: runs the pending work now, and answers false when it
    // refused the field for that button.
    bool settleFor(QWidget* control);

    // Puts the focus into a field; the control that held it meanwhile only passed it on,
    // so its own leaving rule stays quiet (returningFocus() is true meanwhile).
    void focusBack(QWidget* field);
    bool returningFocus() const { return m_returning; }

private:
    QPointer<QWidget> m_form;
    LeavingWork m_pending;
    QPointer<QWidget> m_refusedFor;
    bool m_returning = false;
    int m_focusDepth = 0;
};

} // namespace platform
