/*
 * Two entry points, each showing one issuing window: ChePrz through MostraJanela, ChequeTransf
 * through platform::Forms::show.
 */
#include "foundation/Openers.h"

#include "foundation/Globals.h"
#include "issuing/ChePrz.h"
#include "issuing/ChequeTransf.h"

void AbreChequePrazo() {
    MostraJanela<ChePrz>();
}

void AbreChequeTransf() {
    platform::Forms::show<ChequeTransf>();
}
