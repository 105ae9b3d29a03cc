/*
 * Prints a run of instalment checks one at a time on the kx4132 driver. For each check it asks for
 * the document, opens the serial port, prints and closes the port again. Cancel at the prompt or a
 * port that will not open ends the whole run. A refused print only warns and moves on. A printed
 * check is then either logged or dropped from the printer's own report, as IncluiNoRelatorio
 * decides.
 */
#include "issuing/PrintInstalments.h"

#include "foundation/CodePage.h"
#include "foundation/Globals.h"
#include "kx4132/Kx4132.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

void AvisaChequeNaoImpresso() {
    MsgBox(QStringLiteral("Problemas com a impressao do cheque"), platform::vbExclamation,
           QStringLiteral("Impressão do Cheque (") + QStringLiteral("000") + QStringLiteral(")"));
}

// Not for the report: the printer forgets its own entry of the check too.
void TiraDoRelatorioDaImpressora() {
    // Opens the port again, since ImprimeParcelas has already closed it after printing.
    kx4132::Driver& kx = kx4132::driver();
    kx.IniciaPorta(platform::toCp1252(PortaSerial));
    kx.CancelaRel(QByteArrayLiteral("U"));
    kx.FechaPorta();
}

void ImprimeParcelas(int count, const std::function<LinhaParcela(int)>& instalment) {
    using platform::toCp1252;
    using platform::trimBlanks;
    kx4132::Driver& kx = kx4132::driver();
    for (int i = 0; i < count; ++i) {
        // Instalments already printed stay printed. A count of zero or less never reaches this
        // prompt.
        if (MsgBox(QStringLiteral("Insira o Documento."), platform::vbOKCancel | platform::vbInformation,
                   QStringLiteral("Impressão do Cheque")) == platform::vbCancel)
            return;
        // The instalment is asked for only after the user confirms, with i running from 0 to
        // count-1.
        const LinhaParcela p = instalment(i);
        const QByteArray value = toCp1252(trimBlanks(p.valor));

        if (kx.IniciaPorta(toCp1252(PortaSerial)) != 1) {
            MsgBox(QStringLiteral("Problemas ao se comunicar com a impressora!\n"
                                  "Verifique a mesma e selecione \"OK\"!"),
                   platform::vbOKOnly);
            return;
        }
        // The value goes again as the sixth argument, where a normal check passes nothing.
        const qint16 answer =
            kx.ImprimeCheque(toCp1252(trimBlanks(p.banco)), value, ConverteTexto(trimBlanks(p.favorecido)),
                             ConverteTexto(trimBlanks(p.cidade)), toCp1252(p.data), value);
        // Closed before the answer is checked, so the port is closed on a failed print too.
        kx.FechaPorta();

        if (answer != 1) {
            AvisaChequeNaoImpresso();
            continue;
        }
        // Each printed check is either logged or removed from the printer's report, never both.
        if (IncluiNoRelatorio) {
            GravaParcelaNoLog(p);
            continue;
        }
        TiraDoRelatorioDaImpressora();
    }
}
