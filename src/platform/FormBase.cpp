#include "platform/FormBase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcutEvent>
#include <algorithm>
#include <unordered_map>

namespace platform {

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

void placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsRect(left, top, width, height));
}

QPoint loadPosition(const QRect& screen, const QSize& window, int topLeftUpToTwips) {
    if (topLeftUpToTwips > 0 && pixelsToTwips(screen.width()) <= topLeftUpToTwips) return screen.topLeft();
    // A window larger than the screen keeps its title bar in reach.
    const int x = std::max(screen.left(), screen.left() + (screen.width() - window.width()) / 2);
    const int y = std::max(screen.top(), screen.top() + (screen.height() - window.height()) / 2);
    return QPoint(x, y);
}

namespace {

const char* const kEnterStays = "platform_enterStays";
const char* const kNoSelectAll = "platform_noSelectAll";

FormBase::ModalHook g_modalHook;

using Registry = std::unordered_map<std::type_index, QPointer<FormBase>>;

Registry& registry() {
    static Registry forms;
    return forms;
}

void forget(const FormBase* form) {
    auto& forms = registry();
    for (auto it = forms.begin(); it != forms.end();) {
        if (it->second == form || it->second.isNull())
            it = forms.erase(it);
        else
            ++it;
    }
}

QList<QPointer<FormBase>> loadedForms() {
    QList<QPointer<FormBase>> forms;
    for (const auto& [type, form] : registry())
        if (form) forms.append(form);
    return forms;
}

FormBase* formOf(QWidget* control) {
    return qobject_cast<FormBase*>(control->window());
}

// Focus-in and access-key events of the forms' controls, seen before the controls
// themselves get them.
class FormEvents : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                selectAllOnEntry(box, static_cast<QFocusEvent*>(event));
        } else if (event->type() == QEvent::Shortcut) {
            if (auto* button = qobject_cast<QAbstractButton*>(watched))
                return pressByAccessKey(button, static_cast<QShortcutEvent*>(event));
        }
        return false;
    }

private:
    static void selectAllOnEntry(QLineEdit* box, const QFocusEvent* event) {
        if (!FormBase::isFieldFocusChange(event) || box->property(kNoSelectAll).toBool() || !formOf(box))
            return;
        // A mouse click places the cursor after the focus arrives, so the selection
        // is made once the click has been handled.
        QMetaObject::invokeMethod(
            box,
            [box] {
                if (box->hasFocus()) box->selectAll();
            },
            Qt::QueuedConnection);
    }

    // The button takes the focus first, so that the field being left runs its leaving
    // rule; when that rule keeps the focus elsewhere the button does not act.
    static bool pressByAccessKey(QAbstractButton* button, const QShortcutEvent* event) {
        if (event->isAmbiguous() || event->key() != button->shortcut() || !formOf(button)) return false;
        QPointer<QAbstractButton> guard(button);
        if (button->focusPolicy() != Qt::NoFocus) {
            button->setFocus(Qt::ShortcutFocusReason);
            if (!guard || !button->hasFocus()) return true;
        }
        button->click();
        return true;
    }
};

void installFormEvents() {
    static QPointer<FormEvents> filter;
    if (filter || !qApp) return;
    filter = new FormEvents(qApp);
    qApp->installEventFilter(filter);
}

} // namespace

FormBase::FormBase(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    installFormEvents();
}

FormBase::~FormBase() {
    forget(this);
}

void FormBase::bringToFront() {
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void FormBase::showModal() {
    QPointer<FormBase> self(this);
    setWindowModality(Qt::ApplicationModal);
    bringToFront();
    if (g_modalHook) {
        g_modalHook(*this);
        if (self && self->isVisible()) self->close();
        return;
    }
    QEventLoop loop;
    m_modalLoop = &loop;
    // Ended at once, as the program ending does, the window never reaches closeEvent.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
    if (self) m_modalLoop = nullptr;
}

void FormBase::setModalHook(ModalHook hook) {
    g_modalHook = std::move(hook);
}

void FormBase::setClientSizeTwips(int width, int height) {
    resize(twips(width), twips(height));
}

void FormBase::setFixedClientSizeTwips(int width, int height) {
    setFixedSize(twips(width), twips(height));
}

void FormBase::centreOnScreen(int topLeftUpToTwips) {
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) move(loadPosition(s->geometry(), frameGeometry().size(), topLeftUpToTwips));
}

void FormBase::setEnterMovesFocus(QWidget* control, bool moves) {
    control->setProperty(kEnterStays, !moves);
}

void FormBase::setSelectAllOnEntry(QWidget* textBox, bool select) {
    textBox->setProperty(kNoSelectAll, !select);
}

bool FormBase::isFieldFocusChange(const QFocusEvent* event) {
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

void FormBase::closeEvent(QCloseEvent* event) {
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_modalLoop) m_modalLoop->quit();
    // Destruction waits for the event loop; a show in the meantime loads a new window.
    forget(this);
}

// Enter reaches the form only when the focused control left it unhandled.
void FormBase::keyPressEvent(QKeyEvent* event) {
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    QWidget* control = QApplication::focusWidget();
    if (!enter || !control || control == this || control->window() != this ||
        control->property(kEnterStays).toBool()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (auto* button = qobject_cast<QPushButton*>(control))
        button->click();
    else
        focusNextPrevChild(true);
}

namespace Forms {

FormBase* detail::find(std::type_index type) {
    auto& forms = registry();
    auto it = forms.find(type);
    return it == forms.end() ? nullptr : it->second.data();
}

void detail::load(std::type_index type, FormBase* form) {
    registry()[type] = form;
    QPointer<FormBase> guard(form);
    form->placeOnLoad();
    if (guard) form->Form_Load();
}

bool unloadAll() {
    bool all = true;
    for (const auto& form : loadedForms())
        if (form && !form->close()) all = false;
    return all;
}

void endAll() {
    const auto forms = loadedForms();
    registry().clear();
    for (const auto& form : forms) {
        if (!form) continue;
        form->hide();
        form->deleteLater();
    }
}

} // namespace Forms

} // namespace platform
