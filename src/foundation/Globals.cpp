/*
 * Hands out the application's named database connection and puts every shared global back to its
 * start-up value. Record sets are replaced by empty ones, file names are rebuilt from the
 * application folder, and options and hand-overs get the same values the header initialises them
 * with.
 */
#include "foundation/Globals.h"

#include "platform/AppFolder.h"

// Passing false returns the connection registered under kConnectionName without trying to open it.
QSqlDatabase BancoDados() { return QSqlDatabase::database(kConnectionName, false); }

void resetSharedState() {
    for (platform::RecordSet* rs : {&RsBancos, &RsFavorecido, &RsCidade, &RsLog, &RsTransferencia, &RsScript, &RsLista})
        *rs = platform::RecordSet();
    DirAplicacao = platform::applicationFolder();
    ArquivoIni = DirAplicacao + QStringLiteral("/KX41.ini");
    ArquivoBanco = QStringLiteral("KX41.MDB");
    PortaSerial.clear();
    PeriodoRelExc = 30;
    PeriodoCopExc = 30;
    OpcImpInv = 1;
    NumChequeObrig = 1;
    NumChkPgRel = 55;
    SobreInicial = 0;
    JanelaConfigurador = QStringLiteral("0");
    TipoPesquisa = 0;
    ResultadoPesquisa.clear();
    BancoAusente = 0;
    TabelaLista.clear();
    QtdRegistros = 0;
    TipoBanco = 0;
    IncluiNoRelatorio = false;
    LinhaComentario1.clear();
    LinhaComentario2.clear();
    LinhaComentario3.clear();
    ValorExtenso.clear();
    NomeMes.clear();
    DataAtual.clear();
    MesAnoAtual.clear();
    TotalCheques = 0;
    for (QString* p : {&PosL1, &PosL2, &PosL3, &PosL4, &PosL5, &PosL6, &PosL7, &PosL8, &PosC1, &PosC2, &PosC3,
                       &PosC4, &PosC5, &PosC6, &PosC7, &PosC8, &PosC9, &PosC10, &PosC11})
        p->clear();
}
