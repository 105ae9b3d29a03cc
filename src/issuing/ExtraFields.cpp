#include "issuing/ExtraFields.h"

#include "foundation/LeGravaIni.h"
#include "kx4132/Kx4132.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kSecao = QStringLiteral("FrenteInfo");

constexpr qint64 kUltimaLinha = 20;
constexpr qint64 kUltimaColuna = 120;

qint64 readPosition(const QString& key) {
    const double number = platform::leadingNumber(LeGravaIni(kSecao, key, QString()));
    // nearbyint under the default rounding mode sends halves to the even neighbour.
    const double rounded = std::nearbyint(number);
    // A stored text of many digits would not fit even 64 bits; such a value is refused
    // anyway, so it only needs to stay far outside 16 bits.
    constexpr double kFar = 1e15;
    return static_cast<qint64>(std::clamp(rounded, -kFar, kFar));
}

} // namespace

QString extraFieldKey(int n, const QString& suffix) {
    return QStringLiteral("Campo0") + QString::number(n) + suffix;
}

ExtraFieldPosition readExtraFieldPosition(int n) {
    return {readPosition(extraFieldKey(n, QStringLiteral("Lin"))),
            readPosition(extraFieldKey(n, QStringLiteral("Col")))};
}

bool fitsPrinterPosition(qint64 value) {
    return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
}

int ImprimeCamposExtras(const std::array<QString, 3>& textos) {
    const QString titulo = QStringLiteral("Impressão do Cheque");
    std::array<ExtraFieldPosition, 3> posicoes;
    // Composed as every text for the printer is, so that a letter typed as letter and
    // accent goes as one byte and is measured as one column.
    std::array<QString, 3> compostos;
    for (int n = 0; n < 3; ++n)
        compostos[n] = textos[n].normalized(QString::NormalizationForm_C);
    for (int n = 0; n < 3; ++n) {
        posicoes[n] = readExtraFieldPosition(n);
        const QString& texto = compostos[n];
        if (texto.isEmpty()) continue;
        const ExtraFieldPosition& p = posicoes[n];
        const qint64 campo = n + 1;
        if (p.line == kPosicaoAusente || p.column == kPosicaoAusente) {
            MsgBox(QStringLiteral("Valores de posicao nao cadastrados na impressao do campo") +
                       platform::str(campo) + QStringLiteral("!") + QStringLiteral("\n"),
                   platform::vbOKOnly, titulo);
            return -4;
        }
        const qint64 tamanho = texto.size();
        if (!fitsPrinterPosition(p.line) || !fitsPrinterPosition(p.column) || p.line > kUltimaLinha ||
            p.column + tamanho + 1 > kUltimaColuna) {
            MsgBox(QStringLiteral("Valores de posicao incorretos na impressao do campo") +
                       platform::str(campo) + QStringLiteral("!") + QStringLiteral("\n") +
                       QStringLiteral("Linha =") + platform::str(p.line) + QStringLiteral(" e Coluna = ") +
                       platform::str(p.column) + QStringLiteral(" + texto de tamanho ") +
                       platform::str(tamanho) + QStringLiteral("!"),
                   platform::vbOKOnly, titulo);
            return -4;
        }
    }
    for (int n = 0; n < 3; ++n) {
        if (compostos[n].isEmpty()) continue;
        // The driver keeps each field for the next check; its answer tells nothing useful here.
        kx4132::driver().ImprimeCampoX(static_cast<qint16>(n + 1), static_cast<qint16>(posicoes[n].line),
                                       static_cast<qint16>(posicoes[n].column),
                                       platform::toCp1252(compostos[n]));
    }
    return 1;
}
