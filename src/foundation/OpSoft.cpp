/*
 * Builds and runs the options window: three number boxes, each with a vertical scroll bar used as
 * a spinner, two check boxes and confirm and cancel buttons, laid out in twips. Loading copies the
 * shared options into the controls, clamped by LimitaOpcao. Typing keeps only digits; leaving a
 * box or confirming brings it into range and moves its spinner. A spinner writes into its box only
 * while it holds the focus (m_spinning). Confirming writes the changed numbers and both flags to
 * the settings file under Opcoes and to the shared options, then closes the window.
 */
#include "foundation/OpSoft.h"

#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "platform/Controls.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <cmath>

namespace {

// Section of the settings file that every option here is stored under.
const QString kOpcoes = QStringLiteral("Opcoes");

// The shared option each box shows and the key it is stored under.
int& optionOf(int index) {
    // Any index other than 0 or 1 maps to NumChkPgRel, as it does in keyOf, so the two functions
    // must stay in step.
    return index == 0 ? PeriodoRelExc : index == 1 ? PeriodoCopExc : NumChkPgRel;
}
QString keyOf(int index) {
    return index == 0   ? QStringLiteral("PeriodoRelExc")
           : index == 1 ? QStringLiteral("PeriodoCopExc")
                        : QStringLiteral("NumChkPgRel");
}

} // namespace

FaixaOpcao FaixaDaOpcao(int index) {
    // Three digits for the checks per page: a larger number would be cut by its box.
    return index == 2 ? FaixaOpcao{1, 999} : FaixaOpcao{1, 3650};
}

int LimitaOpcao(int index, double valor) {
    const FaixaOpcao faixa = FaixaDaOpcao(index);
    // NaN and anything below the minimum give the minimum, so 0 or a negative number reads as 1.
    // Anything above the maximum gives the maximum, so 4000 for box 0 gives 3650. A value in range
    // gives the nearest integer, so 2.6 gives 3.
    if (std::isnan(valor) || valor < faixa.minimo) return faixa.minimo;
    if (valor > faixa.maximo) return faixa.maximo;
    return int(std::round(valor));
}

OpSoft::OpSoft(QWidget* parent) : platform::FormBase(parent) {
    setObjectName(QStringLiteral("OpSoft"));
    setWindowTitle(QStringLiteral("Opçoes do Software"));
    setFont(platform::windowFont());

    QFrame* wall = platform::raisedPanel(this, QStringLiteral("WallPaper"), 0, 0, 4935, 6015);

    const struct {
        const char* text;
        int left, top, width;
    } labels[] = {
        {"Excluir cheques com mais de", 120, 480, 2475},
        {"dia(s), a partir", 3555, 480, 1200},
        {"da data de apresentação.", 120, 780, 2205},
        {"Excluir arquivos de cópia com mais de", 120, 1200, 3270},
        {"dias(s).", 4200, 1200, 630},
        {"Enviar", 120, 2745, 555},
        {"cheques por página no relatório.", 1380, 2745, 2775},
        {"(para impressora padrão do win)", 1380, 3000, 2730},
    };
    for (int i = 0; i < 8; ++i)
        platform::label(wall, QStringLiteral("Label01_%1").arg(i), QString::fromUtf8(labels[i].text),
                        labels[i].left, labels[i].top, labels[i].width, 255);

    const struct {
        int left, top, width, maxLength;
    } boxes[] = {{2685, 435, 540, 4}, {3440, 1140, 540, 4}, {720, 2730, 413, 3}};
    // Each box gets a spinner 195 twips wide, placed flush against its right edge. The box's
    // maximum length (4, 4 and 3 digits) fits the widest value of its range.
    for (int i = 0; i < 3; ++i) {
        m_text01[i] = platform::textBox(wall, QStringLiteral("Text01_%1").arg(i), boxes[i].left, boxes[i].top,
                                        boxes[i].width, 285, boxes[i].maxLength);
        auto* spinner = new QScrollBar(Qt::Vertical, wall);
        spinner->setObjectName(QStringLiteral("VScroll01_%1").arg(i));
        platform::placeTwips(spinner, boxes[i].left + boxes[i].width, boxes[i].top, 195, 285);
        spinner->setSingleStep(1);
        spinner->setPageStep(1);
        spinner->setFocusPolicy(Qt::StrongFocus);
        m_vscroll01[i] = spinner;

        connect(m_text01[i], &QLineEdit::textChanged, this, [this, i] { Text01_Change(i); });
        connect(spinner, &QScrollBar::valueChanged, this, [this, i] { VScroll01_Change(i); });
        m_text01[i]->installEventFilter(this);
        spinner->installEventFilter(this);
    }

    m_checkImpInv =
        platform::checkBox(wall, QStringLiteral("CheckImpInv"),
                           QStringLiteral("Usar impressão invertida para cópias!"), 120, 1680, 4095, 195);
    m_checkUsarNum = platform::checkBox(wall, QStringLiteral("CheckUsarNum"),
                                        QStringLiteral("&Solicitar número de cheque para impressão."), 120,
                                        2040, 4095, 195);

    m_btnCmd[0] =
        platform::button(wall, QStringLiteral("BtnCmd0"), QStringLiteral("C&onfirmar"), 600, 5160, 1215, 375);
    m_btnCmd[1] =
        platform::button(wall, QStringLiteral("BtnCmd1"), QStringLiteral("&Cancelar"), 3120, 5160, 1215, 375);
    for (int i = 0; i < 2; ++i)
        connect(m_btnCmd[i], &QPushButton::clicked, this, [this, i] { BtnCmd_Click(i); });

    platform::setTabChain({m_text01[0], m_text01[1], m_checkImpInv, m_checkUsarNum, m_text01[2], m_btnCmd[0],
                           m_btnCmd[1], m_vscroll01[0], m_vscroll01[1], m_vscroll01[2]});

    setFixedClientSizeTwips(4935, 6015);
}

