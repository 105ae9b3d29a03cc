/*
 * Stores the print line and column of the three extra front fields. Form_Load reads each field's
 * stored position into m_linha and m_coluna, using 0 for a position that is missing or out of the
 * printer's range. Choosing an option fills the two boxes from those arrays. The boxes keep digits
 * only, two for the line and three for the column. Salvar checks the limits, updates the arrays
 * and writes both values to [FrenteInfo]. No option starts selected, so the boxes stay empty until
 * one is chosen.
 */
#include "issuing/CmpExtra.h"

#include "foundation/LeGravaIni.h"
#include "issuing/ExtraFields.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <cmath>

namespace {

const QString kSecao = QStringLiteral("FrenteInfo");

// Upper bounds checked only by Salvar: a line of 99 fits the box but is refused on saving.
constexpr int kMaiorLinha = 20;
constexpr int kMaiorColuna = 120;

// A typed position as kept: the number rounded half to even (the box holds digits only).
qint16 keptNumber(const QString& text) {
    return static_cast<qint16>(std::nearbyint(platform::leadingNumber(text)));
}

} // namespace

CmpExtra::CmpExtra(QWidget* parent) : platform::FormBase(parent) {
    setWindowTitle(QStringLiteral("Programa Campo"));

    m_frame3D1 = platform::raisedPanel(this, QStringLiteral("Frame3D1"), 120, 120, 3600, 1500);
    m_label2 =
        platform::label(m_frame3D1, QStringLiteral("Label2"), QStringLiteral("Número"), 180, 120, 1500, 255);

    for (int i = 0; i < 3; ++i) {
        QRadioButton* option = platform::optionButton(m_frame3D1, QStringLiteral("CmdNumCampo%1").arg(i),
                                                      QStringLiteral("Campo ") + QString::number(i + 1), 180,
                                                      450 + i * 330, 1500, 285);
        connect(option, &QRadioButton::toggled, this, [this, i](bool checked) {
            // toggled fires for the option being unchecked too; only the checked one acts.
            if (checked) CmdNumCampo_Click(i);
        });
        m_cmdNumCampo[i] = option;
    }
    platform::optionGroup(this, {m_cmdNumCampo[0], m_cmdNumCampo[1], m_cmdNumCampo[2]});

    m_posicao = platform::label(m_frame3D1, QStringLiteral("Posicao"), QStringLiteral("Posição:"), 1800, 120,
                                1500, 255);
    m_label3 =
        platform::label(m_frame3D1, QStringLiteral("Label3"), QStringLiteral("Linha:"), 1800, 510, 900, 255);
    m_label4 =
        platform::label(m_frame3D1, QStringLiteral("Label4"), QStringLiteral("Coluna:"), 1800, 960, 900, 255);

    for (int i = 0; i < 2; ++i) {
        QLineEdit* box =
            platform::textBox(m_frame3D1, QStringLiteral("PosText%1").arg(i), 2760, 465 + i * 450, 660, 315);
        connect(box, &QLineEdit::textChanged, this, [this, i] { PosText_Change(i); });
        m_posText[i] = box;
    }

    m_salvar =
        platform::button(this, QStringLiteral("BtnCmd0"), QStringLiteral("Salvar"), 660, 1800, 1200, 375);
    connect(m_salvar, &QPushButton::clicked, this, [this] { BtnCmd_Click(0); });

    m_fechar =
        platform::button(this, QStringLiteral("BtnCmd2"), QStringLiteral("Fechar"), 1980, 1800, 1200, 375);
    connect(m_fechar, &QPushButton::clicked, this, [this] { BtnCmd_Click(2); });

    platform::setTabChain({m_cmdNumCampo[0], m_cmdNumCampo[1], m_cmdNumCampo[2], m_posText[0], m_posText[1],
                           m_salvar, m_fechar});

    setFixedClientSizeTwips(3840, 2295);
}

QPushButton* CmpExtra::BtnCmd(int index) const {
    // Index 1 has no button and answers nullptr.
    return index == 0 ? m_salvar : index == 2 ? m_fechar : nullptr;
}

int CmpExtra::CampoSelecionado() const {
    for (int i = 0; i < 3; ++i)
        if (m_cmdNumCampo[i]->isChecked()) return i;
    // With no option selected, the first field is the one Salvar writes.
    return 0;
}

void CmpExtra::Form_Load() {
    for (int n = 0; n < 3; ++n) {
        const ExtraFieldPosition p = readExtraFieldPosition(n);
        // A value the printer could not take is shown as not stored, so the operator
        // types a new one rather than seeing it wrapped.
        auto kept = [](qint64 v) {
            return v == kPosicaoAusente || !fitsPrinterPosition(v) ? qint16(0) : static_cast<qint16>(v);
        };
        m_linha[n] = kept(p.line);
        m_coluna[n] = kept(p.column);
    }
}

void CmpExtra::CmdNumCampo_Click(int index) {
    Q_UNUSED(index);
    const int n = CampoSelecionado();
    if (m_linha[n] != 0 && m_coluna[n] != 0) {
        m_posText[0]->setText(QString::number(m_linha[n]));
        m_posText[1]->setText(QString::number(m_coluna[n]));
    } else {
        m_posText[0]->clear();
        m_posText[1]->clear();
    }
}

void CmpExtra::PosText_Change(int index) {
    if (m_ajustando) return;
    QLineEdit* box = m_posText[index];
    const QString text = box->text();
    // Digits allowed: 2 in the line box (index 0), 3 in the column box (index 1).
    const int limite = index + 2;
    QString digits = platform::digitsOf(text);
    const bool longo = digits.size() > limite;
    // For example, typing "1234" into the column box leaves "123" and shows the message; "1a23"
    // becomes "123" with no message.
    if (longo) digits.truncate(limite);
    if (digits != text) {
        // The cursor stays after the same digit it followed.
        const int cursor =
            std::min<int>(platform::digitsOf(text.left(box->cursorPosition())).size(), digits.size());
        // setText fires textChanged again; the flag stops that call, and it is restored when the
        // block ends.
        QScopedValueRollback<bool> guard(m_ajustando, true);
        box->setText(digits);
        box->setCursorPosition(cursor);
    }
    if (longo)
        MsgBox(QStringLiteral("Tamanho Máximo deste campo..."), platform::vbExclamation,
               QStringLiteral("Erro"));
}

void CmpExtra::BtnCmd_Click(int index) {
    if (index == 2) {
        close();
        return;
    }
    // Any index other than 0 or 2 does nothing.
    if (index != 0) return;

    const QString linha = m_posText[0]->text();
    const QString coluna = m_posText[1]->text();
    // "0" passes this check and is stored, but a 0 then shows as not stored when the field is
    // chosen again.
    if (linha.isEmpty() || platform::leadingNumber(linha) > kMaiorLinha || coluna.isEmpty() ||
        platform::leadingNumber(coluna) > kMaiorColuna) {
        MsgBox(QStringLiteral("Campo incorreto"), platform::vbExclamation, QStringLiteral("Erro"));
        return;
    }
    const int n = CampoSelecionado();
    m_linha[n] = keptNumber(linha);
    // LeGravaIni answers "1" when the value was written. The arrays are updated even if writing
    // fails, both writes are always tried, and one warning covers both.
    const bool lineKept = LeGravaIni(kSecao, extraFieldKey(n, QStringLiteral("Lin")), linha) == u"1";
    m_coluna[n] = keptNumber(coluna);
    const bool columnKept = LeGravaIni(kSecao, extraFieldKey(n, QStringLiteral("Col")), coluna) == u"1";
    if (!lineKept || !columnKept) AvisaIniNaoGravado();
}
