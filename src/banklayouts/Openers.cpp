#include "foundation/Openers.h"

void AbreBancosNormal() {}
void AbreBancosTransf() {}
