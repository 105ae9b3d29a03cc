#include "copies/Script.h"

#include "copies/AjusteScript.h"
#include "copies/ScriptLogic.h"
#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "foundation/Lists.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"

#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using platform::placeTwips;
using scriptlayout::kLayoutFields;

namespace {

const QString kTitulo = QStringLiteral("Cadastro de Script");
const QString kCodigoExiste = QStringLiteral("Este Codigo Já Existe");

struct BoxPlace {
    int left;
    int top;
};

// Text1(i)'s place, by index.
const BoxPlace kBoxPlaces[21] = {
    {960, 120},   {960, 480},   {1800, 1200}, {1800, 1680}, {1800, 2160}, {1800, 2580}, {1800, 3000},
    {5265, 1080}, {5265, 1440}, {5280, 1815}, {2400, 1200}, {2400, 1680}, {2400, 2175}, {2385, 2580},
    {2385, 2985}, {5880, 1080}, {5880, 1440}, {5880, 1800}, {5280, 2400}, {5880, 2400}, {6480, 2400},
};

struct LabelPlace {
    const char* caption;
    int left;
    int top;
    int width;
    Qt::Alignment align;
};

const LabelPlace kLabels[] = {
    {"Codigo:", 120, 120, 795, Qt::AlignRight},
    {"Nome:", 300, 480, 615, Qt::AlignRight},
    {"Linha / Coluna", 1680, 840, 1335, Qt::AlignHCenter},
    {"Linha / Coluna", 5040, 840, 1560, Qt::AlignHCenter},
    {"Valor Numérico:", 120, 1200, 1635, Qt::AlignRight},
    {"Valor Extenso 1:", 120, 1680, 1635, Qt::AlignRight},
    {"Valor Extenso 2:", 120, 2160, 1635, Qt::AlignRight},
    {"Banco : ", 1005, 2580, 750, Qt::AlignRight},
    {"Número  Cheque :", 120, 3000, 1635, Qt::AlignRight},
    {"Nome Favorecido:", 3600, 1080, 1620, Qt::AlignRight},
    {"Cidade:", 4515, 1440, 705, Qt::AlignRight},
    {"Comentário", 4200, 1845, 1035, Qt::AlignRight},
    {"Colunas", 5400, 2160, 1455, Qt::AlignHCenter},
    {"Dia/Mês/Ano:", 3840, 2400, 1395, Qt::AlignRight},
};

// Tab visits the column boxes of the date before the other columns.
const int kTabOrder[21] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 18, 19, 20, 10, 11, 12, 13, 14, 15, 16, 17};

int rowOfCode(const platform::RecordSet& rs, const QString& code) {
    if (!rs.isOpen()) return -1;
    const int column = rs.columnOf(QStringLiteral("Codigo"));
    for (int row = 0; row < rs.RecordCount(); ++row)
        if (rs.textAt(row, column) == code) return row;
    return -1;
}

// Whether a row of the table other than exceptRowId has the code. Codes differing only
// in the case of their letters count as the same, as the database compares them.
bool codeTaken(const QString& code, qint64 exceptRowId = -1) {
    // Through a record set, which binds the code as typed (the Qt driver would drop a
    // leading U+FEFF).
    platform::RecordSet found;
    return found.openQuery(BancoDados(), QStringLiteral("Script"),
                           QStringLiteral("SELECT rowid FROM Script WHERE Codigo = ? COLLATE KXNOCASE AND "
                                          "rowid <> ? LIMIT 1"),
                           {code, exceptRowId}) &&
           found.RecordCount() > 0;
}

enum class Outcome { Done, NotStored, Failed };

