/*
 * Implements the search dialog over payees, cities or banks. Form_Load takes the kind from
 * TipoPesquisa, opens its table and fills the list from the kind's record set. Every change of the
 * typed text rebuilds the query with searchQuery, reopens that record set and refills the list. A
 * pick turns the selected line into ResultadoPesquisa: a looked-up name for payees and cities, the
 * code itself for banks. When focus first enters an empty search box, a deferred prompt offers to
 * open the register window. The globals BancoAusente and ResultadoPesquisa are shared with the
 * rest of the program.
 */
#include "registers/Pesquisa.h"

#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "foundation/Lists.h"
#include "foundation/Openers.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// A kind's table name and the global record set its queries fill.
struct Kind {
    QString table;
    platform::RecordSet* rs;
    int codeLength; // characters of a list line that make the code
};

// TipoPesquisa: 0 payees, 1 cities, 2 banks.
const Kind* kindOf(int tipo) {
    static const Kind kinds[] = {
        {QStringLiteral("Favorecido"), &RsFavorecido, 5},
        {QStringLiteral("Cidade"), &RsCidade, 5},
        {QStringLiteral("Bancos"), &RsBancos, 3},
    };
    // Any tipo outside 0..2 gives null, and the callers then do nothing.
    return tipo >= 0 && tipo < 3 ? &kinds[tipo] : nullptr;
}

QVariant openTableOf(int tipo) {
    // Exactly one of the first three flags is 1: the first for banks, the second for payees, the
    // third for cities. Form_Load treats a result of -2 as a missing database.
    return AbreBanco(tipo == 2 ? 1 : 0, tipo == 0 ? 1 : 0, tipo == 1 ? 1 : 0, 0, 0);
}

void closeTableOf(int tipo) {
    FechaBanco(tipo == 2 ? 1 : 0, tipo == 0 ? 1 : 0, tipo == 1 ? 1 : 0, 0);
}

// The typed text as a GLOB prefix. "*" and "?" stay wildcards, as the operator may
// use them; "[" and "]" would open a character class (and an unclosed one fails the
// query), so each becomes a class holding only itself.
QString globPrefix(const QString& typed) {
    // Example: typed "AB[1" becomes "AB[[]1*", and the trailing "*" makes any pattern a prefix
    // match.
    QString pattern;
    pattern.reserve(typed.size() + 8);
    for (const QChar c : typed) {
        if (c == u'[')
            pattern += QStringLiteral("[[]");
        else if (c == u']')
            pattern += QStringLiteral("[]]");
        else
            pattern += c;
    }
    return pattern + u'*';
}

QString nameByCode(const QString& codigo, int tipo) {
    // The kind's record set is read only when LocalizaCodigo returns 1, and then only the first
    // row's Nome is taken.
    if (LocalizaCodigo(codigo, tipo) != 1) return QString();
    platform::RecordSet& rs = *kindOf(tipo)->rs;
    rs.MoveFirst();
    return rs.field(QStringLiteral("Nome"));
}

} // namespace

SearchQuery searchQuery(const QString& table, const QString& typed) {
    // The table name is joined into the SQL text, while the pattern is always bound as a
    // parameter. Example: typed "12", if it reads as a number, gives Codigo GLOB "12*". Otherwise
    // both sides go through kxfold before matching.
    const QString select = QStringLiteral("SELECT rowid, * FROM ") + table;
    if (typed.isEmpty()) return {select + QStringLiteral(" ORDER BY rowid"), {}};
    const QString pattern = globPrefix(typed);
    if (platform::isRegionalNumber(typed))
        return {select + QStringLiteral(" WHERE Codigo GLOB ? ORDER BY Codigo, rowid"), {pattern}};
    return {select +
                QStringLiteral(" WHERE kxfold(Nome) GLOB kxfold(?) ORDER BY Nome COLLATE KXNOCASE, rowid"),
            {pattern}};
}

QString BuscaNomeFavorecido(const QString& codigo) {
    return nameByCode(codigo, 0);
}

QString BuscaNomeCidade(const QString& codigo) {
    return nameByCode(codigo, 1);
}

