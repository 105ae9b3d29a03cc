/*
 * Common base of the bank-layout adjustment windows: it builds the panels, holds the markers and
 * moves them from the keyboard. A subclass passes its marker looks and rules to the constructor,
 * calls buildPanels and then addReadout for each read-out, and overrides marcadoresIniciais,
 * leituras, leiturasDoMarcador, layoutAceito and registro. Form_Load takes the register and its
 * code, builds and places the markers, and fills the read-outs. Keys on a marker go through
 * eventFilter to Text1_KeyDown, and OK writes the accepted layout back to the register as
 * three-digit strings.
 */
#include "banklayouts/AjusteBanco.h"

#include "banklayouts/RegistroBancos.h"
#include "platform/Controls.h"
#include "platform/Text.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using banklayout::kMarkerHeight;

namespace {

// Copies the widget's palette, changes the one role, and sets it back.
void setBackground(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(role, colour);
    w->setPalette(pal);
}

} // namespace

AjusteBanco::AjusteBanco(QWidget* parent, const QString& name, const QString& title,
                         const QList<MarkerLook>& looks, const QList<banklayout::MarkerRule>& rules)
    : platform::FormBase(parent), m_rules(rules), m_looks(looks) {
    setObjectName(name);
    setWindowTitle(title);
    setFont(platform::windowFont(8.25, true));
}

