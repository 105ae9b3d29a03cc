#pragma once
// Start-up purges of old logged checks and old copy files. Each asks once and, on Yes,
// deletes every item older than its period (PeriodoRelExc, PeriodoCopExc days before
// DataAtual) without asking again.

class QWidget;

// Logged checks whose Data (dd/mm/yy) is too old; rows without a date are kept. After
// Yes they go in one transaction, under the hourglass over window when one is given; a
// database that will not take it is told and keeps every row.
void ExcluiChequesAntigos(QWidget* window = nullptr);

// Copy files "copDDMM.YY" of the application folder that are too old.
void ExcluiCopiasAntigas();
