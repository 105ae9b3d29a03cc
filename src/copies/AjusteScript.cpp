/*
 * Runs the window that adjusts a check-copy layout by hand: eleven sample fields on a page panel,
 * each moved with the arrow keys, with its line and column shown in Label2 read-outs. Form_Load
 * reads the positions from the PosL/PosC hand-over strings through scriptlayout and places each
 * field in twips, kept in m_left and m_top. Every arrow press recomputes the read-outs from those
 * twips. OK tests the read-outs with scriptlayout::checkLayout and, when they are accepted, copies
 * them into the Script register's boxes. The Dia, Mes and Ano fields are kept on Cidade's line.
 */
#include "copies/AjusteScript.h"

#include "copies/Script.h"
#include "copies/ScriptLogic.h"
#include "foundation/Globals.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <cmath>

using platform::placeTwips;
using platform::raisedPanel;
using scriptlayout::Item;

namespace {

constexpr int kFields = 11;
constexpr int kCidade = 4;
constexpr int kFieldHeight = 285;

// One row per mock field. lineReadout and columnReadout index Label2, lineBox and columnBox index
// the Script register's Text1, and line and column point to the hand-over strings read at load.
struct MockItem {
    const char* caption; // of its read-outs
    const char* sample;
    int width;     // twips
    QString* line; // hand-over texts
    QString* column;
    int lineReadout; // Label2 index
    int columnReadout;
    int lineBox; // register window boxes that take the positions back; -1 none
    int columnBox;
};

// By mock field index. Dia, Mês and Ano stand on Cidade's line and read-out.
const MockItem kItems[kFields] = {
    {"Valor:", "    #9.999,99#", 1335, &PosL1, &PosC1, 0, 5, 2, 10},
    {"Extenso1:", "Nove Mil, Novecentos e Noventa e Nove Reais", 4335, &PosL2, &PosC2, 1, 6, 3, 11},
    {"Extenso2:", "e Noventa e Nove CentavosXXXXXXXXXXXXXXX", 4335, &PosL3, &PosC3, 2, 7, 4, 12},
    {"Favorecido:", "MARIA APARECIDA", 1935, &PosL4, &PosC4, 3, 8, 7, 15},
    {"Cidade:", "CAMPINAS", 1215, &PosL5, &PosC5, 4, 9, 8, 16},
    {"Dia:", "14", 375, &PosL5, &PosC6, 4, 10, -1, 18},
    {"Mes:", "Agosto", 975, &PosL5, &PosC7, 4, 11, -1, 19},
    {"Ano:", "2000", 495, &PosL5, &PosC8, 4, 12, -1, 20},
    {"Banco:", "099 - BANCO PIRACICABA DE  BOIOTÁ", 3015, &PosL6, &PosC9, 15, 16, 5, 13},
    {"Comentário:", "      COMENTARIO1 - DETALHES - INFORMAÇÕES SOBRE O CHEQUE", 5535, &PosL8, &PosC11, 17,
     18, 9, 17},
    {"Nº Cheque:", "CH.No. 012345 ", 1575, &PosL7, &PosC10, 13, 14, 6, 14},
};

// The mock field of each item of the overlap test, by scriptlayout::Item.
const int kTestedField[scriptlayout::kTestedItems] = {0, 8, 3, 4, 10, 5, 6, 7};

// For Dia, Mes and Ano the line read-out is Cidade's, so only their column read-out is written for
// them.
bool isDate(int index) {
    return index >= 5 && index <= 7;
}

// The size legend's double-headed arrows (Line1..Line10); only decoration.
class SizeArrows : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // This only draws. The arrows' lengths follow the widget's size, and each head is 120 twips
    // long and half that wide.
    void paintEvent(QPaintEvent*) override {
        using platform::twips;
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1));
        const int head = twips(120);
        // Horizontal, 80 columns.
        const int hy = twips(300);
        const int hx0 = twips(60), hx1 = width() - twips(60);
        p.drawLine(hx0, hy, hx1, hy);
        p.drawLine(hx0, hy, hx0 + head, hy - head / 2);
        p.drawLine(hx0, hy, hx0 + head, hy + head / 2);
        p.drawLine(hx1, hy, hx1 - head, hy - head / 2);
        p.drawLine(hx1, hy, hx1 - head, hy + head / 2);
        // Vertical, 21 lines.
        const int vx = width() / 2;
        const int vy0 = twips(960), vy1 = height() - twips(420);
        p.drawLine(vx, vy0, vx, vy1);
        p.drawLine(vx, vy0, vx - head / 2, vy0 + head);
        p.drawLine(vx, vy0, vx + head / 2, vy0 + head);
        p.drawLine(vx, vy1, vx - head / 2, vy1 - head);
        p.drawLine(vx, vy1, vx + head / 2, vy1 - head);
    }
};

} // namespace

