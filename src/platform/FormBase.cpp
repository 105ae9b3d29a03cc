#include "platform/FormBase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcutEvent>
#include <QShowEvent>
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
// Set on a form from its showing until its first control takes the focus.
const char* const kOpening = "platform_opening";
// Set on a list whose entry made its first line current, until its first key (a
// modifier alone aside), a click or a field focus change.
const char* const kEntryLine = "platform_entryLine";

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

// Focus, key and access-key events of the forms' controls, seen before the controls
// themselves get them.
class FormEvents : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn: {
            auto* control = qobject_cast<QWidget*>(watched);
            if (!control || !formOf(control)) return false;
            const auto* focus = static_cast<QFocusEvent*>(event);
            if (openingEntry(control, focus)) return true;
            if (auto* list = qobject_cast<QListView*>(control)) {
                entryLineShown(list, focus);
                return false;
            }
            // The focus a menu, a popup or another window lent and gives back is no entry.
            if (!FormBase::isFieldFocusChange(focus)) return false;
            if (auto* box = qobject_cast<QLineEdit*>(control)) selectAllOnEntry(box);
            return false;
        }
        case QEvent::FocusOut:
            if (auto* list = qobject_cast<QListView*>(watched);
                list && FormBase::isFieldFocusChange(static_cast<QFocusEvent*>(event)))
                entryLineDropped(list);
            return false;
        case QEvent::KeyPress:
            if (auto* list = qobject_cast<QListView*>(watched);
                list && !modifierAlone(static_cast<QKeyEvent*>(event)))
                entryLineDropped(list);
            return false;
        case QEvent::MouseButtonPress:
            // A click makes its own line current: the entry line is over.
            if (auto* list = qobject_cast<QListView*>(watched->parent()); list && watched == list->viewport())
                list->setProperty(kEntryLine, {});
            return false;
        case QEvent::Shortcut:
            if (auto* button = qobject_cast<QAbstractButton*>(watched))
                return pressByAccessKey(button, static_cast<QShortcutEvent*>(event));
            return false;
        default:
            return false;
        }
    }

private:
    // A window that opens gives its first control the focus through its activation,
    // which is no return to the window but the operator's first entry into it: the
    // focus is delivered again as an entry, so that the control's entry rules run.
    static bool openingEntry(QWidget* control, const QFocusEvent* event) {
        FormBase* form = formOf(control);
        if (!form->property(kOpening).toBool()) return false;
        form->setProperty(kOpening, false);
        if (event->reason() != Qt::ActiveWindowFocusReason) return false;
        QFocusEvent entry(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(control, &entry);
        return true;
    }

    static QModelIndex firstLine(const QListView* list) {
        return list->model() ? list->model()->index(0, list->modelColumn(), list->rootIndex())
                             : QModelIndex();
    }

    // A list entered with no line selected shows the focus on its first line, which
    // stays unselected: the entry line. A list returned to from another window keeps its
    // current line, the entry line too; one left with no current line shows the entry
    // line again (where Qt would make the first line current by itself, as if chosen).
    // A click makes its own line current, so it is left to it.
    static void entryLineShown(QListView* list, const QFocusEvent* event) {
        const bool entry = FormBase::isFieldFocusChange(event);
        if (entry) list->setProperty(kEntryLine, {});
        if (event->reason() == Qt::MouseFocusReason || (!entry && list->currentIndex().isValid())) return;
        QItemSelectionModel* lines = list->selectionModel();
        const QModelIndex first = firstLine(list);
        if (!lines || lines->hasSelection() || !first.isValid()) return;
        lines->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        list->setProperty(kEntryLine, true);
    }

    // Shift, Ctrl, Alt, AltGr or Meta (the Super keys under X11) pressed alone, which
    // may start a combination or a switch to another window.
    static bool modifierAlone(const QKeyEvent* event) {
        switch (event->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
            return true;
        default:
            return false;
        }
    }

    // The entry line is no chosen line: a key there (a modifier alone aside) does what
    // it does on the list with no current line, and leaving the list leaves none. The
    // line stops being current just before the list handles the key; otherwise Qt's
    // keyboard search (typed text, Space) would start after it, and Space or Ctrl+Space
    // would select it with no change of line for the window to see.
    static void entryLineDropped(QListView* list) {
        if (!list->property(kEntryLine).toBool()) return;
        list->setProperty(kEntryLine, {});
        QItemSelectionModel* lines = list->selectionModel();
        if (lines && !lines->hasSelection() && list->currentIndex() == firstLine(list))
            lines->clearCurrentIndex();
    }

    static void selectAllOnEntry(QLineEdit* box) {
        if (box->property(kNoSelectAll).toBool()) return;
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
    // A window that cannot be resized has nothing to maximise: title, menu, minimise and
    // close only (the window manager otherwise offers every button).
    const bool shown = isVisible();
    setWindowFlags((windowFlags() & ~Qt::WindowMaximizeButtonHint) | Qt::Window | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    if (shown) show();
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
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        return true;
    }
}

void FormBase::showEvent(QShowEvent* event) {
    // A window restored from its icon shows again without opening.
    if (!event->spontaneous()) setProperty(kOpening, true);
    // The control with the focus shows it however it came there (the style otherwise
    // draws a button's or a line's focus frame only after a Tab).
    setAttribute(Qt::WA_KeyboardFocusChange);
    QWidget::showEvent(event);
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