QFrame* AjusteBanco::buildPanels(int panelWidth, int pageTop, int titleWidth) {
    // The read-out panel is returned for the subclass to fill with captions and read-outs; the
    // page and button panels are kept by the base.
    QFrame* readouts = platform::raisedPanel(this, QStringLiteral("Panel3D2"), 0, 0, panelWidth, 1215);

    m_page = platform::raisedPanel(this, QStringLiteral("Panel3D1"), 0, pageTop, panelWidth, 4455);
    m_page->setAutoFillBackground(true);
    setBackground(m_page, QPalette::Window, QColor(192, 192, 192));
    Label3 = platform::label(m_page, QStringLiteral("Label3"), QStringLiteral("120 X 22"), 8520, 4080, 855,
                             255, Qt::AlignRight | Qt::AlignVCenter);
    // One QLineEdit per look, in order. Each one's events come to eventFilter, so keys and focus
    // changes on the markers are handled here.
    for (int i = 0; i < m_looks.size(); ++i) {
        auto* marker = new QLineEdit(QString::fromUtf8(m_looks[i].sample), m_page);
        marker->setObjectName(QStringLiteral("Text1_%1").arg(i));
        marker->setAlignment(m_looks[i].align);
        setBackground(marker, QPalette::Base, Qt::white);
        // Puts the cursor at the start so the beginning of the sample text is what shows.
        marker->setCursorPosition(0);
        platform::FormBase::setSelectAllOnEntry(marker, false);
        marker->installEventFilter(this);
        Text1 << marker;
    }

    QFrame* buttons = platform::raisedPanel(this, QStringLiteral("Panel3D4"), 0, 5640, 4695, 615);
    const QString captions[2] = {QStringLiteral("&OK"), QStringLiteral("&Cancelar")};
    for (int i = 0; i < 2; ++i) {
        Command3D1[i] = platform::button(buttons, QStringLiteral("Command3D1_%1").arg(i), captions[i],
                                         840 + i * 1560, 120, 1335, 375);
        // Index 0 is OK and 1 is Cancel; Command3D1_Click tells them apart by that index.
        connect(Command3D1[i], &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
    }
    Panel3D3 = platform::label(this, QStringLiteral("Panel3D3"), QString(), 4680, 5640, titleWidth, 615,
                               Qt::AlignCenter);
    Panel3D3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel3D5 = platform::label(this, QStringLiteral("Panel3D5"),
                               QStringLiteral(" Setas = Movimenta Campo | Tab ou Click = Seleciona Campo"), 0,
                               6240, panelWidth, 375);
    Panel3D5->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return readouts;
}

void AjusteBanco::addReadout(QFrame* panel, int index, int left, int top) {
    // Grows Label2 so read-outs can be added in any index order. Slots stay null until added, and
    // AtualizaPosicoes and setHighlight use every slot up to the highest index, so each of those
    // indices must be added.
    if (Label2.size() <= index) Label2.resize(index + 1);
    QLabel* readout = platform::label(panel, QStringLiteral("Label2_%1").arg(index), QString(), left, top,
                                      495, 255, Qt::AlignCenter);
    readout->setFrameStyle(QFrame::Box | QFrame::Plain);
    readout->setAutoFillBackground(true);
    AjusteGrade::lightReadout(readout, false);
    Label2[index] = readout;
}

void AjusteBanco::Form_Load() {
    RegistroBancos* reg = registro();
    // Kept with the bank code so that OK can later check it still has the same register showing
    // the same bank; with no register the code is empty and the title shows just " - ".
    m_register = reg;
    m_codigo = reg ? reg->codigo() : QString();
    Panel3D3->setText(m_codigo + QStringLiteral(" - ") + (reg ? reg->nome() : QString()));
    // Must come before PosicionaCampo, which reads the geometry from m_markers.
    m_markers = marcadoresIniciais();
    for (int i = 0; i < m_markers.size(); ++i)
        PosicionaCampo(i);
    AtualizaPosicoes();
    // Highlighted now: the focus reaches the marker only once the window is active.
    Text1[0]->setFocus();
    setHighlight(0, true);
}

// Marker widths in look order.
QList<int> AjusteBanco::larguras() const {
    QList<int> widths;
    for (const MarkerLook& look : m_looks)
        widths << look.width;
    return widths;
}

// Each handed-over string goes through AjusteGrade::positionOf, keeping the order given.
QList<int> AjusteBanco::posicoes(const QList<const QString*>& handedOver) {
    QList<int> positions;
    for (const QString* p : handedOver)
        positions << AjusteGrade::positionOf(*p);
    return positions;
}

// Default left edge taken from the marker's column on the grid; Ajusta overrides it.
int AjusteBanco::leftOf(int index) const {
    return AjusteGrade::leftOfColumn(m_markers[index].pos.column);
}

// Left edge from leftOf, top from the marker's line, the marker's width, and one fixed height for
// every marker.
QRect AjusteBanco::geometriaTwips(int index) const {
    const banklayout::Marker& m = m_markers[index];
    return QRect(leftOf(index), AjusteGrade::topOfLine(m.pos.line), m.width, kMarkerHeight);
}

void AjusteBanco::PosicionaCampo(int index) {
    const QRect r = geometriaTwips(index);
    platform::placeTwips(Text1[index], r.x(), r.y(), r.width(), r.height());
}

void AjusteBanco::AtualizaPosicoes() {
    const QList<int> values = leituras();
    // Stops at the shorter of the read-out values and Label2, so extra values are dropped.
    for (int i = 0; i < values.size() && i < Label2.size(); ++i)
        Label2[i]->setText(platform::formatInteger(values[i], QStringLiteral("000")));
}

void AjusteBanco::Text1_KeyDown(int index, int key) {
    // pressKey may move markers other than index, which is why all of them are placed again after
    // it.
    banklayout::pressKey(m_markers, m_rules, index, key);
    // Followers may have moved with their leader.
    for (int i = 0; i < m_markers.size(); ++i)
        PosicionaCampo(i);
    // The read-out numbers are refreshed only for arrow keys.
    if (AjusteGrade::isArrow(key)) AtualizaPosicoes();
}

void AjusteBanco::setHighlight(int index, bool focused) {
    // Lights (focused) or dims every read-out the subclass maps to this marker.
    for (int readout : leiturasDoMarcador(index))
        AjusteGrade::lightReadout(Label2[readout], focused);
}

// Only into the register window that opened this one, while it still shows that bank.
void AjusteBanco::Command3D1_Click(int index) {
    // Cancel closes without writing anything.
    if (index == 1) {
        close();
        return;
    }
    RegistroBancos* reg = m_register.data();
    // If the register window is gone or now shows another bank code, the window closes without
    // writing.
    if (!reg || reg->codigo() != m_codigo) {
        close();
        return;
    }
    // Tested before anything is copied: a refused OK leaves the register as it was.
    const std::optional<QList<int>> positions = layoutAceito(platform::leadingNumber(reg->codigo()) < 995);
    if (!positions) return;
    QStringList texts;
    for (int value : *positions)
        texts << platform::formatInteger(value, QStringLiteral("000"));
    // Each value goes as three zero-padded digits, so 7 becomes "007".
    reg->setPositions(texts);
    close();
}

bool AjusteBanco::eventFilter(QObject* watched, QEvent* event) {
    auto* marker = qobject_cast<QLineEdit*>(watched);
    // Anything that is not one of the markers gets index -1 and goes to the base filter.
    const int index = marker ? int(Text1.indexOf(marker)) : -1;
    if (index < 0) return FormBase::eventFilter(watched, event);
    const AjusteGrade::ItemEvent e = AjusteGrade::itemEvent(event);
    if (e.kind == AjusteGrade::ItemEvent::Key) {
        Text1_KeyDown(index, e.key);
        // An arrow is consumed so the line edit's cursor stays put, unless setasNoTexto lets it
        // through. Every other key is also passed to Text1_KeyDown and then still reaches the line
        // edit.
        return AjusteGrade::isArrow(e.key) && !setasNoTexto();
    }
    if (e.kind != AjusteGrade::ItemEvent::Other)
        setHighlight(index, e.kind == AjusteGrade::ItemEvent::FocusIn);
    return false;
}
