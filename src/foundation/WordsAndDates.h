#pragma once
// The amount in words, month names and the application's own date rules.
#include <QString>

// Has the printer's driver write the amount (as shown in a field, "1.234,56") in
// words and leaves them in ValorExtenso. On failure it shows its message and
// ValorExtenso holds the amount formatted with two decimals instead.
void ValorPorExtenso(const QString& valor);

// "1".."12" exactly give the month's name in NomeMes; anything else gives "ERRO".
void MesPorExtenso(const QString& mes);

// A date typed as digits, DDMMYYYY or DDMMYY. Every year divisible by 4 is a leap year.
bool ValidaData(const QString& data);

// Sets DataAtual (DDMMYY) and MesAnoAtual (MMYY) from today's date.
void CarregaDataAtual();
