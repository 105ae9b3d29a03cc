#pragma once
// The history window over the check log: the list of logged checks, one check shown
// in detail, and from there the filter, the cancel dialog, deleting a check, the whole
// log again, the reports and the hand-back of a check to the main window.
#include "history/HistoryQueries.h"
#include "history/Reports.h"
#include "platform/FormBase.h"

#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>
#include <array>

class HistoryList;
class HistoryListModel;
class QFrame;
class QLabel;
class QListView;
class QModelIndex;
class QPushButton;
class QRadioButton;

class Relato : public platform::FormBase, public ReportSelection {
    Q_OBJECT

public:
    explicit Relato(QWidget* parent = nullptr);
    ~Relato() override;

    // Detail boxes 0..10 (5 is the total); read-only labels.
    QLabel* Text1(int index) const;
    QLabel* Label1(int index) const; // captions 0..7
    QListView* List1() const;

    QPushButton* SSCommand3() const { return m_reImprimir; }     // "Re-Imprimir"
    QPushButton* SSCommand6() const { return m_filtro; }         // "Filtro"
    QPushButton* SSCommand5() const { return m_listaCompleta; }  // "Lista Completa"
    QPushButton* SSCommand4() const { return m_cancelarCheque; } // "Cancelar Cheque"
    QPushButton* Elimina() const { return m_elimina; }           // "Excluir Cheque"
    QPushButton* SSCommand1() const { return m_enviarLista; }    // "Enviar Lista"
    QPushButton* SSCommand2() const { return m_fechar; }         // "Fechar"
    QPushButton* criar() const { return m_criar; }               // "Criar Agora"

    // Report options: OpCmd(1) "Normal" and OpCmd01(1) "Compacto" (the form);
    // OpCmd(0) "KX41", OpCmd01(0) "Arquivo" and OpCmd02(0) "Impressora do Win" (where to).
    QRadioButton* OpCmd(int index) const;
    QRadioButton* OpCmd01(int index) const;
    QRadioButton* OpCmd02(int index) const;
    enum Destino { DestinoKX41 = 0, DestinoArquivo = 1, DestinoImpressoraWin = 2 };
    bool formatoCompacto() const;
    Destino destinoRelatorio() const;

    // The history list: its lines in the order shown, the selection (several lines
    // may be selected) and the current line, the one the operator last clicked or
    // moved to (-1 when there is none, as after every refill, even once Qt has made a
    // line current on its own).
    int ListCount() const;
    QString List(int row) const;
    QStringList linhasLista() const;
    bool Selected(int row) const;
    void setSelected(int row, bool selected);
    int ListIndex() const;
    // Makes the line current, chosen and the only one selected, and shows its check, as
    // a click does; -1 leaves no line current or selected.
    void setListIndex(int row);
    // A report moves the selection down the list this way; the line it rests on is
    // chosen once the report has ended (EnviarLista_Click).
    void selectReportLine(int index) override;
    void RemoveItem(int row);
    // Takes these lines out of the list in one go.
    void removeLines(const QList<int>& rows);
    // Empties the list, letting go of its lines at once.
    void removeAllLines();
    // The line whose check was sent last (history::lastSentLine), -1 for none, and the
    // keys of every line, both read without making each line a string.
    int linhaUltimoEnviado() const;
    history::ListedKeys chavesLista() const;

    // The check shown in the detail boxes: its Index, or "" when none is shown.
    QString chaveMostrada() const { return m_shownIndex; }
    // Shows the Log row with that Index and sets LinhaComentario1..3 to its back lines.
    // A row no longer in the log empties the boxes.
    void MostraChequeRel(const QString& index);
    // Empties the detail boxes 0 to 4, and 6 with numeroTambem; no check is shown after.
    void LimpaDetalhes(bool numeroTambem);

    // The buttons.
    void ReImprimir_Click();
    void Filtro_Click();
    void ListaCompleta_Click();
    void CancelarCheque_Click();
    void ExcluirCheque_Click();
    void EnviarLista_Click();
    void criar_Click();
    void Fechar_Click();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void placeOnLoad() override;

private:
    void buildWindow();
    void alignHeading();
    // Selects the line alone without making it current: its check is not shown. -1
    // leaves no line selected.
    void selectLineAlone(int row);
    void showIfSelected(const QModelIndex& index);
    void showChosenLine();
    // The check shown is that of a line still highlighted.
    bool shownLineSelected() const;

    std::array<QLabel*, 11> m_text1{};
    std::array<QLabel*, 8> m_label1{};
    QFrame* m_panel = nullptr;
    HistoryList* m_list = nullptr;
    QLabel* m_heading = nullptr;
    HistoryListModel* m_model = nullptr;
    QPushButton* m_reImprimir = nullptr;
    QPushButton* m_filtro = nullptr;
    QPushButton* m_listaCompleta = nullptr;
    QPushButton* m_cancelarCheque = nullptr;
    QPushButton* m_elimina = nullptr;
    QPushButton* m_enviarLista = nullptr;
    QPushButton* m_fechar = nullptr;
    QPushButton* m_criar = nullptr;
    std::array<QRadioButton*, 2> m_opCmd{};
    std::array<QRadioButton*, 2> m_opCmd01{};
    QRadioButton* m_opCmd02 = nullptr;

    QPersistentModelIndex m_shownLine;  // the line of the check shown, while listed
    QPersistentModelIndex m_reportLine; // where the report under way has left the selection
    QString m_shownIndex;
    QString m_shownBanco;
    bool m_databaseMissing = false;
    bool m_unloaded = false;
};
