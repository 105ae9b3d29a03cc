/*
 * Runs the window that schedules a post-dated payment as a series of check instalments and prints
 * them. Every input box is made through box(), which records its Kind and row in m_fields, so
 * eventFilter can send key presses to keyDown and focus changes to gotFocus and lostFocus, while
 * textChanged goes to changed() for length limits. The instalment arithmetic lives in the schedule
 * namespace: readSchedule copies the boxes into a Schedule, a schedule function works on it, and
 * writeSchedule puts the result back. Messages and focus restores raised while focus is moving go
 * through m_leaving, so they run once the move is over. Imprimir first lets the field being left
 * settle, then runs ValidaParcelas, and only on success calls ImprimeParcelas, which reads each
 * instalment from the boxes.
 */
#include "issuing/ChePrz.h"

#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "foundation/Openers.h"
#include "issuing/FrontFields.h"
#include "issuing/PrintInstalments.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "registers/Pesquisa.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <limits>

using platform::placeTwips;
using schedule::kRows;

namespace {

// All sizes and positions here are in twips, the unit that placeTwips and setFixedClientSizeTwips
// take.
constexpr int kClientWidth = 9495;
constexpr int kClientHeight = 7095;
constexpr int kBoxHeight = 285;
// Row k of the instalment grid has its top at kRowTop + (k - 1) * kRowPitch. Row 1 is at 960 and
// row 6 at 2760, which is where the "Nº do Cheque" caption sits.
constexpr int kRowTop = 960;
constexpr int kRowPitch = 360;
// Bank code, city and payee.
constexpr int kFrontLimits[] = {3, 15, 74};
// Check numbers are cut to this length without a message, because changed passes tell = false for
// them; the other limited boxes warn when cut.
constexpr int kNumberLimit = 12;

const QString kTitle = QStringLiteral("Impressão de Cheques a Prazo");
const QString kErro = QStringLiteral("Erro");
// This is the answer from LeGravaIni that remembered() takes to mean the key is absent from the
// section.
const QString kAbsent = QStringLiteral("-2");
const QString kSection = QStringLiteral("FrentePrazo");
const QString kBadDate = QStringLiteral("Esta Data  é Inválida");
const QString kBadValues = QStringLiteral("Valores inválidos...");
const QString kSearchOnly = QStringLiteral("Pesquisa somente para Banco, Cidade e Favorecido!");

// offsetKey(3) gives "prazo3". rememberOffsets writes under these keys and Form_Load reads them
// back in row order.
QString offsetKey(int k) {
    return QStringLiteral("prazo") + QString::number(k);
}

// A value of the window's section; nullopt when the key is absent.
std::optional<QString> remembered(const QString& key) {
    const QString v = LeGravaIni(kSection, key, QString());
    if (v == kAbsent) return std::nullopt;
    return v;
}

// The settings procedure reads when handed an empty value: an empty field is stored as
// one blank, which reads back empty. False when the settings file did not take it.
bool store(const QString& key, const QString& value) {
    return LeGravaIni(kSection, key, value.isEmpty() ? QStringLiteral(" ") : value) == u"1";
}

// A box whose text already matches is left alone, so its cursor and selection stay where the
// operator left them.
void setTextIfOther(QLineEdit* box, const QString& text) {
    if (box->text() != text) box->setText(text);
}

} // namespace

// The boxes are built before the tab chain, because buildTabOrder reads every box pointer.
ChePrz::ChePrz(QWidget* parent) : platform::FormBase(parent) {
    setObjectName(QStringLiteral("ChePrz"));
    setWindowTitle(kTitle);
    setFont(platform::windowFont());
    buildWindow();
    buildTabOrder();
    setFixedClientSizeTwips(kClientWidth, kClientHeight);
}

// Every input box must be made here. That puts it in m_fields with its kind and row, has
// eventFilter watch it, and routes its textChanged to changed(). A box made any other way would
// get none of the window's key, focus or length handling.
QLineEdit* ChePrz::box(QWidget* parent, Kind kind, int row, const QString& name, int left, int top,
                       int width) {
    QLineEdit* b = platform::textBox(parent, name, left, top, width, kBoxHeight);
    m_fields.insert(b, Field{kind, row});
    b->installEventFilter(this);
    connect(b, &QLineEdit::textChanged, this, [this, kind, row] { changed(Field{kind, row}); });
    return b;
}

