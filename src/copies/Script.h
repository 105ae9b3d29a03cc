#pragma once
// The copy-layout register window.
#include "platform/FormBase.h"

class Script : public platform::FormBase {
    Q_OBJECT

public:
    explicit Script(QWidget* parent = nullptr);
};
