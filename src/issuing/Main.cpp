/*
 * The main window of check issuing. It builds the front fields, the back lines and the button
 * column at fixed twip positions, and wires the menus to the same actions. Form_Load must run
 * first: it reads the command line, hands the values to a running instance or claims the
 * single-instance lock, and then CarregaConfiguracao loads the settings, clears the fields and
 * applies the command-line values. Each front field is checked when it is left, through
 * eventFilter and the m_leaving queue. The print buttons check the whole check again before the
 * extra fields and the check go to the driver. Shared globals such as ValidaAoSair,
 * ResultadoPesquisa, IncluiNoRelatorio and PortaSerial carry state between this window and the
 * others.
 */
#include "issuing/Main.h"

#include "copies/CmpCopia.h"
#include "copies/Script.h"
#include "foundation/CodePage.h"
#include "foundation/Database.h"
#include "foundation/FirstRun.h"
#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "foundation/Openers.h"
#include "foundation/Purges.h"
#include "foundation/Sobre.h"
#include "foundation/WordsAndDates.h"
#include "history/Relato.h"
#include "issuing/CheckLog.h"
#include "issuing/CmpExtra.h"
#include "issuing/ExtraFields.h"
#include "issuing/FrontFields.h"
#include "issuing/Help.h"
#include "issuing/PrintInstalments.h"
#include "issuing/SingleInstance.h"
#include "kx4132/Kx4132.h"
#include "platform/AppFolder.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/FileRead.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "registers/Pesquisa.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

using platform::placeTwips;
using platform::raisedPanel;

// Used as the window title. It is also the default instance name, because VerificaInstancia falls
// back to the current title.
const QString Main::kCaption = QStringLiteral("Quillmar Document Printer");

namespace {

// The client area in twips. The front panel (6735) and the button column (2265) fill the width of
// 9000. The front (2415), the back (3375) and the help line (375) stack to the height of 6165.
constexpr int kClientWidth = 9000;
constexpr int kClientHeight = 6165;
// The front boxes that buildWindow makes, in tab and Enter order. Slot 5 gets no box.
constexpr int kFrontIndexes[] = {0, 1, 2, 3, 4, 6};
const QString kAbsent = QStringLiteral("-2");
const QString kTitleErro = QStringLiteral("Erro");
const QString kTitleMain = QStringLiteral("QUILLMAR - Document Printer");
const QString kInsiraDocumento = QStringLiteral("Insira o Documento.");
// In the 0x00BBGGRR layout, 0xFF is pure red.
constexpr quint32 kRed = 0xFF;
constexpr quint32 kBlack = 0;

// A Windows colour value (0x00BBGGRR) as a Qt colour.
QColor windowsColour(quint32 bgr) {
    // Example: 0x80FFFF gives red 0xFF, green 0xFF and blue 0x80, the light yellow behind the bank
    // name.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// An option of [Opcoes]: the default unless the key is there, then its leading number
// rounded; a value beyond 16 bits (a hand-edited file) keeps the default.
int readOption(const QString& key, int byDefault) {
    const QString v = LeGravaIni(QStringLiteral("Opcoes"), key, QString());
    if (v == kAbsent) return byDefault;
    // std::round sends halves away from zero, so " 2.5" gives 3. Values such as 40000 fall outside
    // 16 bits and keep the default.
    const double n = std::round(platform::leadingNumber(platform::trimBlanks(v)));
    if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max()) return byDefault;
    return int(n);
}

// The picture the logo box starts with, until a logo bitmap is found.
QPixmap builtInLogo() {
    // Drawn in code so the box is never blank. Timer1_Timer replaces it once a logo bitmap loads.
    QPixmap pm(140, 90);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.drawRoundedRect(QRectF(3, 3, 134, 84), 8, 8);
    p.fillRect(QRectF(14, 52, 112, 4), QColor(0, 0, 128));
    p.fillRect(QRectF(14, 62, 70, 3), QColor(120, 120, 160));
    p.fillRect(QRectF(14, 70, 90, 3), QColor(120, 120, 160));
    QFont f(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRectF(0, 10, 140, 26), Qt::AlignCenter, QStringLiteral("Quillmar"));
    f.setPixelSize(11);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(0, 32, 140, 16), Qt::AlignCenter, QStringLiteral("KX-41"));
    return pm;
}

} // namespace

// The printer status light, just beyond the right edge of the window.
class Main::Gauge : public QWidget, public StatusIndicator {
public:
    using QWidget::QWidget;
    // Part of StatusIndicator. update() schedules a repaint in the new colour.
    void setColour(quint32 colour) override {
        m_colour = colour;
        update();
    }
    quint32 colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), windowsColour(m_colour));
    }

private:
    // Grey until the indicator is first set.
    quint32 m_colour = 0xC0C0C0;
};

Main::Main(QWidget* parent) : platform::FormBase(parent) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(kCaption);
    setFont(platform::windowFont());

    // buildWindow has to come first, because the menus need m_menuBar and the tab chain needs
    // every widget it makes.
    buildWindow();
    buildMenus();
    buildTabOrder();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // Only configured here; CarregaConfiguracao starts it, so no tick comes before the settings
    // are loaded.
    m_timer->setInterval(2500);
    connect(m_timer, &QTimer::timeout, this, &Main::Timer1_Timer);

    // Registers the gauge as the process-wide indicator; the destructor takes it back.
    setStatusIndicator(m_gauge);
}

Main::~Main() {
    // Clears the indicator only while it is still this gauge, so one set by another window later
    // is left alone.
    if (statusIndicator() == m_gauge) setStatusIndicator(nullptr);
}

// Static, and read by VerificaInstancia, so it has to be set before Form_Load runs.
void Main::setSingleInstanceCheck(bool on) {
    s_singleInstanceCheck = on;
}

// With no name given, the window title is the name used to reach another instance.
void Main::setInstanceName(std::optional<QString> name) {
    s_instanceName = std::move(name);
}

// With no list given, Form_Load uses the process's own arguments.
void Main::setProcessArguments(std::optional<QStringList> arguments) {
    s_arguments = std::move(arguments);
}

