#include "registers/Pesquisa.h"

Pesquisa::Pesquisa(QWidget* parent) : platform::FormBase(parent) { setWindowTitle(QStringLiteral("Pesquisa")); }

void Pesquisa::Form_Load() {}
