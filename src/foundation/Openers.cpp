/*
 * Opens the printer configuration and options windows through platform::Forms::show.
 */
#include "foundation/Openers.h"

#include "foundation/Configura.h"
#include "foundation/OpSoft.h"

void AbreConfiguracao() {
    platform::Forms::show<Configura>();
}

void AbreOpcoes() {
    platform::Forms::show<OpSoft>();
}
