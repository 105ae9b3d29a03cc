/*
 * Holds at most one pending function, chaining later work behind it, and runs it from its own
 * zero-delay timer or earlier through settle.
 */
#include "platform/LeavingWork.h"

#include <QTimer>

namespace platform {

void LeavingWork::add(std::function<void()> work) {
    if (m_work) {
        m_work = [first = std::move(m_work), second = std::move(work)] {
            first();
            second();
        };
    } else {
        m_work = std::move(work);
    }
    QTimer::singleShot(0, m_form, [this] { settle(); });
}

bool LeavingWork::settle() {
    if (!m_work) return false;
    // Taken out and cleared before running, so work that adds more starts a fresh queue, and the
    // timers that fire later find nothing.
    const auto work = std::move(m_work);
    m_work = nullptr;
    if (m_form->isVisible()) work();
    return true;
}

} // namespace platform
