/*
 * Runs the normal-check register over table Bancos: each bank is a row of fifteen fields, copied
 * to and from the fifteen boxes in the order of kFields, and its layout is also written as a
 * [Formato] line of the settings. Form_Load opens the database and ties list kBancos to the
 * window's list; choosing a line shows its row, and the search box refilters the list. "&Incluir",
 * "&Alterar" and "&Excluir" check the boxes and the code, store the row, may send the layout to
 * the printer once it is stored, then reload the list and empty the boxes.
 */
#include "banklayouts/Bancos.h"

#include "banklayouts/Ajusta.h"
#include "banklayouts/LayoutBanco.h"
#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "foundation/Lists.h"
#include "foundation/Openers.h"
#include "foundation/PrinterRegisters.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// List slot given to every list, filter and lookup call here, so they all act on the same list of
// Bancos.
constexpr int kBancos = 2;
const QString kErro = QStringLiteral("Erro");

// The fields of a Bancos row in the order they are written, box i holding field i.
const char* const kFields[15] = {"Codigo", "Nome", "L1", "L2", "L3", "L4", "L5", "C1",
                                 "C2",     "C3",   "C4", "C5", "C6", "C7", "C8"};

// Field i takes boxes[i], so boxes must hold at least fifteen texts in box order.
void fillRow(platform::RecordSet& rs, const QStringList& boxes) {
    for (int i = 0; i < 15; ++i)
        rs.setField(QString::fromLatin1(kFields[i]), boxes[i]);
}

// Stores the edit or addition under way, or takes it back.
bool storeEdit(platform::RecordSet& rs) {
    // A refused Update is cancelled so the record set is not left inside an addition or an edit.
    if (rs.Update()) return true;
    rs.CancelUpdate();
    return false;
}

} // namespace

Bancos::Bancos(QWidget* parent)
    : RegistroBancos(parent, QStringLiteral("Bancos"), QStringLiteral("Cadastro de Bancos")) {
    buildWindow();
}

void Bancos::buildWindow() {
    QFrame* panel = m_panel;
    const Qt::Alignment right = Qt::AlignRight;
    const Qt::Alignment centre = Qt::AlignHCenter;
    // The thirteen places are the five line boxes, then the eight column boxes; the date row has
    // no line box, only the three column boxes under "Colunas" at top 2160, which are C6 to C8 and
    // the last three entries of kFields.
    buildBoxes({{"Linha / Coluna", 1680, 840, 1335, centre},
                {"Linha / Coluna", 5160, 840, 1335, centre},
                {"Valor Numérico:", 120, 1200, 1635, right},
                {"Valor Extenso 1:", 120, 1680, 1635, right},
                {"Valor Extenso 2:", 120, 2160, 1635, right},
                {"Nome Favorecido:", 3600, 1200, 1620, right},
                {"Cidade:", 3600, 1560, 1620, right},
                {"Colunas", 5280, 1920, 1695, centre},
                {"Dia/Mês/Ano:", 3600, 2160, 1620, right}},
               {{1800, 1200},
                {1800, 1680},
                {1800, 2160},
                {5280, 1200},
                {5280, 1560},
                {2400, 1200},
                {2400, 1680},
                {2400, 2160},
                {5880, 1200},
                {5880, 1560},
                {5280, 2160},
                {5880, 2160},
                {6480, 2160}});

    Command3D2 = platform::button(panel, QStringLiteral("Command3D2"), QStringLiteral("Ajuste Gráfico"), 2760,
                                  2520, 1455, 375);
    connect(Command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });

    QFrame* bar = platform::raisedPanel(panel, QStringLiteral("Panel3D2"), 120, 3000, 7095, 615);
    // Indices: 0 add, 1 change, 2 remove, 3 close, as Command3D1_Click reads them.
    const char* captions[4] = {"&Incluir", "&Alterar", "&Excluir", "Fecha&r"};
    const int lefts[4] = {120, 1440, 2760, 5640};
    for (int i = 0; i < 4; ++i) {
        Command3D1[i] = platform::button(bar, QStringLiteral("Command3D1_%1").arg(i),
                                         QString::fromUtf8(captions[i]), lefts[i], 120, 1215, 375);
        connect(Command3D1[i], &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
    }
    SSCommand1 = platform::button(bar, QStringLiteral("SSCommand1"), QStringLiteral("Imprimir Lista"), 4080,
                                  120, 1455, 375);
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });

    Label2 = platform::label(panel, QStringLiteral("Label2"), QStringLiteral("Pesquisar por:"), 120, 3720,
                             1275, 285);
    Text2 = platform::textBox(panel, QStringLiteral("Text2"), 1440, 3720, 5775, 285);
    connect(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });

    QList<QWidget*> chain;
    for (QLineEdit* box : Text1)
        chain << box;
    for (QPushButton* b : Command3D1)
        chain << b;
    chain << List1 << Command3D2 << Text2 << SSCommand1;
    platform::setTabChain(chain);
}

