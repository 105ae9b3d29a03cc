/*
 * Implements the city and payee registers with one window class, Cadastro, whose behaviour comes
 * from the CadastroKind chosen in the Cidade and Favorec constructors. Form_Load opens the tables
 * and fills the list, and picking a line copies its code and name into the boxes and enables
 * change and delete. Each press of those buttons first goes through ValidaCampos, whose
 * LocalizaCodigo lookup leaves the kind's record set on the rows with that code; only then do
 * grava or apaga write through that record set. The record sets, the list target and the listing
 * globals are shared with the foundation code, and for payees each stored add and delete is
 * followed by an offer to update the printer.
 */
#include "registers/Cadastro.h"

#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "foundation/Lists.h"
#include "foundation/Openers.h"
#include "foundation/PrinterRegisters.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "registers/Listagem.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace {

// The width of the code box and of the code cut from the front of a list line.
constexpr int kCodeLength = 5;
// 1-based, as platform::mid counts: five code characters and " - " take the first eight.
constexpr int kNameStart = 9; // "00012 - name": the name after the code and " - "

const QString kErro = QStringLiteral("Erro");

// Built once on first use and shared by every city window; no printer step, and the list is
// reloaded after the select message.
const CadastroKind& cityKind() {
    static const CadastroKind kind{
        .caption = QStringLiteral("Cadastro de Cidades"),
        .table = QStringLiteral("Cidade"),
        .tipo = 1,
        .rs = &RsCidade,
        .nameLabel = QStringLiteral("Cidade:"),
        .nameLength = 20,
        .printer = false,
        .selectMessage = QStringLiteral("Selecione uma Cidade..."),
        .reloadAfterSelectMessage = true,
        .printButtonName = QStringLiteral("Imprime"),
        .printButtonCaption = QStringLiteral("Imprimir "),
    };
    return kind;
}

// The payee counterpart: table kind 0, a longer name and the printer steps.
const CadastroKind& payeeKind() {
    static const CadastroKind kind{
        .caption = QStringLiteral("Cadastro de Favorecidos"),
        .table = QStringLiteral("Favorecido"),
        .tipo = 0,
        .rs = &RsFavorecido,
        .nameLabel = QStringLiteral("Nome:"),
        .nameLength = 47,
        .printer = true,
        .selectMessage = QStringLiteral("Selecione um favorecido..."),
        .reloadAfterSelectMessage = false,
        .printButtonName = QStringLiteral("Imprimirfav"),
        .printButtonCaption = QStringLiteral("Imprimir"),
    };
    return kind;
}

} // namespace

// Takes the leading number, raises a negative one to 0, turns it into cents and writes it with
// "00000". That pattern has no decimals, so formatCents rounds to a whole number: "12.6" gives
// "00013", "abc" gives "00000", and a number of more than five digits keeps all of them.
QString codigoCadastro(const QString& typed) {
    if (typed.isEmpty()) return typed;
    // A sign would make a code of six characters, cut to a meaningless one.
    const double number = std::max(0.0, platform::leadingNumber(typed));
    return platform::formatCents(std::llround(number * 100), QStringLiteral("00000"));
}

// The kind is copied into m_kind, so the window keeps its own settings; the window is built before
// its client size is fixed.
Cadastro::Cadastro(const CadastroKind& kind, QWidget* parent) : platform::FormBase(parent), m_kind(kind) {
    setWindowTitle(m_kind.caption);
    setFont(platform::windowFont());
    buildWindow();
    setFixedClientSizeTwips(6240, 4800);
}

