#pragma once
// The first-run printer configuration prompt, run by the main window's timer once the
// start-up phase ends. It belongs with the configuration utility link.
void VerificaPrimeiraExecucao();
