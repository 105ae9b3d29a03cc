/*
 * Opens the normal-check bank register through MostraJanela and the transfer-check register
 * through platform::Forms::show.
 */
#include "foundation/Openers.h"

#include "banklayouts/BancTrans.h"
#include "banklayouts/Bancos.h"
#include "foundation/Globals.h"

void AbreBancosNormal() {
    MostraJanela<Bancos>();
}

void AbreBancosTransf() {
    platform::Forms::show<BancTrans>();
}
