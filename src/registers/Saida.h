#pragma once
// The listing dialog: the destination (the check printer or a desktop printer) and the
// order (by code or by name) of the listing of the register handed over (TabelaLista,
// RsLista, QtdRegistros, TipoBanco). Modal; it stays open after a listing.
#include "platform/FormBase.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class Saida : public platform::FormBase {
    Q_OBJECT

public:
    explicit Saida(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr; // "Saída"
    QGroupBox* Frame2 = nullptr; // "Ordem"
    // 0 "KX41", 1 "Impressora Win" (Frame1); 3 "Código", 4 "Nome" (Frame2); no 2.
    QRadioButton* Option1[5] = {};
    QPushButton* Command1 = nullptr; // "Imprimir"
    QPushButton* Command2 = nullptr; // "Sair"
    QLabel* Quantidade = nullptr;

    // The caption of Quantidade, placed whole inside the window: one wider than the
    // room right of its place moves left.
    void setQuantidade(const QString& caption);

    void Command1_Click();
};

// The caption of Quantidade for a register handed over: "Total = ", the count and the
// register's words.
QString textoQuantidade(const QString& tabela, int quantidade);
