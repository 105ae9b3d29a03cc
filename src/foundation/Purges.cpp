#include "foundation/Purges.h"

void ExcluiChequesAntigos() {}
void ExcluiCopiasAntigas() {}
