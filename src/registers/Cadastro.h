#pragma once
// The city and payee registers: two twin windows over the tables Cidade and
// Favorecido, five-digit codes and names. The payee window also registers payees in,
// and removes them from, the check printer's payee slots.
#include "platform/FormBase.h"

#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {
class RecordSet;
}

// A typed code as stored: its leading number (0 when it has none, or a negative one)
// written with five digits; an empty code stays empty. "12" gives "00012".
QString codigoCadastro(const QString& typed);

// What sets the two registers apart.
struct CadastroKind {
    QString caption;
    QString table; // also the register's name in the listing hand-over
    int tipo;      // table kind of the lookups and lists: 0 payees, 1 cities
    platform::RecordSet* rs;
    QString nameLabel;
    int nameLength;
    bool printer; // payees go to the printer's slots
    QString selectMessage;
    bool reloadAfterSelectMessage;
    QString printButtonName;
    QString printButtonCaption;
};

class Cadastro : public platform::FormBase {
    Q_OBJECT

public:
    enum Button { Incluir = 0, Alterar = 1, Excluir = 2, Fechar = 3 };

    QLabel* Label1[2] = {};
    QLineEdit* Text1[2] = {}; // 0 code, 1 name
    QListWidget* List1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr; // type-ahead
    QPushButton* Command3D1[4] = {};
    QPushButton* Imprime = nullptr; // the print button (Imprimirfav in the payee window)

    QLineEdit* codeBox() const { return Text1[0]; }
    QLineEdit* nameBox() const { return Text1[1]; }
    const CadastroKind& kind() const { return m_kind; }

    void HabilitaBotoes(bool incluir, bool alterar, bool excluir, bool fechar);
    // 1 when the entry is refused (after its message), 0 when accepted; operation 1 is
    // a new entry.
    int ValidaCampos(int operacao);

protected:
    explicit Cadastro(const CadastroKind& kind, QWidget* parent = nullptr);

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void Command3D1_Click(int index);
    void List1_Click();
    void Text2_Change();
    void Imprime_Click();
    void codeLeft();
    bool hasSelectedLine() const;
    void clearSelection();
    void reload();
    // Adds (novo) or changes the row, or deletes it, telling the operator when the write
    // failed.
    bool grava(bool novo);
    bool apaga();
    // After a stored add or delete: the printer question and the change sent.
    void printerStep(qint16 operacao, const QString& codigo, const QString& nome);

    CadastroKind m_kind;
    bool m_databaseMissing = false;
};

// "Cadastro de Cidades": the table Cidade.
class Cidade : public Cadastro {
    Q_OBJECT
public:
    explicit Cidade(QWidget* parent = nullptr);
};

// "Cadastro de Favorecidos": the table Favorecido, and the printer's payee slots.
class Favorec : public Cadastro {
    Q_OBJECT
public:
    explicit Favorec(QWidget* parent = nullptr);
};
