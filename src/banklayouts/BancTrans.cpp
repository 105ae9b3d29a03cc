/*
 * Runs the transfer-check register: each bank's layout is one value under [ChequeTransf] in the
 * settings, read and written through LeGravaIni, and each bank is also a "code - name" line of
 * ChequeTransf.txt in the application folder, and that file alone fills the list. Form_Load lists
 * the file, and choosing a line shows the stored value in the boxes. "&Incluir" and "&Alterar"
 * check the boxes, test that a check can print the layout and write the settings; an inclusion
 * appends its list line only after that write succeeds. "Ajuste Gráfico" hands the boxes'
 * positions to AjustaChequeTransferencia.
 */
#include "banklayouts/BancTrans.h"

#include "banklayouts/AjustaChequeTransferencia.h"
#include "banklayouts/LayoutBanco.h"
#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "foundation/Lists.h"
#include "foundation/TransferLayout.h"
#include "platform/AppFolder.h"
#include "platform/Controls.h"
#include "platform/FileRead.h"
#include "platform/FileWrite.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <optional>

namespace {

// Section of the settings that holds one value per bank code.
const QString kSecao = QStringLiteral("ChequeTransf");
const QString kInclusao = QStringLiteral("Inclusão de Bancos");
const QString kAlteracao = QStringLiteral("Alteração de Bancos");

// Found through findFileNoCase in DirAplicacao, so reading and appending use the same path.
QString listFile() {
    return platform::findFileNoCase(DirAplicacao, QStringLiteral("ChequeTransf.txt"));
}

// The list file's lines without their leading blanks, empty ones left out; nothing when
// the file is there but cannot be read. A missing file lists nothing.
std::optional<QStringList> readListFile() {
    const QString path = listFile();
    // An absent file gives an empty list rather than nothing, so ListaTemBanco reports no bank
    // instead of counting every code as listed.
    if (!QFileInfo::exists(path)) return QStringList();
    const std::optional<QByteArray> bytes = platform::readRegularFile(path);
    if (!bytes) return std::nullopt;
    QStringList lines;
    // Both CRLF and LF endings are read: the file is split at each LF and a trailing CR is dropped
    // before the CP1252 bytes are decoded.
    for (QByteArray raw : bytes->split('\n')) {
        if (raw.endsWith('\r')) raw.chop(1);
        const QString line = platform::ltrimBlanks(platform::fromCp1252(raw));
        if (!line.isEmpty()) lines << line;
    }
    return lines;
}

} // namespace

BancTrans::BancTrans(QWidget* parent)
    : RegistroBancos(parent, QStringLiteral("BancTrans"),
                     QStringLiteral("Cadastro de Bancos para Cheque Transferência")) {
    buildWindow();
}

void BancTrans::buildWindow() {
    QFrame* panel = m_panel;
    const Qt::Alignment right = Qt::AlignRight;
    const Qt::Alignment centre = Qt::AlignHCenter;
    // The fourteen box places are the seven line boxes, then the seven column boxes, each row's
    // pair sharing its top: "Valor Numérico:" at 1200 has its line box at 1800 and its column box
    // at 2400. This order is the one of layout->pos, Text1[2..15] and PosL1..PosC7.
    buildBoxes({{"Linha / Coluna", 1680, 840, 1335, centre},
                {"Linha / Coluna", 5040, 840, 1560, centre},
                {"Valor Numérico:", 120, 1200, 1635, right},
                {"Valor Extenso 1:", 120, 1560, 1635, right},
                {"Valor Extenso 2:", 120, 1920, 1635, right},
                {"Cidade:", 120, 2280, 1635, right},
                {"Data:", 3600, 1200, 1620, right},
                {"Agência:", 3600, 1560, 1620, right},
                {"Nº Conta:", 3600, 1920, 1620, right}},
               {{1800, 1200},
                {1800, 1560},
                {1800, 1920},
                {1800, 2280},
                {5280, 1200},
                {5280, 1560},
                {5280, 1920},
                {2400, 1200},
                {2400, 1560},
                {2400, 1920},
                {2400, 2280},
                {5880, 1200},
                {5880, 1560},
                {5880, 1920}});

    Command3D2 = platform::button(panel, QStringLiteral("Command3D2"), QStringLiteral("Ajuste Gráfico"), 4920,
                                  2400, 1455, 375);
    connect(Command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });

    QFrame* bar = platform::raisedPanel(panel, QStringLiteral("Panel3D2"), 120, 3000, 7095, 615);
    // Only indices 0, 1 and 3 get a button, as the register offers no removal; keeping these
    // indices lets Command3D1_Click read 0 as add, 1 as change and 3 as close.
    const struct {
        int index;
        const char* caption;
        int left;
    } buttons[] = {{0, "&Incluir", 120}, {1, "&Alterar", 2880}, {3, "Fecha&r", 5640}};
    for (const auto& b : buttons) {
        Command3D1[b.index] = platform::button(bar, QStringLiteral("Command3D1_%1").arg(b.index),
                                               QString::fromUtf8(b.caption), b.left, 120, 1335, 375);
        connect(Command3D1[b.index], &QPushButton::clicked, this,
                [this, i = b.index] { Command3D1_Click(i); });
    }

    // Tab runs through every box, then the adjustment, add, change and close buttons, and ends on
    // the list.
    QList<QWidget*> chain;
    for (QLineEdit* box : Text1)
        chain << box;
    chain << Command3D2 << Command3D1[0] << Command3D1[1] << Command3D1[3] << List1;
    platform::setTabChain(chain);
}