void Cadastro::buildWindow() {
    using platform::label;
    using platform::textBox;
    QWidget* panel = platform::raisedPanel(this, QStringLiteral("Panel3D1"), 0, 0, 6240, 4800);

    Label1[0] = label(panel, QStringLiteral("Label1_0"), QStringLiteral("Codigo:"), 120, 180, 900, 255,
                      Qt::AlignRight | Qt::AlignVCenter);
    Label1[1] = label(panel, QStringLiteral("Label1_1"), m_kind.nameLabel, 120, 600, 900, 255,
                      Qt::AlignRight | Qt::AlignVCenter);
    Text1[0] = textBox(panel, QStringLiteral("Text1_0"), 1080, 150, 855, 315, kCodeLength);
    // A name longer than twenty characters gets the double-width box.
    Text1[1] = textBox(panel, QStringLiteral("Text1_1"), 1080, 570, m_kind.nameLength > 20 ? 5040 : 2520, 315,
                       m_kind.nameLength);
    // Lets eventFilter pad the code when focus leaves the box.
    codeBox()->installEventFilter(this);

    const char* captions[4] = {"&Incluir", "&Alterar", "&Excluir", "Fecha&r"};
    for (int i = 0; i < 4; ++i) {
        QPushButton* b = platform::button(panel, QStringLiteral("Command3D1_%1").arg(i),
                                          QString::fromUtf8(captions[i]), 120 + i * 1200, 1080, 1095, 375);
        // The captured index lets one handler serve all four buttons, in the order of the Button
        // enum.
        connect(b, &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
        Command3D1[i] = b;
    }
    Imprime =
        platform::button(panel, m_kind.printButtonName, m_kind.printButtonCaption, 4920, 1080, 1200, 375);
    connect(Imprime, &QPushButton::clicked, this, [this] { Imprime_Click(); });

    Label2 = label(panel, QStringLiteral("Label2"), QStringLiteral("Procurar por:"), 120, 1620, 1200, 255);
    Text2 = textBox(panel, QStringLiteral("Text2"), 1320, 1590, 4800, 315);
    connect(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });

    List1 = new QListWidget(panel);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    keepLineSizes(List1);
    platform::placeTwips(List1, 120, 2040, 6000, 2640);
    // A line chosen by mouse or keyboard is picked; the current line the list sets by
    // itself on entry, unselected, is not.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && List1->item(row)->isSelected()) List1_Click();
    });
    // Covers a click on the line that is already current, which changes no row and so fires no
    // currentRowChanged.
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });

    // Enter follows this order, so it decides where the operator goes after the code and the name.
    platform::setTabChain({Text1[0], Text1[1], Command3D1[0], Command3D1[1], Command3D1[2], Command3D1[3],
                           Imprime, Text2, List1});
}

// Starts in new-entry mode with only Incluir and Fechar enabled, then points the list output at
// List1 before opening the tables. Payees open with the second flag and cities with the third.
void Cadastro::Form_Load() {
    codeBox()->clear();
    nameBox()->clear();
    HabilitaBotoes(true, false, false, true);
    DefineDestinoLista(m_kind.tipo, listWidgetTarget(List1));
    const bool payees = m_kind.tipo == 0;
    // -2 means no database. The flag keeps Form_Unload from closing what was never opened, and the
    // list is left unfilled.
    if (AbreBanco(0, payees ? 1 : 0, payees ? 0 : 1, 0, 0) == QVariant(-2)) {
        m_databaseMissing = true;
        BancoAusente = 1;
        MostraBancoNaoEncontrado();
        return;
    }
    // Clearing fires Text2_Change only when the search box held text; the explicit load fills the
    // list in either case.
    Text2->clear();
    CarregaLista(m_kind.tipo);
}

void Cadastro::Form_Unload(bool& cancel) {
    Q_UNUSED(cancel);
    // The list target is released even when the database was missing, matching the
    // DefineDestinoLista call that load always makes.
    LiberaDestinoLista(m_kind.tipo);
    // A load that found no database opened nothing to close.
    if (m_databaseMissing) return;
    const bool payees = m_kind.tipo == 0;
    FechaBanco(0, payees ? 1 : 0, payees ? 0 : 1, 0);
}

// The code box is locked while change or delete is possible, so a picked entry's code stays the
// one its record set was located by.
void Cadastro::HabilitaBotoes(bool incluir, bool alterar, bool excluir, bool fechar) {
    Command3D1[Incluir]->setEnabled(incluir);
    Command3D1[Alterar]->setEnabled(alterar);
    Command3D1[Excluir]->setEnabled(excluir);
    Command3D1[Fechar]->setEnabled(fechar);
    codeBox()->setEnabled(!alterar && !excluir);
}

