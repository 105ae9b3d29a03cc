#pragma once
// The base of the application's top-level windows. It gives them what the forms
// toolkit they were designed on did by itself: one instance per window, a load and an
// unload hook, placement in twips, centring on load, Enter as the next-field key,
// the whole text selected on entry to a text box, list boxes entered with no line
// selected showing the focus on their first line while nothing is chosen there (the first
// key other than a modifier alone acts as on the list with no current line, so Down
// selects that line), and buttons whose access key takes the focus before they act. The
// focus a window gives its first control as it opens is an entry like any other.
#include "platform/Twips.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

class QEventLoop;
class QFocusEvent;

namespace platform {

class FormBase;

namespace Forms::detail {
FormBase* find(std::type_index type);
void load(std::type_index type, FormBase* form);
} // namespace Forms::detail

class FormBase : public QWidget {
    Q_OBJECT

public:
    // Top-level and destroyed when closed; open forms through Forms::show<T>().
    explicit FormBase(QWidget* parent = nullptr);
    ~FormBase() override;

    // Shows the window, restores it when minimised, raises and activates it.
    void bringToFront();

    // Shows the window modal (no other window takes input) and answers once it has
    // closed. With a modal hook set, the hook runs in place of the operator and the
    // window is closed after it when the hook left it open.
    void showModal();
    using ModalHook = std::function<void(FormBase&)>;
    // For tests: what happens while a modal window is open; empty puts the wait back.
    static void setModalHook(ModalHook hook);

    // Inner (client) area in twips.
    void setClientSizeTwips(int width, int height);
    // The same, and the operator cannot resize the window, which shows no maximise button.
    void setFixedClientSizeTwips(int width, int height);

    // Centred on the window's screen; with topLeftUpToTwips > 0 a screen that many
    // twips wide or narrower puts the window at its top left corner instead.
    void centreOnScreen(int topLeftUpToTwips = 0);

    // Enter in a control moves the focus on as Tab does; a control set to false is left
    // to handle Enter itself. A focused push button is pressed by Enter, as on Windows.
    // Controls that take Enter themselves (multi-line boxes, a handler that accepts the
    // key) never reach the form and need no setting.
    static void setEnterMovesFocus(QWidget* control, bool moves);
    // A text box selects its whole text when it receives the focus, unless set to false.
    static void setSelectAllOnEntry(QWidget* textBox, bool select);

    // Whether a focus event is the operator or the program moving between controls, as
    // opposed to focus lent and given back (another window, a message box, a popup, the
    // menu bar). Entry and leaving rules should act only on the former. The first focus
    // of a window that opens reaches its control as an entry.
    static bool isFieldFocusChange(const QFocusEvent* event);

protected:
    // Runs once, when the window is first loaded, after placeOnLoad() and before the
    // window shows. It may show the window itself.
    virtual void Form_Load() {}
    // Runs when the window is asked to close; setting cancel keeps it open.
    virtual void Form_Unload(bool& cancel) { Q_UNUSED(cancel); }
    // Where the window goes when it loads; centred on the screen unless overridden.
    virtual void placeOnLoad() { centreOnScreen(); }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QEventLoop* m_modalLoop = nullptr;

    friend void Forms::detail::load(std::type_index type, FormBase* form);
};

// Where a window of the given size goes on a screen: centred, or at the screen's top
// left when the screen is topLeftUpToTwips wide or narrower; never off its top left.
QPoint loadPosition(const QRect& screen, const QSize& window, int topLeftUpToTwips = 0);

// Each window class has at most one open instance.
namespace Forms {

template <class T> T* find() {
    static_assert(std::is_base_of_v<FormBase, T>);
    return static_cast<T*>(detail::find(typeid(T)));
}

template <class T> bool isLoaded() {
    return find<T>() != nullptr;
}

// Loads the window without showing it, unless it is loaded already. Answers the window,
// or nullptr when its load closed it again.
template <class T> T* load() {
    if (T* form = find<T>()) return form;
    detail::load(typeid(T), new T);
    return find<T>();
}

// Loads the window when needed, then shows it and brings it forward; an open window
// is only brought forward and its load does not run again.
template <class T> T* show() {
    T* form = load<T>();
    if (form) form->bringToFront();
    return form;
}

// Closes the window when it is loaded, running its unload hook; false when it refused.
template <class T> bool unload() {
    T* form = find<T>();
    return !form || form->close();
}

// Closes every loaded window, each through its unload hook; false when one refused.
bool unloadAll();

// Ends every loaded window at once, running no unload hook (the program ending).
// The windows are hidden now and destroyed when control returns to the event loop.
void endAll();

} // namespace Forms

} // namespace platform
