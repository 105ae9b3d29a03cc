#pragma once
// A multi-line text box as the forms toolkit had it: its text ends lines with CR LF,
// and its length limit (CR LF counted as two characters) refuses typing beyond it,
// lets a paste in as far as it fits and cuts what the program puts into the box.
#include <QPlainTextEdit>

namespace platform {

class MultiLineBox : public QPlainTextEdit {
public:
    // maxLength 0 leaves the box unlimited.
    explicit MultiLineBox(QWidget* parent = nullptr, int maxLength = 0);

    int maxLength() const { return m_maxLength; }
    void setMaxLength(int maxLength) { m_maxLength = maxLength; }

    // The text with CR LF line ends.
    QString text() const;
    // Takes CR LF or LF line ends; cut to the limit.
    void setText(const QString& text);

    // A text's length with every line end counted as CR LF.
    static int crLfLength(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // What can still go in, the selection being replaced counted as room.
    int roomLeft() const;
    QString fitting(QString text) const;

    int m_maxLength = 0;
};

} // namespace platform