void Main::buildWindow() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window takes the size of the menu bar plus the fixed client area and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MenuBar"));
    layout->setMenuBar(m_menuBar);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("Client"));
    m_client->setFixedSize(platform::twips(kClientWidth), platform::twips(kClientHeight));
    layout->addWidget(m_client);

    // The front of the check.
    QFrame* front = raisedPanel(m_client, QStringLiteral("Panel3D1_0"), 0, 0, 6735, 2415);
    // Stores the label in m_label1[i] as well as returning it, so the other methods reach it by
    // index.
    auto lbl = [this](QWidget* parent, int i, const QString& caption, int left, int top, int width,
                      Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        m_label1[i] = platform::label(parent, QStringLiteral("Label1_%1").arg(i), caption, left, top, width,
                                      300, align);
        return m_label1[i];
    };
    auto text1 = [this, front](int i, int left, int top, int width, int limit) {
        m_text1[i] =
            platform::textBox(front, QStringLiteral("Text1_%1").arg(i), left, top, width, 300, limit);
    };
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    lbl(front, 0, QStringLiteral("Banco:"), 120, 150, 555);
    // The bank code is held to three characters by Text1_Change, not by a box limit.
    text1(0, 720, 150, 495, 0);
    lbl(front, 5, QStringLiteral("  --"), 1215, 150, 225);
    QLabel* name = lbl(front, 6, QStringLiteral("Nome do Banco"), 1440, 150, 2655);
    name->setAutoFillBackground(true);
    name->setIndent(2);
    QPalette pal = name->palette();
    pal.setColor(QPalette::Window, windowsColour(0x80FFFF));
    name->setPalette(pal);
    lbl(front, 1, QStringLiteral("Valor:"), 4125, 150, 510, right);
    // The same 16 as frontfields::kAmountBoxLimit, which formatAmount checks against.
    text1(1, 4680, 150, 1935, 16);
    m_text1[1]->setAlignment(Qt::AlignRight);
    lbl(front, 2, QStringLiteral("a"), 120, 570, 300, right);
    text1(2, 480, 570, 6135, 47);
    lbl(front, 3, QStringLiteral("Cidade:"), 120, 990, 585);
    text1(3, 720, 990, 2700, 20);
    lbl(front, 4, QStringLiteral("Data:"), 4125, 990, 510, right);
    text1(4, 4680, 990, 1035, 0);
    lbl(front, 17, QStringLiteral("ddmmaa"), 5775, 990, 840);
    lbl(front, 19, QStringLiteral("Nº Cheque:"), 120, 1410, 960);
    for (int i : {0, 3, 19})
        platform::keepCaptionClear(m_label1[i]);
    text1(6, 1080, 1410, 1800, 12);
    m_checkBox = platform::checkBox(front, QStringLiteral("CheckBox"), QStringLiteral("Incluir no relatório"),
                                    4125, 1410, 2490, 300);
    // Windows that log what they print read the box through the shared state.
    connect(m_checkBox, &QCheckBox::toggled, this, [](bool on) { IncluiNoRelatorio = on; });
    // toggled fires only on a change, so the shared flag is set once here to match the box's first
    // state.
    IncluiNoRelatorio = m_checkBox->isChecked();

    m_frame1 = new QGroupBox(QStringLiteral("Formato de Data"), front);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(m_frame1, 120, 1725, 6495, 630);
    const QString captions[] = {QStringLiteral("1 Digito 199_"), QStringLiteral("2 Digitos 20__"),
                                QStringLiteral("4 Digitos ____")};
    for (int n = 0; n < 3; ++n) {
        // Named Option1 to Option3; their handlers send the date format digits 1, 2 and 4.
        m_options[n] = platform::optionButton(m_frame1, QStringLiteral("Option%1").arg(n + 1), captions[n],
                                              240 + n * 2100, 285, 1950, 270);
    }
    platform::optionGroup(m_frame1, {m_options[0], m_options[1], m_options[2]});
    connect(m_options[0], &QRadioButton::clicked, this, &Main::Option1_Click);
    connect(m_options[1], &QRadioButton::clicked, this, &Main::Option2_Click);
    connect(m_options[2], &QRadioButton::clicked, this, &Main::Option3_Click);

    // The extra front texts live in the settings; their boxes are never shown.
    for (int n = 0; n < 3; ++n) {
        m_txtCpo[n] =
            platform::textBox(front, QStringLiteral("TxtCpo_%1").arg(n), 120 + n * 2000, 2500, 1900, 300);
        m_txtCpo[n]->hide();
    }

    // The back of the check.
    QFrame* back = raisedPanel(m_client, QStringLiteral("Panel3D1_1"), 0, 2415, 6735, 3375);
    for (int i = 0; i < 10; ++i) {
        const int top = 105 + i * 320;
        const QString caption =
            i < 3 ? QStringLiteral("Cmd%1:").arg(i + 1) : QStringLiteral("Vrs%1:").arg(i + 1);
        QLabel* l = lbl(back, i + 7, caption, 120, top, 600);
        if (i < 3) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, windowsColour(0xFF0000));
            l->setPalette(p);
        }
        m_text2[i] = platform::textBox(back, QStringLiteral("Text2_%1").arg(i), 735, top, 5900, 300, 60);
    }

    // The button column with the logo.
    QFrame* column = raisedPanel(m_client, QStringLiteral("comenta_2"), 6735, 0, 2265, kClientHeight);
    auto* heading = platform::label(column, QStringLiteral("Label2"), QStringLiteral("Funções"), 0, 90, 2265,
                                    255, Qt::AlignCenter);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    const struct {
        int index;
        const char* caption;
    } buttons[] = {{0, "Imprime C&heque"}, {1, "Imprime &Verso"},       {6, "Imprime Có&pia"},
                   {5, "Cheque a Pra&zo"}, {7, "Cheque Transferência"}, {2, "&Relatório"},
                   {3, "Limpa Cheq&ue"},   {4, "Limpa Ver&so"}};
    // The array order is the on-screen order (k), while m_opcoes is indexed by button index.
    // buildTabOrder repeats the same order.
    for (int k = 0; k < 8; ++k) {
        const int index = buttons[k].index;
        QPushButton* b =
            platform::button(column, QStringLiteral("Opcoes_%1").arg(index),
                             QString::fromUtf8(buttons[k].caption), 135, 390 + k * 435, 1995, 375);
        // Filtered so that a button taking the focus runs Opcoes_GotFocus before its click.
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, index] { Opcoes_Click(index); });
        m_opcoes[index] = b;
    }
    auto line = [column](const char* name, int top) {
        auto* l = new QFrame(column);
        l->setObjectName(QString::fromLatin1(name));
        l->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        placeTwips(l, 135, top, 1995, 30);
    };
    line("Line1_0", 3930);
    m_image1 = new QLabel(column);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setAlignment(Qt::AlignCenter);
    m_image1->setPixmap(builtInLogo());
    placeTwips(m_image1, 82, 4080, 2100, 1350);
    line("Line1_1", 5580);

    // The key help line.
    QFrame* help = raisedPanel(m_client, QStringLiteral("Panel3D2"), 0, 5790, 6735, 375);
    platform::label(help, QStringLiteral("Panel3D2_text"),
                    QStringLiteral("F3 - Pesquisa  |  F8 - Limpa Campo  |  F4 - Grava Linha"), 0, 0, 6735,
                    375, Qt::AlignCenter);

    // Beyond the right edge of the inner area, out of view.
    QFrame* status = raisedPanel(m_client, QStringLiteral("Panel3D3"), kClientWidth, 5790, 1800, 375);
    m_gauge = new Gauge(status);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    placeTwips(m_gauge, 60, 60, 255, 255);
    platform::label(status, QStringLiteral("Label3_0"), QStringLiteral("0%"), 375, 60, 300, 255);
    platform::label(status, QStringLiteral("Label3_1"), QStringLiteral("100%"), 690, 60, 450, 255);
    platform::label(status, QStringLiteral("Label4"), QStringLiteral("Label4"), 1155, 60, 600, 255);

    // Only the bank box (index 0) acts on a text change. The filter handles focus and keys for
    // every front box.
    for (int i : kFrontIndexes) {
        m_text1[i]->installEventFilter(this);
        connect(m_text1[i], &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
    }
    for (QLineEdit* t : m_text2)
        t->installEventFilter(this);
}

