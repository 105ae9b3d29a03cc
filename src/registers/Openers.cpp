/*
 * Opens the payee and city register windows, and the listing dialog modally with the count caption
 * built from TabelaLista and QtdRegistros.
 */
#include "foundation/Openers.h"

#include "foundation/Globals.h"
#include "registers/Cadastro.h"
#include "registers/Saida.h"

void AbreFavorecidos() {
    MostraJanela<Favorec>();
}

void AbreCidades() {
    MostraJanela<Cidade>();
}

void MostraSaida() {
    Saida* saida = platform::Forms::load<Saida>();
    // The form may fail to load; then nothing is shown.
    if (!saida) return;
    saida->setQuantidade(textoQuantidade(TabelaLista, QtdRegistros));
    saida->showModal();
}
