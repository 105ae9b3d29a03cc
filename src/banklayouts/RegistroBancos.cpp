/*
 * Builds and drives the widgets that both bank registers share: the panel, the code, name and
 * digits-only position boxes, and the list of banks. Choosing a list line enables all four buttons
 * and asks the subclass to show that bank by the line's first three characters. Enter walks the
 * boxes in Text1 order and then moves to a button, and leaving a box normalises it. Before an
 * adjustment opens, preparaPosicoes fills the position boxes and copies them into the caller's
 * hand-over strings.
 */
#include "banklayouts/RegistroBancos.h"

#include "banklayouts/LayoutBanco.h"
#include "platform/Controls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>

RegistroBancos::RegistroBancos(QWidget* parent, const QString& name, const QString& title)
    : platform::FormBase(parent) {
    setObjectName(name);
    setWindowTitle(title);
    setFont(platform::windowFont(8.25, true));
    m_panel = platform::raisedPanel(this, QStringLiteral("Panel3D1"), 0, 0, 7335, 6390);
    setFixedClientSizeTwips(7335, 6390);
}

void RegistroBancos::buildBoxes(const QList<Caption>& captions, const QList<BoxPlace>& positionBoxes) {
    QFrame* panel = m_panel;
    platform::label(panel, QStringLiteral("Label1"), QStringLiteral("Codigo:"), 120, 120, 795, 285,
                    Qt::AlignRight | Qt::AlignVCenter);
    platform::label(panel, QStringLiteral("Label1"), QStringLiteral("Nome:"), 300, 480, 615, 285,
                    Qt::AlignRight | Qt::AlignVCenter);
    for (const Caption& c : captions)
        platform::label(panel, QStringLiteral("Label1"), QString::fromUtf8(c.text), c.left, c.top, c.width,
                        285, c.align | Qt::AlignVCenter);
    // Text1's order matters: 0 is the code and 1 the name, and posicoes and setPositions address
    // the position boxes from index 2.
    Text1 << platform::textBox(panel, QStringLiteral("Text1_0"), 960, 120, 495, 285, 3)
          << platform::textBox(panel, QStringLiteral("Text1_1"), 960, 480, 6255, 285, 30);
    // Digits only: a minus sign would pass every check as "-00" and be refused by the
    // printer.
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    for (int k = 0; k < positionBoxes.size(); ++k) {
        QLineEdit* box = platform::textBox(panel, QStringLiteral("Text1_%1").arg(2 + k),
                                           positionBoxes[k].left, positionBoxes[k].top, 495, 285, 3);
        box->setValidator(new QRegularExpressionValidator(digits, box));
        Text1 << box;
    }
    // The filter goes on every box, code and name included, so the Enter and leaving rules apply
    // to them too.
    for (QLineEdit* box : Text1)
        box->installEventFilter(this);

    List1 = new QListWidget(panel);
    List1->setObjectName(QStringLiteral("List1"));
    platform::placeTwips(List1, 120, 4080, 7095, 2175);
    // Clearing the selection also raises this signal; the guard keeps an empty selection from
    // showing a bank.
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        if (temLinhaSelecionada()) List1_Click();
    });
    // Clicking a line that is already chosen changes no selection, so this shows that bank again.
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
}

void RegistroBancos::List1_Click() {
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    if (selected.isEmpty()) return;
    HabilitaBotoes(true, true, true, true);
    // The code is read from the line's first three characters, so list lines must begin with it.
    mostraBancoDaLista(selected.first()->text().left(3));
}

void RegistroBancos::iniciaNovoBanco() {
    // Only Incluir and Fechar stay on, and because alterar and excluir are false, the code box is
    // enabled again.
    HabilitaBotoes(true, false, false, true);
    LimpaCampos();
    // With the selection cleared, the guard on the selection signal keeps List1_Click from
    // running.
    List1->clearSelection();
    List1->setCurrentRow(-1);
    Text1[0]->setFocus();
}

void RegistroBancos::HabilitaBotoes(bool incluir, bool alterar, bool excluir, bool fechar) {
    const bool flags[4] = {incluir, alterar, excluir, fechar};
    for (int i = 0; i < 4; ++i)
        if (Command3D1[i]) Command3D1[i]->setEnabled(flags[i]);
    Text1[0]->setEnabled(!(alterar || excluir));
}

QString RegistroBancos::codigo() const {
    return Text1[0]->text();
}

QString RegistroBancos::nome() const {
    return Text1[1]->text();
}

QStringList RegistroBancos::caixas() const {
    QStringList texts;
    for (const QLineEdit* box : Text1)
        texts << box->text();
    return texts;
}

QStringList RegistroBancos::posicoes() const {
    return caixas().mid(2);
}

void RegistroBancos::setPositions(const QStringList& positions) {
    // Positions beyond the last box are dropped.
    for (int k = 0; k < positions.size() && 2 + k < Text1.size(); ++k)
        Text1[2 + k]->setText(positions[k]);
}

bool RegistroBancos::temLinhaSelecionada() const {
    return !List1->selectedItems().isEmpty();
}

bool RegistroBancos::preparaPosicoes(const QStringList& defaults, const QList<QString*>& handOver) {
    if (codigo().isEmpty() || nome().isEmpty()) return false;
    // firstBox 2 makes the fillers 2 × (2 + k), so the first position box gets "004".
    const QStringList prepared = banklayout::preparedPositions(posicoes(), 2, defaults);
    setPositions(prepared);
    for (int k = 0; k < handOver.size() && k < prepared.size(); ++k)
        *handOver[k] = Text1[2 + k]->text();
    return true;
}

void RegistroBancos::Text1_KeyPress(int index) {
    if (index + 1 < Text1.size()) {
        Text1[index + 1]->setFocus(Qt::TabFocusReason);
        return;
    }
    // From the last box, Enter goes to Incluir when it is enabled and to Alterar otherwise.
    QPushButton* next = Command3D1[0]->isEnabled() ? Command3D1[0] : Command3D1[1];
    next->setFocus(Qt::TabFocusReason);
}

void RegistroBancos::Text1_LostFocus(int index) {
    // The name is kept as typed.
    if (index == 1) return;
    QLineEdit* box = Text1[index];
    // An empty box stays empty rather than becoming a number; the code box is normalised too, so
    // "7" becomes "007".
    if (box->text().isEmpty()) return;
    const QString normalized = banklayout::normalizedBox(box->text());
    if (normalized != box->text()) box->setText(normalized);
}

bool RegistroBancos::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    const int index = box ? int(Text1.indexOf(box)) : -1;
    if (index < 0) return FormBase::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter with no modifier other than the keypad's is consumed here; with Shift or Ctrl it
        // reaches the box.
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            Text1_KeyPress(index);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (isFieldFocusChange(static_cast<QFocusEvent*>(event))) Text1_LostFocus(index);
    }
    // Every other event goes on to the box itself.
    return false;
}
