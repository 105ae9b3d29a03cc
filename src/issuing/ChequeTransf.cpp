/*
 * Runs the transfer check window: it builds the boxes and buttons, fills them from the
 * [InfoTransf] settings and today's date, and lets F4 store or F8 clear each remembered value.
 * Enter steps through the boxes in a fixed order. Leaving the bank box looks up the bank's layout
 * and shows its name; leaving the amount box reformats the amount. A refusal is shown through
 * m_leaving once the focus change is over. Imprimir and Cópia both validate the boxes, compose the
 * page from the bank's layout and the amount in words, and send it to the kx4132 driver, with
 * ModoCopia at 1 only during a Cópia click.
 */
#include "issuing/ChequeTransf.h"

#include "foundation/CodePage.h"
#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "foundation/WordsAndDates.h"
#include "kx4132/Kx4132.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/MultiLineBox.h"
#include "platform/Text.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

const QString ChequeTransf::kCaption = QStringLiteral("Impressão de Cheque Transferência");

namespace {

// Settings section of the remembered box values, one key per box except the date.
const QString kInfoTransf = QStringLiteral("InfoTransf");
// Settings section holding each bank's transfer layout under its bank code.
const QString kSecaoLayouts = QStringLiteral("ChequeTransf");
// The answer both readers here take as a key with no stored value.
const QString kAbsent = QStringLiteral("-2");
const QString kBancoNaoCadastrado = QStringLiteral("Banco não cadastrado.");

constexpr int kLimiteComentario = 190;
constexpr int kModoTexto = 2;

// The bank's transfer layout as stored under its code; nothing when the code is not
// registered or its value cannot be read.
std::optional<LayoutTransf> layoutDoBanco(const QString& codigo) {
    // An empty value makes LeGravaIni read rather than write, so this only looks the code up.
    const QString stored = LeGravaIni(kSecaoLayouts, codigo, QString());
    if (stored == kAbsent) return std::nullopt;
    return LeLayoutChequeTransf(stored);
}

// Only the two box kinds have text; any other widget answers empty.
QString textOf(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
    if (auto* multi = dynamic_cast<platform::MultiLineBox*>(box)) return multi->text();
    return QString();
}

// Any other widget is left untouched.
void setTextOf(QWidget* box, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->setText(text);
    if (auto* multi = dynamic_cast<platform::MultiLineBox*>(box)) multi->setText(text);
}

bool isEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

ChequeTransf::ChequeTransf(QWidget* parent) : platform::FormBase(parent) {
    setObjectName(QStringLiteral("ChequeTransf"));
    setWindowTitle(kCaption);
    setFont(platform::windowFont());

    m_frame2 = new QGroupBox(QStringLiteral("Dados do cheque:"), this);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    platform::placeTwips(m_frame2, 120, 60, 7260, 2760);

    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    auto caption = [this, right](int index, const QString& text, int left, int top, int width) {
        // Captions take Label1 indexes 0 to 4 and 7 to 9; 5 holds the "--" mark and 6 the bank
        // name box, so all ten slots are filled.
        m_label1[index] = platform::label(m_frame2, QStringLiteral("Label1_%1").arg(index), text, left, top,
                                          width, 285, right);
    };
    auto box = [this](const QString& name, int left, int top, int width, int limit) {
        QLineEdit* b = platform::textBox(m_frame2, name, left, top, width, 300, limit);
        // Every line box is watched by this window, so eventFilter sees its keys and focus
        // changes.
        b->installEventFilter(this);
        return b;
    };

    caption(0, QStringLiteral("Banco:"), 120, 330, 1560);
    m_txtBanco = box(QStringLiteral("txtBanco"), 1740, 330, 495, 0);
    m_label1[5] =
        platform::label(m_frame2, QStringLiteral("Label1_5"), QStringLiteral("  --"), 2235, 300, 330, 330);
    m_label1[5]->setFont(platform::windowFont(12));
    m_label1[6] = platform::readOnlyBox(m_frame2, QStringLiteral("Label1_6"), 2565, 330, 2295, 300);
    caption(1, QStringLiteral("Valor:"), 4920, 330, 615);
    m_txtValor = box(QStringLiteral("txtValor"), 5595, 330, 1500, 0);
    m_txtValor->setAlignment(Qt::AlignRight);

    caption(2, QStringLiteral("Nº / Nome Agência:"), 120, 750, 1560);
    m_txtAgencia = box(QStringLiteral("txtAgencia"), 1740, 750, 2040, 15);
    caption(7, QStringLiteral("Nº Conta:"), 3900, 750, 1635);
    m_txtConta = box(QStringLiteral("txtConta"), 5595, 750, 1500, 12);

    caption(3, QStringLiteral("Cidade:"), 120, 1170, 1560);
    m_txtCidade = box(QStringLiteral("txtCidade"), 1740, 1170, 2040, 12);
    caption(4, QStringLiteral("Data:"), 3900, 1170, 1635);
    m_txtData = box(QStringLiteral("txtData"), 5595, 1170, 1500, 0);

    caption(8, QStringLiteral("Nº do Cheque:"), 120, 1590, 1560);
    m_txtNumeroCheque = box(QStringLiteral("txtNumeroCheque"), 1740, 1590, 2040, 12);

    caption(9, QStringLiteral("Comentário:"), 120, 2010, 1560);
    m_txtComentario = new platform::MultiLineBox(m_frame2, kLimiteComentario);
    m_txtComentario->setObjectName(QStringLiteral("txtComentario"));
    platform::placeTwips(m_txtComentario, 1740, 2010, 5355, 570);
    m_txtComentario->setTabChangesFocus(true);
    m_txtComentario->installEventFilter(this);

    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_label3 = platform::label(this, QStringLiteral("Label3"), QStringLiteral("F8 - Limpa Campo"), 240, 2940,
                               2000, 255);
    m_label2 = platform::label(this, QStringLiteral("Label2"), QStringLiteral("F4 - Grava Linha"), 240, 3210,
                               2000, 255);
    m_label3->setPalette(blue);
    m_label2->setPalette(blue);

    const struct {
        int index;
        const char* caption;
        int left;
    } botoes[] = {{0, "&Imprimir", 3480}, {2, "&Cópia", 4800}, {1, "&Fechar", 6120}};
    for (const auto& b : botoes) {
        QPushButton* button = platform::button(this, QStringLiteral("Opcoes_%1").arg(b.index),
                                               QString::fromUtf8(b.caption), b.left, 2970, 1215, 405);
        const int index = b.index;
        // The index is captured by value, so each button passes its own index to Opcoes_Click.
        connect(button, &QPushButton::clicked, this, [this, index] { Opcoes_Click(index); });
        m_opcoes[b.index] = button;
    }

    platform::setTabChain({m_txtBanco, m_txtValor, m_txtAgencia, m_txtConta, m_txtCidade, m_txtData,
                           m_txtNumeroCheque, m_txtComentario, m_opcoes[0], m_opcoes[2], m_opcoes[1]});
    setFixedClientSizeTwips(7500, 3540);
}

QLabel* ChequeTransf::Label1(int index) const {
    return index >= 0 && index < int(m_label1.size()) ? m_label1[index] : nullptr;
}

QPushButton* ChequeTransf::Opcoes(int index) const {
    return index >= 0 && index < int(m_opcoes.size()) ? m_opcoes[index] : nullptr;
}

void ChequeTransf::Form_Load() {
    CarregaInfoTransf();
    // A bank code restored from the settings is not looked up here, so Label1(6) stays empty until
    // the bank box is left.
    m_txtBanco->setFocus(Qt::OtherFocusReason);
}

// ---- Remembered values -------------------------------------------------------------

void ChequeTransf::CarregaInfoTransf() {
    auto carrega = [](const QString& chave, QWidget* box) {
        const QString v = LeGravaIni(kInfoTransf, chave, QString());
        // A key with no stored value leaves the box as it is; a key cleared with F8 comes back as
        // one blank.
        if (v != kAbsent) setTextOf(box, v);
    };
    carrega(QStringLiteral("Banco"), m_txtBanco);
    carrega(QStringLiteral("Valor"), m_txtValor);
    carrega(QStringLiteral("Agencia"), m_txtAgencia);
    carrega(QStringLiteral("Conta"), m_txtConta);
    carrega(QStringLiteral("Cidade"), m_txtCidade);
    // The date is never restored: it is always today, and its KeyPress row has no key.
    m_txtData->setText(platform::today().toString(QStringLiteral("dd/MM/yyyy")));
    carrega(QStringLiteral("NumeroCheque"), m_txtNumeroCheque);
    carrega(QStringLiteral("Comentario"), m_txtComentario);
}

void ChequeTransf::GravaCampos(int keyCode, const QString& chave, QWidget* box) {
    if (keyCode == Qt::Key_F8) {
        setTextOf(box, QString());
        // One blank rather than an empty text, because an empty value would read the setting
        // instead of clearing it.
        GravaIniAvisando(kInfoTransf, chave, QStringLiteral(" "));
    } else if (keyCode == Qt::Key_F4) {
        // A settings value holds one line: a comment's line breaks are kept as blanks.
        QString text = textOf(box);
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        // An empty text would read instead of writing: the earlier value stays.
        if (!text.isEmpty()) GravaIniAvisando(kInfoTransf, chave, text);
    }
}

void ChequeTransf::DestacaTexto(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->selectAll();
    if (auto* multi = dynamic_cast<platform::MultiLineBox*>(box)) multi->selectAll();
}

// ---- Field events ------------------------------------------------------------------

bool ChequeTransf::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QWidget*>(watched);
    // Widgets outside this window go to the base class untouched.
    if (!box || box->window() != this) return FormBase::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        // KeyPress answers whether the key was consumed, which also decides whether the box still
        // sees it.
        return KeyPress(box, static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        // Line boxes select their text on entry by themselves; a mouse click places the
        // cursor after the focus arrives, so the selection waits for it.
        if (box == m_txtComentario && isFieldFocusChange(static_cast<QFocusEvent*>(event))) {
            // The box may be gone, or the focus may have moved on, before the zero-delay timer
            // fires; in either case no selection is made.
            QPointer<QWidget> guard(box);
            QTimer::singleShot(0, this, [this, guard] {
                if (guard && guard->hasFocus()) DestacaTexto(guard);
            });
        }
        return false;
    case QEvent::FocusOut:
        // A focus change that is not between fields, one caused by m_leaving putting the focus
        // back, or one in a hidden window runs no check.
        if (!isFieldFocusChange(static_cast<QFocusEvent*>(event)) || m_leaving.returningFocus() ||
            !isVisible())
            return false;
        // The queue is told a box was left before its check may queue a message through
        // afterLeaving.
        m_leaving.fieldLeft();
        // The widget now holding the focus is passed on, so a button the refused box lost the
        // focus to can be kept from acting.
        if (box == m_txtBanco) txtBanco_LostFocus(QApplication::focusWidget());
        if (box == m_txtValor) txtValor_LostFocus(QApplication::focusWidget());
        return false;
    default:
        return false;
    }
}