void Main::buildMenus() {
    auto item = [](QMenu* menu, const char* name, const char* caption) {
        // The object names are what MenuItem looks up, for example "Imp_Cheque".
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    auto menu = [](QWidget* parent, const char* name, const char* caption) {
        auto* m = new QMenu(QString::fromUtf8(caption), parent);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };

    QMenu* arq = menu(m_menuBar, "arq", "&Arquivo");
    connect(item(arq, "Conf_Kx41", "C&onfigurações"), &QAction::triggered, this, [] { AbreConfiguracao(); });
    connect(item(arq, "MOpSoft", "Opções do Sof&tware"), &QAction::triggered, this, [] { AbreOpcoes(); });
    QAction* sair = item(arq, "Sair", "&Sair");
    sair->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(sair, &QAction::triggered, this, &Main::Sair_Click);
    m_menuBar->addMenu(arq);

    QMenu* cc = menu(m_menuBar, "cc", "&Cadastro");
    QMenu* bank = menu(cc, "Bank", "&Bancos");
    connect(item(bank, "subChequeNormal", "Para Impressão de Cheque &Normal"), &QAction::triggered, this,
            [] { AbreBancosNormal(); });
    connect(item(bank, "subChequeTransferencia", "Para Impressão de Cheque &Transferência"),
            &QAction::triggered, this, [] { AbreBancosTransf(); });
    cc->addMenu(bank);
    connect(item(cc, "Favor", "&Favorecidos"), &QAction::triggered, this, [] { AbreFavorecidos(); });
    connect(item(cc, "Cidad", "&Cidades"), &QAction::triggered, this, [] { AbreCidades(); });
    // Switched off: its window opens from the check printing when a position is missing.
    item(cc, "CpoX", "Campo &Extra")->setEnabled(false);
    connect(item(cc, "Layout", "&Layout de Cópia"), &QAction::triggered, this, &Main::Layout_Click);
    m_menuBar->addMenu(cc);

    QMenu* ii = menu(m_menuBar, "ii", "&Impressão");
    connect(item(ii, "Imp_Cheque", "&Cheque"), &QAction::triggered, this, &Main::Imp_Cheque_Click);
    connect(item(ii, "Imp_ChequeTransf", "Cheque &Transferência"), &QAction::triggered, this,
            [] { AbreChequeTransf(); });
    connect(item(ii, "ch_pr", "Cheques a &Prazo"), &QAction::triggered, this, [] { AbreChequePrazo(); });
    connect(item(ii, "CopiaCheque", "Cópia do C&heque"), &QAction::triggered, this, &Main::CopiaCheque_Click);
    connect(item(ii, "Verso", "&Verso do Cheque"), &QAction::triggered, this, &Main::Verso_Click);
    connect(item(ii, "Relat", "&Relatório"), &QAction::triggered, this, &Main::Relat_Click);
    m_menuBar->addMenu(ii);

    QMenu* aj = menu(m_menuBar, "aj", "Aju&da");
    QAction* topicos = item(aj, "Topicos", "Aj&uda do Sofware Quillmar");
    topicos->setShortcut(QKeySequence(Qt::Key_F1));
    connect(topicos, &QAction::triggered, this, &Main::Topicos_Click);
    aj->addSeparator()->setObjectName(QStringLiteral("dd"));
    connect(item(aj, "Sobre_T", "&Sobre o Software Quillmar"), &QAction::triggered, this,
            &Main::Sobre_T_Click);
    m_menuBar->addMenu(aj);
}

void Main::buildTabOrder() {
    QList<QWidget*> order;
    for (int i : kFrontIndexes)
        order << m_text1[i];
    order << m_checkBox << m_options[0] << m_options[1] << m_options[2];
    for (QLineEdit* t : m_text2)
        order << t;
    for (int index : {0, 1, 6, 5, 7, 2, 3, 4})
        order << m_opcoes[index];
    // Order: front boxes, report box, date format options, back lines, then the buttons as they
    // appear on screen.
    platform::setTabChain(order);
}

// These accessors answer nullptr for an index outside their array rather than reading past it.
QLineEdit* Main::Text1(int index) const {
    return index >= 0 && index < int(m_text1.size()) ? m_text1[index] : nullptr;
}

QLineEdit* Main::Text2(int index) const {
    return index >= 0 && index < int(m_text2.size()) ? m_text2[index] : nullptr;
}

QLineEdit* Main::TxtCpo(int index) const {
    return index >= 0 && index < int(m_txtCpo.size()) ? m_txtCpo[index] : nullptr;
}

QLabel* Main::Label1(int index) const {
    return index >= 0 && index < int(m_label1.size()) ? m_label1[index] : nullptr;
}

QPushButton* Main::Opcoes(int index) const {
    return index >= 0 && index < int(m_opcoes.size()) ? m_opcoes[index] : nullptr;
}

// 1-based, like the object names Option1 to Option3.
QRadioButton* Main::Option(int n) const {
    return n >= 1 && n <= 3 ? m_options[n - 1] : nullptr;
}

// Searches every action under the menu bar, submenus included, by the object name given in
// buildMenus.
QAction* Main::MenuItem(const QString& name) const {
    return m_menuBar->findChild<QAction*>(name);
}

quint32 Main::Gauge1Colour() const {
    return m_gauge->colour();
}

// ---- Start-up and shutdown -------------------------------------------------------

void Main::Form_Load() {
    // Set before anything reads the settings file.
    ArquivoIni = DirAplicacao + QStringLiteral("/KX41.ini");
    const QString line =
        commandLineFromArguments(s_arguments ? *s_arguments : QCoreApplication::arguments().mid(1));
    // Parsed before the instance check, so these values can be handed to an instance already
    // running.
    if (!line.isEmpty()) LeLinhaComando(line, m_params);
    if (!VerificaInstancia()) {
        // Another instance has the values now; this one ends without a trace.
        m_handedOver = true;
        close();
        return;
    }
    CarregaConfiguracao();
}

bool Main::VerificaInstancia() {
    if (!s_singleInstanceCheck) return true;
    const QString kept = windowTitle();
    const QString name = s_instanceName.value_or(kept);
    // The real title comes back below, unless the values were handed over and this window closes
    // anyway.
    setWindowTitle(QStringLiteral("KX-41 is waiting"));
    const instance::HandOver handed = instance::handOver(name, m_params);
    // Any other answer lets this instance try to become the running one.
    if (handed == instance::HandOver::HandedOver) return false;
    setWindowTitle(kept);
    auto alreadyRunning = [] {
        MsgBox(QStringLiteral("O programa já está em execução."), platform::vbExclamation, kTitleMain);
        return false;
    };
    // The lock decides even when no socket could be made or reached.
    const instance::FolderLock lock = instance::lockApplicationFolder(platform::applicationFolder());
    // A folder lock held by another process refuses this instance, whatever the hand-over
    // answered.
    if (lock == instance::FolderLock::HeldByAnother) return alreadyRunning();
    m_server = new instance::InstanceServer(this);
    connect(m_server, &instance::InstanceServer::poke, this, &Main::receivePoke);
    connect(m_server, &instance::InstanceServer::activate, this, [this] {
        // A maximised window is restored first, so it comes to the front at its normal size.
        if (isMaximized()) showNormal();
        bringToFront();
    });
    // An instance that took no hand-over and keeps its socket still runs elsewhere.
    if (!m_server->listen(name) && handed == instance::HandOver::Failed) {
        instance::releaseApplicationFolder();
        return alreadyRunning();
    }
    return true;
}

void Main::CarregaConfiguracao() {
    m_timer->start(2500);
    adjustSize();
    // Sized to its content first, so the centring uses the final size.
    centreOnScreen(9600);

    DirAplicacao = platform::applicationFolder();
    JanelaConfigurador = QStringLiteral("0");
    ArquivoBanco = QStringLiteral("KX41.MDB");
    LogoAlternado = 1;

    const QString sistema = QStringLiteral("Sistema");
    // Any nonzero stored value is normalised to "1". The toggled connection then updates
    // IncluiNoRelatorio.
    if (platform::leadingNumber(LeGravaIni(sistema, QStringLiteral("InRel"), QString())) != 0) {
        LeGravaIni(sistema, QStringLiteral("InRel"), QStringLiteral("1"));
        m_checkBox->setChecked(true);
    } else {
        m_checkBox->setChecked(false);
    }

    // At most four characters are kept: "COM12" becomes "COM1". A missing key reads as "-2", which
    // is negative, so "COM2" is written in its place.
    PortaSerial = platform::left(LeGravaIni(sistema, QStringLiteral("port"), QString()), 4);
    if (platform::leadingNumber(PortaSerial) < 0) {
        PortaSerial = QStringLiteral("COM2");
        LeGravaIni(sistema, QStringLiteral("port"), PortaSerial);
    }

    PeriodoRelExc = readOption(QStringLiteral("PeriodoRelExc"), 30);
    PeriodoCopExc = readOption(QStringLiteral("PeriodoCopExc"), 30);
    OpcImpInv = readOption(QStringLiteral("UsarImpInv"), 1);

    CarregaDataAtual();
    ValidaAoSair = 1;
    ResultadoPesquisa.clear();
    // The fields get their defaults first, so the command-line values applied by AplicaParametros
    // below win over them.
    LimpaTudo();
    bringToFront();

    const double formato = platform::leadingNumber(
        LeGravaIni(QStringLiteral("Opcoes"), QStringLiteral("ConfiguraData"), QString()));
    // Tells sendDateFormat that the choice comes from the file. Any value other than 1, 2 or 4 (a
    // missing key included) checks no option and sends nothing.
    m_startingUp = true;
    if (formato == 4) {
        m_options[2]->setChecked(true);
        Option3_Click();
    } else if (formato == 2) {
        m_options[1]->setChecked(true);
        Option2_Click();
    } else if (formato == 1) {
        m_options[0]->setChecked(true);
        Option1_Click();
    }
    m_startingUp = false;

    BancoAusente = 0;
    SobreInicial = 1;
    NumChequeObrig = readOption(QStringLiteral("NumCObrig"), 1);
    NumChkPgRel = readOption(QStringLiteral("NumChkPgRel"), 55);
    AplicaParametros();
    // Runs after the options above are loaded, since PeriodoRelExc and PeriodoCopExc are read
    // there.
    ExcluiChequesAntigos(this);
    ExcluiCopiasAntigas();
}

void Main::Timer1_Timer() {
    m_image1->hide();
    // First tick: SobreInicial goes from 1 to 2. Second tick: the about window is unloaded, the
    // first-run check runs and the interval grows to 10 seconds.
    if (SobreInicial > 1) {
        SobreInicial = 0;
        m_timer->setInterval(10000);
        platform::Forms::unload<Sobre>();
        VerificaPrimeiraExecucao();
    } else if (SobreInicial == 1) {
        SobreInicial = 2;
    }

    // The listed name must match exactly, so a bitmap saved as "KX31a.bmp" stays unused.
    const bool first = LogoAlternado != 0;
    // LogoAlternado starts at 1, so the first tick looks for "KX31a.bmp" and the ticks then
    // alternate between the two names.
    LogoAlternado = first ? 0 : 1;
    const QString asked = first ? QStringLiteral("KX31a.bmp") : QStringLiteral("nvlg01.bmp");
    const QString expected = first ? QStringLiteral("KX31A.bmp") : QStringLiteral("nvlg01.bmp");
    const QFileInfo found(platform::findFileNoCase(DirAplicacao, asked));
    if (found.isFile() && found.fileName() == expected) {
        QPixmap logo;
        // A file that cannot be read or decoded leaves the current picture and m_logoFile as they
        // were.
        if (const auto bytes = platform::readRegularFile(found.filePath())) logo.loadFromData(*bytes);
        if (!logo.isNull()) {
            m_image1->setPixmap(logo);
            m_logoFile = found.filePath();
        }
    }
    // The box is shown again on every tick, whether or not the picture changed.
    m_image1->show();
}

void Main::writeInRel() {
    GravaIniAvisando(QStringLiteral("Sistema"), QStringLiteral("InRel"),
                     m_checkBox->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void Main::Form_Unload(bool& cancel) {
    Q_UNUSED(cancel);
    if (m_handedOver) return;
    m_timer->stop();
    // m_handedOver skips this for a window that gave its values away.
    writeInRel();
}

void Main::Sair_Click() {
    writeInRel();
    m_timer->stop();
    // The other windows are closed before the event loop is told to end.
    platform::Forms::endAll();
    QCoreApplication::quit();
}

void Main::AplicaParametros() {
    // Slots 5 and 7 are never filled by the command line. Each used slot is cleared, so a later
    // call cannot apply it again.
    for (int i = 0; i <= 6; ++i) {
        if (m_params[i].isEmpty()) continue;
        if (QLineEdit* box = Text1(i)) box->setText(m_params[i]);
        m_params[i].clear();
    }
}

void Main::receivePoke(const QString& item, const QString& text) {
    // Not set into a box at once: m_handOvers keeps them back while holdHandOvers is in force
    // during a button's action.
    m_handOvers.receive(item, text);
}

void Main::applyPoke(const QString& item, const QString& text) {
    // "Text1(4)" sets the date box. Other item names are ignored, and so is an index with no box.
    static const QRegularExpression pattern(QStringLiteral("^Text1\\((\\d+)\\)$"));
    const auto match = pattern.match(item);
    if (!match.hasMatch()) return;
    if (QLineEdit* box = Text1(match.captured(1).toInt())) box->setText(text);
}

// ---- Clearing and defaults -------------------------------------------------------

void Main::CarregaPadroesFrente() {
    const PadroesFrente p = LePadroesFrente();
    // Only fields 0 to 3 have stored defaults; the date and the check number stay as cleared.
    for (int i = 0; i < 4; ++i)
        if (p.campos[i]) m_text1[i]->setText(*p.campos[i]);
    for (int n = 0; n < 3; ++n)
        if (p.extras[n]) m_txtCpo[n]->setText(*p.extras[n]);
}

void Main::LimpaCheque() {
    for (int i : kFrontIndexes)
        m_text1[i]->clear();
    // The bank name label belongs to the bank code, so it is cleared with it.
    m_label1[6]->clear();
    CarregaPadroesFrente();
}

void Main::LimpaVerso() {
    // Each back line gets its stored default, or empty when none is stored.
    for (int i = 0; i < 10; ++i)
        m_text2[i]->setText(LeLinhaVerso(i));
}

void Main::LimpaTudo() {
    LimpaCheque();
    m_label1[6]->clear();
    LimpaVerso();
}

// ---- Button bar and date format -------------------------------------------------

void Main::Opcoes_Click(int index) {
    // The field the button took the focus from has its say first: a refusal (its message
    // and the focus back) stops the button.
    if (!m_leaving.settleFor(Opcoes(index))) return;
    // The check goes on with the values checked, whatever another instance hands over.
    holdHandOvers();
    // Runs on every way out of the switch, including the early returns of case 0.
    const auto release = qScopeGuard([this] { releaseHandOvers(); });
    switch (index) {
    case 0:
        if (ValidaCheque() != 1) return;
        // Any extra field without a usable position stops the check and opens the extra-field
        // window to fix it.
        if (ImprimeCamposExtras() != 1) {
            platform::Forms::show<CmpExtra>();
            return;
        }
        EmiteCheque();
        // Back to the bank code, ready for the next check.
        m_text1[0]->setFocus(Qt::OtherFocusReason);
        break;
    case 1:
        ImprimeVerso();
        m_text2[0]->setFocus(Qt::OtherFocusReason);
        break;
    case 2:
        MostraJanela<Relato>();
        break;
    case 3:
        LimpaCheque();
        m_text1[0]->setFocus();
        break;
    case 4:
        LimpaVerso();
        m_text2[0]->setFocus();
        break;
    case 6:
        // A copy is offered only for a check that passes the same checks as printing.
        if (ValidaCheque() == 1) platform::Forms::show<CmpCopia>();
        break;
    case 5:
        AbreChequePrazo();
        break;
    case 7:
        AbreChequeTransf();
        break;
    default:
        break;
    }
}

// ---- Printing a check ------------------------------------------------------------

int Main::ValidaCheque() {
    // Shows the message when there is one, moves the focus to the failing field and gives 0, the
    // result for every refusal.
    auto refuse = [](QLineEdit* field, const QString& message) {
        if (!message.isEmpty()) MsgBox(message, platform::vbExclamation, kTitleMain);
        field->setFocus(Qt::OtherFocusReason);
        return 0;
    };
    QLineEdit* bank = m_text1[0];
    QLineEdit* amount = m_text1[1];
    QLineEdit* city = m_text1[3];
    QLineEdit* date = m_text1[4];
    QLineEdit* number = m_text1[6];

    if (bank->text().isEmpty()) return refuse(bank, QStringLiteral("O número do banco não pode ser vazio"));
    // Tested before emptiness so that a zero amount gets its own message.
    if (amount->text() == QStringLiteral("0,00"))
        return refuse(amount, QStringLiteral("O valor não pode ser igual a zero (0,00)."));
    if (amount->text().isEmpty()) return refuse(amount, QStringLiteral("O valor não pode ser vazio"));
    // An amount the field's leaving rule never saw may not read at all, or not fit the box.
    const auto cents = platform::parseAmountCents(amount->text());
    // A negative amount such as "-5,00" reads but is refused by the sign test.
    if (!cents || *cents <= 0 || !frontfields::formatAmount(amount->text()))
        return refuse(amount, QStringLiteral("Valor inválido"));
    if (city->text().isEmpty()) return refuse(city, QStringLiteral("A cidade não pode ser vazia"));
    if (date->text().isEmpty()) return refuse(date, QStringLiteral("A data não pode ser vazia"));
    // A date that never left its field (the command line, a hand-over) is laid out as
    // leaving it would have done: the printer and every reader of the log expect dd/mm/yy.
    const auto laidOut =
        frontfields::formatDate(date->text(), platform::today().toString(QStringLiteral("ddMMyy")));
    if (!laidOut) return refuse(date, QString());
    // The box is rewritten only when the layout changed its text.
    if (*laidOut != date->text()) date->setText(*laidOut);

    QString ddmmyy = date->text();
    // Example "01/02/26": character 6 (index 5) is the second slash, and the 1-based pieces give
    // "01", "02" and "26", so "010226".
    if (ddmmyy.size() > 6 && ddmmyy.at(5) == u'/')
        ddmmyy = platform::mid(ddmmyy, 1, 2) + platform::mid(ddmmyy, 4, 2) + platform::right(ddmmyy, 2);
    if (!ValidaData(ddmmyy)) return refuse(date, QString());
    // A required but empty check number moves the focus there without a message.
    if (NumChequeObrig == 1 && number->text().isEmpty()) return refuse(number, QString());
    return 1;
}

int Main::ImprimeCamposExtras() {
    // The texts of the hidden boxes, loaded from the settings by CarregaPadroesFrente.
    return ::ImprimeCamposExtras({m_txtCpo[0]->text(), m_txtCpo[1]->text(), m_txtCpo[2]->text()});
}

void Main::EmiteCheque() {
    // Set before the prompt, so they are in place even when the operator cancels.
    LinhaComentario1 = m_text2[0]->text();
    LinhaComentario2 = m_text2[1]->text();
    LinhaComentario3 = m_text2[2]->text();
    if (MsgBox(kInsiraDocumento, platform::vbOKCancel | platform::vbInformation,
               QStringLiteral("Impressão do Cheque")) == platform::vbCancel)
        return;

    // Only reached through ValidaCheque, which refuses an amount that does not read.
    const auto cents = platform::parseAmountCents(m_text1[1]->text());
    if (!cents) return;
    // A payee left empty is printed, logged and left in the box as ".".
    if (m_text1[2]->text().isEmpty()) m_text1[2]->setText(QStringLiteral("."));
    using platform::toCp1252;
    using platform::trimBlanks;
    const QByteArray bank = toCp1252(trimBlanks(m_text1[0]->text()));
    const QByteArray value =
        toCp1252(trimBlanks(platform::formatCents(*cents, QStringLiteral("###,##0.00"))));
    // Payee and city go through ConverteTexto; the code, amount and date go straight to Cp1252.
    const QByteArray payee = ConverteTexto(trimBlanks(m_text1[2]->text()));
    const QByteArray city = ConverteTexto(trimBlanks(m_text1[3]->text()));
    const QByteArray date = toCp1252(trimBlanks(m_text1[4]->text()));

    kx4132::Driver& kx = kx4132::driver();
    // The port is opened and closed around each check, with the indicator on in between.
    AnimaIndicador(1);
    kx.IniciaPorta(toCp1252(PortaSerial));
    const qint16 answer = kx.ImprimeCheque(bank, value, payee, city, date, QByteArray());
    kx.FechaPorta();
    AnimaIndicador(0);

    if (answer != 1) {
        // A check not printed is neither logged nor taken off the report.
        AvisaChequeNaoImpresso();
        return;
    }
    // The report box decides between logging the check and TiraDoRelatorioDaImpressora.
    if (m_checkBox->isChecked()) {
        GravaLog();
        return;
    }
    TiraDoRelatorioDaImpressora();
}

void Main::GravaLog() {
    // Takes the texts as the boxes show them now; ValidaCheque has already laid the date out as
    // dd/mm/yy.
    LinhaLog linha;
    linha.comentario1 = m_text2[0]->text();
    linha.comentario2 = m_text2[1]->text();
    linha.comentario3 = m_text2[2]->text();
    linha.banco = m_text1[0]->text();
    linha.valor = m_text1[1]->text();
    linha.favorecido = m_text1[2]->text();
    linha.cidade = m_text1[3]->text();
    linha.data = m_text1[4]->text();
    linha.numeroCheque = m_text1[6]->text();
    GravaChequeNoLog(linha);
}

void Main::setLabelColour(QLabel* label, quint32 colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, windowsColour(colour));
    label->setPalette(p);
}

void Main::ImprimeVerso() {
    if (MsgBox(kInsiraDocumento, platform::vbOKCancel | platform::vbInformation,
               QStringLiteral("Impressão do Verso")) == platform::vbCancel)
        return;
    QString texto;
    // Each caption turns red while its line is looked at. The loop stops where every line from i-1
    // down is empty, so trailing empty lines are never sent.
    for (int i = 1; i <= 10; ++i) {
        QLabel* caption = m_label1[i + 6];
        setLabelColour(caption, kRed);
        bool more = false;
        for (int k = i - 1; k < 10 && !more; ++k)
            more = !m_text2[k]->text().isEmpty();
        setLabelColour(caption, kBlack);
        if (!more) break;
        // An empty line still feeds one, so the lines below keep their places.
        const QString line = m_text2[i - 1]->text();
        if (!line.isEmpty()) texto += QString(15, u' ') + line;
        texto += u'\n';
    }
    if (!texto.isEmpty()) ImprimeTexto(texto, 3);
}

// ---- Menus -----------------------------------------------------------------------

void Main::pressFromMenu(int index) {
    QPushButton* button = m_opcoes[index];
    // As an access key does: the field being typed is left, so its leaving rule runs.
    if (QApplication::focusWidget() != button) button->setFocus(Qt::ShortcutFocusReason);
    Opcoes_Click(index);
}

void Main::Imp_Cheque_Click() {
    pressFromMenu(0);
}

void Main::Verso_Click() {
    pressFromMenu(1);
}

void Main::Relat_Click() {
    // The report needs no field checks, so the focus stays where it is.
    Opcoes_Click(2);
}

void Main::CopiaCheque_Click() {
    pressFromMenu(6);
}

void Main::Layout_Click() {
    AbreLayoutCopia();
}

void Main::Topicos_Click() {
    MostraAjuda(QStringLiteral("Conteudo"));
}

void Main::Sobre_T_Click() {
    platform::Forms::show<Sobre>();
}

void Main::Option1_Click() {
    // The digits sent are 1, 2 and 4, the same values CarregaConfiguracao reads from
    // ConfiguraData.
    sendDateFormat('1');
}

void Main::Option2_Click() {
    sendDateFormat('2');
}

void Main::Option3_Click() {
    sendDateFormat('4');
}

// The printer's answers are not looked at: the choice is kept even with the printer off.
void Main::sendDateFormat(char digit) {
    kx4132::Driver& kx = kx4132::driver();
    kx.IniciaPorta(platform::toCp1252(PortaSerial));
    const char command[] = {27, char(0xAF), 'D', digit, 13};
    // The format digit is the fourth of the five bytes, sent with their count.
    kx.ComandoTX(QByteArray(command, 5), 5);
    kx.FechaPorta();
    // Stored as the single character "1", "2" or "4".
    const QString stored = QString(QChar::fromLatin1(digit));
    // At start-up the stored choice is only sent again: nothing new to keep.
    if (m_startingUp)
        LeGravaIni(QStringLiteral("Opcoes"), QStringLiteral("ConfiguraData"), stored);
    else
        GravaIniAvisando(QStringLiteral("Opcoes"), QStringLiteral("ConfiguraData"), stored);
}

// ---- Field events ----------------------------------------------------------------

int Main::frontIndex(QObject* o) const {
    for (int i : kFrontIndexes)
        if (m_text1[i] == o) return i;
    return -1;
}

int Main::backIndex(QObject* o) const {
    for (int i = 0; i < 10; ++i)
        if (m_text2[i] == o) return i;
    return -1;
}

bool Main::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::KeyPress &&
        type != QEvent::MouseButtonPress)
        return FormBase::eventFilter(watched, event);

    const int front = frontIndex(watched);
    const int back = front < 0 ? backIndex(watched) : -1;
    int button = -1;
    for (int k = 0; k < 8; ++k)
        if (m_opcoes[k] == watched) button = k;

    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const auto modifiers = static_cast<QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier;
        // Keys with Ctrl, Alt or Shift pass through untouched. Only the keypad flag is ignored, so
        // the keypad Enter still counts.
        if (modifiers != Qt::NoModifier) return false;
        if (front >= 0) return Text1_KeyDown(front, key);
        if (back >= 0) return Text2_KeyDown(back, key);
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        // A mouse press on a back line turns the leaving checks off, as Text2_GotFocus does for
        // the focus.
        if (back >= 0) ValidaAoSair = 0; // Text2_Click
        return false;
    }

    auto* focus = static_cast<QFocusEvent*>(event);
    const bool fieldChange = isFieldFocusChange(focus);
    // Marks the rest of this call as inside a focus event for m_leaving, until the function
    // returns.
    const platform::LeavingQueue::InFocusEvent inFocusEvent(m_leaving);
    if (type == QEvent::FocusIn) {
        if (front >= 0) {
            // Coming back from another window: only a pending search pick is taken.
            if (fieldChange || !ResultadoPesquisa.isEmpty())
                Text1_GotFocus(front);
            else
                ValidaAoSair = 1;
        } else if (back >= 0) {
            Text2_GotFocus(back);
        } else if (button >= 0) {
            Opcoes_GotFocus(button);
        }
    } else if (front >= 0 && fieldChange && !m_leaving.returningFocus() && isVisible()) {
        Text1_LostFocus(front, QApplication::focusWidget());
    }
    // Focus and mouse events still reach the boxes.
    return false;
}

