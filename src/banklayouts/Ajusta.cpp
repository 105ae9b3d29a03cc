/*
 * Builds the normal-check adjustment window on top of AjusteBanco and supplies its check-specific
 * parts: the marker samples and widths, the layout of the read-out panel, which read-outs each
 * marker lights, and the test that decides whether OK is accepted. The thirteen handed-over PosL
 * and PosC strings become positions through posicoes. The banklayout normal* functions then turn
 * those positions into markers, read-outs, left edges and the final layout.
 */
#include "banklayouts/Ajusta.h"

#include "banklayouts/Bancos.h"
#include "foundation/Globals.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Entry i becomes marker Text1[i], shows its sample text at first, and gives its width to
// marcadoresIniciais through larguras.
const QList<AjusteBanco::MarkerLook>& looks() {
    static const QList<AjusteBanco::MarkerLook> l = {
        {"    #9.999,99#", 1335, Qt::AlignLeft},
        {"Nove Mil, Novecentos e Noventa e Nove Reais", 4335, Qt::AlignLeft},
        {"e Noventa e Nove CentavosXXXXXXXXXXXXXXX", 4335, Qt::AlignLeft},
        {"Fulano de Tal", 1935, Qt::AlignLeft},
        {"Cidade Modelo", 1335, Qt::AlignLeft},
        {"16", 375, Qt::AlignLeft},
        {"Junho", 975, Qt::AlignLeft},
        {"99", 375, Qt::AlignLeft},
    };
    return l;
}

} // namespace

Ajusta::Ajusta(QWidget* parent)
    : AjusteBanco(parent, QStringLiteral("Ajusta"), QStringLiteral("Ajuste Gráfico / Cheque"), looks(),
                  banklayout::normalRules()) {
    // Arguments: the panels' width, the top of the page panel, and the width of the title panel
    // beside the buttons.
    QFrame* panel = buildPanels(9615, 1185, 4935);

    // Four groups of read-outs in two rows; the last two groups' date read-outs show
    // only a column.
    const struct {
        const char* caption;
        int group, row;
        int lineReadout; // -1: a column only
        // Index into Label2 of the read-out that shows this marker's column.
        int columnReadout;
    } rows[] = {
        {"Valor Numérico:", 0, 0, 0, 5},   {"Valor Extenso1:", 0, 1, 1, 6}, {"Valor Extenso2:", 1, 0, 2, 7},
        {"Favorecido......:", 1, 1, 3, 8}, {"Cidade....:", 2, 0, 4, 9},     {"Dia.........:", 2, 1, -1, 10},
        {"Mes..:", 3, 0, -1, 11},          {"Ano..:", 3, 1, -1, 12},
    };
    const int captionLeft[4] = {120, 2880, 5520, 7560};
    const int readoutLeft[4] = {1560, 4320, 6405, 8520};
    for (const auto& r : rows) {
        // Row 0 sits at 360 and row 1 at 720, in the same units the captions' lefts use.
        const int top = 360 + r.row * 360;
        platform::label(panel, QStringLiteral("Label1"), QString::fromUtf8(r.caption), captionLeft[r.group],
                        top, readoutLeft[r.group] - captionLeft[r.group] - 60, 255,
                        Qt::AlignRight | Qt::AlignVCenter);
        // In groups 0 to 2 the column read-out sits 570 right of the line read-out (group 0: line
        // at 1560, column at 2130). Group 3 has only a column read-out, so it takes the group's
        // left edge.
        const int columnLeft = readoutLeft[r.group] + (r.group < 3 ? 570 : 0);
        if (r.lineReadout >= 0) addReadout(panel, r.lineReadout, readoutLeft[r.group], top);
        addReadout(panel, r.columnReadout, columnLeft, top);
    }
    // Header over each group: "Lin / Col" spanning both read-outs for the first three groups, and
    // "Col" over the narrower last group.
    for (int g = 0; g < 4; ++g)
        platform::label(panel, QStringLiteral("Label1"),
                        g < 3 ? QStringLiteral("Lin / Col") : QStringLiteral("Col"), readoutLeft[g], 120,
                        g < 3 ? 1065 : 495, 255, Qt::AlignCenter);

    // Tab order: the markers in index order, then OK and Cancel.
    QList<QWidget*> chain;
    for (QLineEdit* marker : Text1)
        chain << marker;
    chain << Command3D1[0] << Command3D1[1];
    platform::setTabChain(chain);
    setFixedClientSizeTwips(9660, 6675);
}

QList<banklayout::Marker> Ajusta::marcadoresIniciais() const {
    return banklayout::normalMarkers(posicoes({&PosL1, &PosL2, &PosL3, &PosL4, &PosL5, &PosC1, &PosC2, &PosC3,
                                               &PosC4, &PosC5, &PosC6, &PosC7, &PosC8}),
                                     larguras());
}

QList<int> Ajusta::leituras() const {
    return banklayout::normalReadouts(m_markers);
}

// Returns the line read-out and the column read-out 5 + index. For example marker 6 (month) lights
// 4 and 11; the panel has no line read-out of its own for month, so it shares the city's line
// read-out 4.
QList<int> Ajusta::leiturasDoMarcador(int index) const {
    // The date markers stand on the city's line.
    return {index <= 4 ? index : 4, 5 + index};
}

// Overrides the base's grid-based left edge with banklayout::normalLeft over all the markers.
int Ajusta::leftOf(int index) const {
    return banklayout::normalLeft(m_markers, index);
}

// normalLayout failing refuses OK whatever testa says; with testa set, normalOrderAccepted must
// also pass. A refusal shows the message and returns nullopt, and the base then leaves the
// register untouched.
std::optional<QList<int>> Ajusta::layoutAceito(bool testa) const {
    const std::optional<QList<int>> layout = banklayout::normalLayout(leituras());
    if (!layout || (testa && !banklayout::normalOrderAccepted(m_markers))) {
        MsgBox(QStringLiteral("Algum erro relacionado a posição dos campos foi detectado.") +
                   QStringLiteral("\r") +
                   QStringLiteral("Verifique se os mesmos estão corretos, ou pressione a tecla Cancelar."),
               platform::vbOKOnly, QStringLiteral("Ajuste Gráfico Incorreto"));
        return std::nullopt;
    }
    return layout;
}

// The open Bancos form, if there is one; Form_Load and Command3D1_Click both handle a null
// register.
RegistroBancos* Ajusta::registro() const {
    return platform::Forms::find<Bancos>();
}