void ChePrz::buildWindow() {
    using platform::label;
    auto caption = [this](const QString& name, const QString& text, int left, int top, int width) {
        return label(this, name, text, left, top, width, kBoxHeight);
    };

    caption(QStringLiteral("Label1_4"), QStringLiteral("Valor Total:"), 120, 120, 1395);
    // m_text1 holds the total at 0, the offsets at 1..kRows and the row dates at 12 + row. lineOf
    // maps each Kind back to these same slots.
    m_text1[0] = box(this, Kind::Total, 0, QStringLiteral("Text1_0"), 1560, 120, 1575);
    m_text1[0]->setAlignment(Qt::AlignRight);
    caption(QStringLiteral("Label6"), QStringLiteral("Data Inicial:"), 3240, 120, 1035);
    m_dataPre = box(this, Kind::Base, 0, QStringLiteral("DataPre"), 4320, 120, 975);
    caption(QStringLiteral("Label7"), QStringLiteral("Qtde Dias:"), 5400, 120, 915);
    m_prazo = box(this, Kind::Step, 0, QStringLiteral("prazo"), 6360, 120, 615);
    caption(QStringLiteral("Label8"), QStringLiteral("Qtde Parcelas:"), 7080, 120, 1275);
    m_parcelas = box(this, Kind::Count, 0, QStringLiteral("parcelas"), 8400, 120, 615);

    caption(QStringLiteral("Label1_5"), QStringLiteral("Prazos:"), 120, 600, 1395);
    // Offset boxes run left to right, 600 twips apart: offset 1 sits at 1560 and offset 4 at 3360.
    for (int k = 1; k <= kRows; ++k)
        m_text1[k] =
            box(this, Kind::Offset, k, QStringLiteral("Text1_%1").arg(k), 1560 + (k - 1) * 600, 600, 495);

    for (int k = 1; k <= kRows; ++k) {
        const int top = kRowTop + (k - 1) * kRowPitch;
        const QString dots = k < 10 || k == 12 ? QStringLiteral("..:") : QStringLiteral(".:");
        caption(QStringLiteral("Label1_row%1").arg(k), QStringLiteral("%1º Cheque P/").arg(k) + dots, 120,
                top, 1755);
        // Row k keeps its date in m_text1 at 12 + k, but its value and number in m_text2 and
        // m_text4 at k - 1. Row 1 therefore uses m_text1[13], m_text2[0] and m_text4[0].
        m_text1[12 + k] = box(this, Kind::Date, k, QStringLiteral("Text1_%1").arg(12 + k), 1920, top, 1455);
        m_text2[k - 1] = box(this, Kind::Value, k, QStringLiteral("Text2_%1").arg(k - 1), 3480, top, 1695);
        m_text2[k - 1]->setAlignment(Qt::AlignRight);
        m_text4[k - 1] = box(this, Kind::Number, k, QStringLiteral("Text4_%1").arg(k - 1), 5280, top, 1695);
    }
    caption(QStringLiteral("Label3"), QStringLiteral("Nº do Cheque"), 7080, kRowTop + 5 * kRowPitch, 1335);

    caption(QStringLiteral("Label1_6"), QStringLiteral("Banco.......:"), 120, 5340, 1395);
    m_text3[0] = box(this, Kind::Front, 0, QStringLiteral("Text3_0"), 1560, 5340, 495);
    // This read-only box shows the bank's name beside its code. bankLeft or the remembered
    // settings fill it, and its text is drawn in blue.
    m_label2 = platform::readOnlyBox(this, QStringLiteral("Label2"), 2160, 5340, 3255, kBoxHeight);
    QPalette blue = m_label2->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_label2->setPalette(blue);
    caption(QStringLiteral("Label1_7"), QStringLiteral("Cidade......:"), 120, 5670, 1395);
    m_text3[1] = box(this, Kind::Front, 1, QStringLiteral("Text3_1"), 1560, 5670, 3255);
    caption(QStringLiteral("Label1_8"), QStringLiteral("Favorecido:"), 120, 6000, 1395);
    m_text3[2] = box(this, Kind::Front, 2, QStringLiteral("Text3_2"), 1560, 6000, 5415);

    m_frame1 = new QGroupBox(QStringLiteral("Programação dia Fixo"), this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(m_frame1, 7320, 1080, 1935, 1095);
    label(m_frame1, QStringLiteral("Label5"), QStringLiteral("DIA"), 240, 480, 495, kBoxHeight);
    m_text5 = box(m_frame1, Kind::FixedDay, 0, QStringLiteral("Text5"), 840, 480, 615);

    // Indices 0, 2, 1 from left to right.
    const struct {
        int index;
        const char* caption;
        int left;
    } buttons[] = {{0, "&Imprimir", 4440}, {2, "&Limpar", 5895}, {1, "&Fechar", 7350}};
    for (const auto& b : buttons) {
        QPushButton* button = platform::button(this, QStringLiteral("Command3D1_%1").arg(b.index),
                                               QString::fromUtf8(b.caption), b.left, 6480, 1335, 345);
        // The index is copied into the lambda so each button calls Command3D1_Click with its own
        // index: 0 prints, 1 closes and 2 clears.
        const int index = b.index;
        connect(button, &QPushButton::clicked, this, [this, index] { Command3D1_Click(index); });
        m_command3D1[index] = button;
    }

    // The bottom panel spans the whole client width and lists the function keys that keyDown
    // handles.
    QFrame* help = platform::raisedPanel(this, QStringLiteral("Panel3D2"), 0, 6840, kClientWidth, 255);
    label(help, QStringLiteral("Panel3D2_text"),
          QStringLiteral("F3 - Pesquisa  |  F8 - Limpa Campo  |  F4 - Grava Linha"), 0, 0, kClientWidth, 255,
          Qt::AlignCenter);
}

void ChePrz::buildTabOrder() {
    // Tab runs across the header boxes, then the offsets, then row by row through date, value and
    // number. It ends with the bank, city, payee, fixed day and the three buttons in screen order.
    QList<QWidget*> order{m_text1[0], m_dataPre, m_prazo, m_parcelas};
    for (int k = 1; k <= kRows; ++k)
        order << m_text1[k];
    for (int k = 1; k <= kRows; ++k)
        order << m_text1[12 + k] << m_text2[k - 1] << m_text4[k - 1];
    order << m_text3[0] << m_text3[1] << m_text3[2] << m_text5;
    order << m_command3D1[0] << m_command3D1[2] << m_command3D1[1];
    platform::setTabChain(order);
}

// These accessors answer nullptr for an index out of range instead of touching the array.
QLineEdit* ChePrz::Text1(int index) const {
    return index >= 0 && index < int(m_text1.size()) ? m_text1[index] : nullptr;
}

QLineEdit* ChePrz::Text2(int index) const {
    return index >= 0 && index < int(m_text2.size()) ? m_text2[index] : nullptr;
}

QLineEdit* ChePrz::Text3(int index) const {
    return index >= 0 && index < int(m_text3.size()) ? m_text3[index] : nullptr;
}

QLineEdit* ChePrz::Text4(int index) const {
    return index >= 0 && index < int(m_text4.size()) ? m_text4[index] : nullptr;
}

QPushButton* ChePrz::Command3D1(int index) const {
    return index >= 0 && index < int(m_command3D1.size()) ? m_command3D1[index] : nullptr;
}

// Offset, Date, Value and Number rows count from 1, while Front rows count from 0 (bank, city,
// payee). This matches the rows given to box() in buildWindow.
QLineEdit* ChePrz::lineOf(const Field& f) const {
    switch (f.kind) {
    case Kind::Total:
        return m_text1[0];
    case Kind::Base:
        return m_dataPre;
    case Kind::Step:
        return m_prazo;
    case Kind::Count:
        return m_parcelas;
    case Kind::Offset:
        return m_text1[f.row];
    case Kind::Date:
        return m_text1[12 + f.row];
    case Kind::Value:
        return m_text2[f.row - 1];
    case Kind::Number:
        return m_text4[f.row - 1];
    case Kind::Front:
        return m_text3[f.row];
    case Kind::FixedDay:
        return m_text5;
    }
    return nullptr;
}

// ---- Loading, clearing and the remembered values -------------------------------

void ChePrz::Form_Load() {
    // LimpaCampos runs first and fills offsets 1..4 from the Prazos section. The values remembered
    // in this window's own section then override them.
    LimpaCampos();
    if (const auto v = remembered(QStringLiteral("Codigo"))) m_text3[0]->setText(*v);
    if (const auto v = remembered(QStringLiteral("Banco"))) m_label2->setText(*v);
    if (const auto v = remembered(QStringLiteral("Cidade"))) m_text3[1]->setText(*v);
    if (const auto v = remembered(QStringLiteral("Favorecido"))) m_text3[2]->setText(*v);
    // Remembered offsets stop at the first key that is absent or empty. For example, with prazo3
    // empty, offsets 3 and 4 keep the Prazos defaults.
    for (int k = 1; k <= kRows; ++k) {
        const auto v = remembered(offsetKey(k));
        if (!v || v->isEmpty()) break;
        m_text1[k]->setText(*v);
    }
}

void ChePrz::LimpaCampos() {
    for (QLineEdit* b : m_text4)
        b->clear();
    for (QLineEdit* b : m_text1)
        b->clear();
    // Each of the four Prazos defaults is shown only when it starts with a positive number. Since
    // m_text1 was emptied just before, every other offset box stays empty.
    for (int k = 1; k <= 4; ++k) {
        const QString v =
            LeGravaIni(QStringLiteral("Prazos"), QStringLiteral("P") + QString::number(k), QString());
        if (platform::leadingNumber(v) > 0) m_text1[k]->setText(v);
    }
    for (QLineEdit* b : m_text2)
        b->clear();
    for (QLineEdit* b : m_text3)
        b->clear();
    m_label2->clear();
    m_dataPre->clear();
    m_prazo->clear();
    m_parcelas->clear();
}

// An empty front field is set to one blank before storing. An empty bank code blanks the bank name
// as well, so the saved code and name stay in step.
void ChePrz::remember(int index) {
    QLineEdit* b = m_text3[index];
    if (b->text().isEmpty()) {
        b->setText(QStringLiteral(" "));
        if (index == 0) m_label2->setText(QStringLiteral(" "));
    }
    bool kept = true;
    switch (index) {
    case 0:
        kept = store(QStringLiteral("Codigo"), b->text());
        // The name is stored even when the code failed to store. kept is false if either failed,
        // and the operator gets one warning.
        kept = store(QStringLiteral("banco"), m_label2->text()) && kept;
        break;
    case 1:
        kept = store(QStringLiteral("Cidade"), b->text());
        break;
    case 2:
        kept = store(QStringLiteral("Favorecido"), b->text());
        break;
    }
    if (!kept) AvisaIniNaoGravado();
}

// One F4 keeps every offset: a failure is told once.
void ChePrz::rememberOffsets() {
    bool kept = true;
    // store is called before the && test, so a failed key never skips the offsets after it.
    for (int k = 1; k <= kRows; ++k)
        kept = store(offsetKey(k), m_text1[k]->text()) && kept;
    if (!kept) AvisaIniNaoGravado();
}

// ---- The schedule --------------------------------------------------------------

schedule::Schedule ChePrz::readSchedule() const {
    // The texts are copied exactly as typed, with no parsing; rows[k - 1] holds row k.
    schedule::Schedule s;
    s.total = m_text1[0]->text();
    s.baseDate = m_dataPre->text();
    for (int k = 1; k <= kRows; ++k) {
        schedule::Row& r = s.rows[k - 1];
        r.offset = m_text1[k]->text();
        r.date = m_text1[12 + k]->text();
        r.value = m_text2[k - 1]->text();
        r.number = m_text4[k - 1]->text();
    }
    return s;
}

void ChePrz::writeSchedule(const schedule::Schedule& s) {
    // This is the reverse of readSchedule, and only boxes whose text differs are rewritten.
    setTextIfOther(m_text1[0], s.total);
    setTextIfOther(m_dataPre, s.baseDate);
    for (int k = 1; k <= kRows; ++k) {
        const schedule::Row& r = s.rows[k - 1];
        setTextIfOther(m_text1[k], r.offset);
        setTextIfOther(m_text1[12 + k], r.date);
        setTextIfOther(m_text2[k - 1], r.value);
        setTextIfOther(m_text4[k - 1], r.number);
    }
}

void ChePrz::CalculaParcelas() {
    schedule::Schedule s = readSchedule();
    // Today as of this computation: the window may stay open past midnight.
    if (schedule::CalculaParcelas(s, platform::today())) writeSchedule(s);
}

std::optional<int> ChePrz::countTyped() const {
    // The count is clamped to -1..1000. A count of -5 becomes -1, which countEnter refuses, and
    // 5000 becomes 1000, which is above kRows.
    const auto n = schedule::wholeNumber(m_parcelas->text());
    if (!n) return std::nullopt;
    return int(std::clamp<qint64>(*n, -1, 1000));
}

int ChePrz::rowsBound() const {
    // Without a count typed, the rows in use bound the moves.
    return countTyped().value_or(schedule::ContaParcelas(readSchedule()));
}

// When row r is past the limit n, the box is emptied, focus goes to the bank code, and true is
// returned so the caller stops. For example, a count of 3 and Enter on row 5 reports a limit of 3.
bool ChePrz::beyondCount(QLineEdit* b, int r, int n, const QString& unit) {
    if (r <= n) return false;
    MsgBox(QStringLiteral("Ultrapassou o limite de ") + QString::number(n) + unit);
    b->clear();
    m_text3[0]->setFocus(Qt::TabFocusReason);
    return true;
}

void ChePrz::emptyValues() {
    for (QLineEdit* b : m_text2)
        b->clear();
}

// ---- Field events ----------------------------------------------------------------

bool ChePrz::eventFilter(QObject* watched, QEvent* event) {
    // Widgets that are not input boxes of this window go on to FormBase's filter.
    const auto it = m_fields.constFind(watched);
    if (it == m_fields.constEnd()) return FormBase::eventFilter(watched, event);
    const Field f = *it;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A key pressed with Shift, Ctrl, Alt or Meta is left for the box to handle, but a key
        // from the keypad counts as plain.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        return keyDown(f, key->key());
    }
    case QEvent::FocusIn: {
        const platform::LeavingQueue::InFocusEvent inFocusEvent(m_leaving);
        gotFocus(f, isFieldFocusChange(static_cast<QFocusEvent*>(event)));
        return false;
    }
    case QEvent::FocusOut: {
        // Leaving a field is checked only when focus moves between widgets, not while m_leaving is
        // putting focus back itself, and only while the window is shown.
        if (isFieldFocusChange(static_cast<QFocusEvent*>(event)) && !m_leaving.returningFocus() &&
            isVisible()) {
            const platform::LeavingQueue::InFocusEvent inFocusEvent(m_leaving);
            lostFocus(f, QApplication::focusWidget());
        }
        return false;
    }
    default:
        return false;
    }
}

