#pragma once
// The history window over the check log.
#include "platform/FormBase.h"

class Relato : public platform::FormBase {
    Q_OBJECT

public:
    explicit Relato(QWidget* parent = nullptr);
};
