#pragma once
// The positions window of the extra front fields: the operator picks a field and
// stores its print line and column.
#include "platform/FormBase.h"

#include <QtGlobal>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CmpExtra : public platform::FormBase {
    Q_OBJECT

public:
    explicit CmpExtra(QWidget* parent = nullptr);

    // The selected field's index, 0 when no option is selected.
    int CampoSelecionado() const;

    // The controls, by their array index (BtnCmd has 0 and 2 only; others answer nullptr).
    QRadioButton* CmdNumCampo(int index) const { return m_cmdNumCampo.at(index); }
    QLineEdit* PosText(int index) const { return m_posText.at(index); }
    QPushButton* BtnCmd(int index) const;

protected:
    void Form_Load() override;

private:
    void CmdNumCampo_Click(int index);
    void PosText_Change(int index);
    void BtnCmd_Click(int index);

    QFrame* m_frame3D1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_posicao = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_label4 = nullptr;
    std::array<QRadioButton*, 3> m_cmdNumCampo{};
    std::array<QLineEdit*, 2> m_posText{};
    QPushButton* m_salvar = nullptr;
    QPushButton* m_fechar = nullptr;

    // Line and column of each field as last read or stored; 0 when not stored.
    std::array<qint16, 3> m_linha{};
    std::array<qint16, 3> m_coluna{};

    // Set while PosText_Change puts the cleaned text back, so that change is not handled again.
    bool m_ajustando = false;
};
