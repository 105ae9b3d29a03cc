#pragma once
// What leaving a field raises (its message, the focus put back) cannot run inside the
// focus change itself: a message box opened there takes the focus from the very
// controls that are changing hands. The work waits for the event loop, and a button
// pressed meanwhile runs it first.
#include <QWidget>
#include <functional>

namespace platform {

class LeavingWork {
public:
    explicit LeavingWork(QWidget* form) : m_form(form) {}
    LeavingWork(const LeavingWork&) = delete;
    LeavingWork& operator=(const LeavingWork&) = delete;

    // Queued behind any work not yet run: two fields left before either could have
    // its say both speak, in order.
    void add(std::function<void()> work);
    // Runs the queued work now (nothing when the window is hidden meanwhile); false
    // when there was none.
    bool settle();

private:
    QWidget* m_form;
    std::function<void()> m_work;
};

} // namespace platform
