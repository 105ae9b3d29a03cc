#pragma once
// The copy dialog: composes the paper copy of the check in the main window with a
// copy layout, lets the operator edit it, and sends it to the day's copy file, the
// check printer or a desktop printer.
#include "copies/Composicao.h"
#include "platform/FormBase.h"

#include <QPointer>
#include <array>
#include <optional>

class Main;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace copies {
class CopyTextBox;
}

class CmpCopia : public platform::FormBase {
    Q_OBJECT

public:
    explicit CmpCopia(QWidget* parent = nullptr);
    ~CmpCopia() override;

    // Controls, named as the window's procedures name them.
    QPlainTextEdit* CopiaTxt() const;
    QPlainTextEdit* Info() const { return m_info; }
    QPushButton* BtnCmd(int index) const;   // 0 "Enviar", 1 "Fechar"
    QRadioButton* OpEnvio(int index) const; // 0 file, 1 check printer, 2 desktop printer
    QLabel* NomeArq() const { return m_nomeArq; }
    QCheckBox* CheckImpInv() const { return m_checkImpInv; }
    QCheckBox* CheckImpMai() const { return m_checkImpMai; }
    QComboBox* Combo1() const { return m_combo1; }

    // The copy as the box holds it, lines joined by CR LF.
    QString copyText() const;
    // Full path of today's copy file, set when the window opens.
    QString ArqCopia() const { return m_arqCopia; }
    int ImpMaiuscula() const { return m_impMaiuscula; }
    int ImpInvertida() const { return m_impInvertida; }

    // Composes the copy of the main window's check with the chosen layout into the box.
    void MontaCopia();
    // A layout chosen in Combo1: found by name in the whole Script table, remembered
    // in the settings, composed (once the opening has chosen its first).
    void Combo1_Click();
    void IniciaOpcoes();
    void CheckImpMai_Click();
    void CheckImpInv_Click();
    // Caret position in the caption and the long-line warning.
    void VerificaLinhas();
    void Info_Change();
    // 0 sends, 1 closes.
    void BtnCmd_Click(int index);
    // Sends the copy to the check printer.
    void EnviaCopia();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void setCopyText(const QString& text);
    void copyEdited();
    void updateSendButton();
    void sendToFile(const QString& copy);
    void sendToDesktopPrinter(const QString& copy);
    int selectedDestination() const;
    void releaseMainWindow();

    copies::CopyTextBox* m_copiaTxt = nullptr;
    QPlainTextEdit* m_info = nullptr;
    std::array<QPushButton*, 2> m_btnCmd{};
    std::array<QRadioButton*, 3> m_opEnvio{};
    QLabel* m_nomeArq = nullptr;
    QCheckBox* m_checkImpInv = nullptr;
    QCheckBox* m_checkImpMai = nullptr;
    QComboBox* m_combo1 = nullptr;

    std::optional<copies::CopyLayout> m_layout; // the chosen layout
    QString m_codScript;
    QString m_textoCopia;
    bool m_textoCopiaFailed = false;
    QString m_tituloBase;
    QString m_arqCopia;
    int m_carregado = 0;
    int m_impMaiuscula = 0;
    int m_impInvertida = 0;
    int m_iniImpMai = 0;
    int m_iniImpInv = 0;
    // The box holds a failed composition the operator has not edited yet.
    bool m_failedCopy = false;
    bool m_settingText = false;
    // The main window whose check this copy is of: it holds handed-over values meanwhile.
    QPointer<Main> m_mainHeld;
};
