#include "foundation/Openers.h"

void AbreChequePrazo() {}
void AbreChequeTransf() {}
