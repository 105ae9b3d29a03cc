#include "foundation/PrinterProcedures.h"

#include "foundation/CodePage.h"
#include "foundation/Globals.h"
#include "kx4132/Kx4132.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

namespace {
StatusIndicator* g_indicator = nullptr;
}

void setStatusIndicator(StatusIndicator* indicator) {
    g_indicator = indicator;
}

StatusIndicator* statusIndicator() {
    return g_indicator;
}

void AnimaIndicador(int flag) {
    if (flag == 0 || !g_indicator) return;
    g_indicator->setColour(kIndicatorGreen);
    // Nothing repaints in between: the operator only ever sees it end red.
    for (int i = 0; i <= 100; i += 2) {
        if (i > 60 && i < 80) g_indicator->setColour(kIndicatorYellow);
        if (i > 80) g_indicator->setColour(kIndicatorRed);
    }
}

bool ImprimeTexto(const QString& Texto, int Modo) {
    kx4132::Driver& kx = kx4132::driver();
    AnimaIndicador(1);
    if (kx.IniciaPorta(platform::toCp1252(PortaSerial)) == 0) {
        MsgBox(QStringLiteral("Erro de comunicação com a impressora."), platform::vbCritical);
        return false;
    }
    kx.TravaDoc(1);
    const bool sent = kx.FormataTX(ConverteTexto(Texto), static_cast<qint16>(Modo), 0, 0, 0, 0) == 1;
    // The page goes to paper when it is released or the port closes; a refusal there is
    // as much a failed print as a refused text, and told the same way, once.
    const bool released = kx.TravaDoc(0) == 1;
    const bool closed = kx.FechaPorta() == 1;
    const bool printed = sent && released && closed;
    if (!printed)
        MsgBox(QStringLiteral("Erro ao enviar as informações para a impressora."), platform::vbCritical);
    AnimaIndicador(0);
    return printed;
}
