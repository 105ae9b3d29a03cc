#pragma once
// Message boxes go through one seam so that tests can answer them and read back what
// the operator would have seen. Styles and answers keep the toolkit's numbers.
#include <QList>
#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcMessageBox)

namespace platform {

enum MsgBoxStyle {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNo = 4,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};

enum MsgBoxAnswer { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

// The title a box without one of its own shows.
inline const QString kApplicationTitle = QStringLiteral("Quillmar");

struct ShownMessageBox {
    QString text;
    int style = 0;
    QString title;
};

class MessageBoxSeam {
public:
    virtual ~MessageBoxSeam() = default;
    virtual int show(const QString& text, int style, const QString& title) = 0;
};

// The real boxes, on QMessageBox.
class WidgetMessageBoxes : public MessageBoxSeam {
public:
    int show(const QString& text, int style, const QString& title) override;
};

// Test double: answers queued in advance, every box recorded. With the queue empty
// a box is answered with its first button (OK or Yes).
class ScriptedMessageBoxes : public MessageBoxSeam {
public:
    int show(const QString& text, int style, const QString& title) override;
    void queueAnswer(int answer) { m_answers.append(answer); }
    const QList<ShownMessageBox>& shown() const { return m_shown; }
    QStringList texts() const;
    void clear() {
        m_shown.clear();
        m_answers.clear();
    }

private:
    QList<int> m_answers;
    QList<ShownMessageBox> m_shown;
};

// The seam in use; the real boxes unless a test installed another.
MessageBoxSeam& messageBoxes();
void setMessageBoxes(MessageBoxSeam* seam);

} // namespace platform

// The toolkit's MsgBox: an empty title shows the application's title.
int MsgBox(const QString& text, int style = 0, const QString& title = QString());
