#include "foundation/Configura.h"

#include "foundation/CodePage.h"
#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "foundation/PrinterProcedures.h"
#include "kx4132/Kx4132.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kSistema = QStringLiteral("Sistema");
// The answer LeGravaIni gives Form_Load for a key it does not hold; it leads to the default port
// and currency names.
const QString kAbsent = QStringLiteral("-2");
const QString kAllSlots = QStringLiteral("*");
// Payee slots are two digits: typed text is cut to this length, and shorter numbers are padded on
// leaving.
constexpr int kSlotLength = 2;
// The longest payee name the box keeps and KX31_CMD sends.
constexpr int kPayeeNameLength = 48;

const QString kSent = QStringLiteral("Os dados foram enviados para a impressora.");
const QString kTitleCurrency = QStringLiteral("Alteração da Moeda");
const QString kTitleRegister = QStringLiteral("Cadastro de Favorecido");

QLabel* caption(QWidget* parent, const QString& name, const QString& text, int left, int top, int width) {
    return platform::label(parent, name, text, left, top, width, 255);
}

} // namespace

// Builds a fixed page of 16 lines; only the last one varies, ending in the port name.
QString PaginaAutoTeste(const QString& porta) {
    // Each line stands about the middle of an 80-column line. The maker's lines are
    // this system's own placeholders.
    const struct {
        int blanks;
        QString text;
    } lines[] = {
        {35, QStringLiteral("AUTO - TESTE")},
        {0, QString()},
        {27, QStringLiteral("Impressora de Cheques - Quillmar")},
        {0, QString()},
        {0, QString()},
        {35, QStringLiteral("Quillmar S.A.")},
        {31, QStringLiteral("Indústria Brasileira")},
        {0, QString()},
        {0, QString()},
        {27, QStringLiteral("Av. dos Exemplos, 1000 - Cj 1")},
        {20, QStringLiteral("CEP 00000-000 - Cidade Exemplo - UF Exemplo")},
        {24, QStringLiteral("Fone: (00) 0000-0000 Fax 0000-0000")},
        {28, QStringLiteral("C.N.P.J.: 00.000.000/0000-00")},
        {0, QString()},
        {0, QString()},
        {20, QStringLiteral("Comunicação OK - Impressora instalada na ") + porta},
    };
    QString page;
    for (const auto& line : lines)
        page += QString(line.blanks, u' ') + line.text + u'\n';
    return page;
}

QString SlotAoSair(const QString& text) {
    const QString digits = platform::digitsOf(text);
    // Text with anything besides digits, or with none, is emptied: "5a" and "*" give "", "5" gives
    // "05", and "123" stays whole.
    if (digits.isEmpty() || digits != text) return QString();
    return digits.size() < kSlotLength ? digits.rightJustified(kSlotLength, u'0') : digits;
}

