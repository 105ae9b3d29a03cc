#pragma once
// Opening the windows of one subsystem from another's menus, buttons and dialogs,
// without the opener depending on the window's own header. Each subsystem defines
// its openers beside its windows.

#include "foundation/Globals.h"
#include "platform/FormBase.h"

// Shows a window modeless, or brings an open one forward; one whose load found no
// database (BancoAusente) is closed again at once.
template <class T> void MostraJanela() {
    platform::Forms::show<T>();
    if (BancoAusente != 0) {
        platform::Forms::unload<T>();
        BancoAusente = 0;
    }
}

// Check issuing: the post-dated checks and transfer check windows.
void AbreChequePrazo();
void AbreChequeTransf();

// Foundation: the printer configuration and options windows.
void AbreConfiguracao();
void AbreOpcoes();

// Bank check layouts: the normal-check and transfer-check bank registers.
void AbreBancosNormal();
void AbreBancosTransf();

// Payee and city registers.
void AbreFavorecidos();
void AbreCidades();

// The listing dialog, shown modally over the register that set the listing hand-over
// (RsLista, QtdRegistros, TabelaLista, TipoBanco).
void MostraSaida();
