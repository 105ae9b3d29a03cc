#pragma once
// What the two bank registers (normal and transfer checks) share: the code, name and
// position boxes with their typing, Enter and leaving rules, the list of banks, the
// buttons' states, and handing the positions to a graphic adjustment.
#include "platform/FormBase.h"

#include <QList>
#include <QString>
#include <QStringList>

class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;

class RegistroBancos : public platform::FormBase {
    Q_OBJECT

public:
    // 0 the code, 1 the name, then the line boxes and the column boxes.
    QList<QLineEdit*> Text1;
    // "&Incluir", "&Alterar", "&Excluir" (normal banks only), "Fecha&r".
    QPushButton* Command3D1[4] = {};
    QPushButton* Command3D2 = nullptr; // "Ajuste Gráfico"
    QListWidget* List1 = nullptr;

    // Enables the buttons by the flags; the code box only while neither a change nor a
    // removal is offered (a bank's code cannot be changed).
    void HabilitaBotoes(bool incluir, bool alterar, bool excluir, bool fechar);

    QString codigo() const;
    QString nome() const;
    // The texts of every box, 0 the code, 1 the name, then the positions.
    QStringList caixas() const;
    QStringList posicoes() const;
    // Whether a line of the list is chosen.
    bool temLinhaSelecionada() const;
    // Empties the boxes.
    virtual void LimpaCampos() = 0;
    // Writes the position boxes, lines then columns, as an adjustment's OK does.
    void setPositions(const QStringList& positions);

protected:
    struct Caption {
        const char* text;
        int left, top, width;
        Qt::Alignment align;
    };
    struct BoxPlace {
        int left, top;
    };

    // The window with the panel that fills it.
    RegistroBancos(QWidget* parent, const QString& name, const QString& title);

    // The code and name boxes with their captions, the other captions, the position
    // boxes at their places (lines first, then columns) and the list of banks.
    void buildBoxes(const QList<Caption>& captions, const QList<BoxPlace>& positionBoxes);
    // The bank of a chosen list line shown in the boxes.
    virtual void mostraBancoDaLista(const QString& codigo) = 0;
    // "&Incluir" on a shown bank: the boxes emptied for a new one and no line chosen.
    void iniciaNovoBanco();

    // Normalises the position boxes for the adjustment, filling lines then columns
    // into the hand-over texts; false (nothing done) when the code or the name is empty.
    bool preparaPosicoes(const QStringList& defaults, const QList<QString*>& handOver);

    bool eventFilter(QObject* watched, QEvent* event) override;

    QFrame* m_panel = nullptr;

private:
    void List1_Click();
    void Text1_KeyPress(int index);
    void Text1_LostFocus(int index);
};
