#pragma once
// The options window: how long logged checks and copy files are kept, how many
// checks a report page holds, whether a check number is required and whether copies
// print inverted. Confirmed values take effect at once through the shared options.
#include "platform/FormBase.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

// The numbers each box takes: 0 days for logged checks, 1 days for copy files,
// 2 checks per report page. Every value a box holds, its spinner can show.
struct FaixaOpcao {
    int minimo;
    int maximo;
};
FaixaOpcao FaixaDaOpcao(int index);
// A number brought into the box's range.
int LimitaOpcao(int index, double valor);

class OpSoft : public platform::FormBase {
    Q_OBJECT

public:
    explicit OpSoft(QWidget* parent = nullptr);

    QLineEdit* Text01(int index) const { return m_text01.at(index); }
    QScrollBar* VScroll01(int index) const { return m_vscroll01.at(index); }
    // The number a spinner stands at.
    int PosicaoSpinner(int index) const;
    QCheckBox* CheckImpInv() const { return m_checkImpInv; }
    QCheckBox* CheckUsarNum() const { return m_checkUsarNum; }
    QPushButton* BtnCmd(int index) const { return m_btnCmd.at(index); } // 0 confirm, 1 cancel

    // 0 stores what changed and closes, 1 closes.
    void BtnCmd_Click(int index);

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CarregaOpcoes();
    // The box's number brought into its range, and its spinner set to it.
    void ValidaValor(int index);
    void Text01_Change(int index);
    void VScroll01_Change(int index);
    void setSpinner(int index, int value);

    std::array<QLineEdit*, 3> m_text01{};
    std::array<QScrollBar*, 3> m_vscroll01{};
    QCheckBox* m_checkImpInv = nullptr;
    QCheckBox* m_checkUsarNum = nullptr;
    std::array<QPushButton*, 2> m_btnCmd{};
    int m_last = 0;          // the box or spinner that last received the focus
    bool m_spinning = false; // a spinner has the focus: its moves write its box
};
