#pragma once
// The printer configuration window: the serial port the application uses, the
// currency names and payees kept in the printer's memory, and the printer's
// self-test page.
#include "platform/FormBase.h"

#include <QString>
#include <array>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Operations of Configura::KX31_CMD.
inline constexpr int kCadastraFavorecido = 1;
inline constexpr int kExcluiFavorecido = 2;
inline constexpr int kAlteraMoeda = 3;

// The self-test page for the printer on the given port, lines ended by LF.
QString PaginaAutoTeste(const QString& porta);

// A payee slot box as left: a number with at least two digits ("5" becomes "05"),
// anything else (the "*" of "Todos" too) emptied.
QString SlotAoSair(const QString& text);

class Configura : public platform::FormBase {
    Q_OBJECT

public:
    explicit Configura(QWidget* parent = nullptr);

    // 0 singular, 1 plural currency name.
    QLineEdit* Text1(int index) const { return m_text1.at(index); }
    // 0 payee slot, 1 payee name.
    QLineEdit* Text2(int index) const { return m_text2.at(index); }
    // The slot to delete.
    QLineEdit* Text3() const { return m_text3; }
    QRadioButton* Option3D2() const { return m_todos; } // "Todos"
    QRadioButton* Option3D3(int index) const { return m_ports.at(index); }
    QPushButton* Command3D1() const { return m_command3D1; } // currency
    QPushButton* Command3D2() const { return m_command3D2; } // payee registration
    QPushButton* Command3D4() const { return m_command3D4; } // payee deletion
    QPushButton* Command3D7() const { return m_command3D7; } // port
    QPushButton* Command3D9() const { return m_command3D9; } // self-test
    QPushButton* SSCommand1() const { return m_ssCommand1; } // close

    // Sends one register change to the printer in one port cycle.
    void KX31_CMD(int Op);
    void ImprimeAutoTeste();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Command3D1_Click();
    void Command3D2_Click();
    void Command3D4_Click();
    void Command3D7_Click();
    void Command3D9_Click();
    void slotChanged(QLineEdit* box);
    void setTodos(bool checked);
    // Shows the check's message, puts the focus in box and answers false when empty.
    bool filled(QLineEdit* box, bool empty, const QString& message, const QString& title);

    std::array<QLineEdit*, 2> m_text1{};
    std::array<QLineEdit*, 2> m_text2{};
    QLineEdit* m_text3 = nullptr;
    QRadioButton* m_todos = nullptr;
    QButtonGroup* m_todosGroup = nullptr;
    std::array<QRadioButton*, 4> m_ports{};
    QPushButton* m_command3D1 = nullptr;
    QPushButton* m_command3D2 = nullptr;
    QPushButton* m_command3D4 = nullptr;
    QPushButton* m_command3D7 = nullptr;
    QPushButton* m_command3D9 = nullptr;
    QPushButton* m_ssCommand1 = nullptr;
};
