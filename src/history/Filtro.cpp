#include "history/Filtro.h"

#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "foundation/WordsAndDates.h"
#include "history/HistoryQueries.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kBank = 0;
constexpr int kFirstDate = 1;
constexpr int kLastDate = 2;
constexpr int kLowAmount = 3;
constexpr int kHighAmount = 4;
constexpr int kCity = 6;
constexpr int kComment = 7;
constexpr int kAmountBoxLimit = 16;

const QString kTitleErro = QStringLiteral("Erro");
const QString kBadDateForm = QStringLiteral("Voce deve entrar com (ddmmaa) diamesano...");
const QString kBadDate = QStringLiteral("Data Inválida...");
const QString kBadAmount = QStringLiteral("O valor especificado não é um valor válido!");

bool allDigits(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < '0' || c.unicode() > '9') return false;
    return true;
}

// A day typed alone counts by its leading digits only: ".9" is no day 1 and "-1" no
// day at all, both read 0. The text has at most two characters.
int leadingDigits(const QString& text) {
    int value = 0;
    for (const QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9') break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

namespace history {

LeavingResult leaveDateBox(const QString& text, const QString& mesAnoAtual) {
    QString date = text;
    if (date.size() <= 2)
        date = platform::formatInteger(leadingDigits(date), QStringLiteral("00")) + mesAnoAtual;
    if (date.size() != 6) return {QString(), kBadDateForm, true};
    // The day, month and year are read by their leading digits, so "1a0324" would pass
    // as the first of March: only digits make a date here.
    if (!allDigits(date) || !ValidaData(date)) return {date, kBadDate, true};
    return {platform::formatChars(date, QStringLiteral("@@/@@/@@")), QString(), false};
}

LeavingResult leaveAmountBox(const QString& text) {
    const auto cents = platform::parseAmountCents(text);
    if (cents) {
        const QString amount = platform::formatCents(*cents, QStringLiteral("##,###,###,##0.00"));
        // The box would cut a longer amount and filter by another one.
        if (amount.size() <= kAmountBoxLimit) return {amount, QString(), false};
    }
    return {text, kBadAmount, true};
}

std::optional<QString> bankBoxCode(const QString& text) {
    // Tested before rounding, so that "0.4" still stands for bank 000.
    if (platform::leadingNumber(text) <= 0) return std::nullopt;
    const std::optional<qint64> code = platform::leadingWholeNumber(text);
    if (!code) return std::nullopt;
    return platform::formatInteger(*code, QStringLiteral("000"));
}

} // namespace history

Filtro::Filtro(QWidget* parent) : platform::FormBase(parent) {
    setObjectName(QStringLiteral("Filtro"));
    setWindowTitle(QStringLiteral("Filtro"));
    setFont(platform::windowFont());
    setFixedClientSizeTwips(4680, 4350);

    QFrame* panel = platform::raisedPanel(this, QStringLiteral("Panel3D1"), 0, 0, 4680, 4350);

    const struct {
        int box;
        int label;
        const char* caption;
        int labelLeft, top, boxLeft, boxWidth;
    } rows[] = {
        {0, 0, "Banco:", 210, 345, 930, 615},     {1, 1, "Data..:", 210, 780, 930, 975},
        {2, 2, "Até..:", 2250, 780, 3480, 975},   {3, 4, "Valor.:", 210, 1320, 930, 1815},
        {4, 3, "Até..:", 210, 1680, 930, 1815},   {5, 5, "Favorecido:", 210, 2400, 1320, 3135},
        {6, 6, "Cidade:", 210, 2760, 1320, 3135}, {7, 7, "Comentário:", 210, 3120, 1320, 3135},
    };
    for (const auto& r : rows) {
        // The last date's caption stands well left of its box; set right, it reads as
        // the box's caption.
        const Qt::Alignment align = (r.box == kLastDate ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        const int labelWidth = r.boxLeft - r.labelLeft - 60;
        m_label1[r.label] =
            platform::label(panel, QStringLiteral("Label1_%1").arg(r.label), QString::fromUtf8(r.caption),
                            r.labelLeft, r.top, labelWidth, 285, align);

        QLineEdit* t = platform::textBox(panel, QStringLiteral("Text1_%1").arg(r.box), r.boxLeft, r.top,
                                         r.boxWidth, 285);
        t->installEventFilter(this);
        m_text1[r.box] = t;
        const int index = r.box;
        connect(t, &QLineEdit::textChanged, this, [this, index] { Text1_Change(index); });
    }
    m_text1[kLowAmount]->setMaxLength(kAmountBoxLimit);
    m_text1[kHighAmount]->setMaxLength(kAmountBoxLimit);

    m_label2 = platform::readOnlyBox(panel, QStringLiteral("Label2"), 1680, 345, 2790, 255);

    const QString captions[] = {QStringLiteral("&OK"), QStringLiteral("&Cancelar")};
    for (int i = 0; i < 2; ++i) {
        m_command[i] = platform::button(panel, QStringLiteral("Command3D1_%1").arg(i), captions[i],
                                        840 + i * 1680, 3720, 1335, 375);
        connect(m_command[i], &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
    }

    platform::setTabChain({m_text1[0], m_text1[1], m_text1[2], m_text1[3], m_text1[4], m_command[0],
                           m_command[1], m_text1[5], m_text1[6], m_text1[7]});
}

QLineEdit* Filtro::Text1(int index) const {
    return index >= 0 && index < int(m_text1.size()) ? m_text1[index] : nullptr;
}

QLabel* Filtro::Label1(int index) const {
    return index >= 0 && index < int(m_label1.size()) ? m_label1[index] : nullptr;
}

QPushButton* Filtro::Command3D1(int index) const {
    return index == 0 || index == 1 ? m_command[index] : nullptr;
}

int Filtro::boxIndex(QObject* o) const {
    for (int i = 0; i < int(m_text1.size()); ++i)
        if (m_text1[i] == o) return i;
    return -1;
}

void Filtro::Command3D1_Click(int index) {
    if (index == 1) {
        close();
        return;
    }
    // The refused box is still to be corrected: the list must not come out wider than
    // the operator asked.
    if (m_refusalPending) return;
    FiltraRelatorio(m_text1[0]->text(), m_text1[1]->text(), m_text1[2]->text(), m_text1[3]->text(),
                    m_text1[4]->text(), m_text1[5]->text(), m_text1[6]->text(), m_text1[7]->text());
    close();
}

bool Filtro::eventFilter(QObject* watched, QEvent* event) {
    const int index = boxIndex(watched);
    if (index < 0) return FormBase::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        return Text1_KeyPress(index, key->key());
    }
    case QEvent::FocusIn:
        // Coming back from another window or a message box is no entry into the box.
        if (isFieldFocusChange(static_cast<QFocusEvent*>(event))) Text1_GotFocus(index);
        return false;
    case QEvent::FocusOut:
        if (isFieldFocusChange(static_cast<QFocusEvent*>(event)) && isVisible()) Text1_LostFocus(index);
        return false;
    default:
        return false;
    }
}

// Every visit starts from an empty box.
void Filtro::Text1_GotFocus(int index) {
    if (m_focusReturning) return;
    m_text1[index]->clear();
}

void Filtro::Text1_Change(int index) {
    const int limit = index == kBank ? 3 : (index == kFirstDate || index == kLastDate) ? 8 : 0;
    QLineEdit* box = m_text1[index];
    if (limit == 0 || box->text().size() <= limit) return;
    box->setText(platform::left(box->text(), limit));
    MsgBox(QStringLiteral("Tamanho Máximo deste campo..."), platform::vbExclamation, kTitleErro);
}

bool Filtro::Text1_KeyPress(int index, int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    QWidget* next =
        index == kCity || index == kComment ? static_cast<QWidget*>(m_command[0]) : m_text1[index + 1];
    next->setFocus(Qt::TabFocusReason);
    return true;
}

void Filtro::Text1_LostFocus(int index) {
    // A box the focus only passed through on its way back to a refused one.
    if (m_focusReturning) return;
    // Leaving for "&Cancelar" checks nothing: the operator is giving up.
    if (QApplication::focusWidget() == m_command[1]) return;
    QLineEdit* box = m_text1[index];
    const QString text = box->text();
    if (text.isEmpty()) return;

    switch (index) {
    case kBank: {
        const auto code = history::bankBoxCode(text);
        if (!code) {
            box->clear();
            return;
        }
        box->setText(*code);
        if (LocalizaCodigo(*code, 2) == 1) {
            m_label2->setText(BuscaNomeBanco(*code));
            return;
        }
        box->clear();
        refuse(index, QStringLiteral("Banco Inválido..."), false);
        return;
    }
    case kFirstDate:
    case kLastDate:
    case kLowAmount:
    case kHighAmount: {
        const history::LeavingResult r = index == kFirstDate || index == kLastDate
                                             ? history::leaveDateBox(text, MesAnoAtual)
                                             : history::leaveAmountBox(text);
        box->setText(r.text);
        if (!r.message.isEmpty()) refuse(index, r.message, r.focusBack);
        return;
    }
    default:
        return;
    }
}

// The message waits until the focus change is over; a message box opened inside it
// would take the focus from the very controls that are changing hands. The box is
// emptied once the operator has seen the message, whatever it held meanwhile.
void Filtro::refuse(int index, const QString& message, bool focusBack) {
    m_refusalPending = true;
    m_focusReturning = focusBack;
    QPointer<QLineEdit> box = m_text1[index];
    later([this, box, message, focusBack] {
        MsgBox(message, platform::vbExclamation, kTitleErro);
        if (box) box->clear();
        if (focusBack && box) box->setFocus(Qt::OtherFocusReason);
        m_focusReturning = false;
        m_refusalPending = false;
    });
}

void Filtro::later(std::function<void()> work) {
    QTimer::singleShot(0, this, [this, work = std::move(work)] {
        if (isVisible()) {
            work();
        } else {
            m_focusReturning = false;
            m_refusalPending = false;
        }
    });
}