void Main::Text1_Change(int index) {
    if (index != 0) return;
    QLineEdit* box = m_text1[0];
    if (box->text().size() <= 3) return;
    // This setText fires Text1_Change again, which now finds three characters and returns. Pasting
    // "1234" keeps "123" and shows one message.
    box->setText(platform::left(box->text(), 3));
    m_leaving.nowOrLater([] { MsgBox(QStringLiteral("Tamanho Máximo deste campo..."), 48, kTitleErro); });
}

void Main::Text1_GotFocus(int index) {
    QLineEdit* box = m_text1[index];
    if (!ResultadoPesquisa.isEmpty()) box->setText(ResultadoPesquisa);
    // The search result is used once and cleared, so the next box to get the focus does not take
    // it again.
    ResultadoPesquisa.clear();
    ValidaAoSair = 1;
    QPointer<QLineEdit> guard(box);
    // Deferred, and done only while the box still exists and still has the focus.
    m_leaving.later([guard] {
        if (guard && guard->hasFocus()) guard->selectAll();
    });
}

bool Main::Text1_KeyDown(int index, int key) {
    QLineEdit* box = m_text1[index];
    switch (key) {
    case Qt::Key_F8:
        // Returning true keeps the key from the box.
        box->clear();
        return true;
    case Qt::Key_F4:
        GravaInfoFrente(box->text(), index);
        return true;
    case Qt::Key_F3:
        searchFrom(index);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (index == 3 && box->text().isEmpty()) {
            box->setText(QString());
            return true;
        }
        // Enter moves bank, amount, payee, city and date on to the next box; from the check number
        // it goes to the print check button.
        static const int next[] = {1, 2, 3, 4, 6, -1, -1};
        QWidget* target = next[index] >= 0 ? static_cast<QWidget*>(m_text1[next[index]]) : m_opcoes[0];
        target->setFocus(Qt::TabFocusReason);
        return true;
    }
    default:
        return false;
    }
}

