#pragma once
// The cancel dialog of the history window: marks logged checks cancelled ("Banco de
// Dados") and drops entries from the check printer's report memory ("Impressora").
#include "platform/FormBase.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <array>
#include <functional>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace history {

// The line whose check was sent last: the one with the highest Index, the later of
// lines whose Index is the same number ("10", "0000000010"). Lines without a numeric
// Index count only when no line has one (then the last line). -1 for none.
int lastSentLine(const QStringList& lines);
// The same over count lines whose keys keyAt gives (as UTF-8, in buffer when it must).
int lastSentLine(int count, const std::function<QByteArrayView(int row, QByteArray& buffer)>& keyAt);

} // namespace history

class ExcluiRel : public platform::FormBase {
    Q_OBJECT

public:
    explicit ExcluiRel(QWidget* parent = nullptr);

    QCheckBox* CheckBox01(int index) const;    // 0 "Impressora", 1 "Banco de Dados"
    QRadioButton* RadioBox01(int index) const; // 0 "Último enviado", 1 "Todos", 2 "Cheque selecionado"
    QPushButton* BtnCmd(int index) const;      // 0 "Confirmar", 1 "Cancelar"

    void BtnCmd_Click(int index);

private:
    void CheckBox01_Click(int index, bool ticked);
    void RadioBox01_Click(int index, bool chosen);
    void Confirmar();
    // One printer cycle that drops the last ("u") or every ("*") report entry; a port
    // that does not open or an entry not dropped is told.
    void cancelOnPrinter(const char* qual);

    std::array<QCheckBox*, 2> m_checkBox{};
    std::array<QRadioButton*, 3> m_radio{};
    std::array<QPushButton*, 2> m_button{};
};
