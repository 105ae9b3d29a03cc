#include "foundation/LeGravaIni.h"

#include "foundation/Globals.h"
#include "platform/MessageBox.h"
#include "platform/ProfileIni.h"
#include "platform/Text.h"

#include <QFileInfo>

namespace {

// The callers' read buffer: one place is taken by the closing NUL.
constexpr int kReadBuffer = 160;
const QString kAbsent = QStringLiteral("-2");
// Passing the empty text reads, so a truly empty value is asked for with this marker.
const QString kEmptyValue = QStringLiteral("*%*");

} // namespace

QString LeGravaIni(const QString& Secao, const QString& Chave, const QString& Valor) {
    if (Valor.isEmpty()) {
        const QString stored = platform::readProfileString(ArquivoIni, Secao, Chave, kAbsent);
        // Callers tell an absent key by "-2", so anything that begins like it reads as absent.
        if (platform::leadingNumber(platform::left(stored, 2)) == -2) return kAbsent;
        return platform::left(stored, kReadBuffer - 1);
    }
    const QString value = Valor == kEmptyValue ? QString() : Valor;
    return platform::writeProfileString(ArquivoIni, Secao, Chave, value) ? QStringLiteral("1")
                                                                         : QStringLiteral("0");
}

bool GravaIniAvisando(const QString& Secao, const QString& Chave, const QString& Valor) {
    if (LeGravaIni(Secao, Chave, Valor) == QStringLiteral("1")) return true;
    AvisaIniNaoGravado();
    return false;
}

void AvisaIniNaoGravado() {
    MsgBox(QStringLiteral("Não foi possível gravar no arquivo de configuração ") +
               QFileInfo(ArquivoIni).fileName() + QStringLiteral(". A alteração não foi guardada."),
           platform::vbExclamation, QStringLiteral("Erro"));
}
