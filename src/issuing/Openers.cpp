#include "foundation/Openers.h"

#include "foundation/Globals.h"
#include "issuing/ChePrz.h"
#include "issuing/ChequeTransf.h"

// An open window is only brought forward.
void AbreChequePrazo() {
    platform::Forms::show<ChePrz>();
    if (BancoAusente == 1) {
        platform::Forms::unload<ChePrz>();
        BancoAusente = 0;
    }
}

void AbreChequeTransf() {
    platform::Forms::show<ChequeTransf>();
}
