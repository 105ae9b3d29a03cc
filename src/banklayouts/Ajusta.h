#pragma once
// The graphic adjustment of a normal-check layout: eight markers (amount, both words
// lines, payee, city, day, month, year) on the check page, from the positions the bank
// register (Bancos) handed over in PosL1..PosL5 and PosC1..PosC8.
#include "banklayouts/AjusteBanco.h"

class Ajusta : public AjusteBanco {
    Q_OBJECT

public:
    explicit Ajusta(QWidget* parent = nullptr);

protected:
    QList<banklayout::Marker> marcadoresIniciais() const override;
    QList<int> leituras() const override;
    QList<int> leiturasDoMarcador(int index) const override;
    int leftOf(int index) const override;
    std::optional<QList<int>> layoutAceito(bool testa) const override;
    RegistroBancos* registro() const override;
};
