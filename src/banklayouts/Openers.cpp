#include "foundation/Openers.h"

#include "banklayouts/BancTrans.h"
#include "banklayouts/Bancos.h"
#include "foundation/Globals.h"

void AbreBancosNormal() {
    platform::Forms::show<Bancos>();
    // A register whose load found no database is closed again at once.
    if (BancoAusente == 1) {
        platform::Forms::unload<Bancos>();
        BancoAusente = 0;
    }
}

void AbreBancosTransf() {
    platform::Forms::show<BancTrans>();
}