// Checks in order: empty code, empty name, then the lookup, so delete also needs a name. A new
// entry (1) must not exist yet and any other operation needs an existing code. LocalizaCodigo
// answering 1 means found.
int Cadastro::ValidaCampos(int operacao) {
    if (codeBox()->text().isEmpty()) {
        MsgBox(QStringLiteral("Campo Inválido..."), platform::vbExclamation, kErro);
        codeBox()->setFocus();
        return 1;
    }
    if (nameBox()->text().isEmpty()) {
        MsgBox(QStringLiteral("Campo Inválido..."), platform::vbExclamation, kErro);
        nameBox()->setFocus();
        return 1;
    }
    const bool found = LocalizaCodigo(codeBox()->text(), m_kind.tipo) == 1;
    if (found && operacao == 1) {
        MsgBox(QStringLiteral("Codigo ja cadastrado..."), platform::vbExclamation, kErro);
        return 1;
    }
    if (!found && operacao != 1) {
        MsgBox(QStringLiteral("Codigo nao encontrado..."), platform::vbExclamation, kErro);
        return 1;
    }
    return 0;
}

void Cadastro::Command3D1_Click(int index) {
    // Incluir pressed while an entry is picked only switches to new-entry mode, without
    // validating.
    if (index == Incluir && Command3D1[Alterar]->isEnabled()) {
        // New-entry mode keeps the picked entry in the boxes; in the payee window it is
        // also how a stored payee is sent to the printer again.
        if (m_kind.printer && !codeBox()->text().isEmpty() && !nameBox()->text().isEmpty())
            printerStep(kAtualizaIncluiFavorecido, codeBox()->text(), nameBox()->text());
        HabilitaBotoes(true, false, false, true);
        codeBox()->setFocus();
        return;
    }
    if (index == Fechar) {
        close();
        return;
    }
    // Beyond this point every press is Incluir, Alterar or Excluir, and it needs accepted fields.
    if (ValidaCampos(index == Incluir ? 1 : 0) == 1) return;

    if (index == Incluir) {
        // Still showing a picked entry: the first accepted press only lets it go.
        if (hasSelectedLine()) {
            clearSelection();
            return;
        }
        HabilitaBotoes(true, false, false, true);
        // On a failed write the buttons are already back in new-entry mode and the list is not
        // reloaded.
        if (!grava(true)) return;
    } else {
        if (!hasSelectedLine()) {
            MsgBox(m_kind.selectMessage, platform::vbExclamation, kErro);
            clearSelection();
            HabilitaBotoes(true, false, false, true);
            if (m_kind.reloadAfterSelectMessage) reload();
            return;
        }
        // A failed change or delete keeps the selection and buttons, so the operator can try
        // again.
        if (!(index == Alterar ? grava(false) : apaga())) return;
        clearSelection();
        HabilitaBotoes(true, false, false, true);
    }
    // Refreshes the lookup and the list so the stored change shows.
    reload();
}

// The validation has just looked the code up: the record set holds the rows with that
// code (none for a new entry).
bool Cadastro::grava(bool novo) {
    // Relies on ValidaCampos having just run. A change edits the first row found for the code, and
    // a new entry adds a row to the same record set.
    const QString codigo = codeBox()->text();
    const QString nome = nameBox()->text();
    platform::RecordSet& rs = *m_kind.rs;
    bool stored = false;
    {
        // The wait cursor is scoped so it is gone before any message box appears.
        platform::WaitCursor wait(this);
        if (novo) {
            rs.AddNew();
        } else {
            rs.MoveFirst();
            rs.Edit();
        }
        rs.setField(QStringLiteral("Codigo"), codigo);
        rs.setField(QStringLiteral("Nome"), nome);
        stored = rs.Update();
        // Drops the pending add or edit so the record set is not left mid-update.
        if (!stored) rs.CancelUpdate();
    }
    if (!stored) {
        MsgBox(novo ? QStringLiteral("Não foi possível incluir o registro no banco de dados.")
                    : QStringLiteral("Não foi possível alterar o registro no banco de dados."),
               platform::vbCritical, m_kind.caption);
        return false;
    }
    // Only a stored new payee is offered to the printer; a changed name is not sent here.
    if (novo && m_kind.printer) printerStep(kAtualizaIncluiFavorecido, codigo, nome);
    codeBox()->clear();
    nameBox()->clear();
    return true;
}