void OpSoft::Form_Load() {
    CarregaOpcoes();
}

void OpSoft::CarregaOpcoes() {
    // Cleared first so that setting the texts and spinners below never writes back through
    // VScroll01_Change.
    m_spinning = false;
    m_checkImpInv->setChecked(OpcImpInv != 0);
    m_checkUsarNum->setChecked(NumChequeObrig != 0);
    for (int i = 0; i < 3; ++i) {
        const FaixaOpcao faixa = FaixaDaOpcao(i);
        // The range is negated (box 0 runs from -3650 to -1) because the spinner holds the number
        // as its negative; see PosicaoSpinner.
        m_vscroll01[i]->setRange(-faixa.maximo, -faixa.minimo);
        // A hand-edited settings file can hold what no box takes; shown in range, it
        // is stored so at the next confirmation.
        const int value = LimitaOpcao(i, optionOf(i));
        m_text01[i]->setText(QString::number(value));
        setSpinner(i, value);
    }
}

bool OpSoft::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::FocusIn && type != QEvent::FocusOut) ||
        !isFieldFocusChange(static_cast<QFocusEvent*>(event)))
        return platform::FormBase::eventFilter(watched, event);

    // The loop finds the box or spinner the event belongs to. Any other watched object only passes
    // through to the base filter.
    for (int i = 0; i < 3; ++i) {
        if (watched == m_text01[i]) {
            if (type == QEvent::FocusIn)
                m_last = i;
            else if (isVisible())
                ValidaValor(m_last);
        } else if (watched == m_vscroll01[i]) {
            if (type == QEvent::FocusIn) {
                m_last = i;
                // m_spinning is set before the value, so that if the clamped box number moves the
                // spinner, VScroll01_Change writes that clamped number back into the box.
                m_spinning = true;
                m_vscroll01[i]->setValue(-LimitaOpcao(i, platform::leadingNumber(m_text01[i]->text())));
            } else {
                // Losing the focus ends spinner mode, so later moves made by the window leave the
                // box alone.
                m_spinning = false;
            }
        }
    }
    return platform::FormBase::eventFilter(watched, event);
}

// The text set here comes back as digits only, which ends the change.
void OpSoft::Text01_Change(int index) {
    QLineEdit* box = m_text01[index];
    const QString digits = platform::digitsOf(box->text());
    if (digits != box->text()) box->setText(digits);
}

void OpSoft::ValidaValor(int index) {
    QLineEdit* box = m_text01[index];
    const double typed = platform::leadingNumber(box->text());
    const int value = LimitaOpcao(index, typed);
    // The text is rewritten only when clamping or rounding changed the number, so a valid typed
    // value keeps its text.
    if (value != typed) box->setText(QString::number(value));
    setSpinner(index, value);
}

void OpSoft::VScroll01_Change(int index) {
    // Moves are ignored unless a spinner has the focus, so setSpinner and range changes never
    // overwrite typed text.
    if (!m_spinning) return;
    m_text01[index]->setText(QString::number(PosicaoSpinner(index)));
}

// Positions set by the window itself never write into the box.
void OpSoft::setSpinner(int index, int value) {
    // The rollback restores the previous flag on return, so a focused spinner stays in spinner
    // mode after the window moves it.
    QScopedValueRollback<bool> quiet(m_spinning, false);
    m_vscroll01[index]->setValue(-value);
}

// A scroll bar's upper arrow lowers its value: the spinner holds the number negated,
// so that its upper arrow and the Up key raise the number.
int OpSoft::PosicaoSpinner(int index) const {
    // A value of -30 reads as 30.
    return -m_vscroll01.at(index)->value();
}

void OpSoft::BtnCmd_Click(int index) {
    if (index != 0) {
        close();
        return;
    }
    bool stored = true;
    auto storeNumber = [&](int box) {
        // A box never left since it was typed in is brought into range first.
        ValidaValor(box);
        const QString text = m_text01[box]->text();
        const int value = LimitaOpcao(box, platform::leadingNumber(text));
        // A number equal to the shared option is not written again.
        if (value == optionOf(box)) return;
        // The write is evaluated before "&& stored", so every later write still runs after one
        // fails. The shared option is updated even when the write failed.
        stored = LeGravaIni(kOpcoes, keyOf(box), text) == u"1" && stored;
        optionOf(box) = value;
    };
    auto storeFlag = [&](int& option, const QString& key, const QCheckBox* check) {
        // Flags are written every time, changed or not, as 1 or 0.
        option = check->isChecked() ? 1 : 0;
        stored = LeGravaIni(kOpcoes, key, QString::number(option)) == u"1" && stored;
    };
    // Options are stored in this order: box 0, box 1, both flags, then box 2. A single warning
    // covers any failed write.
    storeNumber(0);
    storeNumber(1);
    storeFlag(OpcImpInv, QStringLiteral("UsarImpInv"), m_checkImpInv);
    storeFlag(NumChequeObrig, QStringLiteral("NumCObrig"), m_checkUsarNum);
    storeNumber(2);
    if (!stored) AvisaIniNaoGravado();
    close();
}