void ChePrz::tooLong() {
    // m_leaving decides whether this message shows now or after the focus change in progress.
    m_leaving.nowOrLater(
        [] { MsgBox(QStringLiteral("Tamanho Máximo deste campo..."), platform::vbExclamation, kErro); });
}

// Setting the shorter text fires textChanged again and re-enters changed(). That second pass finds
// the text within the limit and returns here at once.
void ChePrz::cutTo(QLineEdit* b, int limit, bool tell) {
    if (b->text().size() <= limit) return;
    b->setText(platform::left(b->text(), limit));
    if (tell) tooLong();
}

void ChePrz::changed(const Field& f) {
    QLineEdit* b = lineOf(f);
    switch (f.kind) {
    case Kind::Total:
    case Kind::Value:
        cutTo(b, schedule::kAmountLimit, true);
        break;
    case Kind::Offset:
        cutTo(b, schedule::kOffsetLimit, true);
        break;
    case Kind::Date:
        // A date is shortened on every change. setTextIfOther stops the textChanged that follows
        // from rewriting the box again.
        setTextIfOther(b, schedule::shortenDate(b->text()));
        break;
    case Kind::Number:
        cutTo(b, kNumberLimit, false);
        break;
    case Kind::Front:
        cutTo(b, kFrontLimits[f.row], true);
        break;
    default:
        break;
    }
}

