#include "foundation/Openers.h"

void AbreFavorecidos() {}
void AbreCidades() {}
void MostraSaida() {}
