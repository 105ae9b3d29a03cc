/*
 * Builds the transfer-check adjustment window on AjusteBanco: seven markers, each with its own
 * pair of line and column read-outs, plus the transfer variants of the banklayout functions for
 * markers, read-outs and acceptance. Unlike Ajusta, it keeps the base's grid-based left edge,
 * accepts OK by testing the read-outs directly, and hands those read-outs back as the layout. It
 * also paints the window's own background grey, and lets arrow keys reach the marker text.
 */
#include "banklayouts/AjustaChequeTransferencia.h"

#include "banklayouts/BancTrans.h"
#include "foundation/Globals.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Entry i becomes marker Text1[i]; only the amount is right-aligned here.
const QList<AjusteBanco::MarkerLook>& looks() {
    static const QList<AjusteBanco::MarkerLook> l = {
        {"    #9.999,99#", 1335, Qt::AlignRight},
        {"Nove Mil, Novecentos e Noventa e Nove Reais", 4335, Qt::AlignLeft},
        {"e Noventa e Nove CentavosXXXXXXXXXXXXXXX", 4335, Qt::AlignLeft},
        {"Cidade Modelo", 1010, Qt::AlignLeft},
        {"09/06/2000", 1095, Qt::AlignLeft},
        {"Agencia", 1010, Qt::AlignLeft},
        {"Nº Conta", 1010, Qt::AlignLeft},
    };
    return l;
}

} // namespace

AjustaChequeTransferencia::AjustaChequeTransferencia(QWidget* parent)
    : AjusteBanco(parent, QStringLiteral("AjustaChequeTransferencia"),
                  QStringLiteral("Ajuste Gráfico para Cheque Transferência"), looks(),
                  banklayout::transferRules()) {
    QFrame* panel = buildPanels(9735, 1200, 5055);

    const struct {
        const char* caption;
        int captionLeft, readoutLeft, top;
        // Index of the row's line read-out; its column read-out is 7 + item.
        int item;
    } rows[] = {
        {"Valor Numérico:", 120, 1560, 360, 0},  {"Valor Extenso1:", 120, 1560, 720, 1},
        {"Valor Extenso2:", 2880, 4320, 360, 2}, {"Cidade...........:", 2880, 4320, 720, 3},
        {"Data......:", 5520, 6405, 360, 4},     {"Agência.:", 5520, 6405, 720, 5},
        {"Nº Conta.:", 7560, 8520, 360, 6},
    };
    for (const auto& r : rows) {
        platform::label(panel, QStringLiteral("Label1"), QString::fromUtf8(r.caption), r.captionLeft, r.top,
                        r.readoutLeft - r.captionLeft - 60, 255, Qt::AlignRight | Qt::AlignVCenter);
        addReadout(panel, r.item, r.readoutLeft, r.top);
        // The column read-out sits 570 right of the line read-out in the 6405 column and 600 right
        // elsewhere; Data at 6405 puts it at 6975, and Valor Numérico at 1560 puts it at 2160.
        addReadout(panel, 7 + r.item, r.readoutLeft + (r.readoutLeft == 6405 ? 570 : 600), r.top);
    }
    // "Lin / Col" headers at these three lefts, on the row above the read-outs.
    for (int left : {1680, 4560, 6600})
        platform::label(panel, QStringLiteral("Label1"), QStringLiteral("Lin / Col"), left, 120, 855, 255,
                        Qt::AlignCenter);

    QList<QWidget*> chain;
    // Tab order: amount, both words lines, agency, account, city, date, then OK and Cancel.
    for (int i : {0, 1, 2, 5, 6, 3, 4})
        chain << Text1[i];
    chain << Command3D1[0] << Command3D1[1];
    platform::setTabChain(chain);
    setFixedClientSizeTwips(9795, 6675);
    // Makes the whole window grey, the same grey the base gives the page panel.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
}

QList<banklayout::Marker> AjustaChequeTransferencia::marcadoresIniciais() const {
    // Seven line strings, then seven column strings, in that order.
    return banklayout::transferMarkers(posicoes({&PosL1, &PosL2, &PosL3, &PosL4, &PosL5, &PosL6, &PosL7,
                                                 &PosC1, &PosC2, &PosC3, &PosC4, &PosC5, &PosC6, &PosC7}),
                                       larguras());
}

QList<int> AjustaChequeTransferencia::leituras() const {
    return banklayout::transferReadouts(m_markers);
}

QList<int> AjustaChequeTransferencia::leiturasDoMarcador(int index) const {
    // For example marker 4 (date) lights read-outs 4 and 11.
    return {index, 7 + index};
}

// When testa is false, the read-outs are taken as they stand without any check; either way the
// layout returned is the read-outs themselves.
std::optional<QList<int>> AjustaChequeTransferencia::layoutAceito(bool testa) const {
    const QList<int> readouts = leituras();
    if (testa && !banklayout::transferAccepted(readouts)) {
        MsgBox(
            QStringLiteral("Há problemas com relação ao posicionamento dos campos.") + QStringLiteral("\r") +
                QStringLiteral("O valor mínimo entre os campos que estão na mesma linha é de 15 colunas.") +
                QStringLiteral("\r") +
                QStringLiteral("Por favor, verifique se esses valores estão sendo respeitados."),
            platform::vbExclamation, QStringLiteral("Ajuste Gráfico Incorreto"));
        return std::nullopt;
    }
    return readouts;
}

// The open BancTrans form, or null, which the base handles.
RegistroBancos* AjustaChequeTransferencia::registro() const {
    return platform::Forms::find<BancTrans>();
}