void ChePrz::gotFocus(const Field& f, bool fieldChange) {
    // Entering a date box from another field recalculates the schedule, but only when offset 1
    // holds something. Coming back from another window does not recalculate.
    if (f.kind == Kind::Date) {
        if (fieldChange && !m_text1[1]->text().isEmpty()) CalculaParcelas();
        return;
    }
    if (f.kind != Kind::Front) return;
    // Coming back from another window: only a pending search pick is taken.
    if (!fieldChange && ResultadoPesquisa.isEmpty()) return;
    QLineEdit* b = m_text3[f.row];
    if (!ResultadoPesquisa.isEmpty()) b->setText(ResultadoPesquisa);
    ResultadoPesquisa.clear();
    // The select-all is deferred until focus handling is over. It runs only if the box still
    // exists and still has focus.
    QPointer<QLineEdit> guard(b);
    m_leaving.later([guard] {
        if (guard && guard->hasFocus()) guard->selectAll();
    });
}

// Answering true swallows the key; answering false lets the box handle it normally.
bool ChePrz::keyDown(const Field& f, int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        enter(f);
        return true;
    }
    // text1 covers the boxes kept in m_text1 (total, offsets and dates). F8 clears those, the
    // values and the front fields, but not the base date, step, count, numbers or fixed day.
    const bool text1 = f.kind == Kind::Total || f.kind == Kind::Offset || f.kind == Kind::Date;
    const bool clears = text1 || f.kind == Kind::Value || f.kind == Kind::Front;
    switch (key) {
    case Qt::Key_F8:
        if (!clears) return false;
        lineOf(f)->clear();
        return true;
    case Qt::Key_F4:
        if (f.kind == Kind::Offset)
            rememberOffsets();
        else if (f.kind == Kind::Front)
            remember(f.row);
        else
            return false;
        return true;
    // F3 opens the search on the front fields and shows a payment-terms hint on offsets 1..4. It
    // shows a search-only message on the other m_text1 boxes and on values; anywhere else the key
    // passes through.
    case Qt::Key_F3:
        if (f.kind == Kind::Front)
            search(f.row);
        else if (f.kind == Kind::Offset && f.row <= 4)
            MsgBox(
                QStringLiteral("Prazos para pagamento ex: Cheque p/ 30 dias / 60 dias / 90 dias / 120 dias "
                               "(até 4x)"));
        else if (text1 || f.kind == Kind::Value)
            MsgBox(kSearchOnly);
        else
            return false;
        return true;
    default:
        return false;
    }
}

