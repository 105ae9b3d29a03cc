/*
 * Composes the paper copy of the check shown in the main window, lets the operator edit it, and
 * sends it to the check printer, the day's copy file or a desktop printer. Form_Load holds the
 * main window's handed-over values, fills Combo1 from the Script table, composes with the chosen
 * layout, then sets the options from the settings. Every key or mouse event in the copy box runs
 * VerificaLinhas, which puts the caret in the caption and writes long-line warnings into Info.
 * Info_Change and the failed-composition flag decide whether Enviar is enabled. Form_Unload stores
 * the destination and any changed options, then releases the main window.
 */
#include "copies/CmpCopia.h"

#include "copies/EnvioCopia.h"
#include "foundation/CodePage.h"
#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "foundation/PrinterProcedures.h"
#include "foundation/WordsAndDates.h"
#include "issuing/Main.h"
#include "kx4132/Kx4132.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/MultiLineBox.h"
#include "platform/PrinterJob.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <cmath>
#include <functional>

using platform::placeTwips;

namespace {

const QString kOpcoes = QStringLiteral("Opcoes");
// An EnvioCopia reading equal to this keeps the default destination, the check printer (1).
const QString kAbsent = QStringLiteral("-2");
const QString kCaption = QStringLiteral("Cópia de Cheque");
// Shown in the box from construction: twelve runs of 1234567890, 120 characters in all.
const QString kRuler = QStringLiteral("1234567890").repeated(12);

// The most the operator can type into the copy, line ends counted as two characters.
constexpr int kMaxTyped = 2418;

// The settings and copyText use CR LF, while the box's plain text uses LF; comparing or setting
// through this keeps the two forms from ever being compared directly.
QString withLf(const QString& text) {
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

namespace copies {

// The copy box: a multi-line box with a limit on what the operator types, that tells
// the window of every key and mouse button going down or up in it.
class CopyTextBox : public platform::MultiLineBox {
public:
    // The typed-character limit is handed to MultiLineBox, which is where it is enforced.
    explicit CopyTextBox(QWidget* parent) : platform::MultiLineBox(parent, kMaxTyped) {}
    std::function<void()> onOperatorEvent;

protected:
    // The base handler runs first, so VerificaLinhas sees the caret and text as they are after the
    // key, not before it.
    void keyPressEvent(QKeyEvent* event) override {
        platform::MultiLineBox::keyPressEvent(event);
        notify();
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        platform::MultiLineBox::keyReleaseEvent(event);
        notify();
    }
    void mousePressEvent(QMouseEvent* event) override {
        platform::MultiLineBox::mousePressEvent(event);
        notify();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        platform::MultiLineBox::mouseReleaseEvent(event);
        notify();
    }

private:
    // Does nothing until the window sets onOperatorEvent.
    void notify() {
        if (onOperatorEvent) onOperatorEvent();
    }
};

} // namespace copies

CmpCopia::CmpCopia(QWidget* parent) : platform::FormBase(parent) {
    setObjectName(QStringLiteral("CmpCopia"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(platform::windowFont());

    m_copiaTxt = new copies::CopyTextBox(this);
    m_copiaTxt->setObjectName(QStringLiteral("CopiaTxt"));
    placeTwips(m_copiaTxt, 120, 240, 7215, 4215);
    m_copiaTxt->setFont(platform::fixedPitchFont(8.25, true));
    m_copiaTxt->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_copiaTxt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_copiaTxt->setTabChangesFocus(true);
    m_copiaTxt->setPlainText(kRuler);
    // Each key and mouse event re-reads the caret and re-checks line lengths.
    m_copiaTxt->onOperatorEvent = [this] { VerificaLinhas(); };
    // setCopyText raises m_settingText, so only the operator's own edits reach copyEdited.
    connect(m_copiaTxt, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_settingText) copyEdited();
    });

    m_info = new QPlainTextEdit(this);
    m_info->setObjectName(QStringLiteral("Info"));
    placeTwips(m_info, 120, 4440, 7215, 495);
    m_info->setEnabled(false);
    m_info->setVisible(false);
    // The box is disabled, so the Disabled group must be set too, or its text would not show in
    // red.
    QPalette red = m_info->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        red.setColor(group, QPalette::Text, QColor(0xC0, 0, 0));
    m_info->setPalette(red);
    connect(m_info, &QPlainTextEdit::textChanged, this, [this] { Info_Change(); });

    const QString buttons[] = {QStringLiteral("Enviar"), QStringLiteral("Fechar")};
    const int lefts[] = {1440, 4200};
    for (int i = 0; i < 2; ++i) {
        QPushButton* b =
            platform::button(this, QStringLiteral("BtnCmd%1").arg(i), buttons[i], lefts[i], 4920, 1695, 375);
        connect(b, &QPushButton::clicked, this, [this, i] { BtnCmd_Click(i); });
        m_btnCmd[i] = b;
    }

    QLabel* label1 = platform::label(this, QStringLiteral("Label1"), QStringLiteral("Opções de envio"), 7560,
                                     240, 2295, 255);
    QFont bold = label1->font();
    bold.setBold(true);
    label1->setFont(bold);

    const QString options[] = {QStringLiteral("Arquivo:"), QStringLiteral("KX41"),
                               QStringLiteral("Impressora do Win")};
    const int optionWidths[] = {1005, 2295, 2295};
    for (int i = 0; i < 3; ++i) {
        QRadioButton* option = platform::optionButton(this, QStringLiteral("OpEnvio%1").arg(i), options[i],
                                                      7560, 540 + i * 300, optionWidths[i], 255);
        m_opEnvio[i] = option;
    }
    platform::optionGroup(this, {m_opEnvio[0], m_opEnvio[1], m_opEnvio[2]});
    m_nomeArq = platform::label(this, QStringLiteral("NomeArq"), QString(), 8580, 540, 1290, 255);

    m_checkImpInv = platform::checkBox(this, QStringLiteral("CheckImpInv"), QStringLiteral("Usar impressão"),
                                       7560, 1500, 2295, 255);
    platform::label(this, QStringLiteral("Label2"), QStringLiteral("invertida com este"), 7815, 1740, 2040,
                    225);
    platform::label(this, QStringLiteral("Label3"), QStringLiteral("documento!"), 7815, 1950, 2040, 225);
    connect(m_checkImpInv, &QCheckBox::toggled, this, [this] { CheckImpInv_Click(); });

    m_checkImpMai = platform::checkBox(this, QStringLiteral("CheckImpMai"),
                                       QStringLiteral("Usar impressão em"), 7560, 2340, 2295, 255);
    platform::label(this, QStringLiteral("Label5"), QStringLiteral("letras maiúsculas"), 7815, 2580, 2040,
                    225);
    connect(m_checkImpMai, &QCheckBox::toggled, this, [this] { CheckImpMai_Click(); });

    QLabel* label4 = platform::label(this, QStringLiteral("Label4"), QStringLiteral("Layout / Script"), 7560,
                                     3060, 2295, 255);
    label4->setFont(bold);
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    placeTwips(m_combo1, 7560, 3360, 2295, 315);
    // Choosing a name again composes again: the way to take up later changes of the check.
    connect(m_combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });

    platform::setTabChain({m_copiaTxt, m_btnCmd[0], m_btnCmd[1], m_opEnvio[0], m_opEnvio[1], m_opEnvio[2],
                           m_checkImpInv, m_checkImpMai, m_combo1});

    setFixedClientSizeTwips(9975, 5415);
}

CmpCopia::~CmpCopia() {
    releaseMainWindow();
}

// Runs from both Form_Unload and the destructor; clearing m_mainHeld makes the second call a
// no-op, so releaseHandOvers runs once per hold. QPointer is also null if Main has been destroyed.
void CmpCopia::releaseMainWindow() {
    if (m_mainHeld) m_mainHeld->releaseHandOvers();
    m_mainHeld = nullptr;
}

QPlainTextEdit* CmpCopia::CopiaTxt() const {
    return m_copiaTxt;
}

QPushButton* CmpCopia::BtnCmd(int index) const {
    // Any index outside 0..1 gives nullptr rather than reading past the array.
    return index >= 0 && index < 2 ? m_btnCmd[index] : nullptr;
}

QRadioButton* CmpCopia::OpEnvio(int index) const {
    return index >= 0 && index < 3 ? m_opEnvio[index] : nullptr;
}

QString CmpCopia::copyText() const {
    return m_copiaTxt->text();
}

void CmpCopia::setCopyText(const QString& text) {
    // The rollback restores the previous flag even when calls nest, so the textChanged raised here
    // is never counted as an operator edit.
    QScopedValueRollback<bool> guard(m_settingText, true);
    m_copiaTxt->setPlainText(withLf(text));
}

// ---- Opening and closing -------------------------------------------------------------

void CmpCopia::Form_Load() {
    // The copy is of the check that was checked: values handed over wait until it closes.
    if (Main* main = platform::Forms::find<Main>()) {
        // Paired with releaseMainWindow, which runs on unload or destruction.
        main->holdHandOvers();
        m_mainHeld = main;
    }
    // Only a Script table with rows fills Combo1. Otherwise m_layout stays empty, and MontaCopia
    // below ends with NoLayout once the date and the words pass.
    if (RsScript.open(BancoDados(), QStringLiteral("Script"), QStringLiteral("ORDER BY rowid")) &&
        RsScript.RecordCount() > 0) {
        // The stored code is cut to three characters before it is compared with Codigo; on
        // duplicate codes the first row by rowid is chosen.
        m_codScript = platform::left(LeGravaIni(kOpcoes, QStringLiteral("Script"), QString()), 3);
        const int nome = RsScript.columnOf(QStringLiteral("Nome"));
        const int codigo = RsScript.columnOf(QStringLiteral("Codigo"));
        int chosen = -1;
        for (int row = 0; row < RsScript.RecordCount(); ++row) {
            m_combo1->addItem(RsScript.textAt(row, nome));
            if (chosen < 0 && RsScript.textAt(row, codigo) == m_codScript) chosen = row;
        }
        m_combo1->setCurrentIndex(chosen < 0 ? 0 : chosen);
        // m_carregado is 0 here, so this only finds and stores the layout and clears the box; the
        // MontaCopia just below does the composing.
        Combo1_Click();
    }
    MontaCopia();
    IniciaOpcoes();
}

void CmpCopia::Form_Unload(bool& cancel) {
    Q_UNUSED(cancel);
    // A setting counts as kept only when LeGravaIni answers "1".
    const auto store = [](const QString& key, int value) {
        return LeGravaIni(kOpcoes, key, QString::number(value)) == u"1";
    };
    bool kept = store(QStringLiteral("EnvioCopia"), selectedDestination());
    // store is called before && kept, so every changed option is still written after an earlier
    // write has failed.
    if (m_impMaiuscula != m_iniImpMai) kept = store(QStringLiteral("UsarImpMai"), m_impMaiuscula) && kept;
    if (m_impInvertida != m_iniImpInv) kept = store(QStringLiteral("UsarImpInv"), m_impInvertida) && kept;
    // One word for the closing, however many of its choices were lost.
    if (!kept) AvisaIniNaoGravado();
    // The next opening's Combo1_Click then takes the opening path again, without composing twice
    // or writing with a warning.
    m_carregado = 0;
    releaseMainWindow();
}

// The first checked option wins; with none checked, the check printer (1) is reported.
int CmpCopia::selectedDestination() const {
    for (int i = 0; i < 3; ++i)
        if (m_opEnvio[i]->isChecked()) return i;
    return 1;
}

void CmpCopia::IniciaOpcoes() {
    const QString envio = LeGravaIni(kOpcoes, QStringLiteral("EnvioCopia"), QString());
    int destination = 1;
    if (envio != kAbsent) {
        // Any number from 0 to 2 is rounded to the nearest destination: 2.4 gives 2 and 0.6 gives
        // 1. A reading of 3 or a negative one keeps 1.
        const double n = platform::leadingNumber(envio);
        if (n >= 0 && n <= 2) destination = int(std::nearbyint(n));
    }
    m_opEnvio[destination]->setChecked(true);

    // Snapshot of the composed text and its failed state, restored when upper case is unticked.
    m_textoCopia = copyText();
    m_textoCopiaFailed = m_failedCopy;
    const bool upper = LeGravaIni(kOpcoes, QStringLiteral("UsarImpMai"), QString()).startsWith(u'1');
    // setChecked emits toggled only on a change, so when the box already matches, the handler is
    // called directly to set m_impMaiuscula and the text.
    if (m_checkImpMai->isChecked() == upper)
        CheckImpMai_Click();
    else
        m_checkImpMai->setChecked(upper);
    m_iniImpMai = upper ? 1 : 0;

    m_tituloBase = kCaption + u' ';
    // The caret's starting place, in the same two-digit line and three-digit column form that
    // VerificaLinhas writes.
    setWindowTitle(m_tituloBase + QStringLiteral("[01-001]"));

    // Only 1 means on; any other stored number opens the box unticked and counts as off.
    const bool inverted = OpcImpInv == 1;
    if (m_checkImpInv->isChecked() == inverted)
        CheckImpInv_Click();
    else
        m_checkImpInv->setChecked(inverted);
    // Never equal to the box's 1 or 0 when on, so the closing stores the box every time.
    m_iniImpInv = inverted ? -1 : 0;

    const QString name = copies::copyFileName(platform::today());
    m_nomeArq->setText(name);
    // Today's copy file lives in the application directory; sendToFile appends to this path.
    m_arqCopia = QDir(DirAplicacao).filePath(name);
}

// ---- Layout and composition ---------------------------------------------------------

void CmpCopia::Combo1_Click() {
    // The whole table, whatever search narrowed RsScript in the layout window; and
    // RsScript's current row is left where that window has it.
    m_layout.reset();
    // The layout is reset first, so a name that is no longer found composes with no layout. IFNULL
    // lets an empty name match rows whose Nome is NULL, and the first row by rowid wins when names
    // repeat.
    platform::RecordSet found;
    if (found.open(BancoDados(), QStringLiteral("Script"),
                   QStringLiteral("WHERE IFNULL(Nome, '') = ? ORDER BY rowid"), {m_combo1->currentText()}) &&
        found.RecordCount() > 0) {
        m_layout = copies::CopyLayout::fromRecord(found);
        m_codScript = m_layout->codigo;
        // The opening's own choice only takes up what is stored or the first layout:
        // nothing the operator chose is lost when it is not kept.
        if (!m_codScript.isEmpty()) {
            if (m_carregado == 1)
                GravaIniAvisando(kOpcoes, QStringLiteral("Script"), m_codScript);
            else
                LeGravaIni(kOpcoes, QStringLiteral("Script"), m_codScript);
        }
    }
    // The box is cleared before composing; a failure that writes nothing leaves it empty.
    setCopyText(QString());
    if (m_carregado == 1) {
        MontaCopia();
        // A new snapshot for upper case to return to, taken before the upper-casing just below.
        m_textoCopia = copyText();
        m_textoCopiaFailed = m_failedCopy;
        if (m_checkImpMai->isChecked()) setCopyText(copyText().toUpper());
    }
    m_carregado = 1;
}

void CmpCopia::MontaCopia() {
    copies::CheckOnScreen check;
    // With no main window, every field stays empty; readCheckDate then fails, and the result is
    // BadDate.
    if (Main* main = platform::Forms::find<Main>()) {
        check.banco = main->Text1(0)->text();
        check.valor = main->Text1(1)->text();
        check.favorecido = main->Text1(2)->text();
        check.cidade = main->Text1(3)->text();
        check.data = main->Text1(4)->text();
        check.numero = main->Text1(6)->text();
        check.nomeBanco = main->Label1(6)->text();
        for (int i = 0; i < 3; ++i)
            check.verso[i] = main->Text2(i)->text();
    }

    // ValorExtenso is read after this call and trimmed before composeCopy splits it at the copy's
    // width.
    ValorPorExtenso(check.valor);
    ValorExtenso = platform::trimBlanks(ValorExtenso);
    if (const auto date = copies::readCheckDate(check.data)) {
        NomeMes = QString::number(date->month);
        // On a date that does not read, NomeMes keeps its earlier value, but composeCopy stops at
        // BadDate before it uses it.
        MesPorExtenso(NomeMes);
    }
    const copies::Composition result = copies::composeCopy(check, ValorExtenso, NomeMes, m_layout);
    // Once the words split, the first words line and the back lines go to the globals even if the
    // layout is missing or an item is then misplaced or overlaps.
    if (result.wordsLine1) ValorExtenso = *result.wordsLine1;
    if (result.backLinesTaken) {
        LinhaComentario1 = check.verso[0];
        LinhaComentario2 = check.verso[1];
        LinhaComentario3 = check.verso[2];
    }
    // An overlap stops after written is set, so the box shows the partial text; every earlier
    // failure leaves the box cleared.
    if (result.written) {
        show();
        setCopyText(result.text);
    }
    // A failed copy is not sent as it stands; the operator's edit makes it theirs.
    m_failedCopy = !result.ok();
    updateSendButton();
    if (!result.ok())
        MsgBox(QStringLiteral("Houve Problemas Ao Montar o Layout de Cheque!!\r\n"
                              "Favor Revisar o Layout de Cópia que foi Montado,ou Escolha Outro Layout"),
               platform::vbOKOnly);
}

// ---- Options, caret and warning --------------------------------------------------------

void CmpCopia::CheckImpMai_Click() {
    // Ticking upper-cases whatever the box holds, edits included. Unticking returns the box to the
    // last composed text, without later edits, together with that text's failed state.
    if (m_checkImpMai->isChecked()) {
        m_impMaiuscula = 1;
        setCopyText(copyText().toUpper());
    } else {
        m_impMaiuscula = 0;
        setCopyText(m_textoCopia);
        m_failedCopy = m_textoCopiaFailed;
        updateSendButton();
    }
}

void CmpCopia::CheckImpInv_Click() {
    m_impInvertida = m_checkImpInv->isChecked() ? 1 : 0;
}

void CmpCopia::copyEdited() {
    // Only the first operator edit of a failed copy matters: it clears the flag and may enable
    // Enviar.
    if (!m_failedCopy) return;
    m_failedCopy = false;
    updateSendButton();
}

void CmpCopia::VerificaLinhas() {
    m_copiaTxt->setFocus();
    const QTextCursor cursor = m_copiaTxt->textCursor();
    const int line = cursor.blockNumber() + 1;
    const int column = cursor.positionInBlock() + 1;

    QString warning;
    const QStringList lines = copies::copyLines(copyText());
    // Each line longer than the printer's columns adds one CR LF-ended warning line naming its
    // one-based number.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].size() > copies::kPrinterColumns)
            warning += QStringLiteral("Linha ") + platform::str(qint64(i + 1)) +
                       QStringLiteral(" Extrapola Tamanho Maximo!\r\n");
    // Info is rewritten only on a real change, so Info_Change does not run on each key.
    if (withLf(warning) != m_info->toPlainText()) m_info->setPlainText(withLf(warning));

    setWindowTitle(m_tituloBase + u'[' + QStringLiteral("%1").arg(line, 2, 10, QLatin1Char('0')) + u'-' +
                   QStringLiteral("%1").arg(column, 3, 10, QLatin1Char('0')) + u']');
}

void CmpCopia::Info_Change() {
    const bool warns = !m_info->toPlainText().isEmpty();
    // Nothing changes unless visibility must flip; while the warning shows, Enviar is underlined
    // and disabled.
    if (warns == !m_info->isHidden()) return;
    m_info->setVisible(warns);
    QFont f = m_btnCmd[0]->font();
    f.setUnderline(warns);
    m_btnCmd[0]->setFont(f);
    updateSendButton();
}

void CmpCopia::updateSendButton() {
    // Sending needs both no long-line warning and no unedited failed composition.
    m_btnCmd[0]->setEnabled(m_info->isHidden() && !m_failedCopy);
}

// ---- Sending ------------------------------------------------------------------------

void CmpCopia::BtnCmd_Click(int index) {
    if (index == 1) {
        close();
        return;
    }
    if (index != 0) return;
    const QString copy = copyText();
    // Each option is tested on its own, and the check printer is sent to before the file and the
    // desktop printer. EnviaCopia reads the box itself rather than using copy.
    if (m_opEnvio[1]->isChecked()) EnviaCopia();
    if (m_opEnvio[0]->isChecked()) sendToFile(copy);
    if (m_opEnvio[2]->isChecked()) sendToDesktopPrinter(copy);
}

void CmpCopia::EnviaCopia() {
    AnimaIndicador(1);
    const QStringList lines = copies::copyLines(copyText());
    // Copies with more lines than the printer holds are refused before the port is opened.
    if (lines.size() > copies::kPrinterMaxLines) {
        MsgBox(QStringLiteral("O numero de linhas ultrapassa a capacidade da impressora!\n"),
               platform::vbOKOnly);
        return;
    }
    kx4132::Driver& kx = kx4132::driver();
    // The port name is passed in CP1252; any answer but 1 is a failure to open.
    if (kx.IniciaPorta(platform::toCp1252(PortaSerial)) != 1) {
        MsgBox(QStringLiteral("Problemas na abertura da porta de comunicacao"), platform::vbOKOnly);
        return;
    }
    // The document is locked for the whole transmission and released before the port closes.
    kx.TravaDoc(1);
    kx.FormataTX(QByteArray(), 3, 0, 0, 0, 0);
    const QByteArray inverted("\x1bI");
    if (m_checkImpInv->isChecked()) {
        kx.NorvalisTX(inverted);
        for (qsizetype i = lines.size() - 1; i >= 0; --i)
            kx.NorvalisTX(ConverteTexto(copies::printerLine(lines[i])));
        kx.NorvalisTX(inverted);
    } else {
        for (const QString& line : lines)
            kx.NorvalisTX(ConverteTexto(copies::printerLine(line)));
    }
    kx.TravaDoc(0);
    // A close answering anything but 1 is reported as a transmission problem.
    if (kx.FechaPorta() != 1) MsgBox(QStringLiteral("Problemas na Transmissao da copia"), platform::vbOKOnly);
    AnimaIndicador(0);
}

void CmpCopia::sendToFile(const QString& copy) {
    // A non-zero code from the append is reported through the printer-job error message.
    if (const int error = copies::appendCopyFile(m_arqCopia, copy)) platform::reportPrinterJobError(error);
}

void CmpCopia::sendToDesktopPrinter(const QString& copy) {
    // The grid's columns only line up in a fixed pitch.
    platform::runPrinterJob({platform::kFixedPitchFamily, 12},
                            [&copy](platform::PrinterJob& job) { return job.print(copy); });
}
