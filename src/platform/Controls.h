#pragma once
// The controls the windows are built from, as their layouts drew them: the window
// font, and captions, boxes, buttons and 3D panels placed in twips relative to their
// parent. A name given is the control's object name, which tests look it up by.
#include <QFont>
#include <QList>
#include <QString>
#include <Qt>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform {

// The windows' "MS Sans Serif", with metric-alike sans serif families where it is missing.
QFont windowFont(qreal points = 8.25, bool bold = false);
// Courier New, or the fixed-pitch family that takes its place.
QFont fixedPitchFont(qreal points, bool bold = false);

// A raised 3D panel that groups the controls placed on it.
QFrame* raisedPanel(QWidget* parent, const QString& name, int left, int top, int width, int height);

QLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
              int height, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

// A caption that stands just left of its box keeps a few pixels clear of it: its letters
// are drawn a little closer where the font at hand is wider than the one the layout was
// drawn for. The label keeps its place and size.
void keepCaptionClear(QLabel* caption, int gapPixels = 4);

// A box the program writes and the operator only reads: bordered, light yellow, its
// text shown as typed.
QLabel* readOnlyBox(QWidget* parent, const QString& name, int left, int top, int width, int height);

// maxLength 0 leaves the box unlimited.
QLineEdit* textBox(QWidget* parent, const QString& name, int left, int top, int width, int height,
                   int maxLength = 0);

// Never the window's default button: Enter belongs to the focused control.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width, int height);

QRadioButton* optionButton(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                           int width, int height);

// Makes the option buttons one exclusive set of their own, numbered 0, 1, ... in the
// order given. Without it Qt makes one set of every option button under a parent and its
// children, so two sets on one window would untick each other. Tab enters the set on its
// chosen option (the first while none is) and leaves it from there.
QButtonGroup* optionGroup(QWidget* owner, const QList<QRadioButton*>& options);

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width, int height);

// Tab goes from each control to the next one of the list.
void setTabChain(const QList<QWidget*>& controls);

// The hourglass over a window while it stores.
class WaitCursor {
public:
    explicit WaitCursor(QWidget* window);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    QWidget* m_window;
};

} // namespace platform
