#pragma once
// The command line that prefills the main window's front fields: "/" + letter + value.
#include <QString>
#include <QStringList>
#include <array>

// Slot i holds the value for front field i (Text1(i)); 5 and 7 are never filled.
using ParamLinhaComando = std::array<QString, 8>;

// The program's arguments joined by single blanks.
QString commandLineFromArguments(const QStringList& arguments);

void LeLinhaComando(const QString& linha, ParamLinhaComando& params);
void GuardaParametro(QString& letra, QString& valor, ParamLinhaComando& params);
