#include "copies/Script.h"

Script::Script(QWidget* parent) : platform::FormBase(parent) {
    setWindowTitle(QStringLiteral("Layout para Cópia do Cheque"));
}
