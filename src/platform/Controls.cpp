/*
 * Builds the windows' controls, each named and placed in twips through placeTwips, and gives them
 * the windows' fonts. Option buttons are gathered in a group that keeps a single tab stop at the
 * chosen option. setTabChain orders focus along a list of controls. WaitCursor shows the busy
 * cursor on a window while it lives.
 */
#include "platform/Controls.h"

#include "platform/PrinterJob.h"
#include "platform/Twips.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace platform {

QFont windowFont(qreal points, bool bold) {
    QFont font;
    // Families are tried in order, and the sans-serif hint covers machines that have none of them.
    font.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont fixedPitchFont(qreal points, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), kFixedPitchFamily});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

namespace {

// Names and places a control and returns it with its own type, so that callers can go on
// configuring it.
template <class Control>
Control* placed(Control* control, const QString& name, int left, int top, int width, int height) {
    control->setObjectName(name);
    placeTwips(control, left, top, width, height);
    return control;
}

} // namespace

QFrame* raisedPanel(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* panel = placed(new QFrame(parent), name, left, top, width, height);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
              int height, Qt::Alignment align) {
    auto* l = placed(new QLabel(caption, parent), name, left, top, width, height);
    l->setAlignment(align);
    return l;
}

void keepCaptionClear(QLabel* caption, int gapPixels) {
    const QString text = caption->text();
    // Room is the text width left inside the margins on both sides, minus the gap the caller wants
    // kept clear.
    const qreal room = caption->contentsRect().width() - caption->margin() * 2 - gapPixels;
    const qreal wide = QFontMetricsF(caption->font()).horizontalAdvance(text);
    // A caption of fewer than two letters, or one that already fits, keeps its font.
    if (text.size() < 2 || wide <= room) return;
    QFont font = caption->font();
    // Spacing is added after every letter, the last one included.
    font.setLetterSpacing(QFont::AbsoluteSpacing, std::max<qreal>(-1.0, (room - wide) / text.size()));
    caption->setFont(font);
}

QLabel* readOnlyBox(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* box = placed(new QLabel(parent), name, left, top, width, height);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setAutoFillBackground(true);
    box->setIndent(2);
    // Plain text shows the value exactly as written, with no markup interpreted.
    box->setTextFormat(Qt::PlainText);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, QColor(255, 255, 128));
    box->setPalette(p);
    return box;
}

QLineEdit* textBox(QWidget* parent, const QString& name, int left, int top, int width, int height,
                   int maxLength) {
    auto* box = placed(new QLineEdit(parent), name, left, top, width, height);
    // A maxLength of zero or less leaves QLineEdit's own limit.
    if (maxLength > 0) box->setMaxLength(maxLength);
    return box;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width, int height) {
    auto* b = placed(new QPushButton(caption, parent), name, left, top, width, height);
    // The button does not become the dialog's default when it takes the focus, so Enter does not
    // press whichever button is focused.
    b->setAutoDefault(false);
    return b;
}

QRadioButton* optionButton(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                           int width, int height) {
    return placed(new QRadioButton(caption, parent), name, left, top, width, height);
}

namespace {

// Tab stops at one option of a set: the chosen one, or the first while none is chosen,
// as on the desktop the windows were drawn for. The arrow keys move between the options.
class OptionGroup : public QButtonGroup {
public:
    using QButtonGroup::QButtonGroup;

    void keepTabStop() {
        const QList<QAbstractButton*> options = buttons();
        QAbstractButton* stop = options.isEmpty() ? nullptr : options.first();
        for (QAbstractButton* b : options)
            if (b->isChecked()) stop = b;
        for (QAbstractButton* b : options) {
            const Qt::FocusPolicy policy = b->focusPolicy();
            // Only the TabFocus bit changes; click and wheel focus stay as they were.
            b->setFocusPolicy(b == stop ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                        : Qt::FocusPolicy(policy & ~Qt::TabFocus));
        }
    }

protected:
    // Qt hands the stop to whichever option takes the focus, chosen or not; once that
    // option is left, the stop goes back to the chosen one.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) keepTabStop();
        return QButtonGroup::eventFilter(watched, event);
    }
};

} // namespace

QButtonGroup* optionGroup(QWidget* owner, const QList<QRadioButton*>& options) {
    auto* group = new OptionGroup(owner);
    group->setExclusive(true);
    for (qsizetype i = 0; i < options.size(); ++i) {
        // Each option's id is its place in the list, so checkedId gives that index, or −1 when
        // none is chosen.
        group->addButton(options[i], int(i));
        // The group watches every option so that leaving any of them moves the stop back.
        options[i]->installEventFilter(group);
    }
    QObject::connect(group, &QButtonGroup::buttonToggled, group, [group] { group->keepTabStop(); });
    // Sets the stop before any toggle happens, at the first option when none is checked.
    group->keepTabStop();
    return group;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width, int height) {
    return placed(new QCheckBox(caption, parent), name, left, top, width, height);
}

void setTabChain(const QList<QWidget*>& controls) {
    // Links each control to the next in list order; a list of fewer than two changes nothing.
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

// The window must outlive this object, since the destructor unsets the cursor on it, putting back
// the cursor it inherits.
WaitCursor::WaitCursor(QWidget* window) : m_window(window) {
    m_window->setCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    m_window->unsetCursor();
}

} // namespace platform
