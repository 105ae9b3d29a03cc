#pragma once
// The application's shared state, in one place. Every window and procedure reads
// and writes these by name; resetSharedState() puts them back as at start-up.
#include "platform/RecordSet.h"

#include <QSqlDatabase>
#include <QString>

// Application folder and fixed files.
inline QString DirAplicacao;                         // no closing separator
inline QString ArquivoIni;                           // DirAplicacao + "/KX41.ini"
inline QString ArquivoBanco = QStringLiteral("KX41.MDB");
inline const QString kConnectionName = QStringLiteral("kx41");  // BancoDados
QSqlDatabase BancoDados();

// Printer port, "COM1".."COM4".
inline QString PortaSerial;

// Options loaded at start-up.
inline int PeriodoRelExc = 30;
inline int PeriodoCopExc = 30;
inline int OpcImpInv = 1;
inline int NumChequeObrig = 1;
inline int NumChkPgRel = 55;

// Start-up phase and the configuration utility's window title.
inline int SobreInicial = 0;
inline QString JanelaConfigurador = QStringLiteral("0");

// Search and window hand-overs.
inline int TipoPesquisa = 0;        // 0 payee, 1 city, 2 bank
inline QString ResultadoPesquisa;
inline int BancoAusente = 0;

// Listing hand-over.
inline QString TabelaLista;
inline int QtdRegistros = 0;
inline int TipoBanco = 0;

// Shared record sets, one per table, plus the register being listed.
inline platform::RecordSet RsBancos;
inline platform::RecordSet RsFavorecido;
inline platform::RecordSet RsCidade;
inline platform::RecordSet RsLog;
inline platform::RecordSet RsTransferencia;
inline platform::RecordSet RsScript;
inline platform::RecordSet RsLista;

// The main window's box "Incluir no relatório", kept in step with it: printed checks
// and instalments are logged while it is ticked.
inline bool IncluiNoRelatorio = false;

// Back lines of the current check.
inline QString LinhaComentario1;
inline QString LinhaComentario2;
inline QString LinhaComentario3;

// Words, month name and today's date.
inline QString ValorExtenso;
inline QString NomeMes;
inline QString DataAtual;    // DDMMYY
inline QString MesAnoAtual;  // MMYY

// Sum of the listed checks not cancelled, in cents.
inline qint64 TotalCheques = 0;

// Layout positions handed to a graphic adjustment window.
inline QString PosL1, PosL2, PosL3, PosL4, PosL5, PosL6, PosL7, PosL8;
inline QString PosC1, PosC2, PosC3, PosC4, PosC5, PosC6, PosC7, PosC8, PosC9, PosC10, PosC11;

// Puts every shared value back as at start-up, closing the record sets. DirAplicacao
// and ArquivoIni are set from the application folder.
void resetSharedState();
