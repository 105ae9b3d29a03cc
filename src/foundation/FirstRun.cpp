#include "foundation/FirstRun.h"

// The configuration utility link is not part of this build yet; the prompt asks nothing.
void VerificaPrimeiraExecucao() {}
