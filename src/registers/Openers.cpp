#include "foundation/Openers.h"

#include "foundation/Globals.h"
#include "registers/Cadastro.h"
#include "registers/Saida.h"

namespace {

// Shown modeless, or brought forward when open; one whose load found no database is
// closed again at once.
template <class T> void showRegister() {
    platform::Forms::show<T>();
    if (BancoAusente != 0) {
        platform::Forms::unload<T>();
        BancoAusente = 0;
    }
}

} // namespace

void AbreFavorecidos() {
    showRegister<Favorec>();
}

void AbreCidades() {
    showRegister<Cidade>();
}

void MostraSaida() {
    Saida* saida = platform::Forms::load<Saida>();
    if (!saida) return;
    saida->setQuantidade(textoQuantidade(TabelaLista, QtdRegistros));
    saida->showModal();
}
