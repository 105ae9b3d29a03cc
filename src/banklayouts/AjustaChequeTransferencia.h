#pragma once
// The graphic adjustment of a transfer layout: seven markers (amount, both words lines,
// city, date, agency, account) on the page of a transfer check, from the positions the
// transfer-bank register (BancTrans) handed over in PosL1..PosL7 and PosC1..PosC7.
#include "banklayouts/AjusteBanco.h"

class AjustaChequeTransferencia : public AjusteBanco {
    Q_OBJECT

public:
    explicit AjustaChequeTransferencia(QWidget* parent = nullptr);

protected:
    QList<banklayout::Marker> marcadoresIniciais() const override;
    QList<int> leituras() const override;
    QList<int> leiturasDoMarcador(int index) const override;
    std::optional<QList<int>> layoutAceito(bool testa) const override;
    RegistroBancos* registro() const override;
    bool setasNoTexto() const override { return true; }
};
