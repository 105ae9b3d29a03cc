#include "foundation/Openers.h"

void AbreConfiguracao() {}
void AbreOpcoes() {}
