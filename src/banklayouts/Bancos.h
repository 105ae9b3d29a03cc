#pragma once
// The normal-check bank register: adds, changes and removes the banks of table Bancos
// with their thirteen print positions, writes their [Formato] line, sends a layout to
// the printer's memory on request, hands it to the graphic adjustment (Ajusta) and
// lists the banks.
#include "banklayouts/RegistroBancos.h"

class QLabel;

class Bancos : public RegistroBancos {
    Q_OBJECT

public:
    explicit Bancos(QWidget* parent = nullptr);

    QLabel* Label2 = nullptr;          // "Pesquisar por:"
    QLineEdit* Text2 = nullptr;        // the search box
    QPushButton* SSCommand1 = nullptr; // "Imprimir Lista"

    // Copies the stored bank's fields into the boxes; a code no longer stored empties them.
    void MostraBanco(const QString& codigo);
    // Empties the fifteen boxes, then the search box, which lists every bank again.
    void LimpaCampos() override;

protected:
    void Form_Load() override;
    void mostraBancoDaLista(const QString& codigo) override { MostraBanco(codigo); }
    void Form_Unload(bool& cancel) override;

private:
    void buildWindow();
    void Command3D1_Click(int index);
    void Command3D2_Click();
    void SSCommand1_Click();
    void Text2_Change();
    // Checks the boxes (only the code when told so) and the code against the table;
    // sets Erro to 1 after showing the first problem.
    void ValidaCampos(int Modo, int& Erro, bool somenteCodigo = false);
    // Whether the stored row of the code box lacks a field (Null or empty, written by
    // another program): its boxes can never all be filled, so it is removed by its code.
    bool linhaIncompleta();
    // Each answers false when the database refused the write.
    bool NovoBanco();
    bool AlteraBanco();
    bool ApagaBanco();
    void GravaBancoIni(int Operacao);
    void PreparaAjuste();
    void atualizaLista();

    bool m_databaseMissing = false;
};