void ChePrz::enter(const Field& f) {
    switch (f.kind) {
    case Kind::Total:
        totalEnter();
        break;
    case Kind::Base:
        baseEnter();
        break;
    case Kind::Step:
        stepEnter();
        break;
    case Kind::Count:
        countEnter();
        break;
    case Kind::Offset:
        offsetEnter(f.row);
        break;
    case Kind::Date:
        dateEnter(f.row);
        break;
    case Kind::Value:
        valueEnter(f.row);
        break;
    case Kind::Number:
        numberEnter(f.row);
        break;
    case Kind::Front: {
        // Enter moves from bank to city, from city to payee, and from payee to the Imprimir
        // button.
        QWidget* next[] = {m_text3[1], m_text3[2], m_command3D1[0]};
        next[f.row]->setFocus(Qt::TabFocusReason);
        break;
    }
    case Kind::FixedDay:
        fixedDayEnter();
        break;
    }
}

void ChePrz::totalEnter() {
    QLineEdit* b = m_text1[0];
    // formatAmount gives the total in display form, or nothing when it cannot be read as an
    // amount; in that case the box is emptied and keeps the focus.
    const auto amount = schedule::formatAmount(b->text());
    if (!amount) {
        MsgBox(QStringLiteral("Valor inválido."), platform::vbExclamation);
        b->clear();
        b->setFocus();
        return;
    }
    b->setText(*amount);
    m_dataPre->setFocus(Qt::TabFocusReason);
}

