/*
 * Keeps a QPlainTextEdit's text with LF inside and hands it out with CR LF, enforcing the length
 * limit wherever text enters: setText chops the end, typed keys that do not fit are refused whole,
 * and input-method commits and pastes are cut to roomLeft by fitting.
 */
#include "platform/MultiLineBox.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <limits>

namespace platform {

namespace {

// CR LF is replaced first, then lone CR, so "a\r\nb\rc" becomes "a\nb\nc" with no doubled break.
QString withLf(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

MultiLineBox::MultiLineBox(QWidget* parent, int maxLength) : QPlainTextEdit(parent), m_maxLength(maxLength) {}

QString MultiLineBox::text() const {
    return toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void MultiLineBox::setText(const QString& text) {
    QString kept = withLf(text);
    // Chops from the end one character at a time: with limit 5, "ab\ncd" counts 6 and loses its
    // "d".
    if (m_maxLength > 0)
        while (crLfLength(kept) > m_maxLength)
            kept.chop(1);
    setPlainText(kept);
}

int MultiLineBox::crLfLength(const QString& text) {
    return int(text.size() + text.count(u'\n'));
}

int MultiLineBox::roomLeft() const {
    if (m_maxLength <= 0) return std::numeric_limits<int>::max();
    // The selection is added back because typing replaces it; QTextCursor reports its line breaks
    // as paragraph separators, so they are turned into LF to count as two.
    return m_maxLength - crLfLength(toPlainText()) +
           crLfLength(textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'));
}

QString MultiLineBox::fitting(QString text) const {
    const int room = roomLeft();
    while (!text.isEmpty() && crLfLength(text) > room)
        text.chop(1);
    return text;
}

void MultiLineBox::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = enter ? QStringLiteral("\n") : event->text();
    const bool inserts = enter || (!typed.isEmpty() && typed.at(0).isPrint() &&
                                   !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
    // Refused keys are accepted and dropped: with 1 left, Enter (counted 2) is refused while a
    // letter still goes in; keys that insert nothing pass on.
    if (inserts && roomLeft() < crLfLength(typed)) {
        event->accept();
        return;
    }
    // Ctrl+Enter breaks the line too, as in the toolkit's boxes; the form may take Enter alone.
    if (enter && (event->modifiers() & Qt::ControlModifier)) {
        insertPlainText(typed);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MultiLineBox::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    const QString kept = fitting(commit);
    // A commit that fits goes through unchanged, keeping the preedit and attributes as sent.
    if (kept == commit) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
}

// A paste takes what still fits.
void MultiLineBox::insertFromMimeData(const QMimeData* source) {
    const QString text = fitting(withLf(source->text()));
    if (!text.isEmpty()) textCursor().insertText(text);
}

} // namespace platform