Pesquisa::Pesquisa(QWidget* parent) : platform::FormBase(parent) {
    using platform::placeTwips;
    setWindowTitle(QStringLiteral("Pesquisa"));
    // Sizes and places are in twips.
    setClientSizeTwips(5520, 4380);

    Label1 = new QLabel(QStringLiteral("Procurar:"), this);
    Text1 = new QLineEdit(this);
    List1 = new QListWidget(this);
    Command3D1[0] = new QPushButton(QStringLiteral("Fecha&r"), this);
    Command3D1[1] = new QPushButton(QStringLiteral("&Cancelar"), this);
    Command3D1[2] = new QPushButton(QStringLiteral("Ca&dastrar"), this);

    placeTwips(Label1, 120, 165, 900, 255);
    placeTwips(Text1, 1080, 120, 4320, 315);
    placeTwips(List1, 120, 555, 5280, 3060);
    placeTwips(Command3D1[0], 120, 3780, 1680, 435);
    placeTwips(Command3D1[1], 1920, 3780, 1680, 435);
    placeTwips(Command3D1[2], 3720, 3780, 1680, 435);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    keepLineSizes(List1);
    platform::setTabChain({Text1, List1, Command3D1[0], Command3D1[1], Command3D1[2]});

    Text1->installEventFilter(this);
    connect(Text1, &QLineEdit::textChanged, this,
            [this](const QString& text) { FiltraPesquisa(text, m_kind); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { SelecionaItem(); });
    for (int i = 0; i < 3; ++i)
        connect(Command3D1[i], &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
}

void Pesquisa::Form_Load() {
    // The kind is fixed here, and ResultadoPesquisa is emptied so that closing without a pick
    // hands back an empty result.
    m_kind = TipoPesquisa;
    Text1->clear();
    ResultadoPesquisa.clear();
    Text1->setFocus();
    // With no database, the flags are set and the list stays empty. Both Form_Unload and the
    // deferred prompt read these flags.
    if (openTableOf(m_kind) == -2) {
        m_databaseMissing = true;
        BancoAusente = 1;
        MostraBancoNaoEncontrado();
        return;
    }
    CarregaListaPesquisa(m_kind);
}

void Pesquisa::Form_Unload(bool& cancel) {
    Q_UNUSED(cancel);
    // The table is closed at most once, and never when the database was missing.
    if (m_unloaded) return;
    m_unloaded = true;
    if (BancoAusente != 1) closeTableOf(m_kind);
}

void Pesquisa::CarregaListaPesquisa(int tipo, const SearchQuery& query) {
    const Kind* k = kindOf(tipo);
    if (!k) return;
    platform::RecordSet& rs = *k->rs;
    // An empty query keeps the record set as Form_Load left it after opening the table.
    if (!query.sql.isEmpty() && !rs.openQuery(BancoDados(), k->table, query.sql, query.params)) return;

    // The list keeps its lines in text order, whatever order the rows came in.
    replaceLines(List1, registerLines(rs));
}

void Pesquisa::FiltraPesquisa(const QString& texto, int tipo) {
    if (const Kind* k = kindOf(tipo)) CarregaListaPesquisa(tipo, searchQuery(k->table, texto));
}

void Pesquisa::SelecionaItem() {
    // With no selection, the dialog still closes and ResultadoPesquisa stays as it was. Payee and
    // city lines start with a 5-character code whose Nome is looked up. For banks, the first 3
    // characters are the result.
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    if (!selected.isEmpty()) {
        const QString line = selected.first()->text();
        switch (m_kind) {
        case 0:
            ResultadoPesquisa = BuscaNomeFavorecido(platform::left(line, 5));
            break;
        case 1:
            ResultadoPesquisa = BuscaNomeCidade(platform::left(line, 5));
            break;
        case 2:
            ResultadoPesquisa = platform::left(line, 3);
            break;
        }
    }
    close();
}

void Pesquisa::AbreCadastro() {
    switch (m_kind) {
    case 0:
        AbreFavorecidos();
        break;
    case 1:
        AbreCidades();
        break;
    case 2:
        AbreBancosNormal();
        break;
    }
    // Cleared after the register window returns, so Cadastrar never hands a pick back.
    ResultadoPesquisa.clear();
}

void Pesquisa::Command3D1_Click(int index) {
    // 0 picks and closes, 1 closes with no pick, and 2 opens the register and then closes.
    switch (index) {
    case 0:
        SelecionaItem();
        break;
    case 1:
        close();
        break;
    case 2:
        AbreCadastro();
        close();
        break;
    }
}

bool Pesquisa::eventFilter(QObject* watched, QEvent* event) {
    // Only focus entering Text1 is acted on, and every event still goes to the base filter.
    if (watched == Text1 && event->type() == QEvent::FocusIn)
        Text1_GotFocus(static_cast<QFocusEvent*>(event));
    return FormBase::eventFilter(watched, event);
}

void Pesquisa::Text1_GotFocus(const QFocusEvent* event) {
    // Coming back to the window is no entry into the box; its opening is.
    if (!isFieldFocusChange(event)) return;
    // No offer is made with a missing database, a list that has lines, or an offer already queued.
    if (BancoAusente == 1 || List1->count() > 0 || m_offerQueued) return;
    // Asked once the focus change is over, never from inside the focus event.
    m_offerQueued = true;
    QTimer::singleShot(0, this, [this] { offerRegisterWhenEmpty(); });
}

void Pesquisa::offerRegisterWhenEmpty() {
    // Cleared first so that a later focus-in can queue a new offer.
    m_offerQueued = false;
    // The caller may have closed the dialog meanwhile (no database), and the list may
    // have been refilled.
    if (m_unloaded || m_databaseMissing || BancoAusente == 1 || List1->count() > 0) return;
    // The message box runs its own event loop, during which the dialog can be closed or deleted.
    // The guard then becomes null and nothing more is done.
    QPointer<Pesquisa> guard(this);
    const int answer = MsgBox(QStringLiteral("Nao existe registro para pesquisar!!!") + QStringLiteral("\r") +
                                  QStringLiteral("Deseja cadastrar algum dado?"),
                              platform::vbOKCancel);
    if (!guard || m_unloaded) return;
    // OK opens the register window first; with either answer the dialog closes.
    if (answer == platform::vbOK) AbreCadastro();
    close();
}