// Runs a change on the stored layout with that code: through RsScript when it holds the
// row, so that the list refilled from it shows the change, else through a lookup of its
// own, so that a narrowed or replaced RsScript never makes it act on another layout.
template <class Change> Outcome onStoredLayout(const QString& code, Change change) {
    const int row = rowOfCode(RsScript, code);
    if (row >= 0) {
        RsScript.setPosition(row);
        return change(RsScript) ? Outcome::Done : Outcome::Failed;
    }
    platform::RecordSet own;
    if (!own.open(BancoDados(), QStringLiteral("Script"), QStringLiteral("WHERE Codigo = ? ORDER BY rowid"),
                  {code}))
        return Outcome::Failed;
    if (own.RecordCount() == 0) return Outcome::NotStored;
    own.MoveFirst();
    return change(own) ? Outcome::Done : Outcome::Failed;
}

void reportFailure(const QString& what) {
    MsgBox(QStringLiteral("Não foi possível ") + what + QStringLiteral(" o Script no banco de dados."), 16,
           kTitulo);
}

} // namespace

Script::Script(QWidget* parent) : platform::FormBase(parent) {
    setObjectName(QStringLiteral("Script"));
    setWindowTitle(QStringLiteral("Layout para Cópia do Cheque"));
    setFont(platform::windowFont(8.25, true));
    buildWindow();
    setFixedClientSizeTwips(7305, 6360);
}

void Script::buildWindow() {
    m_panel3D1 = platform::raisedPanel(this, QStringLiteral("Panel3D1"), 0, 0, 7305, 6360);

    for (const LabelPlace& l : kLabels)
        platform::label(m_panel3D1, QStringLiteral("Label1"), QString::fromUtf8(l.caption), l.left, l.top,
                        l.width, 285, l.align | Qt::AlignVCenter);

    for (int i = 0; i < 21; ++i) {
        QLineEdit* box = platform::textBox(m_panel3D1, QStringLiteral("Text1_%1").arg(i), kBoxPlaces[i].left,
                                           kBoxPlaces[i].top, i == 1 ? 6255 : 495, 285, i == 1 ? 30 : 3);
        box->installEventFilter(this);
        Text1[i] = box;
    }
    Text1[0]->setEnabled(false);

    Command3D2 = platform::button(m_panel3D1, QStringLiteral("Command3D2"), QStringLiteral("Ajuste Gráfico"),
                                  5280, 2865, 1935, 375);
    connect(Command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });

    m_panel3D2 = platform::raisedPanel(m_panel3D1, QStringLiteral("Panel3D2"), 120, 3360, 7095, 615);
    const char* captions[4] = {"&Incluir", "&Alterar", "&Excluir", "Fecha&r"};
    for (int i = 0; i < 4; ++i) {
        QPushButton* button =
            platform::button(m_panel3D2, QStringLiteral("Command3D1_%1").arg(i),
                             QString::fromUtf8(captions[i]), 159 + i * 1734, 120, 1575, 375);
        connect(button, &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
        Command3D1[i] = button;
    }

    Label2 = platform::label(m_panel3D1, QStringLiteral("Label2"), QStringLiteral("Pesquisar por:"), 120,
                             4020, 1275, 285);
    Text2 = platform::textBox(m_panel3D1, QStringLiteral("Text2"), 1440, 4020, 5775, 285);
    Text2->setFont(platform::windowFont());
    connect(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });

    List1 = new QListWidget(m_panel3D1);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    placeTwips(List1, 120, 4320, 7095, 1785);
    // A line chosen by mouse, keyboard or program shows its layout; the current line that
    // the list sets by itself on entry, unselected, does not.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && List1->item(row)->isSelected()) List1_Click();
    });
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });

    QList<QWidget*> chain;
    for (int i : kTabOrder)
        chain << Text1[i];
    chain << Command3D2;
    for (QPushButton* b : Command3D1)
        chain << b;
    chain << Text2 << List1;
    platform::setTabChain(chain);
}

void Script::Form_Load() {
    DefineDestinoLista(9, listWidgetTarget(List1));
}

void Script::Form_Unload(bool& cancel) {
    Q_UNUSED(cancel);
    LiberaDestinoLista(9);
}

