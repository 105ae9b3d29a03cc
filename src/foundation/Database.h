#pragma once
// The database KX41.MDB of the application folder and the lookups on its shared
// record sets (RsBancos, RsFavorecido, RsCidade, RsLog, RsTransferencia, RsScript).
//
// Table kinds (Tipo): 0 Favorecido, 1 Cidade, 2 Bancos, 3 Log, 4 Transferencia,
// 9 Script.
#include <QSqlError>
#include <QString>
#include <QVariant>

// Makes DirAplicacao the current folder, opens the database on the connection
// BancoDados() and, for each flag equal to 1 (Bancos, Favorecido, Cidade, Log,
// Transferencia), reads the whole table in its own order into its record set.
// Answers an empty QVariant on success and -2 on any failure (compare with
// `AbreBanco(...) == -2`); a missing file is never created. A locked database shows
// the file-sharing message before answering -2.
QVariant AbreBanco(int bancos, int favorecido, int cidade, int log, int transferencia);

// AbreBanco(0, 0, 0, 1, 0) with only the log rows that clause selects ("WHERE ...
// ORDER BY rowid", bound to params) read into RsLog: the same answers and messages,
// at a cost that does not grow with the log.
QVariant AbreLog(const QString& clause, const QVariantList& params = {});

// Closes RsBancos, RsFavorecido, RsCidade, RsLog in that order for flags equal to 1;
// the first that is not open ends it silently.
void FechaBanco(int bancos, int favorecido, int cidade, int log);

// Fills the table's record set (Tipo 0..4) with the rows whose key (Codigo, for Log
// "Index") equals Chave exactly, all rows when Chave is empty, positioned on the
// first. Answers 1 when any row was found, else 0 (also with no database open).
int LocalizaCodigo(const QString& Chave, int Tipo);

// Refills the table's record set (Tipo 0, 1, 2, 4, 9): an empty prefix gives all rows
// in table order; a prefix that reads as a number gives the rows whose Codigo starts
// with it, by Codigo; any other prefix the rows whose Nome starts with it ignoring
// case, by Nome. Failures leave the record set as it was.
void FiltraTabela(const QString& Prefixo, int Tipo);

// The Nome of the bank with that code, or "Inexistente"; RsBancos keeps the lookup.
QString BuscaNomeBanco(const QString& codigo);

// The message every window shows when its load finds no database:
// O Banco de dados "KX41.MDB" nao foi encontrado! (OK, no icon, the application's title).
void MostraBancoNaoEncontrado();

// When the error is the database's lock held by another program: shows the message
// AbreBanco shows for it and answers true.
bool MostraSeBloqueado(const QSqlError& error);
