/*
 * Routes every MsgBox call through a replaceable seam: WidgetMessageBoxes builds a modal
 * QMessageBox from the style bits, ScriptedMessageBoxes records each box and replays queued
 * answers, and messageBoxes picks whichever seam setMessageBoxes installed. The free MsgBox fills
 * in the application title, asks the seam and logs text, style and answer.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

Q_LOGGING_CATEGORY(lcMessageBox, "kx41.msgbox")

namespace platform {

namespace {
MessageBoxSeam* g_seam = nullptr;

// The low three style bits choose the buttons: only Yes/No starts with Yes and every other set
// starts with OK, e.g. style 36 (vbYesNo plus vbQuestion) masks to 4 and answers vbYes.
int firstButtonAnswer(int style) {
    switch (style & 7) {
    case vbYesNo:
        return vbYes;
    default:
        return vbOK;
    }
}
} // namespace

int WidgetMessageBoxes::show(const QString& text, int style, const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    // Shown as written, as the toolkit did: a typed name such as "<b>x</b>" stays as typed.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // Bits 4 to 6 choose the icon: style 49 (vbOKCancel plus vbExclamation) masks to 48 and shows
    // the warning icon, and any value not listed shows none.
    switch (style & 0x70) {
    case vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
    }
    // Portuguese captions, as on the operator's Windows.
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    if ((style & 7) == vbYesNo) {
        first = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        second = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    } else {
        first = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        if ((style & 7) == vbOKCancel)
            second = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    }
    // Qt sizes a message box by its text alone; keep the whole title in view.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // Measured in the title bar's font, not the application's smaller window font.
        QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        titleFont.setBold(true);
        // The spacer spans a new bottom row across every column, so the grid is at least as wide
        // as the bold title plus a 120-pixel allowance.
        const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title) + 120;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.setDefaultButton(first);
    // Escape counts as the second button when there is one; with OK alone it answers OK.
    box.setEscapeButton(second ? second : first);
    box.exec();
    const bool yesNo = (style & 7) == vbYesNo;
    // Anything but the second button answers the first button's value.
    if (second && box.clickedButton() == second) return yesNo ? vbNo : vbCancel;
    return yesNo ? vbYes : vbOK;
}

int ScriptedMessageBoxes::show(const QString& text, int style, const QString& title) {
    m_shown.append({text, style, title});
    // Answers are used in order, one per box; once they run out, the first button answers.
    return m_answers.isEmpty() ? firstButtonAnswer(style) : m_answers.takeFirst();
}

QStringList ScriptedMessageBoxes::texts() const {
    QStringList out;
    for (const auto& box : m_shown)
        out << box.text;
    return out;
}

MessageBoxSeam& messageBoxes() {
    static WidgetMessageBoxes real;
    // Falls back to the function-local real boxes whenever no seam is installed, so passing
    // nullptr to setMessageBoxes restores them.
    return g_seam ? *g_seam : real;
}

void setMessageBoxes(MessageBoxSeam* seam) {
    // Only the pointer is kept, so the installed seam must outlive every box shown through it.
    g_seam = seam;
}

} // namespace platform

int MsgBox(const QString& text, int style, const QString& title) {
    const QString shownTitle = title.isEmpty() ? platform::kApplicationTitle : title;
    const int answer = platform::messageBoxes().show(text, style, shownTitle);
    // Logged after show returns, so the record carries the answer actually given.
    qCInfo(lcMessageBox).noquote() << "MsgBox" << style << shownTitle << "|" << text << "| answer" << answer;
    return answer;
}