void ChePrz::baseEnter() {
    QLineEdit* b = m_dataPre;
    // An empty base date takes today's date in the schedule's text form.
    if (b->text().isEmpty()) b->setText(schedule::dateText(platform::today()));
    const int length = b->text().size();
    if (length != 6 && length != 8) {
        MsgBox(QStringLiteral("Por favor, digite a data no seguinte formato, DD/MM/AA"));
        b->clear();
        b->setFocus();
    }
    // Six characters get slashes after the second and fourth character, giving the DD/MM/AA form
    // before the date is read.
    if (length == 6) b->setText(platform::formatChars(b->text(), QStringLiteral("@@/@@/@@")));
    if (!schedule::readDate(b->text())) {
        MsgBox(kBadDate);
        return;
    }
    m_prazo->setFocus(Qt::TabFocusReason);
}

std::optional<int> ChePrz::stepTyped() const {
    const auto step = schedule::wholeNumber(m_prazo->text());
    // The offsets are 16-bit numbers: a step beyond them is no step.
    if (!step || *step < std::numeric_limits<qint16>::min() || *step > std::numeric_limits<qint16>::max())
        return std::nullopt;
    // A step of 30 passes as 30, while 40000 is beyond 32767 and gets no step at all.
    return int(*step);
}

void ChePrz::refuseStep() {
    MsgBox(QStringLiteral("Valor inválido para a quantidade de dias."), platform::vbExclamation, kTitle);
    m_prazo->clear();
    m_prazo->setFocus();
}

void ChePrz::stepEnter() {
    if (!stepTyped()) {
        refuseStep();
        return;
    }
    m_parcelas->setFocus(Qt::TabFocusReason);
}

void ChePrz::countEnter() {
    // All offset and date slots 1..24 are emptied before the count is checked, so they stay empty
    // even when the count is then refused.
    for (int i = 1; i <= 24; ++i)
        m_text1[i]->clear();
    const auto n = countTyped();
    if (!n || *n < 0) {
        MsgBox(QStringLiteral("Valor inválido para o número de parcelas"), platform::vbExclamation, kTitle);
        m_parcelas->clear();
        m_parcelas->setFocus();
        return;
    }
    if (*n > kRows) {
        MsgBox(QStringLiteral("O Programa Calcula Somente até 12 Parcelas"));
        m_parcelas->clear();
        m_parcelas->setFocus();
        return;
    }
    // One instalment needs no step; more need one the offsets can hold.
    const auto step = stepTyped();
    if (*n > 1 && !step) {
        refuseStep();
        return;
    }
    // Each offset written here is at most as long as the box allows; one that had to be cut shows
    // the length warning.
    const QList<schedule::Offset> offsets = schedule::offsetsFromStep(step.value_or(0), *n);
    for (int k = 1; k <= offsets.size(); ++k) {
        m_text1[k]->setText(offsets[k - 1].text);
        if (offsets[k - 1].cut) tooLong();
    }
    // Focus goes to the offset box after the last one filled, capped at kRows, so a count of 3
    // focuses offset 4.
    const int target = std::min(*n + 1, kRows);
    m_text1[target]->setFocus(Qt::TabFocusReason);
    // As if Enter were pressed there, once this key press is over.
    m_leaving.later([this, target] { offsetEnter(target); });
}

// An empty offset, or Enter on the last one, empties every value box before focus moves on.
void ChePrz::offsetEnter(int k) {
    if (m_text1[k]->text().isEmpty() || k == kRows) {
        emptyValues();
        m_text1[13]->setFocus(Qt::TabFocusReason);
    }
    m_text1[k < kRows ? k + 1 : 13]->setFocus(Qt::TabFocusReason);
}

