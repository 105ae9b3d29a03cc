#pragma once
// The transfer-check bank register: adds banks and changes their transfer layouts,
// kept under [ChequeTransf] of the settings and listed in ChequeTransf.txt, and hands a
// layout to its graphic adjustment (AjustaChequeTransferencia). It offers no removal,
// search or listing.
#include "banklayouts/RegistroBancos.h"

class BancTrans : public RegistroBancos {
    Q_OBJECT

public:
    explicit BancTrans(QWidget* parent = nullptr);

    void LimpaCampos() override;
    // 1 when no box is empty, else 0 after the message of the first empty one.
    int VerificaCamposVazios();
    // 1 when [ChequeTransf] holds the code, an empty value included.
    int ExisteBancoTransfIni(const QString& codigo) const;
    // Refills the list from the list file; a file missing or unreadable leaves it empty.
    void GeraListaCheqTransf();
    // Whether a line of the list file is the code's; a file that cannot be read counts
    // as listing it.
    bool ListaTemBanco(const QString& codigo) const;
    // Shows the bank's stored layout; a value that is no layout shows only the code.
    void CarregaBancoTransfIni(const QString& codigo);

protected:
    void Form_Load() override;
    void mostraBancoDaLista(const QString& codigo) override { CarregaBancoTransfIni(codigo); }

private:
    void buildWindow();
    void Command3D1_Click(int index);
    void Command3D2_Click();
    // Writes the layout under the code; false (after its message) when the write failed.
    bool GravaBancoTransfIni(int Operacao);
    void AcrescentaListaCheqTransf();
    // Whether a transfer check can print the layout in the boxes; the message otherwise.
    bool layoutImprimivel(const QString& titulo);
};