void Script::Atualiza_List() {
    QStringList lines;
    if (RsScript.isOpen()) {
        const int codigo = RsScript.columnOf(QStringLiteral("Codigo"));
        const int nome = RsScript.columnOf(QStringLiteral("Nome"));
        for (int row = 0; row < RsScript.RecordCount(); ++row)
            lines << scriptlayout::registerLine(RsScript.textAt(row, codigo), RsScript.textAt(row, nome));
        RsScript.MoveFirst();
    }
    List1->clear();
    List1->addItems(scriptlayout::sortedLines(lines));
    if (List1->count() > 0)
        List1->setCurrentRow(0);
    else
        clearBoxes();
}

void Script::List1_Click() {
    Command3D2->setEnabled(true);
    const QListWidgetItem* line = List1->currentItem();
    if (!line) return;
    const int row = rowOfCode(RsScript, scriptlayout::codeOfLine(line->text()));
    if (row < 0) return;
    showRow(row);
}

void Script::showRow(int row) {
    RsScript.setPosition(row);
    for (const auto& f : kLayoutFields)
        Text1[f.box]->setText(RsScript.field(QString::fromLatin1(f.name)));
}

void Script::clearBoxes() {
    for (QLineEdit* box : Text1)
        box->clear();
}

void Script::Text2_Change() {
    FiltraTabela(Text2->text(), 9);
    CarregaLista(9);
}

void Script::Command3D1_Click(int index) {
    switch (index) {
    case 0:
        Incluir();
        break;
    case 1:
        Alterar();
        break;
    case 2:
        Excluir();
        break;
    case 3:
        close();
        break;
    }
}

void Script::Incluir() {
    clearBoxes();
    Text1[0]->setEnabled(true);
    Text1[0]->setFocus();
    for (int i = 0; i < 3; ++i)
        Command3D1[i]->setEnabled(false);
    Command3D2->setEnabled(false);
    m_including = true;
}

void Script::setBrowsing() {
    for (int i = 0; i < 3; ++i)
        Command3D1[i]->setEnabled(true);
    Command3D2->setEnabled(true);
    Command3D1[0]->setFocus();
    Text1[0]->setEnabled(false);
    m_including = false;
}

// The layout shown is the stored one with the code in the code box; the boxes go into
// that row only, whatever RsScript's current row is.
void Script::Alterar() {
    const QString shown = Text1[0]->text();
    const QString code = scriptlayout::padCode(shown);
    if (!scriptlayout::isCompleteCode(code)) return;
    bool refused = false;
    const Outcome outcome = onStoredLayout(shown, [&](platform::RecordSet& rs) {
        // Only a code stored short would be padded here; it must not meet another's.
        if (code != shown && codeTaken(code, rs.rowId())) {
            refused = true;
            return true;
        }
        rs.Edit();
        for (const auto& f : kLayoutFields)
            rs.setField(QString::fromLatin1(f.name), f.box == 0 ? code : Text1[f.box]->text());
        if (rs.Update()) return true;
        rs.CancelUpdate();
        return false;
    });
    if (refused) {
        MsgBox(kCodigoExiste, 0);
        return;
    }
    if (outcome == Outcome::NotStored) return;
    if (outcome == Outcome::Failed) {
        reportFailure(QStringLiteral("gravar"));
        return;
    }
    Atualiza_List();
}

void Script::Excluir() {
    const Outcome outcome =
        onStoredLayout(Text1[0]->text(), [](platform::RecordSet& rs) { return rs.Delete(); });
    if (outcome == Outcome::NotStored) return;
    if (outcome == Outcome::Failed) {
        reportFailure(QStringLiteral("excluir"));
        return;
    }
    Atualiza_List();
}