void ChePrz::dateEnter(int r) {
    QLineEdit* b = m_text1[12 + r];
    // Without a count typed there is no limit to pass.
    if (const auto n = countTyped(); n && beyondCount(b, r, *n, QStringLiteral(" parcela(s)"))) return;
    if (b->text().isEmpty()) {
        emptyValues();
        m_text1[13]->setFocus(Qt::TabFocusReason);
    }
    (r < kRows ? m_text1[13 + r] : m_text3[0])->setFocus(Qt::TabFocusReason);
}

void ChePrz::valueEnter(int r) {
    if (beyondCount(m_text2[r - 1], r, rowsBound(), QStringLiteral(" parcela"))) return;
    // The fourth value goes to the bank code, whatever the count.
    (r == 4 || r == kRows ? static_cast<QWidget*>(m_text3[0]) : m_text2[r])->setFocus(Qt::TabFocusReason);
}

void ChePrz::numberEnter(int r) {
    QLineEdit* b = m_text4[r - 1];
    // With a count typed, numbering stops at that count; without one it stops at the rows in use.
    const int n = rowsBound();
    if (beyondCount(b, r, n, QStringLiteral(" parcela"))) return;
    if (b->text().isEmpty()) {
        MsgBox(QStringLiteral("Digite o número do cheque"));
        b->setFocus();
        return;
    }
    // A number that is not digits numbers nothing.
    for (int k = r + 1; k <= std::min(n, kRows); ++k) {
        // Each row's number follows the number in the row above it, so typing on row 2 fills rows
        // 3..n in a chain. The first number that cannot follow breaks the chain.
        const auto next = schedule::nextCheckNumber(m_text4[k - 2]->text());
        if (!next) break;
        m_text4[k - 1]->setText(*next);
    }
    m_text3[0]->setFocus(Qt::TabFocusReason);
}

void ChePrz::fixedDayEnter() {
    // The first date must already be computed; fewer than three characters in it counts as no
    // date.
    if (m_text1[13]->text().size() < 3) {
        MsgBox(QStringLiteral("Primeiro calcule a data Normalmente,Preenchendo os campo normalmente\r\n"
                              " depois coloque o dia fixo desejado para que as datas sejam alteradas"));
        m_text5->setFocus();
        return;
    }
    schedule::Schedule s = readSchedule();
    if (!schedule::applyFixedDay(s, m_text5->text())) {
        MsgBox(kBadDate);
        m_text5->setFocus();
        return;
    }
    writeSchedule(s);
}

// The caller has already emptied the box. Focus comes back to it once focus has reached receiving.
void ChePrz::refuse(QLineEdit* b, QWidget* receiving) {
    m_leaving.afterLeaving(receiving, [this, b] { m_leaving.focusBack(b); });
}

void ChePrz::lostFocus(const Field& f, QWidget* receiving) {
    m_leaving.fieldLeft();
    QLineEdit* b = lineOf(f);
    const QString text = b->text();
    switch (f.kind) {
    case Kind::Total: {
        if (text.isEmpty()) return;
        const auto amount = schedule::formatAmount(text);
        if (amount) {
            b->setText(*amount);
            return;
        }
        b->clear();
        refuse(b, receiving);
        return;
    }
    case Kind::Base: {
        // Nothing may read a base date that is not a date; empty means today.
        if (text.isEmpty()) return;
        // When the base date is left, it gets the same six-character formatting as when Enter is
        // pressed.
        if (text.size() == 6) b->setText(platform::formatChars(text, QStringLiteral("@@/@@/@@")));
        if (schedule::readDate(b->text())) return;
        // Limpar empties the date and Fechar drops it: neither needs it mended first.
        if (receiving == m_command3D1[1] || receiving == m_command3D1[2]) return;
        m_leaving.afterLeaving(receiving, [this, b] {
            MsgBox(kBadDate);
            m_leaving.focusBack(b);
        });
        return;
    }
    case Kind::Offset: {
        // An empty offset sends focus to the first date once the current focus move has finished.
        if (text.isEmpty()) {
            m_leaving.afterLeaving(nullptr, [this] { m_text1[13]->setFocus(Qt::OtherFocusReason); });
            return;
        }
        if (!platform::isRegionalNumber(text)) {
            b->clear();
            refuse(b, receiving);
            return;
        }
        // An offset is rounded to a whole number and written with at least two digits, so 7
        // becomes 07 and 120 stays 120.
        b->setText(
            platform::formatInteger(std::llround(platform::leadingNumber(text)), QStringLiteral("#00")));
        return;
    }
    case Kind::Date:
        // dateLeft answers only when it has a text to write; otherwise the box keeps what was
        // typed.
        if (const auto date = schedule::dateLeft(text, platform::today())) b->setText(*date);
        return;
    case Kind::Value: {
        if (text.isEmpty()) return;
        if (!schedule::formatAmount(text)) {
            b->clear();
            refuse(b, receiving);
            return;
        }
        // A valid value makes shareRest rework the schedule around this row, and every box that
        // changed is written back.
        schedule::Schedule s = readSchedule();
        schedule::shareRest(s, f.row);
        writeSchedule(s);
        return;
    }
    case Kind::Front:
        if (f.row == 0) bankLeft(receiving);
        return;
    default:
        return;
    }
}