bool ChequeTransf::KeyPress(QWidget* box, const QKeyEvent* event) {
    const struct {
        QWidget* box;
        const char* chave;
        QWidget* seguinte;
    } campos[] = {
        {m_txtBanco, "Banco", m_txtValor},
        {m_txtValor, "Valor", m_txtAgencia},
        {m_txtAgencia, "Agencia", m_txtConta},
        {m_txtConta, "Conta", m_txtCidade},
        {m_txtCidade, "Cidade", m_txtData},
        {m_txtData, nullptr, m_txtNumeroCheque},
        {m_txtNumeroCheque, "NumeroCheque", m_txtComentario},
        {m_txtComentario, "Comentario", nullptr},
    };
    for (const auto& c : campos) {
        if (c.box != box) continue;
        if (event->key() == Qt::Key_F4 || event->key() == Qt::Key_F8) {
            // The date row has no key, so F4 and F8 are swallowed there and do nothing.
            if (c.chave) GravaCampos(event->key(), QString::fromLatin1(c.chave), box);
            return true;
        }
        // Ctrl+Enter breaks a comment's line; Enter alone goes on, or prints from the comment.
        if (!isEnter(event) || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
        // Enter moves the focus to the next row's box; only the comment box has none, and there
        // Enter acts as Imprimir.
        if (c.seguinte)
            c.seguinte->setFocus(Qt::TabFocusReason);
        else
            Opcoes_Click(0);
        return true;
    }
    // A watched widget not in the table keeps all its keys.
    return false;
}

void ChequeTransf::txtBanco_LostFocus(QWidget* receiving) {
    // An empty box looks nothing up: the operator may leave it and come back.
    if (m_txtBanco->text().isEmpty()) return;
    const auto layout = layoutDoBanco(m_txtBanco->text());
    if (!layout) {
        // The box is emptied at once, but the message and the focus return wait until the focus
        // change is over.
        m_txtBanco->clear();
        m_leaving.afterLeaving(receiving, [this] {
            MsgBox(kBancoNaoCadastrado, platform::vbExclamation, kCaption);
            m_leaving.focusBack(m_txtBanco);
        });
        return;
    }
    // This is the only place Label1(6) gets the bank's name.
    m_label1[6]->setText(layout->nome);
}

void ChequeTransf::txtValor_LostFocus(QWidget* receiving) {
    if (m_txtValor->text().isEmpty()) return;
    // FormataValorTransf answers the amount as the box should show it, or nothing when the text is
    // no amount.
    const auto valor = transf::FormataValorTransf(m_txtValor->text());
    if (valor) {
        m_txtValor->setText(*valor);
        return;
    }
    m_txtValor->clear();
    // A refused amount is cleared and gets the focus back with no message.
    m_leaving.afterLeaving(receiving, [this] { m_leaving.focusBack(m_txtValor); });
}

// ---- Buttons -----------------------------------------------------------------------

void ChequeTransf::Opcoes_Click(int index) {
    if (index == 1) {
        // Fechar closes without letting the box that was left settle first.
        close();
        return;
    }
    // The box the button took the focus from has its say first; its refusal stops the button.
    if (!m_leaving.settleFor(m_opcoes[index])) return;
    if (index == 2) ModoCopia = 1;
    if (ValidaCampos()) {
        ImprimeChequeTransf();
        // The focus returns to the bank box whether or not printing went ahead.
        m_txtBanco->setFocus(Qt::OtherFocusReason);
    }
    // Reset on every path, failed validation included, so the next Imprimir does not print a copy.
    ModoCopia = 0;
}

bool ChequeTransf::ValidaCampos() {
    auto recusa = [](QWidget* box, const QString& message) {
        MsgBox(message, platform::vbExclamation, kCaption);
        box->setFocus(Qt::OtherFocusReason);
        return false;
    };
    // Checks run in box order; the first empty or wrong box gets the message and the focus. The
    // check number and the comment may stay empty.
    if (m_txtBanco->text().isEmpty())
        return recusa(m_txtBanco, QStringLiteral("O campo 'Banco' não pode ser vazio."));
    if (m_txtValor->text().isEmpty())
        return recusa(m_txtValor, QStringLiteral("O campo 'Valor' não pode ser vazio."));
    // An amount the printer cannot put in words is no amount either.
    const auto valor = transf::ValorTransf(m_txtValor->text());
    // A text that is no amount is refused the same way as zero; for example, "0,00" is refused.
    if (!valor || *valor <= 0)
        return recusa(m_txtValor, QStringLiteral("O campo 'Valor' deve ser maior que zero."));
    if (m_txtAgencia->text().isEmpty())
        return recusa(m_txtAgencia, QStringLiteral("O campo 'Nº/Nome Agência' não pode ser vazio."));
    if (m_txtConta->text().isEmpty())
        return recusa(m_txtConta, QStringLiteral("O campo 'Nº Conta' não pode ser vazio."));
    if (m_txtCidade->text().isEmpty())
        return recusa(m_txtCidade, QStringLiteral("O campo 'Cidade' não pode ser vazio."));
    if (!transf::VerificaData(m_txtData->text())) return recusa(m_txtData, QStringLiteral("Data inválida."));
    return true;
}

// ---- Printing ----------------------------------------------------------------------

transf::CamposTransf ChequeTransf::campos() const {
    transf::CamposTransf c;
    c.banco = m_txtBanco->text();
    // Whatever Label1(6) shows, which is set only when the bank box was left holding a registered
    // code.
    c.nomeBanco = m_label1[6]->text();
    c.valor = m_txtValor->text();
    c.agencia = m_txtAgencia->text();
    c.conta = m_txtConta->text();
    c.cidade = m_txtCidade->text();
    c.data = m_txtData->text();
    c.numeroCheque = m_txtNumeroCheque->text();
    c.comentario = m_txtComentario->text();
    return c;
}

// A code restored from the settings was never left, and a layout may have changed
// since: the bank is looked at again, and a layout that would drop items is refused.
std::optional<LayoutTransf> ChequeTransf::LayoutParaImpressao() {
    // Trimmed here, unlike the lookup made when the bank box is left.
    const auto layout = layoutDoBanco(platform::trimBlanks(m_txtBanco->text()));
    if (layout && LayoutTransfImprimivel(*layout)) return layout;
    MsgBox(kBancoNaoCadastrado, platform::vbExclamation, kCaption);
    // The refused code is cleared, so the next print needs a code typed and left again.
    m_txtBanco->clear();
    m_txtBanco->setFocus(Qt::OtherFocusReason);
    return std::nullopt;
}

void ChequeTransf::ImprimeChequeTransf() {
    if (MsgBox(QStringLiteral("Insira o Documento."), platform::vbOKCancel | platform::vbInformation,
               kCaption) == platform::vbCancel)
        return;
    const transf::CamposTransf c = campos();
    const auto layout = LayoutParaImpressao();
    if (!layout) return;

    // ValorExtenso is emptied first, so the words handed to the composer come only from this
    // amount.
    ValorExtenso.clear();
    ValorPorExtenso(m_txtValor->text());
    const transf::ChequeComposto cheque = transf::ComponhaChequeTransf(c, *layout, ValorExtenso);
    // ValorExtenso is left holding the composed check's linha1.
    ValorExtenso = cheque.linha1;

    kx4132::Driver& kx = kx4132::driver();
    // The port name is sent in the CP1252 code page.
    kx.IniciaPorta(platform::toCp1252(PortaSerial));
    // Each print pass is enclosed by TravaDoc(1) and TravaDoc(0).
    kx.TravaDoc(1);
    bool falhou = false;
    if (ModoCopia == 1) {
        // The copy heading's result is not checked; only the copy body can mark the print failed.
        kx.FormataTX(ConverteTexto(transf::CabecalhoCopiaTransf()), kModoTexto, 0, 0, 1, 0);
        const QString copia = transf::ComponhaCopiaTransf(c, *layout, cheque) + QStringLiteral("\r\n");
        // FormataTX answers 1 when the text was taken; any other answer marks the print failed.
        falhou = kx.FormataTX(ConverteTexto(copia), kModoTexto, 0, 0, 0, 0) != 1;
        kx.TravaDoc(0);
    } else {
        falhou = kx.FormataTX(ConverteTexto(cheque.pagina), kModoTexto, 0, 0, 0, 0) != 1;
        kx.TravaDoc(0);
        // The back prints only when there is a comment and the operator does not cancel.
        // Cancelling skips the back without marking a failure.
        if (!c.comentario.isEmpty() &&
            MsgBox(QStringLiteral("Posicione o cheque para a impressão do verso."),
                   platform::vbOKCancel | platform::vbInformation, kCaption) != platform::vbCancel) {
            kx.TravaDoc(1);
            // A back that prints well does not hide a face that did not.
            if (kx.FormataTX(ConverteTexto(c.comentario + QStringLiteral("\r\n")), kModoTexto, 0, 0, 0, 0) !=
                1)
                falhou = true;
            kx.TravaDoc(0);
        }
    }
    // A page the printer could not put on paper shows only as a refused closing.
    const qint16 fechou = kx.FechaPorta();
    if (falhou || fechou != 1)
        MsgBox(QStringLiteral("Problemas com a impressao do cheque"), platform::vbExclamation,
               QStringLiteral("Impressão do Cheque (") +
                   platform::formatInteger(fechou, QStringLiteral("000")) + u')');
}