void BancTrans::Form_Load() {
    HabilitaBotoes(true, false, false, true);
    LimpaCampos();
    GeraListaCheqTransf();
}

void BancTrans::LimpaCampos() {
    for (QLineEdit* box : Text1)
        box->clear();
}

int BancTrans::VerificaCamposVazios() {
    for (QLineEdit* box : Text1) {
        if (box->text().isEmpty()) {
            MsgBox(QStringLiteral("Nenhum campo pode ser vazio."), platform::vbExclamation, kInclusao);
            box->setFocus();
            return 0;
        }
    }
    return 1;
}

int BancTrans::ExisteBancoTransfIni(const QString& codigo) const {
    // Read with an empty value, LeGravaIni answers "-2" for an absent key; any other answer, an
    // empty one included, counts as present.
    return LeGravaIni(kSecao, codigo, QString()) == QStringLiteral("-2") ? 0 : 1;
}

void BancTrans::GeraListaCheqTransf() {
    List1->clear();
    QStringList lines = readListFile().value_or(QStringList());
    // The list shows the lines ordered by listLineLess, stable so that equal lines keep their file
    // order; the file itself stays in append order.
    std::stable_sort(lines.begin(), lines.end(), listLineLess);
    List1->addItems(lines);
}

bool BancTrans::ListaTemBanco(const QString& codigo) const {
    const std::optional<QStringList> lines = readListFile();
    // A file that cannot be read is taken as listing it: nothing is appended blindly.
    if (!lines) return true;
    // A line is chosen by its first three characters, so those name its bank.
    return std::any_of(lines->begin(), lines->end(),
                       [&codigo](const QString& line) { return line.left(3) == codigo; });
}

void BancTrans::CarregaBancoTransfIni(const QString& codigo) {
    // An absent key reads as "-2", which holds no layout.
    const std::optional<LayoutTransf> layout = LeLayoutChequeTransf(LeGravaIni(kSecao, codigo, QString()));
    LimpaCampos();
    Text1[0]->setText(codigo);
    if (!layout) return;
    Text1[1]->setText(layout->nome);
    // Positions fill boxes 2 to 15 as three digits: a line of 7 shows "007".
    for (int k = 0; k < 14; ++k)
        Text1[2 + k]->setText(platform::formatInteger(layout->pos[k], QStringLiteral("000")));
}

bool BancTrans::layoutImprimivel(const QString& titulo) {
    // The boxes are built into the exact value that would be stored and then parsed back, so the
    // test judges what GravaBancoTransfIni writes; a value that does not parse counts as
    // unprintable.
    const std::optional<LayoutTransf> layout =
        LeLayoutChequeTransf(MontaLayoutChequeTransf(posicoes(), nome()));
    if (layout && LayoutTransfImprimivel(*layout)) return true;
    MsgBox(
        QStringLiteral("O cheque transferência não pode ser impresso nestas posições.") +
            QStringLiteral("\r") +
            QStringLiteral("As linhas do valor, do extenso, da cidade e da agência devem estar entre 1 e 21, "
                           "e a cidade e a agência não podem ocupar a mesma posição."),
        platform::vbExclamation, titulo);
    return false;
}

