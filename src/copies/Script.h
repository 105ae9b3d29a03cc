#pragma once
// The copy-layout register window: lists, searches, adds, changes and deletes the
// layouts of table Script and hands one to its graphic adjustment (AjusteScript).
#include "platform/FormBase.h"

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class Script : public platform::FormBase {
    Q_OBJECT

public:
    explicit Script(QWidget* parent = nullptr);

    // Text1(i): 0 code, 1 name, 2..20 the line and column boxes (scriptlayout::kLayoutFields).
    QLineEdit* Text1[21] = {};
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr; // search box
    QListWidget* List1 = nullptr;
    QPushButton* Command3D1[4] = {};   // "&Incluir", "&Alterar", "&Excluir", "Fecha&r"
    QPushButton* Command3D2 = nullptr; // "Ajuste Gráfico"

    // Empties the list, adds one line per row of RsScript in its first format (code,
    // eight blanks, "-", name) and chooses the first line, which shows its layout.
    // With no rows the list stays empty and the boxes are emptied.
    void Atualiza_List();
    // Shows the layout of the current list line in the boxes.
    void List1_Click();
    // The search box's text narrows RsScript and the list (FiltraTabela, CarregaLista).
    void Text2_Change();

    // True from Incluir until the save question has been answered.
    bool isIncluding() const { return m_including; }

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void Command3D1_Click(int index);
    void Command3D2_Click();
    void Incluir();
    void Alterar();
    void Excluir();
    void codeEntered();
    void askToStore();
    bool Text1_KeyPress(int index);
    void Text1_LostFocus();
    void showRow(int row);
    void clearBoxes();
    void setBrowsing();

    QFrame* m_panel3D1 = nullptr;
    QFrame* m_panel3D2 = nullptr;
    bool m_including = false;
};

// "&Layout de Cópia" of the main window: RsScript over every row of Script in table
// order, the register window loaded (or the open one), its list filled anew with the
// first line chosen, RsScript back on its first row, and the window shown modeless and
// brought forward. The open window's buttons keep their state. With no database the
// not-found message is shown and nothing opens; answers the window, or nullptr.
Script* AbreLayoutCopia();
