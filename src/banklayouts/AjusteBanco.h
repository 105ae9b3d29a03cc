#pragma once
// What the two graphic adjustments of bank layouts share: a page of 120 columns by 22
// lines with one marker per item, moved by the arrow keys, read-outs of every position
// lit while their marker has the focus, and an OK that tests the layout before it writes
// the positions back into the register that opened the window.
#include "banklayouts/LayoutBanco.h"
#include "platform/FormBase.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class RegistroBancos;

class AjusteBanco : public platform::FormBase {
    Q_OBJECT

public:
    QList<QLineEdit*> Text1;         // the markers
    QList<QLabel*> Label2;           // the read-outs
    QPushButton* Command3D1[2] = {}; // "&OK", "&Cancelar"
    QLabel* Panel3D3 = nullptr;      // the register's code and name
    QLabel* Panel3D5 = nullptr;      // the status line
    QLabel* Label3 = nullptr;        // "120 X 22"

    const QList<banklayout::Marker>& marcadores() const { return m_markers; }
    // A marker's place on the page in twips.
    QRect geometriaTwips(int index) const;

    // Rewrites every read-out from the markers.
    void AtualizaPosicoes();

    // A marker's sample text, width in twips and alignment as it opens.
    struct MarkerLook {
        const char* sample;
        int width;
        Qt::Alignment align;
    };

protected:
    AjusteBanco(QWidget* parent, const QString& name, const QString& title, const QList<MarkerLook>& looks,
                const QList<banklayout::MarkerRule>& rules);

    // The read-out panel (for the read-outs and their captions), then the page with its
    // markers, the buttons, the title and the status line, all panelWidth wide.
    QFrame* buildPanels(int panelWidth, int pageTop, int titleWidth);
    // A read-out of index at its place on the read-out panel.
    void addReadout(QFrame* panel, int index, int left, int top);

    // The markers as the hand-over texts place them.
    virtual QList<banklayout::Marker> marcadoresIniciais() const = 0;
    // The markers' widths as they open.
    QList<int> larguras() const;
    // The hand-over texts as positions.
    static QList<int> posicoes(const QList<const QString*>& handedOver);
    virtual QList<int> leituras() const = 0;
    // The read-outs lit while the marker has the focus.
    virtual QList<int> leiturasDoMarcador(int index) const = 0;
    virtual int leftOf(int index) const;
    // The positions to write back into the register, lines then columns, or nothing
    // after showing why the layout is refused; testa is false for codes of 995 and above.
    virtual std::optional<QList<int>> layoutAceito(bool testa) const = 0;
    // The register window that opened this one, when it is open.
    virtual RegistroBancos* registro() const = 0;
    // Whether an arrow key also reaches the marker's text, moving its cursor.
    virtual bool setasNoTexto() const { return false; }

    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QList<banklayout::Marker> m_markers;

private:
    void Command3D1_Click(int index);
    void Text1_KeyDown(int index, int key);
    void PosicionaCampo(int index);
    void setHighlight(int index, bool focused);

    QList<banklayout::MarkerRule> m_rules;
    QList<MarkerLook> m_looks;
    QFrame* m_page = nullptr;
    QPointer<RegistroBancos> m_register;
    QString m_codigo;
};