void ChePrz::bankLeft(QWidget* receiving) {
    QLineEdit* b = m_text3[0];
    // A code that bankCode cannot read empties the box and the name is left as it was.
    const auto code = frontfields::bankCode(b->text());
    if (!code) {
        b->clear();
        return;
    }
    b->setText(*code);
    // If AbreBanco answers -2, the code stays as typed and no name lookup is done.
    if (AbreBanco(1, 0, 0, 0, 0) == QVariant(-2)) return;
    const QString name = BuscaNomeBanco(*code);
    FechaBanco(1, 0, 0, 0);
    // The name "Inexistente" means an unknown bank. Both boxes are emptied, and the message and
    // the focus restore wait until leaving is done.
    if (name != QStringLiteral("Inexistente")) {
        m_label2->setText(name);
        return;
    }
    b->clear();
    m_label2->clear();
    m_leaving.afterLeaving(receiving, [this, b] {
        MsgBox(QStringLiteral("Banco Inexistente..."), platform::vbExclamation, kErro);
        m_leaving.focusBack(b);
    });
}

void ChePrz::search(int index) {
    // Bank, city and payee (front rows 0, 1 and 2) map to search kinds 2, 1 and 0.
    static const int kinds[] = {2, 1, 0};
    TipoPesquisa = kinds[index];
    MostraJanela<Pesquisa>();
}

// ---- Buttons and printing ------------------------------------------------------

void ChePrz::Command3D1_Click(int index) {
    // The field the button took the focus from has its say first; a refusal stops it.
    if (!m_leaving.settleFor(m_command3D1[index])) return;
    switch (index) {
    case 0:
        // Printing goes ahead only when ValidaParcelas does not answer 1.
        if (ValidaParcelas() != 1) ImprimeParcelas();
        break;
    case 1:
        close();
        break;
    case 2:
        LimpaCampos();
        break;
    }
}

// On the first failure, the check shows its message, puts focus on the faulty box when there is
// one, and answers 1. It answers 0 when every check passes.
int ChePrz::ValidaParcelas() {
    auto fail = [](QLineEdit* field, const QString& message) {
        MsgBox(message, platform::vbExclamation, kErro);
        if (field) field->setFocus(Qt::OtherFocusReason);
        return 1;
    };
    const schedule::Schedule s = readSchedule();
    const int n = schedule::ContaParcelas(s);
    if (n == 0) return fail(nullptr, kBadValues);
    // A code from the settings is checked here, as one typed is when its box is left.
    const QString bank = m_text3[0]->text();
    // bankCode must give the code back unchanged, so a code it would rewrite is refused here.
    if (bank.isEmpty() || frontfields::bankCode(bank) != bank)
        return fail(nullptr, QStringLiteral("Código do banco inválido..."));
    if (s.rows[0].date.isEmpty()) return fail(m_text1[13], kBadValues);
    if (s.rows[0].value.isEmpty()) return fail(m_text2[0], kBadValues);
    // Every instalment is checked: one with a broken date or amount would be printed and
    // logged as it stands.
    for (int k = 1; k <= n; ++k) {
        const schedule::Row& r = s.rows[k - 1];
        if (!schedule::isRowDate(r.date)) return fail(m_text1[12 + k], QStringLiteral("Data Inválida..."));
        const auto cents = schedule::amountCents(r.value);
        if (!cents || *cents <= 0) return fail(m_text2[k - 1], kBadValues);
    }
    return 0;
}

void ChePrz::ImprimeParcelas() {
    // The callback builds instalment i, counted from 0, from the boxes at the time it is called.
    // Its date comes from m_text1[13 + i], and its value is reformatted when it reads as an
    // amount, otherwise sent as typed.
    const int n = schedule::ContaParcelas(readSchedule());
    ::ImprimeParcelas(n, [this](int i) {
        LinhaParcela p;
        p.banco = m_text3[0]->text();
        p.valor = schedule::formatAmount(m_text2[i]->text()).value_or(m_text2[i]->text());
        p.favorecido = m_text3[2]->text();
        p.cidade = m_text3[1]->text();
        p.data = m_text1[13 + i]->text();
        p.numeroCheque = m_text4[i]->text();
        return p;
    });
}
