#pragma once
// The link to the printer maker's configuration utility, a separate program this
// system does not ship: the first-run prompt that leads the operator to it, and
// bringing a running copy forward or starting it from the application folder.
#include <QtGlobal>

// The first-run printer configuration prompt, run by the main window's timer once the
// start-up phase ends: asked while [Config] FirstTime reads 1, cleared once confirmed.
void VerificaPrimeiraExecucao();

// Brings the utility's window forward when it is running, else starts its program
// file from the application folder. Answers 0 when the program file is missing or
// cannot be started (after telling the operator), else 1.
int AbreConfigurador();

// Looks for the utility's window among the desktop's top-level windows and leaves its
// title in JanelaConfigurador, or "0" when none is found or the desktop has no list.
// Answers the window's handle, 0 when none.
quint64 ProcuraConfigurador();
