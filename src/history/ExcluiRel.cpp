/*
 * Builds the cancel dialog and carries out its choice on the history window's list, the log and
 * the printer's report memory. Two boxes choose where to cancel and three options choose what; the
 * toggled handlers keep Impressora from pairing with Cheque selecionado. Confirmar looks up the
 * open Relato window on every click. It removes the chosen lines from that window's list before
 * cancelling their keys, then calls ListaRelatorio with every argument empty. lastSentLine finds
 * the line with the highest numeric Index.
 */
#include "history/ExcluiRel.h"

#include "foundation/Globals.h"
#include "history/HistoryQueries.h"
#include "history/Relato.h"
#include "kx4132/Kx4132.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Indices into m_checkBox and m_radio.
enum { kPrinter = 0, kDatabase = 1 };
enum { kLastSent = 0, kAll = 1, kSelected = 2 };

void listEverything() {
    ListaRelatorio(QString(), QString(), QString(), QString(), QString());
}

} // namespace

namespace history {

int lastSentLine(int count, const std::function<QByteArrayView(int row, QByteArray& buffer)>& keyAt) {
    int best = -1;
    // The best < 0 test lets the first numbered line win whatever its number, so the start value
    // of highest never decides.
    qint64 highest = 0;
    // One buffer serves every row, so each view keyAt returns is read before the next call can
    // overwrite it.
    QByteArray buffer;
    // e.g. keys 10, 7, 0000000010 give row 2: its 10 equals the highest, and >= lets the later
    // line take it.
    for (int row = 0; row < count; ++row) {
        const std::optional<qint64> index = indexNumber(keyAt(row, buffer));
        // Of keys of the same number the later line wins, as the last line does when none
        // has a number.
        if (index && (best < 0 || *index >= highest)) {
            best = row;
            highest = *index;
        }
    }
    // With no numeric key the last line is chosen, e.g. count 3 gives 2; count 0 keeps -1.
    if (best < 0 && count > 0) best = count - 1;
    return best;
}

int lastSentLine(const QStringList& lines) {
    return lastSentLine(int(lines.size()), [&lines](int row, QByteArray& buffer) {
        // The key is kept in buffer so that the returned view still points at live bytes after the
        // lambda returns.
        buffer = chaveDaLinha(lines[row]).toUtf8();
        return QByteArrayView(buffer);
    });
}

} // namespace history

ExcluiRel::ExcluiRel(QWidget* parent) : platform::FormBase(parent) {
    setObjectName(QStringLiteral("ExcluiRel"));
    setWindowTitle(QStringLiteral("Opções de Cancelamento"));
    setFont(platform::windowFont(8.25, true));
    setFixedClientSizeTwips(4935, 2055);

    QFrame* frame = platform::raisedPanel(this, QStringLiteral("Frame3D1"), 0, 0, 4935, 2055);

    const char* boxes[] = {"Impressora", "Banco de Dados"};
    for (int i = 0; i < 2; ++i)
        m_checkBox[i] = platform::checkBox(frame, QStringLiteral("CheckBox01_%1").arg(i),
                                           QString::fromUtf8(boxes[i]), 360, 360 + i * 240, 1935, 195 + 60);
    const char* options[] = {"Último enviado", "Todos", "Cheque selecionado"};
    for (int i = 0; i < 3; ++i)
        m_radio[i] =
            platform::optionButton(frame, QStringLiteral("RadioBox01_%1").arg(i),
                                   QString::fromUtf8(options[i]), 2520, 360 + i * 300, 2055, 195 + 60);
    platform::optionGroup(this, {m_radio[0], m_radio[1], m_radio[2]});
    const char* buttons[] = {"Confirmar", "Cancelar"};
    for (int i = 0; i < 2; ++i) {
        m_button[i] = platform::button(frame, QStringLiteral("BtnCmd_%1").arg(i),
                                       QString::fromUtf8(buttons[i]), 480 + i * 2400, 1440, 1455, 375);
        connect(m_button[i], &QPushButton::clicked, this, [this, i] { BtnCmd_Click(i); });
    }

    // Defaults are set before the handlers are connected. Banco de Dados with Cheque selecionado
    // breaks no interlock rule anyway.
    m_checkBox[kDatabase]->setChecked(true);
    m_radio[kSelected]->setChecked(true);
    // Programmatic changes run the interlock too, as the operator's do.
    for (int i = 0; i < 2; ++i)
        connect(m_checkBox[i], &QCheckBox::toggled, this, [this, i](bool on) { CheckBox01_Click(i, on); });
    for (int i = 0; i < 3; ++i)
        connect(m_radio[i], &QRadioButton::toggled, this, [this, i](bool on) { RadioBox01_Click(i, on); });
}

