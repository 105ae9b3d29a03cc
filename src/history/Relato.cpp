#include "history/Relato.h"

#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "foundation/Lists.h"
#include "history/ExcluiRel.h"
#include "history/Filtro.h"
#include "history/HistoryListModel.h"
#include "history/HistoryQueries.h"
#include "issuing/Main.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QGuiApplication>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <functional>

using platform::button;
using platform::optionButton;
using platform::placeTwips;

namespace {

constexpr int kClientWidth = 9270;
constexpr int kClientHeight = 7095;
constexpr int kLogKind = 3;
const QString kAmountPattern = QStringLiteral("##,###,###,##0.00");

// A detail of the check shown: blue on the read-only box's yellow.
QLabel* detailBox(QWidget* parent, int index, int left, int top, int width, int height, Qt::Alignment align) {
    QLabel* l =
        platform::readOnlyBox(parent, QStringLiteral("Text1_%1").arg(index), left, top, width, height);
    l->setAlignment(align | Qt::AlignVCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    l->setPalette(p);
    return l;
}

QString blankWhenEmpty(const QString& text) {
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

} // namespace

// The history list, which tells a current line the operator chose from the one that
// only shows the focus (the first line, unselected, whenever the list is entered
// without one). Every refill leaves no line chosen.
class HistoryList : public QListView {
public:
    using QListView::QListView;

    bool lineChosen() const { return m_chosen && currentIndex().isValid(); }
    void setLineChosen(bool chosen) { m_chosen = chosen; }
    // Runs once a key or the mouse has changed the current line or the lines selected.
    std::function<void()> linesChanged;

    // The topmost line selected; invalid for none.
    QModelIndex firstSelected() const {
        QModelIndex first;
        for (const QItemSelectionRange& range : selectionModel()->selection())
            if (!first.isValid() || range.top() < first.row()) first = model()->index(range.top(), 0);
        return first;
    }

    void reset() override {
        QListView::reset();
        m_chosen = false;
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        handle([&] { QListView::mousePressEvent(event); });
        if (indexAt(event->position().toPoint()).isValid()) m_chosen = true;
    }
    // A drag selects as it goes, and a click on a line already selected selects it
    // alone only as the button comes up.
    void mouseMoveEvent(QMouseEvent* event) override {
        handle([&] { QListView::mouseMoveEvent(event); });
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        handle([&] { QListView::mouseReleaseEvent(event); });
    }
    void keyPressEvent(QKeyEvent* event) override {
        const bool changed = handle([&] {
            QListView::keyPressEvent(event);
            // Lines selected with none current (Ctrl+A from no line) are chosen as well;
            // the window's choice goes with its current line.
            if (m_selectionChanged && !currentIndex().isValid())
                if (const QModelIndex first = firstSelected(); first.isValid())
                    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        });
        if (changed && currentIndex().isValid()) m_chosen = true;
    }
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override {
        QListView::selectionChanged(selected, deselected);
        if (m_handling) m_selectionChanged = true;
    }

private:
    // Whether the event changed the current line or the lines selected.
    template <typename Handler> bool handle(Handler&& handler) {
        const QPersistentModelIndex before = currentIndex();
        m_handling = true;
        m_selectionChanged = false;
        handler();
        m_handling = false;
        const bool changed = m_selectionChanged || currentIndex() != before;
        if (changed && linesChanged) linesChanged();
        return changed;
    }

    bool m_chosen = false;
    bool m_handling = false;
    bool m_selectionChanged = false;
};

Relato::Relato(QWidget* parent) : platform::FormBase(parent) {
    setObjectName(QStringLiteral("Relato"));
    setWindowTitle(QStringLiteral("Relatório de Cheques Transmitidos"));
    setFont(platform::windowFont());
    setFixedClientSizeTwips(kClientWidth, kClientHeight);
    buildWindow();
}

Relato::~Relato() = default;

void Relato::buildWindow() {
    m_panel = platform::raisedPanel(this, QStringLiteral("Panel3D1"), 0, 0, kClientWidth, kClientHeight);
    QWidget* p = m_panel;

    const auto left = Qt::AlignLeft;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignHCenter;
    auto label1 = [this, p, right](int i, const QString& text, int l, int t, int w, int h,
                                   Qt::Alignment align = Qt::Alignment()) {
        m_label1[i] =
            platform::label(p, QStringLiteral("Label1_%1").arg(i), text, l, t, w, h, align ? align : right);
    };
    auto text1 = [this, p](int i, int l, int t, int w, Qt::Alignment align) {
        m_text1[i] = detailBox(p, i, l, t, w, 255, align);
    };

    // The captions share their box's height, so that both texts stand on one line.
    label1(0, QStringLiteral("Banco:"), 240, 120, 615, 255);
    text1(0, 1440, 120, 3135, left);
    label1(2, QStringLiteral("Valor:"), 5280, 120, 735, 255);
    text1(1, 6120, 120, 2055, Qt::AlignRight);
    label1(4, QStringLiteral("Favorecido:"), 240, 480, 1020, 255);
    text1(2, 1440, 480, 6735, left);
    text1(7, 6720, 720, 255, centre);
    label1(6, QStringLiteral("Número:"), 240, 960, 720, 255);
    text1(6, 1440, 960, 1455, centre);
    text1(3, 3000, 960, 2535, left);
    text1(4, 5880, 960, 1095, centre);
    label1(7, QStringLiteral("Comentarios:"), 240, 1335, 1095, 255);
    text1(8, 1440, 1320, 6735, left);
    text1(9, 1440, 1620, 6735, left);
    text1(10, 1440, 1920, 6735, left);

    m_reImprimir = button(p, "SSCommand3_0", QStringLiteral("Re-Imprimir"), 165, 2595, 1695, 375);
    m_filtro = button(p, "SSCommand6_1", QStringLiteral("Filtro"), 1965, 2595, 1695, 375);
    m_listaCompleta = button(p, "SSCommand5_100", QStringLiteral("Lista Completa"), 3765, 2595, 1695, 375);
    m_cancelarCheque = button(p, "SSCommand4_2", QStringLiteral("Cancelar Cheque"), 5565, 2595, 1695, 375);
    m_elimina = button(p, "Elimina_0", QStringLiteral("Excluir Cheque"), 7365, 2595, 1695, 375);

    m_heading = platform::label(
        p, QStringLiteral("Label2"),
        QStringLiteral(
            "Status    Nº Cheque |  Bco  |  Valor                        | Data          | Favorecido"),
        120, 3360, 7095, 255);

    m_model = new HistoryListModel(this);
    m_list = new HistoryList(p);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setModel(m_model);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tens of thousands of lines: one height for all, so the view measures none of them.
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setFont(platform::fixedPitchFont(9, true));
    placeTwips(m_list, 120, 3600, 9015, 1980);
    alignHeading();

    label1(1, QStringLiteral("Impressora KX41"), 2400, 5640, 2175, 255, Qt::AlignCenter);
    m_enviarLista = button(p, "SSCommand1", QStringLiteral("Enviar Lista"), 2520, 5880, 1695, 375);
    m_fechar = button(p, "SSCommand2", QStringLiteral("Fechar"), 2520, 6360, 1695, 375);
    label1(3, QStringLiteral("Total em cheques"), 240, 6360, 2175, 255, Qt::AlignCenter);
    text1(5, 240, 6720, 2175, Qt::AlignRight);
    label1(5, QStringLiteral("Opções de Envio"), 4680, 5640, 1695, 255, Qt::AlignCenter);
    m_opCmd[0] = optionButton(p, "OpCmd_0", QStringLiteral("KX41"), 4560, 6000, 1095, 255);
    m_opCmd01[0] = optionButton(p, "OpCmd01_0", QStringLiteral("Arquivo"), 4560, 6360, 1095, 195);
    m_opCmd02 = optionButton(p, "OpCmd02_0", QStringLiteral("Impressora do Win"), 4560, 6720, 2565, 195);

    auto* line = new QFrame(p);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    placeTwips(line, 7320 - 15, 5520, 30, 7200 - 5520);
    platform::label(p, QStringLiteral("Label3"), QStringLiteral("Criar relatório Geral"), 7440, 5760, 1665,
                    195);
    platform::label(p, QStringLiteral("Label4"), QStringLiteral("Compatível com "), 7440, 6000, 1695, 255);
    platform::label(p, QStringLiteral("Label5"), QStringLiteral("Word e Excel"), 7440, 6240, 1695, 255);
    m_criar = button(p, "criar", QStringLiteral("Criar Agora"), 7680, 6600, 1215, 255);

    // The form options sit on the window itself, over the panel.
    m_opCmd[1] = optionButton(this, "OpCmd_1", QStringLiteral("Normal"), 5790, 6060, 1215, 195);
    m_opCmd01[1] = optionButton(this, "OpCmd01_1", QStringLiteral("Compacto"), 5790, 6420, 1215, 195);
    m_opCmd[1]->raise();
    m_opCmd01[1]->raise();
    platform::optionGroup(this, {m_opCmd[0], m_opCmd01[0], m_opCmd02});
    platform::optionGroup(this, {m_opCmd[1], m_opCmd01[1]});
    m_opCmd[0]->setChecked(true);
    m_opCmd[1]->setChecked(true);

    platform::setTabChain({m_reImprimir, m_filtro, m_listaCompleta, m_cancelarCheque, m_elimina, m_list,
                           m_enviarLista, m_fechar, m_opCmd[0], m_opCmd01[0], m_opCmd02, m_opCmd[1],
                           m_opCmd01[1], m_criar});

    // A key or a click shows its check once handled: the check shown is always one of a
    // highlighted line, while any is. A line that only became current (the list taking
    // the focus, or Qt moving it off a line the program removes) shows nothing.
    m_list->linesChanged = [this] { showChosenLine(); };

    connect(m_reImprimir, &QPushButton::clicked, this, &Relato::ReImprimir_Click);
    connect(m_filtro, &QPushButton::clicked, this, &Relato::Filtro_Click);
    connect(m_listaCompleta, &QPushButton::clicked, this, &Relato::ListaCompleta_Click);
    connect(m_cancelarCheque, &QPushButton::clicked, this, &Relato::CancelarCheque_Click);
    connect(m_elimina, &QPushButton::clicked, this, &Relato::ExcluirCheque_Click);
    connect(m_enviarLista, &QPushButton::clicked, this, &Relato::EnviarLista_Click);
    connect(m_fechar, &QPushButton::clicked, this, &Relato::Fechar_Click);
    connect(m_criar, &QPushButton::clicked, this, &Relato::criar_Click);
}

QLabel* Relato::Text1(int index) const {
    return index >= 0 && index < int(m_text1.size()) ? m_text1[index] : nullptr;
}

QListView* Relato::List1() const {
    return m_list;
}

QLabel* Relato::Label1(int index) const {
    return index >= 0 && index < int(m_label1.size()) ? m_label1[index] : nullptr;
}

QRadioButton* Relato::OpCmd(int index) const {
    return index == 0 || index == 1 ? m_opCmd[index] : nullptr;
}

QRadioButton* Relato::OpCmd01(int index) const {
    return index == 0 || index == 1 ? m_opCmd01[index] : nullptr;
}

QRadioButton* Relato::OpCmd02(int index) const {
    return index == 0 ? m_opCmd02 : nullptr;
}

bool Relato::formatoCompacto() const {
    return m_opCmd01[1]->isChecked();
}

Relato::Destino Relato::destinoRelatorio() const {
    if (m_opCmd01[0]->isChecked()) return DestinoArquivo;
    if (m_opCmd02->isChecked()) return DestinoImpressoraWin;
    return DestinoKX41;
}

// ---- The list ------------------------------------------------------------------

int Relato::ListCount() const {
    return m_model->rowCount();
}

QString Relato::List(int row) const {
    return m_model->line(row);
}

QStringList Relato::linhasLista() const {
    return m_model->lines();
}

bool Relato::Selected(int row) const {
    const QModelIndex index = m_model->index(row);
    return index.isValid() && m_list->selectionModel()->isSelected(index);
}

void Relato::setSelected(int row, bool selected) {
    const QModelIndex index = m_model->index(row);
    if (!index.isValid()) return;
    m_list->selectionModel()->select(index,
                                     selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

int Relato::ListIndex() const {
    return m_list->lineChosen() ? m_list->currentIndex().row() : -1;
}

void Relato::setListIndex(int row) {
    const QModelIndex index = m_model->index(row);
    if (!index.isValid()) {
        m_list->selectionModel()->clearSelection();
        m_list->selectionModel()->clearCurrentIndex();
        m_list->setLineChosen(false);
        return;
    }
    m_list->setLineChosen(true);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(index);
    showIfSelected(index);
}

void Relato::selectReportLine(int index) {
    selectLineAlone(index);
    m_reportLine = m_model->index(index);
}

void Relato::selectLineAlone(int row) {
    const QModelIndex index = m_model->index(row);
    if (!index.isValid()) {
        m_list->selectionModel()->clearSelection();
        return;
    }
    m_list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(index);
}

void Relato::RemoveItem(int row) {
    if (row >= 0 && row < m_model->rowCount()) m_model->removeRows(row, 1);
}

// The heading was spaced for the fonts of its first screens, about a pixel wider a
// character than ours; its letters are spread here so that its bars stand over the
// bars of the list's columns, whatever the fonts at hand. The list's bars after the
// status, counted from 0:
void Relato::alignHeading() {
    static const int lineBars[] = {16, 22, 41, 52};
    const QString text = m_heading->text();
    const QFontMetricsF heading(m_heading->font());
    const QFontMetricsF list(m_list->font());
    // Where the view starts its text: inside its frame, past the item's text margin.
    const qreal listText = m_list->x() + m_list->frameWidth() + 3 - m_heading->x();
    qreal sumCT = 0;
    qreal sumCC = 0;
    int bar = 0;
    for (qsizetype i = 0; i < text.size() && bar < 4; ++i) {
        if (text[i] != u'|') continue;
        const qreal target = listText + list.horizontalAdvance(QString(lineBars[bar], u'0'));
        sumCT += i * (target - heading.horizontalAdvance(text.left(i)));
        sumCC += qreal(i) * i;
        ++bar;
    }
    if (sumCC <= 0) return;
    QFont font = m_heading->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, qBound<qreal>(0, sumCT / sumCC, 3));
    m_heading->setFont(font);
}

void Relato::removeLines(const QList<int>& rows) {
    if (rows.isEmpty()) return;
    m_model->removeLineRows(rows);
}

void Relato::removeAllLines() {
    m_model->clearLines();
}

int Relato::linhaUltimoEnviado() const {
    return history::lastSentLine(ListCount(),
                                 [this](int row, QByteArray& buffer) { return m_model->key(row, buffer); });
}

history::ListedKeys Relato::chavesLista() const {
    return m_model->keys();
}

void Relato::showIfSelected(const QModelIndex& index) {
    if (!index.isValid() || !m_list->selectionModel()->isSelected(index)) return;
    const QString key = history::chaveDaLinha(index.data().toString());
    if (key.isEmpty()) return;
    m_shownLine = index;
    MostraChequeRel(key);
}

// The line the keys and the mouse choose: the current line when selected, else the line
// shown while it stays selected, else the topmost line selected. With none selected the
// boxes keep their texts, but no button takes their check.
void Relato::showChosenLine() {
    const QModelIndex current = m_list->currentIndex();
    if (m_list->selectionModel()->isSelected(current)) {
        showIfSelected(current);
        return;
    }
    if (m_shownLine.isValid() && m_list->selectionModel()->isSelected(m_shownLine)) return;
    showIfSelected(m_list->firstSelected());
}

// ---- Loading and closing ---------------------------------------------------------

void Relato::placeOnLoad() {
    centreOnScreen();
    // A little above the centre, never above the screen's top.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int top = s ? s->geometry().top() : 0;
    move(x(), std::max(top, y() - platform::twips(300)));
}

void Relato::Form_Load() {
    ListTarget target;
    target.setHistoryLines = [model = QPointer<HistoryListModel>(m_model)](const HistoryLines& lines) {
        if (model) model->setLines(lines, history::historyOrder(lines));
    };
    target.takeHistoryLines = [model = QPointer<HistoryListModel>(m_model)] {
        return model ? model->takeLines() : HistoryLines();
    };
    target.setTotal = [box = QPointer<QLabel>(m_text1[5])](const QString& total) {
        if (box) box->setText(total);
    };
    DefineDestinoLista(kLogKind, std::move(target));

    if (AbreBanco(1, 0, 0, 1, 0) == QVariant(-2)) {
        m_databaseMissing = true;
        BancoAusente = 1;
        MostraBancoNaoEncontrado();
        return;
    }
    CarregaLista(kLogKind);
}

void Relato::Form_Unload(bool& cancel) {
    Q_UNUSED(cancel);
    if (m_unloaded) return;
    m_unloaded = true;
    // Their work goes to this window's list and boxes.
    platform::Forms::unload<Filtro>();
    platform::Forms::unload<ExcluiRel>();
    LiberaDestinoLista(kLogKind);
    if (!m_databaseMissing) FechaBanco(1, 0, 0, 1);
}

// ---- Showing a check --------------------------------------------------------------

void Relato::MostraChequeRel(const QString& index) {
    if (index.isEmpty()) return;
    if (LocalizaCodigo(index, kLogKind) != 1) {
        // Deleted since the list was filled: nothing of it is left to show.
        LimpaDetalhes(true);
        for (int i : {7, 8, 9, 10})
            m_text1[i]->clear();
        LinhaComentario1.clear();
        LinhaComentario2.clear();
        LinhaComentario3.clear();
        return;
    }
    RsLog.MoveFirst();
    const QString banco = RsLog.field(QStringLiteral("Banco"));
    // An empty code would look up every bank and answer the first one's name.
    const QString nome = banco.isEmpty() ? QStringLiteral("Inexistente") : BuscaNomeBanco(banco);
    m_text1[0]->setText(banco + QStringLiteral(" - ") + nome);
    const auto cents = platform::parseAmountCents(RsLog.field(QStringLiteral("V_CH")));
    m_text1[1]->setText(cents ? platform::formatCents(*cents, kAmountPattern) : QString());
    m_text1[2]->setText(blankWhenEmpty(RsLog.field(QStringLiteral("Favor"))));
    m_text1[3]->setText(blankWhenEmpty(RsLog.field(QStringLiteral("Local"))));
    m_text1[4]->setText(blankWhenEmpty(RsLog.field(QStringLiteral("Data"))));
    m_text1[6]->setText(blankWhenEmpty(RsLog.field(QStringLiteral("NRCH"))));
    m_text1[7]->setText(RsLog.field(QStringLiteral("StCancel")) == u"C" ? QStringLiteral("C")
                                                                        : QStringLiteral(" "));
    LinhaComentario1 = RsLog.field(QStringLiteral("Comentario"));
    LinhaComentario2 = RsLog.field(QStringLiteral("Comentario1"));
    LinhaComentario3 = RsLog.field(QStringLiteral("Comentario2"));
    m_text1[8]->setText(LinhaComentario1);
    m_text1[9]->setText(LinhaComentario2);
    m_text1[10]->setText(LinhaComentario3);
    m_shownIndex = RsLog.field(QStringLiteral("Index"));
    m_shownBanco = banco;
}

bool Relato::shownLineSelected() const {
    return !m_shownIndex.isEmpty() && m_shownLine.isValid() &&
           m_list->selectionModel()->isSelected(m_shownLine);
}

void Relato::LimpaDetalhes(bool numeroTambem) {
    for (int i = 0; i <= 4; ++i)
        m_text1[i]->clear();
    if (numeroTambem) m_text1[6]->clear();
    m_shownLine = QPersistentModelIndex();
    m_shownIndex.clear();
    m_shownBanco.clear();
}

// ---- The buttons ------------------------------------------------------------------

void Relato::ReImprimir_Click() {
    if (m_shownIndex.isEmpty() || m_text1[0]->text().isEmpty()) return;
    // The bank tested is the selected line's: with the check shown no longer highlighted
    // there is none, and nothing is handed back.
    const QString banco = shownLineSelected() ? m_shownBanco : QString();
    const bool bankFound = !banco.isEmpty() && LocalizaCodigo(banco, 2) == 1;
    if (m_text1[7]->text() == u"C" && MsgBox(QStringLiteral("O cheque atual possui status de cancelado!") +
                                                 QChar(10) + QStringLiteral("Confirma reimpressao?"),
                                             platform::vbOKCancel) == platform::vbCancel)
        return;
    if (!bankFound) {
        MsgBox(QStringLiteral("Banco inexistente, não é possível re-imprimir!"), platform::vbExclamation,
               QStringLiteral("Erro"));
        return;
    }
    Main* main = platform::Forms::find<Main>();
    if (!main) return;
    // Checked before anything is written: a half-filled check must not reach the main
    // window.
    if (AbreBanco(1, 0, 0, 0, 0) == QVariant(-2)) {
        MostraBancoNaoEncontrado();
        return;
    }
    const QString nome = BuscaNomeBanco(banco);
    FechaBanco(1, 0, 0, 0);

    main->Text1(0)->setText(platform::left(banco, 3));
    main->Label1(6)->setText(nome);
    const auto cents = platform::parseAmountCents(m_text1[1]->text());
    main->Text1(1)->setText(cents ? platform::formatCents(*cents, kAmountPattern) : QString());
    for (int i : {2, 3, 4, 6})
        main->Text1(i)->setText(m_text1[i]->text());
    main->CheckBox()->setChecked(false);
    // Given as on the main window's return to the front, so that the field it leaves
    // runs no leaving rule over the texts just written.
    main->CheckBox()->setFocus(Qt::ActiveWindowFocusReason);
    main->Text2(0)->setText(LinhaComentario1);
    main->Text2(1)->setText(LinhaComentario2);
    main->Text2(2)->setText(LinhaComentario3);
    close();
    main->activateWindow();
}

void Relato::Filtro_Click() {
    platform::Forms::show<Filtro>();
}

void Relato::ListaCompleta_Click() {
    ListaRelatorio(QString(), QString(), QString(), QString(), QString());
    LimpaDetalhes(false);
}

void Relato::CancelarCheque_Click() {
    platform::Forms::show<ExcluiRel>();
}

void Relato::ExcluirCheque_Click() {
    if (m_text1[0]->text().isEmpty() || !shownLineSelected()) return;
    if (MsgBox(QStringLiteral("Este Cheque Será Eliminado Da Base de Dados de seu computador!Tem Certeza que "
                              "deseja Eliminá-lo?"),
               platform::vbYesNo + platform::vbQuestion, QStringLiteral("Atenção")) != platform::vbYes)
        return;
    history::deleteLoggedCheck(m_shownIndex);
    ListaRelatorio(QString(), QString(), QString(), QString(), QString());
    LimpaDetalhes(true);
}

void Relato::EnviarLista_Click() {
    if (ListCount() == 0) {
        MsgBox(QStringLiteral("Não é possivel enviar relatório!\rNenhum registro encontrado!"), 0,
               QStringLiteral("    Relatório sem registros"));
        return;
    }
    const QStringList linhas = linhasLista();
    const bool compacto = formatoCompacto();
    switch (destinoRelatorio()) {
    case DestinoKX41:
    case DestinoArquivo: {
        const int destino = destinoRelatorio() == DestinoKX41 ? 0 : 1;
        if (compacto)
            RelCompactoImpressora(linhas, destino, this);
        else
            RelNormalImpressora(linhas, destino, this);
        break;
    }
    case DestinoImpressoraWin:
        if (compacto)
            RelCompactoWin(linhas, this);
        else
            RelNormalWin(linhas, this);
        break;
    }
    // The line the report rests on is chosen as a click chooses it, once, where the walk
    // ended: the check shown is that line's, and the buttons take it.
    if (m_reportLine.isValid()) setListIndex(m_reportLine.row());
    m_reportLine = QPersistentModelIndex();
}

void Relato::criar_Click() {
    CriarRelatorioGeral();
}

void Relato::Fechar_Click() {
    close();
}
