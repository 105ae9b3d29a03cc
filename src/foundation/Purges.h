#pragma once
// Start-up purges of old logged checks and old copy files. Each asks once and, on Yes,
// deletes every item older than its period (PeriodoRelExc, PeriodoCopExc days before
// DataAtual) without asking again.

// Logged checks whose Data (dd/mm/yy) is too old; rows without a date are kept.
void ExcluiChequesAntigos();

// Copy files "copDDMM.YY" of the application folder that are too old.
void ExcluiCopiasAntigas();
