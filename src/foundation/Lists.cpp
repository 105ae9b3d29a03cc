#include "foundation/Lists.h"

#include "foundation/Globals.h"
#include "platform/SqliteText.h"
#include "platform/Text.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStringListModel>
#include <algorithm>
#include <optional>

namespace {

constexpr int kHistoryKind = 3;
constexpr int kLineWidth = 138;
constexpr int kAmountWidth = 16;

platform::RecordSet* recordSetOf(int tipo) {
    switch (tipo) {
    case 0:
        return &RsFavorecido;
    case 1:
        return &RsCidade;
    case 2:
        return &RsBancos;
    case 3:
        return &RsLog;
    case 9:
        return &RsScript;
    default:
        return nullptr;
    }
}

// One slot per kind that has a list; indexed 0..3 and 4 for Script.
ListTarget g_targets[5];

ListTarget* targetSlot(int tipo) {
    switch (tipo) {
    case 0:
    case 1:
    case 2:
    case 3:
        return &g_targets[tipo];
    case 9:
        return &g_targets[4];
    default:
        return nullptr;
    }
}

std::function<void(const QString&)> totalSetter(QLineEdit* total) {
    if (!total) return {};
    return [box = QPointer<QLineEdit>(total)](const QString& text) {
        if (box) box->setText(text);
    };
}

// The line is written in place, column after column: it is built for every row of a
// long log. A text longer than its columns keeps its left (putLeft) or right (putRight).
void putLeft(char16_t*& out, QStringView text, qsizetype width) {
    const qsizetype n = std::min(text.size(), width);
    std::copy_n(text.utf16(), n, out);
    std::fill_n(out + n, width - n, u' ');
    out += width;
}

void putRight(char16_t*& out, QStringView text, qsizetype width) {
    const qsizetype n = std::min(text.size(), width);
    std::fill_n(out, width - n, u' ');
    std::copy_n(text.utf16() + (text.size() - n), n, out + (width - n));
    out += width;
}

void putFill(char16_t*& out, char16_t c, qsizetype width) {
    std::fill_n(out, width, c);
    out += width;
}

// The amount as formatCents(cents, "#,###,###,##0.00") writes it, without reading the
// pattern and building the parts anew for every row of a long log.
QStringView amountText(qint64 cents, char16_t (&buffer)[32]) {
    const bool negative = cents < 0;
    quint64 magnitude = negative ? 0 - quint64(cents) : quint64(cents);
    const unsigned frac = unsigned(magnitude % 100);
    quint64 whole = magnitude / 100;
    int at = 32;
    buffer[--at] = char16_t(u'0' + frac % 10);
    buffer[--at] = char16_t(u'0' + frac / 10);
    buffer[--at] = u',';
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0) buffer[--at] = u'.';
        buffer[--at] = char16_t(u'0' + whole % 10);
        whole /= 10;
        ++digits;
    } while (whole != 0);
    if (negative && magnitude != 0) buffer[--at] = u'-';
    return QStringView(buffer + at, 32 - at);
}

