#pragma once
// The history filter: a bank, a range of dates, a range of amounts, a payee, a city and
// a text of the back lines. Each box is checked and put in its normal form when the
// operator leaves it; OK hands the eight texts to FiltraRelatorio.
#include "platform/FormBase.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace history {

// What leaving a filter box makes of its text. A refused box is empty once its
// message is closed; some refusals leave the text in view while the message is up.
struct LeavingResult {
    QString text;           // the box's text once left, while any message is up
    QString message;        // shown when the text was refused ("" for none)
    bool focusBack = false; // the focus returns to the box
};

// Dates: a day typed alone (the number of its leading digits) takes today's month and
// year (mesAnoAtual, MMYY); six digits that make a valid date become dd/mm/yy. A text
// of the wrong length is gone before its message, a date that does not exist after.
LeavingResult leaveDateBox(const QString& text, const QString& mesAnoAtual);
// Amounts: a regional number becomes "##,###,###,##0.00"; one whose form would not fit
// the box's 16 characters is refused like any other text that is no amount. A refused
// amount stays in view while its message is up.
LeavingResult leaveAmountBox(const QString& text);
// Bank: the leading number in three digits, or nothing when it reads 0 or less or lies
// beyond the 64-bit range.
std::optional<QString> bankBoxCode(const QString& text);

} // namespace history

class Filtro : public platform::FormBase {
    Q_OBJECT

public:
    explicit Filtro(QWidget* parent = nullptr);

    // 0 bank, 1 first date, 2 last date, 3 lowest amount, 4 highest amount, 5 payee,
    // 6 city, 7 text of the back lines.
    QLineEdit* Text1(int index) const;
    QLabel* Label1(int index) const;
    QLabel* Label2() const { return m_label2; } // name of the bank last accepted
    QPushButton* Command3D1(int index) const;   // 0 "&OK", 1 "&Cancelar"

    void Command3D1_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int boxIndex(QObject* o) const;
    void Text1_GotFocus(int index);
    void Text1_Change(int index);
    bool Text1_KeyPress(int index, int key);
    void Text1_LostFocus(int index);
    void refuse(int index, const QString& message, bool focusBack);
    void later(std::function<void()> work);

    std::array<QLineEdit*, 8> m_text1{};
    std::array<QLabel*, 8> m_label1{};
    QLabel* m_label2 = nullptr;
    std::array<QPushButton*, 2> m_command{};
    // A box was refused and its message is still to come: OK waits for the operator.
    bool m_refusalPending = false;
    // The focus is on its way back to a refused box: the box it passes through keeps
    // its text and runs no rule.
    bool m_focusReturning = false;
};