void Bancos::Form_Load() {
    HabilitaBotoes(true, false, false, true);
    DefineDestinoLista(kBancos, listWidgetTarget(List1));
    // An answer of -2 means the database is missing: the window flag keeps Form_Unload from
    // closing it, BancoAusente is set to 1 and the list is left empty.
    if (AbreBanco(1, 0, 0, 0, 0) == QVariant(-2)) {
        m_databaseMissing = true;
        BancoAusente = 1;
        MostraBancoNaoEncontrado();
        return;
    }
    LimpaCampos();
    CarregaLista(kBancos);
}

void Bancos::Form_Unload(bool& cancel) {
    Q_UNUSED(cancel);
    LiberaDestinoLista(kBancos);
    if (!m_databaseMissing) FechaBanco(1, 0, 0, 0);
}

void Bancos::LimpaCampos() {
    for (QLineEdit* box : Text1)
        box->clear();
    // Emptying the search box counts as a change even when it was empty: the list is
    // refilled with every bank and no line stays chosen.
    if (Text2->text().isEmpty())
        Text2_Change();
    else
        Text2->clear();
}

void Bancos::Text2_Change() {
    FiltraTabela(Text2->text(), kBancos);
    CarregaLista(kBancos);
}

void Bancos::MostraBanco(const QString& codigo) {
    if (codigo.isEmpty()) return;
    if (LocalizaCodigo(codigo, kBancos) != 1) {
        // Removed behind the window's back: nothing of it is left to show.
        for (QLineEdit* box : Text1)
            box->clear();
        HabilitaBotoes(true, false, false, true);
        return;
    }
    // The lookup leaves the code's row in RsBancos; MoveFirst puts the record set on it before the
    // fields are read.
    RsBancos.MoveFirst();
    // A Null field shows as an empty box.
    for (int i = 0; i < 15; ++i)
        Text1[i]->setText(RsBancos.field(QString::fromLatin1(kFields[i])));
}

bool Bancos::linhaIncompleta() {
    // Without a code, or with one no longer stored, the row does not count as incomplete, so a
    // removal checks every box.
    if (codigo().isEmpty() || LocalizaCodigo(codigo(), kBancos) != 1) return false;
    RsBancos.MoveFirst();
    for (const char* f : kFields)
        if (RsBancos.field(QString::fromLatin1(f)).isEmpty()) return true;
    return false;
}

void Bancos::ValidaCampos(int Modo, int& Erro, bool somenteCodigo) {
    Erro = 0;
    // Only box 0, the code, is checked when somenteCodigo is set; otherwise all fifteen are.
    const int last = somenteCodigo ? 0 : 14;
    for (int i = 0; i <= last; ++i) {
        if (Text1[i]->text().isEmpty()) {
            MsgBox(QStringLiteral("Campo Inválido..."), platform::vbExclamation, kErro);
            Text1[i]->setFocus();
            Erro = 1;
            return;
        }
    }
    const bool found = LocalizaCodigo(codigo(), kBancos) == 1;
    // Modo 1 (add) refuses a stored code and Modo 0 (change or remove) an unknown one: adding an
    // existing 001 shows "Codigo ja cadastrado..." and sets Erro to 1.
    if (Modo == 1 && found) {
        MsgBox(QStringLiteral("Codigo ja cadastrado..."), platform::vbExclamation, kErro);
        Erro = 1;
    } else if (Modo == 0 && !found) {
        MsgBox(QStringLiteral("Codigo nao encontrado..."), platform::vbExclamation, kErro);
        Erro = 1;
    }
}

bool Bancos::NovoBanco() {
    platform::RecordSet own;
    platform::RecordSet* rs = &RsBancos;
    // When RsBancos is closed, a local record set on Bancos is opened with WHERE 0, a condition no
    // row meets, only to add the new row.
    if (!RsBancos.isOpen()) {
        if (!own.open(BancoDados(), QStringLiteral("Bancos"), QStringLiteral("WHERE 0"))) return false;
        rs = &own;
    }
    rs->AddNew();
    fillRow(*rs, caixas());
    return storeEdit(*rs);
}

// The row is looked up again by its code: while the printer question was open another
// window may have replaced RsBancos.
bool Bancos::AlteraBanco() {
    if (LocalizaCodigo(codigo(), kBancos) != 1) return false;
    RsBancos.MoveFirst();
    RsBancos.Edit();
    fillRow(RsBancos, caixas());
    return storeEdit(RsBancos);
}

bool Bancos::ApagaBanco() {
    if (LocalizaCodigo(codigo(), kBancos) != 1) return false;
    RsBancos.MoveFirst();
    return RsBancos.Delete();
}

