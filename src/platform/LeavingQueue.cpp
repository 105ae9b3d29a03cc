/*
 * Keeps leaving-rule work out of focus events: nowOrLater defers through a zero-delay timer while
 * an InFocusEvent is held, afterLeaving queues work and notes a refusal, and settleFor runs the
 * queue and reads that refusal once, clearing it.
 */
#include "platform/LeavingQueue.h"

#include <QTimer>

namespace platform {

void LeavingQueue::later(std::function<void()> work) {
    QTimer::singleShot(0, m_form, [form = m_form, work = std::move(work)] {
        // Checked when the timer fires, because the window may have been destroyed or hidden since
        // the work was queued.
        if (form && form->isVisible()) work();
    });
}

void LeavingQueue::nowOrLater(std::function<void()> work) {
    if (m_focusDepth > 0)
        later(std::move(work));
    else
        work();
}

void LeavingQueue::afterLeaving(QWidget* refusedFor, std::function<void()> work) {
    if (refusedFor) m_refusedFor = refusedFor;
    m_pending.add(std::move(work));
}

bool LeavingQueue::settleFor(QWidget* control) {
    m_pending.settle();
    const bool refused = m_refusedFor && m_refusedFor == control;
    m_refusedFor = nullptr;
    return !refused;
}

void LeavingQueue::focusBack(QWidget* field) {
    if (!m_form || !m_form->isVisible() || !field->isEnabled()) return;
    m_returning = true;
    field->setFocus(Qt::OtherFocusReason);
    m_returning = false;
}

} // namespace platform