Configura::Configura(QWidget* parent) : platform::FormBase(parent) {
    setObjectName(QStringLiteral("Configura"));
    setWindowTitle(QStringLiteral("Configurações"));
    setFont(platform::windowFont());

    // Currency names.
    QFrame* currency = platform::raisedPanel(this, QStringLiteral("Panel3D1_0"), 120, 120, 3975, 1935);
    caption(currency, QStringLiteral("Label1_7"), QStringLiteral("Cadastro de Moeda na Impressora"), 120, 120,
            3735);
    caption(currency, QStringLiteral("Label2_0"), QStringLiteral("Moeda Singular:"), 120, 480, 1620);
    caption(currency, QStringLiteral("Label2_1"), QStringLiteral("Moeda Plural:"), 120, 840, 1620);
    for (int i = 0; i < 2; ++i)
        m_text1[i] =
            platform::textBox(currency, QStringLiteral("Text1_%1").arg(i), 1800, 480 + i * 360, 1935, 285);
    m_command3D1 = platform::button(currency, QStringLiteral("Command3D1"), QStringLiteral("&Atualizar"),
                                    1320, 1320, 1335, 375);

    // Payee registration.
    QFrame* payee = platform::raisedPanel(this, QStringLiteral("Panel3D1_1"), 4095, 120, 3975, 1935);
    caption(payee, QStringLiteral("Label1_2"), QStringLiteral("Cadastro de Favorecidos na Impressora"), 120,
            120, 3735);
    caption(payee, QStringLiteral("Label1_0"), QStringLiteral("Codigo:"), 120, 480, 1140);
    caption(payee, QStringLiteral("Label1_1"), QStringLiteral("Favorecido:"), 120, 840, 1140);
    m_text2[0] = platform::textBox(payee, QStringLiteral("Text2_0"), 1320, 480, 495, 285);
    m_text2[1] = platform::textBox(payee, QStringLiteral("Text2_1"), 1320, 840, 2535, 285);
    m_command3D2 = platform::button(payee, QStringLiteral("Command3D2"), QStringLiteral("A&tualizar"), 1320,
                                    1320, 1335, 375);

    // Payee deletion.
    QFrame* deletion = platform::raisedPanel(this, QStringLiteral("Panel3D2"), 120, 2055, 3975, 2130);
    caption(deletion, QStringLiteral("Label1_4"), QStringLiteral("Exclusão de Favorecidos da Impressora"),
            120, 120, 3735);
    caption(deletion, QStringLiteral("Label1_5"), QStringLiteral("Codigo:"), 360, 600, 900);
    m_text3 = platform::textBox(deletion, QStringLiteral("Text3"), 1320, 600, 495, 285);
    m_todos = platform::optionButton(deletion, QStringLiteral("Option3D2"), QStringLiteral("Todos"), 2640,
                                     600, 1095, 285);
    // A group of its own, so that it never joins the ports and can be cleared again.
    m_todosGroup = platform::optionGroup(this, {m_todos});
    m_command3D4 = platform::button(deletion, QStringLiteral("Command3D4"), QStringLiteral("At&ualizar"),
                                    1320, 1320, 1335, 375);

    // Serial port.
    QFrame* port = platform::raisedPanel(this, QStringLiteral("SSPanel1"), 4095, 2055, 3975, 1080);
    for (int i = 0; i < 4; ++i)
        m_ports[i] =
            platform::optionButton(port, QStringLiteral("Option3D3_%1").arg(i),
                                   QStringLiteral("COM&%1").arg(i + 1), 120 + i * 840, 120, 810, 285);
    // The four ports share one exclusive group, so checking one clears the others; Command3D7
    // reads the choice back from the buttons themselves.
    platform::optionGroup(this, {m_ports[0], m_ports[1], m_ports[2], m_ports[3]});
    m_command3D7 = platform::button(port, QStringLiteral("Command3D7"), QStringLiteral("Atua&lizar"), 1305,
                                    540, 1335, 375);

    QFrame* buttons = platform::raisedPanel(this, QStringLiteral("Panel3D4"), 4095, 3135, 3975, 1050);
    m_command3D9 = platform::button(buttons, QStringLiteral("Command3D9"), QStringLiteral("Aut&o-Teste"), 480,
                                    120, 3015, 375);
    m_ssCommand1 =
        platform::button(buttons, QStringLiteral("SSCommand1"), QStringLiteral("Sai&r"), 480, 555, 3015, 375);

    // Both slot boxes go through slotChanged on every change, including the changes the code makes
    // itself.
    connect(m_text2[0], &QLineEdit::textChanged, this, [this] { slotChanged(m_text2[0]); });
    connect(m_text3, &QLineEdit::textChanged, this, [this] { slotChanged(m_text3); });
    // Cutting to 48 sets the text again, which fires this once more with a text that passes.
    connect(m_text2[1], &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.size() > kPayeeNameLength) m_text2[1]->setText(text.left(kPayeeNameLength));
    });
    connect(m_todos, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) m_text3->setText(kAllSlots);
    });
    // Only these two boxes get the filter, which is why eventFilter may treat any watched object
    // as a QLineEdit.
    m_text2[0]->installEventFilter(this);
    m_text3->installEventFilter(this);

    connect(m_command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
    connect(m_command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });
    connect(m_command3D4, &QPushButton::clicked, this, [this] { Command3D4_Click(); });
    connect(m_command3D7, &QPushButton::clicked, this, [this] { Command3D7_Click(); });
    connect(m_command3D9, &QPushButton::clicked, this, [this] { Command3D9_Click(); });
    connect(m_ssCommand1, &QPushButton::clicked, this, &QWidget::close);

    platform::setTabChain({m_text1[0], m_text1[1], m_command3D1, m_text2[0], m_text2[1], m_command3D2,
                           m_text3, m_todos, m_command3D4, m_ports[0], m_ports[1], m_ports[2], m_ports[3],
                           m_command3D7, m_command3D9, m_ssCommand1});

    setFixedClientSizeTwips(8205, 4290);
}

