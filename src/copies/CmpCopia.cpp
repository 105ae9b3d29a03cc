#include "copies/CmpCopia.h"

CmpCopia::CmpCopia(QWidget* parent) : platform::FormBase(parent) { setWindowTitle(QStringLiteral("Cópia de Cheque")); }
