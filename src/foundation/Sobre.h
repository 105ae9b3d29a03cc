#pragma once
// The about window.
#include "platform/FormBase.h"

class Sobre : public platform::FormBase {
    Q_OBJECT

public:
    explicit Sobre(QWidget* parent = nullptr);

protected:
    void Form_Load() override;
};
