#include "foundation/Openers.h"

#include "issuing/ChequeTransf.h"

void AbreChequePrazo() {}
void AbreChequeTransf() {
    platform::Forms::show<ChequeTransf>();
}
