#pragma once
// The copy dialog: composes the copy of the check in the main window and sends it.
#include "platform/FormBase.h"

class CmpCopia : public platform::FormBase {
    Q_OBJECT

public:
    explicit CmpCopia(QWidget* parent = nullptr);
};