QCheckBox* ExcluiRel::CheckBox01(int index) const {
    // Out-of-range indices give null instead of reading past the arrays.
    return index == 0 || index == 1 ? m_checkBox[index] : nullptr;
}

QRadioButton* ExcluiRel::RadioBox01(int index) const {
    return index >= 0 && index < 3 ? m_radio[index] : nullptr;
}

QPushButton* ExcluiRel::BtnCmd(int index) const {
    return index == 0 || index == 1 ? m_button[index] : nullptr;
}

// The printer drops only its last entry or all of them, never one chosen check.
void ExcluiRel::CheckBox01_Click(int index, bool ticked) {
    // Moving to Último enviado runs RadioBox01_Click for index 0, which changes nothing, so the
    // two handlers never call each other in a loop.
    if (index == kPrinter && ticked && m_radio[kSelected]->isChecked()) m_radio[kLastSent]->setChecked(true);
}

void ExcluiRel::RadioBox01_Click(int index, bool chosen) {
    // Unticking runs CheckBox01_Click with ticked false, which does nothing.
    if (index == kSelected && chosen && m_checkBox[kPrinter]->isChecked())
        m_checkBox[kPrinter]->setChecked(false);
}

void ExcluiRel::BtnCmd_Click(int index) {
    // Index 0 confirms; any other index closes the dialog.
    if (index == 0)
        Confirmar();
    else
        close();
}

void ExcluiRel::cancelOnPrinter(const char* qual) {
    kx4132::Driver& kx = kx4132::driver();
    // An answer of 0 means the port did not open, and CancelaRel is never sent.
    if (kx.IniciaPorta(platform::toCp1252(PortaSerial)) == 0) {
        MsgBox(QStringLiteral("Erro de comunicação com a impressora."), platform::vbCritical);
        return;
    }
    const qint16 answer = kx.CancelaRel(QByteArray(qual));
    // The port is closed before the answer is judged, so it closes on success and on failure
    // alike.
    kx.FechaPorta();
    // Otherwise the operator would take the printer's report for emptied while it keeps
    // its entries.
    if (answer != 1) MsgBox(QStringLiteral("Erro de comunicação com a impressora."), platform::vbCritical);
}

// The list is read as it stands now: the operator may have gone on selecting lines in
// the history window while this dialog was open. A choice that changed no log row
// leaves the list as it is.
void ExcluiRel::Confirmar() {
    Relato* relato = platform::Forms::find<Relato>();
    // Without the history window there is no list to act on, so the dialog only closes.
    if (!relato) {
        close();
        return;
    }
    const bool printer = m_checkBox[kPrinter]->isChecked();
    const bool database = m_checkBox[kDatabase]->isChecked();

    if (m_radio[kSelected]->isChecked()) {
        // Cheque selecionado acts only on the log; without Banco de Dados the dialog stays open
        // and nothing changes.
        if (!database) return;
        // With no current line, nothing is removed and the dialog closes.
        if (relato->ListIndex() >= 0) {
            QList<int> rows;
            QStringList keys;
            for (int row = 0; row < relato->ListCount(); ++row) {
                if (!relato->Selected(row)) continue;
                rows.append(row);
                // Keys are read from the lines before removeLines takes the lines away.
                keys.append(history::chaveDaLinha(relato->List(row)));
            }
            relato->removeLines(rows);
            if (!keys.isEmpty()) history::cancelLoggedChecks(keys);
            listEverything();
            relato->LimpaDetalhes(true);
        }
        close();
        return;
    }

    const bool all = m_radio[kAll]->isChecked();
    // The printer step runs first, and a failure there does not stop the database step.
    if (printer) cancelOnPrinter(all ? "*" : "u");
    if (database && relato->ListCount() > 0) {
        if (all) {
            // Keys are taken before removeAllLines empties the list they are read from.
            const history::ListedKeys keys = relato->chavesLista();
            relato->removeAllLines();
            history::cancelListedChecks(keys);
        } else {
            const int row = relato->linhaUltimoEnviado();
            // The key is read before RemoveItem drops its line.
            const QString key = history::chaveDaLinha(relato->List(row));
            relato->RemoveItem(row);
            history::cancelLoggedChecks({key});
        }
        listEverything();
    }
    close();
}
