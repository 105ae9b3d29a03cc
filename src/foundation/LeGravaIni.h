#pragma once
// The one way into the settings file ArquivoIni.
#include <QString>

// Valor empty: reads Chave of Secao, answering the stored value (at most 159
// characters) or "-2" when absent; a value starting with "-2" also answers "-2".
// Valor "*%*": stores an empty value. Any other Valor: stores it.
// A write answers "1" when stored and "0" when not.
QString LeGravaIni(const QString& Secao, const QString& Chave, const QString& Valor);
