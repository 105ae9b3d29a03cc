#pragma once
// Printing the instalments of the post-dated checks window one after another, each as
// one check, logged while "Incluir no relatório" is ticked; and the end of a check's
// print every window shares.
#include "issuing/CheckLog.h"

#include <functional>

// Tells the operator that the printer refused the check it was given.
void AvisaChequeNaoImpresso();
// Drops the check just printed from the printer's own report, for a check not logged.
void TiraDoRelatorioDaImpressora();

// Prints instalments 0..count-1, each read through instalment(i) when its turn comes
// (ChePrz.ImprimeParcelas). Each is asked for with "Insira o Documento." (Cancel ends
// the run), printed in a port cycle of its own and then logged or, with the box
// unticked, dropped from the printer's own report. A port that does not open ends the
// run; a check the printer refuses is told and the run goes on.
void ImprimeParcelas(int count, const std::function<LinhaParcela(int)>& instalment);
