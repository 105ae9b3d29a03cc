#include "issuing/CheckLog.h"

#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <QLoggingCategory>
#include <functional>
#include <limits>

Q_LOGGING_CATEGORY(lcCheckLog, "kx41.checklog")

QString ProximoIndex() {
    if (RsLog.RecordCount() > 0) {
        RsLog.MoveFirst();
        if (!RsLog.field(QStringLiteral("Codigo")).isEmpty()) {
            RsLog.MoveLast();
            // A hand-edited Index out of range reads as no number, 0; the largest has no next.
            const qint64 last =
                platform::leadingWholeNumber(RsLog.field(QStringLiteral("Index"))).value_or(0);
            if (last < std::numeric_limits<qint64>::max())
                return platform::formatInteger(last + 1, QStringLiteral("0000000000"));
        }
    }
    return QStringLiteral("0000000001");
}

QString FormataVCH(const QString& valorCampo) {
    const std::optional<qint64> cents = platform::parseAmountCents(valorCampo);
    if (!cents) return platform::trimBlanks(valorCampo);
    return platform::trimBlanks(platform::formatCents(*cents, QStringLiteral("###########.##")));
}

void AvisaChequeNaoRegistrado() {
    MsgBox(QStringLiteral("O cheque foi impresso, mas não pôde ser incluído no relatório."),
           platform::vbExclamation, QStringLiteral("Impressão do Cheque"));
}

namespace {

// Opens the log, gives the new row the next Index, has fill set its fields, stores the
// row and closes the log again. A row not stored is told once the log is closed, so the
// message box holds no record set open.
bool acrescentaAoLog(const std::function<void(const QString& index)>& fill) {
    // The next Index needs only the first and the last row: two lookups by row id,
    // whatever the log holds.
    if (AbreLog(QStringLiteral("WHERE rowid IN ((SELECT min(rowid) FROM Log), (SELECT max(rowid) FROM Log)) "
                               "ORDER BY rowid")) == -2) {
        AvisaChequeNaoRegistrado();
        return false;
    }
    const QString index = ProximoIndex();
    RsLog.AddNew();
    fill(index);
    const bool stored = RsLog.Update();
    if (!stored) {
        qCWarning(lcCheckLog) << "check not logged:" << RsLog.lastError();
        RsLog.CancelUpdate();
    }
    FechaBanco(0, 0, 0, 1);
    if (!stored) AvisaChequeNaoRegistrado();
    return stored;
}

} // namespace

bool GravaChequeNoLog(const LinhaLog& dados) {
    return acrescentaAoLog([&dados](const QString& index) {
        RsLog.setField(QStringLiteral("Comentario"), dados.comentario1);
        RsLog.setField(QStringLiteral("Comentario1"), dados.comentario2);
        RsLog.setField(QStringLiteral("Comentario2"), dados.comentario3);
        RsLog.setField(QStringLiteral("StCancel"), QStringLiteral(" "));
        RsLog.setField(QStringLiteral("Codigo"), platform::right(index, 5));
        RsLog.setField(QStringLiteral("Banco"), dados.banco);
        RsLog.setField(QStringLiteral("V_CH"), FormataVCH(dados.valor));
        RsLog.setField(QStringLiteral("Favor"), dados.favorecido);
        RsLog.setField(QStringLiteral("Local"), dados.cidade);
        RsLog.setField(QStringLiteral("Data"), dados.data);
        RsLog.setField(QStringLiteral("Index"), index);
        RsLog.setField(QStringLiteral("NRCH"),
                       dados.numeroCheque.isEmpty() ? QStringLiteral(" ") : dados.numeroCheque);
    });
}

bool GravaParcelaNoLog(const LinhaParcela& dados) {
    return acrescentaAoLog([&dados](const QString& index) {
        const QString codigo = platform::right(index, 5);
        RsLog.setField(QStringLiteral("Codigo"), codigo);
        RsLog.setField(QStringLiteral("Banco"), dados.banco);
        RsLog.setField(QStringLiteral("V_CH"), dados.valor);
        RsLog.setField(QStringLiteral("Favor"), dados.favorecido);
        RsLog.setField(QStringLiteral("Local"), dados.cidade);
        RsLog.setField(QStringLiteral("Data"), dados.data);
        RsLog.setField(QStringLiteral("Index"), index);
        RsLog.setField(QStringLiteral("NRCH"),
                       dados.numeroCheque.isEmpty() ? QStringLiteral("SEQ:") + codigo : dados.numeroCheque);
    });
}