void Configura::Form_Load() {
    // Only the first four characters are kept, enough for "COM1" to "COM4".
    PortaSerial = platform::left(LeGravaIni(kSistema, QStringLiteral("port"), QString()), 4);
    // A missing key answers "-2", whose leading number is negative, so the port becomes COM2 and
    // is written back. A text such as "COM3" has no leading number, reads as 0 and stays.
    if (platform::leadingNumber(PortaSerial) < 0) {
        PortaSerial = QStringLiteral("COM2");
        LeGravaIni(kSistema, QStringLiteral("port"), PortaSerial);
    }
    // Any other text, for example "COM9", shows COM4 checked while PortaSerial keeps the stored
    // text.
    const int shown = PortaSerial == u"COM1"   ? 0
                      : PortaSerial == u"COM2" ? 1
                      : PortaSerial == u"COM3" ? 2
                                               : 3;
    m_ports[shown]->setChecked(true);

    const struct {
        QString key, byDefault;
    } names[] = {{QStringLiteral("m_sg"), QStringLiteral("Real")},
                 {QStringLiteral("m_pl"), QStringLiteral("Reais")}};
    for (int i = 0; i < 2; ++i) {
        const QString stored = LeGravaIni(kSistema, names[i].key, QString());
        // An absent name gets its default shown and stored; any stored text, even an empty one, is
        // shown as it is.
        if (stored == kAbsent) {
            m_text1[i]->setText(names[i].byDefault);
            LeGravaIni(kSistema, names[i].key, names[i].byDefault);
        } else {
            m_text1[i]->setText(stored);
        }
    }
}

bool Configura::eventFilter(QObject* watched, QEvent* event) {
    const bool focusIn = event->type() == QEvent::FocusIn;
    if ((focusIn || event->type() == QEvent::FocusOut) &&
        isFieldFocusChange(static_cast<QFocusEvent*>(event))) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (focusIn && box == m_text3) {
            setTodos(false);
        } else if (!focusIn && isVisible()) {
            const QString left = SlotAoSair(box->text());
            if (left != box->text()) box->setText(left);
        }
    }
    // The event always goes on to the base filter; nothing is consumed here.
    return platform::FormBase::eventFilter(watched, event);
}

// Digits only, at most two; "*" stays only as "Todos" put it.
// The text set here comes back already kept, which ends the change.
void Configura::slotChanged(QLineEdit* box) {
    const QString text = box->text();
    if (box == m_text3 && text == kAllSlots && m_todos->isChecked()) return;
    // For example, "1a23" becomes "12".
    const QString kept = platform::digitsOf(text).left(kSlotLength);
    if (kept != text) box->setText(kept);
}

void Configura::setTodos(bool checked) {
    // An exclusive group keeps its one button set; clearing it needs the group open.
    m_todosGroup->setExclusive(false);
    m_todos->setChecked(checked);
    m_todosGroup->setExclusive(true);
}

// When empty is false, nothing is shown and the focus stays where it is.
bool Configura::filled(QLineEdit* box, bool empty, const QString& message, const QString& title) {
    if (!empty) return true;
    MsgBox(message, platform::vbExclamation, title);
    box->setFocus();
    return false;
}

void Configura::Command3D1_Click() {
    // A name of blanks only would reach the printer empty.
    if (!filled(m_text1[0], platform::trimBlanks(m_text1[0]->text()).isEmpty(),
                QStringLiteral("O nome da moeda no singular não pode ser vazio."), kTitleCurrency) ||
        !filled(m_text1[1], platform::trimBlanks(m_text1[1]->text()).isEmpty(),
                QStringLiteral("O nome da moeda no plural não pode ser vazio."), kTitleCurrency))
        return;
    KX31_CMD(kAlteraMoeda);
}

void Configura::Command3D2_Click() {
    // The code box is tested first, so its message and focus come before the name's.
    if (!filled(m_text2[0], m_text2[0]->text().isEmpty(),
                QStringLiteral("O código do favorecido não pode ser vazio."), kTitleRegister) ||
        !filled(m_text2[1], m_text2[1]->text().isEmpty(),
                QStringLiteral("O nome do favorecido não pode ser vazio."), kTitleRegister))
        return;
    KX31_CMD(kCadastraFavorecido);
}