void Main::searchFrom(int index) {
    switch (index) {
    case 0:
        TipoPesquisa = 2;
        break;
    case 2:
        TipoPesquisa = 0;
        break;
    case 3:
        TipoPesquisa = 1;
        break;
    // The amount, date and number boxes have no search.
    default:
        return;
    }
    MostraJanela<Pesquisa>();
}

void Main::Text1_LostFocus(int index, QWidget* receiving) {
    QLineEdit* box = m_text1[index];
    // Tells m_leaving this leave has begun before any rule below queues a message or a focus
    // return.
    m_leaving.fieldLeft();
    // The clear buttons switch the checks off before the field they take the focus from
    // is left, which their own focus event would do too late.
    if (receiving && (receiving == m_opcoes[3] || receiving == m_opcoes[4])) ValidaAoSair = 0;
    if (ValidaAoSair == 0) {
        // Clearing only the back must not lose a front field being typed.
        if (receiving != m_opcoes[4]) box->clear();
        ValidaAoSair = 1;
        return;
    }

    switch (index) {
    case 0: {
        const auto code = frontfields::bankCode(box->text());
        if (!code) {
            box->clear();
            return;
        }
        box->setText(*code);
        // When the bank file does not open, the code stays and the bank name is left as it was.
        if (AbreBanco(1, 0, 0, 0, 0) == QVariant(-2)) return;
        if (LocalizaCodigo(*code, 2) == 1) {
            m_label1[6]->setText(BuscaNomeBanco(*code));
            FechaBanco(1, 0, 0, 0);
            return;
        }
        box->clear();
        // The message and the return of the focus wait until the focus has settled on receiving.
        m_leaving.afterLeaving(receiving, [this, box] {
            MsgBox(QStringLiteral("Banco Inexistente..."), 48, kTitleErro);
            m_leaving.focusBack(box);
        });
        return;
    }
    case 1: {
        const auto amount = frontfields::formatAmount(box->text());
        if (amount) {
            box->setText(*amount);
            return;
        }
        box->clear();
        // An amount that does not read or fit is cleared and gets the focus back, with no message.
        m_leaving.afterLeaving(receiving, [this, box] { m_leaving.focusBack(box); });
        return;
    }
    case 4: {
        const bool wasEmpty = box->text().isEmpty();
        // Today as of this leaving: the window may stay open past midnight. DataAtual
        // keeps the start-up day for the purges.
        const auto date =
            frontfields::formatDate(box->text(), platform::today().toString(QStringLiteral("ddMMyy")));
        if (date) {
            box->setText(*date);
            // An empty date filled with today sends the focus on to the check number, wherever the
            // operator was going.
            if (wasEmpty) m_leaving.afterLeaving(nullptr, [this] { m_leaving.focusBack(m_text1[6]); });
            return;
        }
        box->clear();
        m_leaving.afterLeaving(receiving, [this, box] {
            MsgBox(QStringLiteral("Data Inválida."), 48, kTitleMain);
            m_leaving.focusBack(box);
        });
        return;
    }
    default:
        return;
    }
}

void Main::Text2_GotFocus(int index) {
    Q_UNUSED(index);
    // Back lines need no leaving check; the flag stays 0 until a front box gets the focus.
    ValidaAoSair = 0;
}

bool Main::Text2_KeyDown(int index, int key) {
    QLineEdit* line = m_text2[index];
    switch (key) {
    case Qt::Key_F8:
        line->clear();
        return true;
    case Qt::Key_F4:
        GravaLinhaVerso(line->text(), index);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves down one line; from the last one it goes to the print check button.
        if (index < 9)
            m_text2[index + 1]->setFocus(Qt::TabFocusReason);
        else
            m_opcoes[0]->setFocus(Qt::TabFocusReason);
        return true;
    default:
        return false;
    }
}

void Main::Opcoes_GotFocus(int index) {
    // The clear buttons turn the checks off, even when reached from somewhere other than a front
    // box.
    if (index == 3 || index == 4) ValidaAoSair = 0;
}