// The window is built whole here; the layout is loaded only by Form_Load.
AjusteScript::AjusteScript(QWidget* parent) : platform::FormBase(parent) {
    setObjectName(QStringLiteral("AjusteScript"));
    setWindowTitle(QStringLiteral("Ajuste Gráfico do Layout de Cópia do Cheque"));
    setFont(platform::windowFont());
    buildWindow();
    setFixedClientSizeTwips(9135, 6645);
}

void AjusteScript::buildWindow() {
    QFrame* ssPanel1 = raisedPanel(this, QStringLiteral("SSPanel1"), 0, 0, 9135, 1215);

    // Five groups of read-outs; each row is a caption, then its line and column read-outs.
    const int groups[5][3] = {{0, 1, -1}, {2, 3, -1}, {8, 10, -1}, {4, 9, -1}, {5, 6, 7}};
    // Groups sit 1800 twips apart starting from 90, so group 2 at 3690 shows Banco and Nº Cheque.
    // The fifth group, the dates, has three rows and only column read-outs.
    for (int g = 0; g < 5; ++g) {
        const int gx = 90 + g * 1800;
        const bool datesOnly = g == 4;
        QLabel* heading = platform::label(ssPanel1, QStringLiteral("Label1"),
                                          datesOnly ? QStringLiteral("Col") : QStringLiteral("Lin / Col"),
                                          gx + 1050, 60, datesOnly ? 360 : 750, 255, Qt::AlignCenter);
        heading->setFont(platform::windowFont(8.25, true));
        const int rows = datesOnly ? 3 : 2;
        for (int r = 0; r < rows; ++r) {
            const int item = groups[g][r];
            const int top = datesOnly ? 345 + r * 285 : 405 + r * 360;
            platform::label(ssPanel1, QString(), QString::fromUtf8(kItems[item].caption), gx, top, 1005, 255,
                            Qt::AlignRight | Qt::AlignVCenter);
            const int readouts[2] = {kItems[item].lineReadout, kItems[item].columnReadout};
            // For the date group k starts at 1, so no line read-out is made and their lineReadout
            // stays Cidade's label.
            for (int k = datesOnly ? 1 : 0; k < 2; ++k) {
                QLabel* readout =
                    platform::label(ssPanel1, QStringLiteral("Label2_%1").arg(readouts[k]), QString(),
                                    gx + (datesOnly ? 1050 : 1050 + k * 390), top, 360, 255, Qt::AlignCenter);
                readout->setFont(platform::windowFont(8.25, true));
                readout->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                readout->setAutoFillBackground(true);
                QPalette pal = readout->palette();
                pal.setColor(QPalette::WindowText, Qt::black);
                readout->setPalette(pal);
                AjusteGrade::lightReadout(readout, false);
                // Label2 is indexed by read-out number, not by creation order.
                Label2[readouts[k]] = readout;
            }
        }
    }

    m_panel3D1 = raisedPanel(this, QStringLiteral("Panel3D1"), 0, 1200, 9135, 4455);
    auto* arrows = new SizeArrows(m_panel3D1);
    placeTwips(arrows, 6360, 240, 2520, 4080);
    QLabel* label27 = platform::label(m_panel3D1, QStringLiteral("Label27"), QStringLiteral("80"), 7320, 600,
                                      600, 315, Qt::AlignCenter);
    QLabel* label3 = platform::label(m_panel3D1, QStringLiteral("Label3"), QStringLiteral("21"), 7320, 3960,
                                     600, 315, Qt::AlignCenter);
    for (QLabel* number : {label27, label3}) {
        number->setFont(platform::windowFont(12, true));
        QPalette pal = number->palette();
        pal.setColor(QPalette::WindowText, Qt::red);
        number->setPalette(pal);
    }

    for (int i = 0; i < kFields; ++i) {
        auto* field = new QLineEdit(QString::fromUtf8(kItems[i].sample), m_panel3D1);
        field->setObjectName(QStringLiteral("Text1_%1").arg(i));
        QPalette pal = field->palette();
        pal.setColor(QPalette::Base, Qt::white);
        field->setPalette(pal);
        // The sample shows from its start, as the cursor entering it leaves it.
        field->setCursorPosition(0);
        platform::FormBase::setSelectAllOnEntry(field, false);
        field->installEventFilter(this);
        Text1[i] = field;
        // Each field is placed from m_left and m_top as they stand now; CarregaLayout places every
        // field again on load.
        placeField(i);
    }

    QFrame* panel3D4 = raisedPanel(this, QStringLiteral("Panel3D4"), 0, 5640, 4215, 615);
    const QString captions[] = {QStringLiteral("&OK"), QStringLiteral("&Cancelar")};
    for (int i = 0; i < 2; ++i) {
        Command3D1[i] = platform::button(panel3D4, QStringLiteral("Command3D1_%1").arg(i), captions[i],
                                         720 + i * 1560, 120, 1335, 375);
        connect(Command3D1[i], &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
    }

    Panel3D3 =
        platform::label(this, QStringLiteral("Panel3D3"), QString(), 4200, 5640, 4935, 615, Qt::AlignCenter);
    Panel3D3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel3D3->setFont(platform::windowFont(8.25, true));

    Panel3D5 = platform::label(this, QStringLiteral("Panel3D5"),
                               QStringLiteral(" Setas = Movimenta Campo | Tab ou Click = Seleciona Campo"), 0,
                               6240, 9135, 435);
    Panel3D5->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    // The tab order runs Cancelar, OK, then Ano back down to Valor, then Banco, Comentário and Nº
    // Cheque.
    const int fieldOrder[kFields] = {7, 6, 5, 4, 3, 2, 1, 0, 8, 9, 10};
    QList<QWidget*> chain{Command3D1[1], Command3D1[0]};
    for (int i : fieldOrder)
        chain << Text1[i];
    platform::setTabChain(chain);
}

void AjusteScript::Form_Load() {
    CarregaLayout();
    Command3D1[1]->setFocus();
}

void AjusteScript::CarregaLayout() {
    Script* reg = platform::Forms::find<Script>();
    // The register is remembered so that writeBack can tell another Script window from this one.
    m_register = reg;
    m_codigo = reg ? reg->Text1[0]->text() : QString();
    const QString nome = reg ? reg->Text1[1]->text() : QString();
    Panel3D3->setText(m_codigo + QStringLiteral(" - ") + nome);

    for (int i = 0; i < kFields; ++i)
        PosicionaCampo(i, scriptlayout::positionOf(*kItems[i].column),
                       scriptlayout::positionOf(*kItems[i].line));
    AtualizaPosicoes();
}

void AjusteScript::PosicionaCampo(int Indice, int Coluna, int Linha) {
    // Any index outside the eleven fields is ignored.
    if (Indice < 0 || Indice >= kFields) return;
    m_left[Indice] = scriptlayout::leftOfColumn(Coluna);
    m_top[Indice] = scriptlayout::topOfLine(Linha);
    placeField(Indice);
}

void AjusteScript::placeField(int index) {
    placeTwips(Text1[index], m_left[index], m_top[index], kItems[index].width, kFieldHeight);
}

void AjusteScript::AtualizaPosicoes() {
    for (int i = 0; i < kFields; ++i) {
        Label2[kItems[i].columnReadout]->setText(
            scriptlayout::readoutText(scriptlayout::columnAt(m_left[i])));
        // The dates share Cidade's line read-out, which Cidade writes itself.
        if (!isDate(i))
            Label2[kItems[i].lineReadout]->setText(scriptlayout::readoutText(scriptlayout::lineAt(m_top[i])));
    }
}

int AjusteScript::ValidaLayout() {
    // The layout as the read-outs show it.
    auto shown = [this](int readout) {
        // Read-outs are taken back from their text and rounded, so the test sees exactly what the
        // window shows.
        return int(std::lround(platform::leadingNumber(Label2[readout]->text())));
    };
    scriptlayout::LayoutPlaces places;
    for (int k = 0; k < scriptlayout::kTestedItems; ++k) {
        const MockItem& item = kItems[kTestedField[k]];
        places[k] = {shown(item.lineReadout), shown(item.columnReadout)};
    }
    const auto problem = scriptlayout::checkLayout(places);
    // Returns 1 when checkLayout finds nothing; otherwise it shows the message, focuses the blamed
    // item's field and returns 0.
    if (!problem) return 1;
    MsgBox(problem->message, platform::vbExclamation, QStringLiteral("Layout de Cópia"));
    // problem->blamed is a scriptlayout::Item, mapped back to its field through kTestedField.
    const int blamed = kTestedField[int(problem->blamed)];
    Text1[blamed]->setFocus();
    // A real box took the window's activation, so this focus arrives as a window change
    // that the focus-in rule ignores.
    setHighlight(blamed, true);
    return 0;
}

void AjusteScript::Command3D1_Click(int index) {
    // OK writes back only after validation returns 1, and a refused layout leaves the window open;
    // Cancel closes at once.
    if (index == 0 && ValidaLayout() != 1) return;
    if (index == 0) writeBack();
    close();
}

// Into the register window only while it still shows the layout this window was loaded
// with; a layout changed or a register window closed meanwhile takes nothing.
void AjusteScript::writeBack() {
    Script* reg = platform::Forms::find<Script>();
    if (!reg || reg != m_register || reg->Text1[0]->text() != m_codigo) return;
    for (int i = 0; i < kFields; ++i) {
        // Date fields have lineBox -1, so only their columns go back, since their line is
        // Cidade's.
        if (kItems[i].lineBox >= 0)
            reg->Text1[kItems[i].lineBox]->setText(Label2[kItems[i].lineReadout]->text());
        reg->Text1[kItems[i].columnBox]->setText(Label2[kItems[i].columnReadout]->text());
    }
}

void AjusteScript::Text1_KeyDown(int index, int key) {
    const QPoint from(m_left[index], m_top[index]);
    // At the page's edge movedByKey returns the same point and the field stays where it is.
    const QPoint to = scriptlayout::movedByKey(from, key);
    if (to != from) {
        m_left[index] = to.x();
        m_top[index] = to.y();
        placeField(index);
    }
    // After any key, even one on a date field, all three dates are put back on Cidade's top, so Up
    // or Down on a date is undone.
    for (int d = 5; d <= 7; ++d) {
        m_top[d] = m_top[kCidade];
        placeField(d);
    }
    // Read-outs change only on an arrow; other keys leave them as they were.
    if (AjusteGrade::isArrow(key)) AtualizaPosicoes();
}

void AjusteScript::setHighlight(int index, bool focused) {
    for (int readout : {kItems[index].lineReadout, kItems[index].columnReadout})
        AjusteGrade::lightReadout(Label2[readout], focused);
}

bool AjusteScript::eventFilter(QObject* watched, QEvent* event) {
    int index = -1;
    for (int i = 0; i < kFields; ++i)
        if (Text1[i] == watched) index = i;
    if (index < 0) return FormBase::eventFilter(watched, event);

    // itemEvent sorts the event into a key, a focus change or Other.
    const AjusteGrade::ItemEvent e = AjusteGrade::itemEvent(event);
    if (e.kind == AjusteGrade::ItemEvent::Key) {
        // Every key goes through Text1_KeyDown first; keys other than arrows are then passed on,
        // so they still edit the sample text.
        Text1_KeyDown(index, e.key);
        // The arrows move the field, not the cursor inside it.
        return AjusteGrade::isArrow(e.key);
    }
    // Focus in lights the field's read-outs and focus out dims them.
    if (e.kind != AjusteGrade::ItemEvent::Other)
        setHighlight(index, e.kind == AjusteGrade::ItemEvent::FocusIn);
    return false;
}
