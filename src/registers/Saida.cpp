/*
 * Implements the listing dialog. The constructor builds a panel with a destination frame (KX41 or
 * Impressora Win) and an order frame (Código or Nome), the Imprimir and Sair buttons and the bold
 * Quantidade caption. KX41 and Nome start checked. Imprimir turns the checked options into destino
 * and ordem and hands them, with TabelaLista, to the bank or register listing. The dialog is not
 * closed after a listing. textoQuantidade builds the caption that setQuantidade places.
 */
#include "registers/Saida.h"

#include "foundation/Globals.h"
#include "platform/Controls.h"
#include "registers/Listagem.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace {

// Creates a named group box at a place given in twips.
QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                 int height) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    platform::placeTwips(box, left, top, width, height);
    return box;
}

} // namespace

// Example: "Cidade" and 7 give "Total = 7 Cidades Cadastradas". An unknown table name gives only
// "Total = 7".
QString textoQuantidade(const QString& tabela, int quantidade) {
    QString words;
    if (tabela == u"Cidade")
        words = QStringLiteral(" Cidades Cadastradas");
    else if (tabela == u"Favorecido")
        words = QStringLiteral(" Favorecidos ");
    else if (tabela == u"Bancos")
        words = QStringLiteral(" Bancos Cadastrados");
    return QStringLiteral("Total = ") + QString::number(quantidade) + words;
}

Saida::Saida(QWidget* parent) : platform::FormBase(parent) {
    setObjectName(QStringLiteral("Saida"));
    setWindowTitle(QStringLiteral("Imprimir Relatorio"));
    setFont(platform::windowFont());
    QWidget* panel = platform::raisedPanel(this, QStringLiteral("SSPanel1"), 0, 0, 4275, 2760);

    Frame1 = frame(panel, QStringLiteral("Frame1"), QStringLiteral("Saída"), 480, 480, 1815, 1095);
    Frame2 = frame(panel, QStringLiteral("Frame2"), QStringLiteral("Ordem"), 2280, 480, 1815, 1095);
    Option1[0] = platform::optionButton(Frame1, QStringLiteral("Option1_0"), QStringLiteral("KX41"), 120, 360,
                                        855, 255);
    Option1[1] = platform::optionButton(Frame1, QStringLiteral("Option1_1"), QStringLiteral("Impressora Win"),
                                        120, 720, 1575, 255);
    Option1[3] = platform::optionButton(Frame2, QStringLiteral("Option1_3"), QStringLiteral("Código"), 480,
                                        360, 855, 255);
    Option1[4] = platform::optionButton(Frame2, QStringLiteral("Option1_4"), QStringLiteral("Nome"), 480, 720,
                                        855, 255);
    // Each frame keeps its own choice.
    auto* destinations = new QButtonGroup(this);
    destinations->addButton(Option1[0], 0);
    destinations->addButton(Option1[1], 1);
    auto* orders = new QButtonGroup(this);
    orders->addButton(Option1[3], 3);
    orders->addButton(Option1[4], 4);
    Option1[0]->setChecked(true);
    Option1[4]->setChecked(true);

    Command1 =
        platform::button(panel, QStringLiteral("Command1"), QStringLiteral("Imprimir"), 480, 1920, 1575, 375);
    Command2 =
        platform::button(panel, QStringLiteral("Command2"), QStringLiteral("Sair"), 2640, 1920, 1575, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });

    Quantidade = platform::label(panel, QStringLiteral("Quantidade"), QString(), 1920, 2400, 2295, 255);
    QFont bold = Quantidade->font();
    bold.setBold(true);
    Quantidade->setFont(bold);

    platform::setTabChain({Option1[0], Option1[1], Option1[3], Option1[4], Command1, Command2});
    setFixedClientSizeTwips(4275, 2760);
}

void Saida::setQuantidade(const QString& caption) {
    Quantidade->setText(caption);
    // The caption is at least as wide as its place and never narrower than its text. Its right
    // edge may reach 60 twips short of the 4275-twip window. The left edge stays at 1920 unless
    // the text needs more room, in which case it moves left by the excess.
    const QRect place = platform::twipsRect(1920, 2400, 2295, 255);
    const int width = std::max(place.width(), Quantidade->sizeHint().width());
    const int room = platform::twips(4275) - platform::twips(60);
    Quantidade->setGeometry(std::min(place.left(), room - width), place.top(), width, place.height());
}

void Saida::Command1_Click() {
    // Código gives ordem "0" and Nome gives "1". With neither destination checked, destino stays
    // -1 and nothing is printed.
    const QString ordem = Option1[3]->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
    int destino = -1;
    if (Option1[0]->isChecked()) destino = listagem::kKx41;
    if (Option1[1]->isChecked()) destino = listagem::kImpressoraWin;
    if (destino < 0) return;
    // The hand-over comes from another window: only the registers that have a listing.
    if (TabelaLista == u"Bancos")
        ImprimeListaBancos(destino, ordem);
    else if (TabelaLista == u"Cidade" || TabelaLista == u"Favorecido")
        ImprimeListaCadastro(destino, ordem, TabelaLista);
}
