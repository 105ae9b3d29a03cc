#include "issuing/CommandLine.h"

QString commandLineFromArguments(const QStringList& arguments) { return arguments.join(u' '); }

void LeLinhaComando(const QString&, ParamLinhaComando&) {}
void GuardaParametro(QString&, QString&, ParamLinhaComando&) {}
