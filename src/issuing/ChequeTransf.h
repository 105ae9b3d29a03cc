#pragma once
// The transfer check window: the data of one transfer check, printed as a page the
// application lays out from the bank's transfer layout, or as a paper copy. Transfer
// checks are not logged.
#include "foundation/TransferLayout.h"
#include "issuing/TransferPage.h"
#include "platform/FormBase.h"
#include "platform/LeavingQueue.h"

#include <QtGlobal>
#include <array>
#include <optional>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class MultiLineBox;
}

class ChequeTransf : public platform::FormBase {
    Q_OBJECT

public:
    static const QString kCaption;

    explicit ChequeTransf(QWidget* parent = nullptr);

    QLineEdit* txtBanco() const { return m_txtBanco; }
    QLineEdit* txtValor() const { return m_txtValor; }
    QLineEdit* txtAgencia() const { return m_txtAgencia; }
    QLineEdit* txtConta() const { return m_txtConta; }
    QLineEdit* txtCidade() const { return m_txtCidade; }
    QLineEdit* txtData() const { return m_txtData; }
    QLineEdit* txtNumeroCheque() const { return m_txtNumeroCheque; }
    platform::MultiLineBox* txtComentario() const { return m_txtComentario; }
    QLabel* Label1(int index) const; // Label1(6) shows the bank's name
    QPushButton* Opcoes(int index) const;

    // 1 while "&Cópia" prints.
    int ModoCopia = 0;

    // Selects the whole text of a box (a line box or the comment box).
    void DestacaTexto(QWidget* box);
    // F4 stores the box's text under the key of [InfoTransf]; F8 empties the box and
    // stores one blank. Other keys do nothing.
    void GravaCampos(int keyCode, const QString& chave, QWidget* box);
    // Fills the boxes from [InfoTransf] and the date with today.
    void CarregaInfoTransf();

    void Opcoes_Click(int index);

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ValidaCampos();
    void ImprimeChequeTransf();

    // The layout a check can be printed with, or the bank's refusal shown.
    std::optional<LayoutTransf> LayoutParaImpressao();
    transf::CamposTransf campos() const;

    void txtBanco_LostFocus(QWidget* receiving);
    void txtValor_LostFocus(QWidget* receiving);
    bool KeyPress(QWidget* box, const QKeyEvent* event);

    QGroupBox* m_frame2 = nullptr;
    QLineEdit* m_txtBanco = nullptr;
    QLineEdit* m_txtValor = nullptr;
    QLineEdit* m_txtAgencia = nullptr;
    QLineEdit* m_txtConta = nullptr;
    QLineEdit* m_txtCidade = nullptr;
    QLineEdit* m_txtData = nullptr;
    QLineEdit* m_txtNumeroCheque = nullptr;
    platform::MultiLineBox* m_txtComentario = nullptr;
    std::array<QLabel*, 10> m_label1{};
    QLabel* m_label2 = nullptr;
    QLabel* m_label3 = nullptr;
    std::array<QPushButton*, 3> m_opcoes{};

    // What leaving a box does after the focus change (its message, the focus back); a
    // button the refused box lost the focus to does not act.
    platform::LeavingQueue m_leaving{this};
};
