#pragma once
// Search dialog over payees, cities or banks (TipoPesquisa); the pick goes back
// through ResultadoPesquisa.
#include "platform/FormBase.h"

#include <QString>
#include <QVariantList>

class QFocusEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// A query over one table whose first column is its rowid, with its bound values.
struct SearchQuery {
    QString sql;
    QVariantList params;
};

// The rows of the table that a type-ahead text selects: all of them in table order when
// it is empty; when it reads as a number, those whose Codigo begins with it, by Codigo;
// otherwise those whose Nome begins with it ignoring case (accented letters too), by
// Nome. "*" and "?" typed keep their wildcard meaning; every other character stands for
// itself.
SearchQuery searchQuery(const QString& table, const QString& typed);

// The Nome of the payee or city with that Codigo, or "" when there is none; the kind's
// record set is left holding the lookup.
QString BuscaNomeFavorecido(const QString& codigo);
QString BuscaNomeCidade(const QString& codigo);

class Pesquisa : public platform::FormBase {
    Q_OBJECT

public:
    explicit Pesquisa(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Text1;
    QListWidget* List1;
    QPushButton* Command3D1[3]; // "Fecha&r", "&Cancelar", "Ca&dastrar"

    // The kind the list was loaded for; picks and the closing answer to it, whatever
    // TipoPesquisa says later.
    int kind() const { return m_kind; }

    // Refills the list: a non-empty query first replaces the kind's record set (a query
    // that fails leaves the list as it was), then every row becomes a line.
    void CarregaListaPesquisa(int tipo, const SearchQuery& query = SearchQuery());
    void FiltraPesquisa(const QString& texto, int tipo);
    // Hands the selected line back and closes the dialog.
    void SelecionaItem();
    // Opens the kind's register window; the pick is dropped.
    void AbreCadastro();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Text1_GotFocus(const QFocusEvent* event);
    void offerRegisterWhenEmpty();
    void Command3D1_Click(int index);

    int m_kind = 0;
    bool m_databaseMissing = false;
    bool m_offerQueued = false;
    bool m_unloaded = false;
};