void Script::Command3D2_Click() {
    QString* lines[8] = {&PosL1, &PosL2, &PosL3, &PosL4, &PosL5, &PosL6, &PosL7, &PosL8};
    QString* columns[11] = {&PosC1, &PosC2, &PosC3, &PosC4,  &PosC5, &PosC6,
                            &PosC7, &PosC8, &PosC9, &PosC10, &PosC11};
    // kLayoutFields lists l1..l8 then c1..c11 after the code and the name.
    for (int k = 0; k < 8; ++k)
        *lines[k] = Text1[kLayoutFields[2 + k].box]->text();
    for (int k = 0; k < 11; ++k)
        *columns[k] = Text1[kLayoutFields[10 + k].box]->text();
    // An open adjustment takes the layout shown now, not the one it was opened with.
    if (AjusteScript* open = platform::Forms::find<AjusteScript>()) open->CarregaLayout();
    platform::Forms::show<AjusteScript>();
}

void Script::codeEntered() {
    QLineEdit* box = Text1[0];
    if (box->text().isEmpty()) return;
    const QString code = scriptlayout::padCode(box->text());
    if (code != box->text()) box->setText(code);
    if (codeTaken(code)) {
        MsgBox(kCodigoExiste, 0);
        box->clear();
        box->setFocus();
        return;
    }
    Text1[1]->setFocus();
}

void Script::askToStore() {
    if (MsgBox(QStringLiteral("Deseja Guardar este Script?"), platform::vbYesNo, kTitulo) ==
        platform::vbYes) {
        // The code may have been changed since Enter checked it, or a stored layout
        // chosen from the list meanwhile: it is checked again before anything is added.
        QLineEdit* codeBox = Text1[0];
        const QString code = scriptlayout::padCode(codeBox->text());
        if (code != codeBox->text()) codeBox->setText(code);
        if (!scriptlayout::isCompleteCode(code)) {
            codeBox->setFocus();
            return;
        }
        if (codeTaken(code)) {
            MsgBox(kCodigoExiste, 0);
            codeBox->clear();
            codeBox->setFocus();
            return;
        }
        // Added through RsScript when it is open, so that the refilled list shows it
        // even after a search narrowed the record set.
        platform::RecordSet own;
        platform::RecordSet* rs = &RsScript;
        if (!RsScript.isOpen()) {
            own.open(BancoDados(), QStringLiteral("Script"), QStringLiteral("WHERE 0"));
            rs = &own;
        }
        rs->AddNew();
        for (const auto& f : kLayoutFields)
            rs->setField(QString::fromLatin1(f.name), Text1[f.box]->text());
        if (!rs->Update()) {
            rs->CancelUpdate();
            reportFailure(QStringLiteral("gravar"));
            return;
        }
        Atualiza_List();
    }
    setBrowsing();
}

bool Script::Text1_KeyPress(int index) {
    if (index == 0) {
        codeEntered();
    } else if (index == 20) {
        // Outside an inclusion the boxes show a stored layout, which Alterar stores.
        if (m_including) askToStore();
    } else {
        Text1[index + 1]->setFocus();
    }
    return true;
}

void Script::Text1_LostFocus() {
    if (!Text1[0]->text().isEmpty()) return;
    Text1[0]->setEnabled(true);
    // After the focus has arrived where it was going.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && Text1[0]->isEnabled()) Text1[0]->setFocus();
    });
}

bool Script::eventFilter(QObject* watched, QEvent* event) {
    int index = -1;
    for (int i = 0; i < 21; ++i)
        if (Text1[i] == watched) index = i;
    if (index < 0) return FormBase::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) return Text1_KeyPress(index);
    } else if (event->type() == QEvent::FocusOut) {
        if (isFieldFocusChange(static_cast<QFocusEvent*>(event)) && isVisible()) Text1_LostFocus();
    }
    return false;
}

Script* AbreLayoutCopia() {
    if (AbreBanco(0, 0, 0, 0, 0) == QVariant(-2) ||
        !RsScript.open(BancoDados(), QStringLiteral("Script"), QStringLiteral("ORDER BY rowid"))) {
        MostraBancoNaoEncontrado();
        return nullptr;
    }
    Script* window = platform::Forms::load<Script>();
    if (!window) return nullptr;
    window->Atualiza_List();
    RsScript.MoveFirst();
    window->bringToFront();
    return window;
}
