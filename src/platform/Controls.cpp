#include "platform/Controls.h"

#include "platform/PrinterJob.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace platform {

QFont windowFont(qreal points, bool bold) {
    QFont font;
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

QFrame* raisedPanel(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    placeTwips(panel, left, top, width, height);
    return panel;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
              int height, Qt::Alignment align) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setAlignment(align);
    placeTwips(l, left, top, width, height);
    return l;
}

QLabel* readOnlyBox(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* box = new QLabel(parent);
    box->setObjectName(name);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setAutoFillBackground(true);
    box->setIndent(2);
    box->setTextFormat(Qt::PlainText);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, QColor(255, 255, 128));
    box->setPalette(p);
    placeTwips(box, left, top, width, height);
    return box;
}

QLineEdit* textBox(QWidget* parent, const QString& name, int left, int top, int width, int height,
                   int maxLength) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    if (maxLength > 0) box->setMaxLength(maxLength);
    placeTwips(box, left, top, width, height);
    return box;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width, int height) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    placeTwips(b, left, top, width, height);
    return b;
}

QRadioButton* optionButton(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                           int width, int height) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    placeTwips(o, left, top, width, height);
    return o;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width, int height) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    placeTwips(c, left, top, width, height);
    return c;
}

} // namespace platform