bool BancTrans::GravaBancoTransfIni(int Operacao) {
    const QString value = MontaLayoutChequeTransf(posicoes(), nome());
    // LeGravaIni answers "0" when the write failed; any other answer is success.
    if (LeGravaIni(kSecao, codigo(), value) != QStringLiteral("0")) return true;
    if (Operacao == 0)
        MsgBox(QStringLiteral("Problemas na inclusão do banco no arquivo KX41.INI"), platform::vbExclamation,
               kInclusao);
    else
        MsgBox(QStringLiteral("Problemas na alteracao do arquivo KX41.INI"), platform::vbExclamation,
               kAlteracao);
    return false;
}

void BancTrans::AcrescentaListaCheqTransf() {
    const QString path = listFile();
    QByteArray line;
    QFile file(path);
    // A file edited by hand may lack its last line end.
    if (platform::openRegularFile(file) && file.size() > 0 && file.seek(file.size() - 1) &&
        file.read(1) != "\n")
        line = "\r\n";
    file.close();
    // A bank with code 001 and name X becomes "001 - X" ending in CRLF, the form whose first three
    // characters ListaTemBanco compares.
    line += platform::toCp1252(codigo() + QStringLiteral(" - ") + nome()) + "\r\n";
    if (platform::appendToFile(path, line) != platform::FileWrite::Done)
        MsgBox(QStringLiteral("Problemas na inclusão do banco no arquivo ChequeTransf.txt"),
               platform::vbExclamation, kInclusao);
}

void BancTrans::Command3D1_Click(int index) {
    // "&Incluir" on a shown bank starts a new one; the list lets go of its line so that
    // the next "&Incluir" stores what is typed.
    if (index == 0 && Command3D1[1]->isEnabled()) {
        iniciaNovoBanco();
        return;
    }
    if (index == 3) {
        close();
        return;
    }
    // Only add and change reach this check, so an empty box blocks any write.
    if (VerificaCamposVazios() == 0) return;
    platform::WaitCursor wait(this);
    if (index == 0) {
        // With a list line still chosen, "&Incluir" only empties the boxes and writes nothing.
        if (temLinhaSelecionada()) {
            LimpaCampos();
            return;
        }
        HabilitaBotoes(true, false, false, true);
        // A bank the settings hold but the list lacks (its line refused, or the program
        // stopped between the two) could never be chosen to be mended: adding it again
        // stores what is typed and lists it.
        if (ExisteBancoTransfIni(codigo()) == 1 && ListaTemBanco(codigo())) {
            MsgBox(QStringLiteral("Banco já cadastrado."), platform::vbExclamation, kInclusao);
            return;
        }
        if (!layoutImprimivel(kInclusao)) return;
        // Listed only once the settings hold it.
        if (GravaBancoTransfIni(0)) AcrescentaListaCheqTransf();
    } else {
        // A change rewrites only the settings value; the list file is not touched.
        if (temLinhaSelecionada()) {
            if (!layoutImprimivel(kAlteracao)) return;
            GravaBancoTransfIni(1);
        } else {
            MsgBox(QStringLiteral("Selecione um banco..."), platform::vbExclamation, kAlteracao);
        }
        HabilitaBotoes(true, false, false, true);
    }
    // Reached only after an add or change attempt; each earlier return keeps the typed boxes so
    // they can be corrected.
    GeraListaCheqTransf();
    LimpaCampos();
}

void BancTrans::Command3D2_Click() {
    // preparaPosicoes receives the default transfer layout and the fourteen position globals in
    // box order, lines then columns; the adjustment opens only when it answers true.
    if (!preparaPosicoes(banklayout::defaultTransferLayout(),
                         {&PosL1, &PosL2, &PosL3, &PosL4, &PosL5, &PosL6, &PosL7, &PosC1, &PosC2, &PosC3,
                          &PosC4, &PosC5, &PosC6, &PosC7}))
        return;
    platform::Forms::show<AjustaChequeTransferencia>();
}
