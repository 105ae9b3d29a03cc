#pragma once
// The one way into the settings file ArquivoIni.
#include <QString>

// Valor empty: reads Chave of Secao, answering the stored value (at most 159
// characters) or "-2" when absent; a value starting with "-2" also answers "-2".
// Valor "*%*": stores an empty value. Any other Valor: stores it.
// A write answers "1" when stored and "0" when not.
QString LeGravaIni(const QString& Secao, const QString& Chave, const QString& Valor);

// Stores a value the operator asked to keep, as LeGravaIni does; when the settings file
// cannot take it (read-only, no room) the operator is told, and the answer is false.
bool GravaIniAvisando(const QString& Secao, const QString& Chave, const QString& Valor);
// Tells the operator that the settings file did not take what was asked to keep.
void AvisaIniNaoGravado();
