#pragma once
// Search dialog over payees, cities or banks (TipoPesquisa); the pick goes back
// through ResultadoPesquisa.
#include "platform/FormBase.h"

class Pesquisa : public platform::FormBase {
    Q_OBJECT

public:
    explicit Pesquisa(QWidget* parent = nullptr);

protected:
    void Form_Load() override;
};