void Bancos::GravaBancoIni(int Operacao) {
    // A removal writes nothing to [Formato]; additions and changes write the value layoutFormato
    // builds from the positions and the name, and LeGravaIni answers "0" on failure.
    if (Operacao == 2) return;
    const QString value = banklayout::layoutFormato(posicoes(), nome());
    if (LeGravaIni(QStringLiteral("Formato"), codigo(), value) == QStringLiteral("0"))
        MsgBox(QStringLiteral("Problemas na alteracao do arquivo KX41.INI"), platform::vbExclamation, kErro);
}

void Bancos::atualizaLista() {
    LocalizaCodigo(QString(), kBancos);
    CarregaLista(kBancos);
    LimpaCampos();
}

void Bancos::Command3D1_Click(int index) {
    if (index == 3) {
        close();
        return;
    }
    // "&Incluir" on a shown bank starts a new one.
    if (index == 0 && Command3D1[1]->isEnabled()) {
        iniciaNovoBanco();
        return;
    }
    int erro = 0;
    // An add validates as Modo 1, a change or removal as Modo 0; removing a row that
    // linhaIncompleta reports checks only the code, since its boxes could not all be filled.
    ValidaCampos(index == 0 ? 1 : 0, erro, index == 2 && linhaIncompleta());
    if (erro == 1) return;
    // A change or removal needs a chosen list line; without one the list is reloaded and nothing
    // is written.
    if (index != 0 && !temLinhaSelecionada()) {
        MsgBox(QStringLiteral("Selecione um banco..."), platform::vbExclamation, kErro);
        HabilitaBotoes(true, false, false, true);
        platform::WaitCursor wait(this);
        atualizaLista();
        return;
    }
    // The layout goes to the printer only once it is stored, so that a refused store
    // never leaves the printer and the table apart.
    bool enviar = false;
    // A removal asks nothing of the printer; a yes is followed by VerificaPosicaoCampos, whose 0
    // stops here before the table is touched.
    if (index != 2 && MsgBox(QStringLiteral("Deseja Atualizar na Impressora?"), platform::vbYesNo,
                             QStringLiteral("Comando KX41")) == platform::vbYes) {
        if (VerificaPosicaoCampos(caixas()) == 0) return;
        enviar = true;
    }

    platform::WaitCursor wait(this);
    // The box texts are taken once, so the table row and the printer receive the same values.
    const QStringList boxes = caixas();
    const bool stored = index == 0 ? NovoBanco() : index == 1 ? AlteraBanco() : ApagaBanco();
    if (!stored) {
        MsgBox(index == 2 ? QStringLiteral("Problemas na exclusão do banco no arquivo ") + ArquivoBanco
                          : QStringLiteral("Problemas na gravação do banco no arquivo ") + ArquivoBanco,
               platform::vbExclamation, kErro);
        return;
    }
    HabilitaBotoes(true, false, false, true);
    GravaBancoIni(index);
    if (enviar) {
        qint16 operacao = kAtualizaBanco;
        // A printer failure is reported, but the stored row and the settings line stay as written.
        if (AtualizaImpressora(operacao, boxes) == kAtualizaFalhaImpressora)
            MsgBox(QStringLiteral("Erro de comunicação com a impressora."), platform::vbCritical);
    }
    atualizaLista();
}

void Bancos::Command3D2_Click() {
    PreparaAjuste();
}

void Bancos::PreparaAjuste() {
    // The thirteen position globals go in box order, L1 to L5 then C1 to C8, with the default
    // normal layout; nothing opens when preparaPosicoes answers false.
    if (!preparaPosicoes(banklayout::defaultNormalLayout(),
                         {&PosL1, &PosL2, &PosL3, &PosL4, &PosL5, &PosC1, &PosC2, &PosC3, &PosC4, &PosC5,
                          &PosC6, &PosC7, &PosC8}))
        return;
    // An open adjustment is only brought forward; its markers keep their places.
    platform::Forms::show<Ajusta>();
}

void Bancos::SSCommand1_Click() {
    // TipoBanco is 1 only while the listing is prepared and shown; every way out sets it back to
    // 0.
    TipoBanco = 1;
    TabelaLista = QStringLiteral("Bancos");
    if (!RsLista.open(BancoDados(), QStringLiteral("Bancos"), QStringLiteral("ORDER BY rowid"))) {
        TipoBanco = 0;
        return;
    }
    if (RsLista.RecordCount() == 0) {
        TipoBanco = 0;
        MsgBox(QStringLiteral("Não Existe Lançamentos a Serem Impressos"), platform::vbExclamation);
        return;
    }
    QtdRegistros = RsLista.RecordCount();
    MostraSaida();
    TipoBanco = 0;
}