void Configura::Command3D4_Click() {
    if (!filled(m_text3, !m_todos->isChecked() && m_text3->text().isEmpty(),
                QStringLiteral(
                    "O código do favorecido não pode ser vazio ou a opção 'Todos' deve estar assinalada."),
                QStringLiteral("Exclusão de Favorecidos")))
        return;
    KX31_CMD(kExcluiFavorecido);
}

void Configura::Command3D7_Click() {
    // COM4 is the fallback when none of the first three is checked, which also covers COM4 itself.
    QString port = QStringLiteral("COM4");
    for (int i = 0; i < 3; ++i) {
        if (m_ports[i]->isChecked()) {
            port = QStringLiteral("COM%1").arg(i + 1);
            break;
        }
    }
    // The port in use stays until the application starts again.
    if (!GravaIniAvisando(kSistema, QStringLiteral("port"), port)) return;
    MsgBox(QStringLiteral("Porta serial configurada. Você deve reiniciar o aplicativo."),
           platform::vbExclamation, QStringLiteral("Configuração da Porta Serial"));
}

void Configura::Command3D9_Click() {
    // Printing starts only on OK; Cancel does nothing.
    if (MsgBox(QStringLiteral("Insira o papel na impressora."),
               platform::vbOKCancel | platform::vbInformation,
               QStringLiteral("Auto-teste na impressora")) == platform::vbOK)
        ImprimeAutoTeste();
}

void Configura::ImprimeAutoTeste() {
    ImprimeTexto(PaginaAutoTeste(PortaSerial), 3);
}

void Configura::KX31_CMD(int Op) {
    // Any Op other than the two payee operations takes the currency title.
    const QString title = Op == kCadastraFavorecido ? kTitleRegister
                          : Op == kExcluiFavorecido ? QStringLiteral("Exclusão de Favorecido")
                                                    : kTitleCurrency;
    kx4132::Driver& kx = kx4132::driver();
    // A closed port is told, and the operation still goes ahead: the driver's own
    // answer then tells the operation's failure.
    if (kx.IniciaPorta(platform::toCp1252(PortaSerial)) == 0)
        MsgBox(QStringLiteral("Erro de comunicação com a impressora."), platform::vbCritical, title);

    // An answer of 1 from the driver counts as sent; any other value shows this operation's
    // failure text.
    auto tell = [&](qint16 answer, const QString& failure) {
        if (answer == 1)
            MsgBox(kSent, platform::vbInformation, title);
        else
            MsgBox(failure, platform::vbCritical, title);
    };
    switch (Op) {
    case kAlteraMoeda: {
        const QString singular = platform::trimBlanks(m_text1[0]->text());
        const QString plural = platform::trimBlanks(m_text1[1]->text());
        // Stored before the printer is told, whatever it answers.
        const bool singularKept = LeGravaIni(kSistema, QStringLiteral("m_sg"), singular) == u"1";
        const bool pluralKept = LeGravaIni(kSistema, QStringLiteral("m_pl"), plural) == u"1";
        if (!singularKept || !pluralKept) AvisaIniNaoGravado();
        // Both names go out as trimmed and stored above, recoded to code page 850 by
        // ConverteTexto.
        tell(kx.AlteraMoeda(ConverteTexto(singular), ConverteTexto(plural)),
             QStringLiteral("Erro na alteração da moeda."));
        break;
    }
    case kExcluiFavorecido:
        tell(kx.ExcluiFavorecido(platform::toCp1252(m_text3->text())),
             QStringLiteral("Erro na exclusão do favorecido."));
        break;
    case kCadastraFavorecido: {
        // The name is cut to 48 before it is trimmed, so a name of 50 characters with blanks
        // around the cut sends fewer than 48.
        const QString name = platform::trimBlanks(m_text2[1]->text().left(kPayeeNameLength));
        tell(kx.IncluiFavorecido(platform::toCp1252(m_text2[0]->text()), ConverteTexto(name)),
             QStringLiteral("Erro no cadastro do favorecido."));
        break;
    }
    // An unknown Op still opens and closes the port but sends nothing.
    default:
        break;
    }
    // Reached for every Op, whatever IniciaPorta or the operation answered.
    kx.FechaPorta();
}