bool Cadastro::apaga() {
    // The code is read before the boxes are cleared, because the printer step needs it after the
    // delete.
    const QString codigo = codeBox()->text();
    platform::RecordSet& rs = *m_kind.rs;
    bool deleted = false;
    {
        platform::WaitCursor wait(this);
        // Deletes the first row the validation lookup found for the code.
        rs.MoveFirst();
        deleted = rs.Delete();
    }
    if (!deleted) {
        MsgBox(QStringLiteral("Não foi possível excluir o registro do banco de dados."), platform::vbCritical,
               m_kind.caption);
        return false;
    }
    if (m_kind.printer) printerStep(kAtualizaExcluiFavorecido, codigo, QString());
    codeBox()->clear();
    nameBox()->clear();
    return true;
}

// Any operation other than the include asks the delete question. The printer is only contacted
// after an explicit yes, and a failed update is reported but does not undo the stored change.
void Cadastro::printerStep(qint16 operacao, const QString& codigo, const QString& nome) {
    const QString question = operacao == kAtualizaIncluiFavorecido
                                 ? QStringLiteral("Deseja Incluir na Impressora?")
                                 : QStringLiteral("Deseja Excluir na Impressora?");
    if (MsgBox(question, platform::vbYesNo, QStringLiteral("Comando KX41")) != platform::vbYes) return;
    if (AtualizaImpressora(operacao, {codigo, nome}) == kAtualizaFalhaImpressora)
        MsgBox(QStringLiteral("Erro de comunicação com a impressora."), platform::vbCritical);
}

// Only acts when a line is current. A line reads "00012 - name": the first five characters fill
// the code, and the name is taken from position 9 up to the kind's name length. Enabling all four
// buttons also locks the code box.
void Cadastro::List1_Click() {
    const QListWidgetItem* line = List1->currentItem();
    if (!line) return;
    HabilitaBotoes(true, true, true, true);
    codeBox()->setText(platform::left(line->text(), kCodeLength));
    nameBox()->setText(platform::mid(line->text(), kNameStart, m_kind.nameLength));
}

// Runs on every keystroke: the filter is applied to the table kind, then the list is refilled from
// it.
void Cadastro::Text2_Change() {
    FiltraTabela(Text2->text(), m_kind.tipo);
    CarregaLista(m_kind.tipo);
}

// Runs the lookup with an empty code, then refills the list.
void Cadastro::reload() {
    LocalizaCodigo(QString(), m_kind.tipo);
    CarregaLista(m_kind.tipo);
}

bool Cadastro::hasSelectedLine() const {
    return !List1->selectedItems().isEmpty();
}

void Cadastro::clearSelection() {
    List1->clearSelection();
    // Removing the current row too means picking the same line again changes the row, so
    // currentRowChanged fires again.
    List1->setCurrentRow(-1);
}

// Writes back only when the code changes, for example "7" becomes "00007"; an empty code stays
// empty.
void Cadastro::codeLeft() {
    const QString typed = codeBox()->text();
    const QString code = codigoCadastro(typed);
    if (code != typed) codeBox()->setText(code);
}

void Cadastro::Imprime_Click() {
    // The listing reads TabelaLista, RsLista and QtdRegistros, so all three are set before
    // MostraSaida; the whole table is read in insertion order.
    TabelaLista = m_kind.table;
    if (!RsLista.open(BancoDados(), m_kind.table, QStringLiteral("ORDER BY rowid"))) {
        MostraErroListagem();
        return;
    }
    if (RsLista.RecordCount() == 0) {
        MsgBox(QStringLiteral("Não Existe Lançamentos a Serem Impressos"), platform::vbExclamation);
        return;
    }
    QtdRegistros = RsLista.RecordCount();
    MostraSaida();
}

// Enter moves on by the tab chain (code, name, then the first enabled button).
bool Cadastro::eventFilter(QObject* watched, QEvent* event) {
    // Pads the code only when isFieldFocusChange accepts the focus change. The event always goes
    // on to FormBase, so its own Enter handling still runs.
    if (watched == codeBox() && event->type() == QEvent::FocusOut &&
        isFieldFocusChange(static_cast<QFocusEvent*>(event)))
        codeLeft();
    return FormBase::eventFilter(watched, event);
}

Cidade::Cidade(QWidget* parent) : Cadastro(cityKind(), parent) {
    // The object name tells the two kinds apart, since both have the class Cadastro as their base.
    setObjectName(QStringLiteral("Cidade"));
}

Favorec::Favorec(QWidget* parent) : Cadastro(payeeKind(), parent) {
    setObjectName(QStringLiteral("Favorec"));
}
