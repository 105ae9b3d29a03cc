#pragma once
// The application writes Windows-1252 while the check printer prints code page 850:
// accented letters and a few signs must be recoded before any text reaches it.
#include <QByteArray>
#include <QString>

// A Windows-1252 code in; for the 61 letters and signs that the printer knows under
// another code, sets codigo to its code page 850 byte and answers it; otherwise sets
// codigo to -1 and answers -1.
int ConverteCaracter(int& codigo);

// The text composed (NFC) as single bytes for the printer: the 61 converted characters
// carry their code page 850 byte, every other character its Windows-1252 byte.
QByteArray ConverteTexto(const QString& texto);
