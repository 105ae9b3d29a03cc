#include "history/Relato.h"

Relato::Relato(QWidget* parent) : platform::FormBase(parent) {
    setWindowTitle(QStringLiteral("Relatório de Cheques Transmitidos"));
}
