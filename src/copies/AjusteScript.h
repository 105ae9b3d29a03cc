#pragma once
// The graphic adjustment of a copy layout: one sample field per item on a mock copy of
// 80 columns by 21 lines, moved with the arrow keys; OK checks the layout and writes
// the positions back into the register window (Script) that opened it.
#include "platform/FormBase.h"

#include <QPointer>
#include <QString>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class Script;

class AjusteScript : public platform::FormBase {
    Q_OBJECT

public:
    explicit AjusteScript(QWidget* parent = nullptr);

    // Mock fields: 0 Valor, 1 Extenso1, 2 Extenso2, 3 Favorecido, 4 Cidade, 5 Dia, 6 Mês,
    // 7 Ano, 8 Banco, 9 Comentário, 10 Nº Cheque.
    QLineEdit* Text1[11] = {};
    // Read-outs: lines 0..4 (Valor..Cidade), columns 5..12 (Valor..Ano), 13/14 line and
    // column of Nº Cheque, 15/16 of Banco, 17/18 of Comentário.
    QLabel* Label2[19] = {};
    QPushButton* Command3D1[2] = {}; // "&OK", "&Cancelar"
    QLabel* Panel3D3 = nullptr;      // the layout's code and name
    QLabel* Panel3D5 = nullptr;      // the movement hint

    // Reads the positions from PosL1..PosL8 and PosC1..PosC11 and the title from the
    // register window's code and name, places the fields and fills the read-outs. The
    // OK that follows writes into that register window while it shows the same layout.
    void CarregaLayout();

    void PosicionaCampo(int Indice, int Coluna, int Linha);
    void AtualizaPosicoes();
    // 1 when the layout passes; 0 after the message of the first pair that fails, with
    // the focus on the blamed field.
    int ValidaLayout();

    // A field's place on the mock copy, in twips from the panel's top left corner.
    int leftOf(int index) const { return m_left[index]; }
    int topOf(int index) const { return m_top[index]; }

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void Command3D1_Click(int index);
    void Text1_KeyDown(int index, int key);
    void setHighlight(int index, bool focused);
    void placeField(int index);
    void writeBack();

    QFrame* m_panel3D1 = nullptr;
    std::array<int, 11> m_left{};
    std::array<int, 11> m_top{};
    QPointer<Script> m_register;
    QString m_codigo;
};
