#include "foundation/Sobre.h"

Sobre::Sobre(QWidget* parent) : platform::FormBase(parent) {
    setWindowTitle(QStringLiteral("Sobre o Quillmar Document Printer"));
}

void Sobre::Form_Load() {}