// The line and, when V_CH reads as an amount, that amount in cents.
QString historyLine(const LogLineFields& row, std::optional<qint64>& cents) {
    static constexpr QStringView sep = u" | ";
    cents = platform::parseAmountCents(row.V_CH);

    QString line(kLineWidth, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(line.data());
    putLeft(out, row.StCancel == u"C" ? QStringView(u"C |") : QStringView(u"  |"), 3);
    putRight(out, row.NRCH, 12);
    putLeft(out, sep, 3);
    putLeft(out, row.Banco, 3);
    putLeft(out, sep, 3);
    if (cents) {
        char16_t buffer[32];
        const QStringView amount = amountText(*cents, buffer);
        if (amount.size() <= kAmountWidth)
            putRight(out, amount, kAmountWidth);
        else
            putFill(out, u'*', kAmountWidth);
    } else {
        putFill(out, u' ', kAmountWidth);
    }
    putLeft(out, sep, 3);
    putLeft(out, row.Data, 8);
    putLeft(out, sep, 3);
    putLeft(out, row.Favor, 74);
    putRight(out, row.Index, 10);
    return line;
}

void fillRegister(const platform::RecordSet& rs, const ListTarget& target) {
    if (!target.setLines) return;
    QStringList lines;
    if (rs.isOpen()) {
        const int codigo = rs.columnOf(QStringLiteral("Codigo"));
        const int nome = rs.columnOf(QStringLiteral("Nome"));
        const int count = rs.RecordCount();
        lines.reserve(count);
        for (int r = 0; r < count; ++r)
            lines.append(rs.textAt(r, codigo) + QStringLiteral(" - ") + rs.textAt(r, nome));
        std::sort(lines.begin(), lines.end(), listLineLess);
    }
    target.setLines(lines);
}

void fillHistory(const platform::RecordSet& rs, const ListTarget& target) {
    TotalCheques = 0;
    QStringList lines;
    if (rs.isOpen()) {
        const int stCancel = rs.columnOf(QStringLiteral("StCancel"));
        const int nrch = rs.columnOf(QStringLiteral("NRCH"));
        const int banco = rs.columnOf(QStringLiteral("Banco"));
        const int vch = rs.columnOf(QStringLiteral("V_CH"));
        const int data = rs.columnOf(QStringLiteral("Data"));
        const int favor = rs.columnOf(QStringLiteral("Favor"));
        const int index = rs.columnOf(QStringLiteral("Index"));
        const int count = rs.RecordCount();
        const bool wantLines = bool(target.setLines);
        if (wantLines) lines.reserve(count);
        for (int r = 0; r < count; ++r) {
            const LogLineFields row{rs.textAt(r, stCancel), rs.textAt(r, nrch), rs.textAt(r, banco),
                                    rs.textAt(r, vch),      rs.textAt(r, data), rs.textAt(r, favor),
                                    rs.textAt(r, index)};
            std::optional<qint64> cents;
            if (wantLines) {
                lines.append(historyLine(row, cents));
            } else {
                cents = platform::parseAmountCents(row.V_CH);
            }
            if (cents && row.StCancel != u"C") TotalCheques += *cents;
        }
    }
    if (target.setLines) target.setLines(lines);
    if (target.setTotal)
        target.setTotal(platform::formatCents(TotalCheques, QStringLiteral("###,###,###,###,##0.00")));
}

} // namespace

ListTarget listWidgetTarget(QListWidget* list, QLineEdit* total) {
    ListTarget target;
    if (list) {
        target.setLines = [box = QPointer<QListWidget>(list)](const QStringList& lines) {
            if (!box) return;
            box->clear();
            box->addItems(lines);
        };
    }
    target.setTotal = totalSetter(total);
    return target;
}

ListTarget listModelTarget(QStringListModel* model, QLineEdit* total) {
    ListTarget target;
    if (model) {
        target.setLines = [m = QPointer<QStringListModel>(model)](const QStringList& lines) {
            if (m) m->setStringList(lines);
        };
    }
    target.setTotal = totalSetter(total);
    return target;
}

void DefineDestinoLista(int Tipo, ListTarget target) {
    if (ListTarget* slot = targetSlot(Tipo)) *slot = std::move(target);
}

void LiberaDestinoLista(int Tipo) {
    if (ListTarget* slot = targetSlot(Tipo)) *slot = ListTarget();
}

bool listLineLess(const QString& a, const QString& b) {
    const int byText = platform::compareNoCase(a, b);
    if (byText != 0) return byText < 0;
    return QString::compare(a, b) < 0;
}

QString LinhaHistorico(const LogLineFields& row) {
    std::optional<qint64> cents;
    return historyLine(row, cents);
}

void CarregaLista(int Tipo) {
    platform::RecordSet* rs = recordSetOf(Tipo);
    if (!rs) return;
    // A copy: a window's callback may register or release targets while it runs.
    const ListTarget target = *targetSlot(Tipo);
    if (Tipo == kHistoryKind)
        fillHistory(*rs, target);
    else
        fillRegister(*rs, target);
    rs->setPosition(rs->RecordCount());
}
