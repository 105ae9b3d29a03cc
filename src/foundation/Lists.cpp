#include "foundation/Lists.h"

#include "foundation/Globals.h"
#include "foundation/HistoryLines.h"
#include "platform/SqliteText.h"
#include "platform/Text.h"

#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr int kHistoryKind = 3;
constexpr int kLineWidth = HistoryLines::kWidth;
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

// A field's characters: UTF-16 from a QString, or bytes below 0x80 read straight from
// the record set.
template <class Char> struct Field {
    const Char* data = nullptr;
    qsizetype size = 0;
};

template <class Char> struct LineFields { Field<Char> StCancel, NRCH, Banco, V_CH, Data, Favor, Index; };

Field<char16_t> fieldOf(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), text.size()};
}

template <class Char> bool isCancelled(Field<Char> stCancel) {
    return stCancel.size == 1 && stCancel.data[0] == Char('C');
}

// The line is written in place, column after column: it is built for every row of a
// long log. A text longer than its columns keeps its left (putLeft) or right (putRight).
template <class Out, class In> void putLeft(Out*& out, Field<In> text, qsizetype width) {
    const qsizetype n = std::min(text.size, width);
    std::copy_n(text.data, n, out);
    std::fill_n(out + n, width - n, Out(' '));
    out += width;
}

template <class Out, class In> void putRight(Out*& out, Field<In> text, qsizetype width) {
    const qsizetype n = std::min(text.size, width);
    std::fill_n(out, width - n, Out(' '));
    std::copy_n(text.data + (text.size - n), n, out + (width - n));
    out += width;
}

template <class Out> void putFill(Out*& out, Out c, qsizetype width) {
    std::fill_n(out, width, c);
    out += width;
}

template <class Out, std::size_t N> void putText(Out*& out, const char (&text)[N]) {
    std::copy_n(text, N - 1, out);
    out += N - 1;
}

// The amount as formatCents(cents, "#,###,###,##0.00") writes it, without reading the
// pattern and building the parts anew for every row of a long log.
Field<char> amountText(qint64 cents, char (&buffer)[32]) {
    const bool negative = cents < 0;
    quint64 magnitude = negative ? 0 - quint64(cents) : quint64(cents);
    const unsigned frac = unsigned(magnitude % 100);
    quint64 whole = magnitude / 100;
    int at = 32;
    buffer[--at] = char('0' + frac % 10);
    buffer[--at] = char('0' + frac / 10);
    buffer[--at] = ',';
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0) buffer[--at] = '.';
        buffer[--at] = char('0' + whole % 10);
        whole /= 10;
        ++digits;
    } while (whole != 0);
    if (negative && magnitude != 0) buffer[--at] = '-';
    return {buffer + at, 32 - at};
}

// Writes the kLineWidth characters of the line; cents is V_CH read as an amount.
template <class Out, class In>
void writeLine(Out* out, const LineFields<In>& row, const std::optional<qint64>& cents) {
    putText(out, isCancelled(row.StCancel) ? "C |" : "  |");
    putRight(out, row.NRCH, 12);
    putText(out, " | ");
    putLeft(out, row.Banco, 3);
    putText(out, " | ");
    if (cents) {
        char buffer[32];
        const Field<char> amount = amountText(*cents, buffer);
        if (amount.size <= kAmountWidth)
            putRight(out, amount, kAmountWidth);
        else
            putFill(out, Out('*'), kAmountWidth);
    } else {
        putFill(out, Out(' '), kAmountWidth);
    }
    putText(out, " | ");
    putLeft(out, row.Data, 8);
    putText(out, " | ");
    putLeft(out, row.Favor, 74);
    putRight(out, row.Index, 10);
}

// The line and, when V_CH reads as an amount, that amount in cents.
QString historyLine(const LogLineFields& row, std::optional<qint64>& cents) {
    cents = platform::parseAmountCents(row.V_CH);
    const LineFields<char16_t> fields{fieldOf(row.StCancel), fieldOf(row.NRCH), fieldOf(row.Banco),
                                      fieldOf(row.V_CH),     fieldOf(row.Data), fieldOf(row.Favor),
                                      fieldOf(row.Index)};
    QString line(kLineWidth, Qt::Uninitialized);
    writeLine(reinterpret_cast<char16_t*>(line.data()), fields, cents);
    return line;
}

// The history's columns of a record set and, row by row, their cells.
class LogColumns {
public:
    explicit LogColumns(const platform::RecordSet& rs) : m_rs(rs), m_cells(rs.fieldNames().size()) {
        for (int i = 0; i < 7; ++i)
            m_column[i] = rs.columnOf(QString::fromLatin1(kNames[i]));
    }

    // The row's fields as bytes when all seven are texts (or Null) below 0x80, the way
    // nearly every row is stored; false otherwise.
    bool asciiFields(int row, LineFields<char>& fields) {
        m_rs.cellsAt(row, m_cells);
        Field<char>* out[7] = {&fields.StCancel, &fields.NRCH,  &fields.Banco, &fields.V_CH,
                               &fields.Data,     &fields.Favor, &fields.Index};
        for (int i = 0; i < 7; ++i) {
            if (m_column[i] < 0) {
                *out[i] = {};
                continue;
            }
            const platform::RecordSet::Cell& cell = m_cells[m_column[i]];
            if (cell.kind != platform::RecordSet::Cell::Text && cell.kind != platform::RecordSet::Cell::Null)
                return false;
            for (const char b : cell.bytes)
                if (static_cast<unsigned char>(b) >= 0x80) return false;
            *out[i] = {cell.bytes.data(), cell.bytes.size()};
        }
        return true;
    }

    LogLineFields fields(int row) const {
        return {m_rs.textAt(row, m_column[0]), m_rs.textAt(row, m_column[1]), m_rs.textAt(row, m_column[2]),
                m_rs.textAt(row, m_column[3]), m_rs.textAt(row, m_column[4]), m_rs.textAt(row, m_column[5]),
                m_rs.textAt(row, m_column[6])};
    }

private:
    static constexpr const char* kNames[7] = {"StCancel", "NRCH", "Banco", "V_CH", "Data", "Favor", "Index"};
    const platform::RecordSet& m_rs;
    int m_column[7];
    std::vector<platform::RecordSet::Cell> m_cells;
};

// Decodes a text cell onto the end of a line when it is valid UTF-8 of characters below
// U+0800, as names nearly always are; false for any other cell, which textAt then reads
// (a number, a character of three bytes or more, broken UTF-8).
bool appendCell(char16_t*& at, const platform::RecordSet::Cell& cell) {
    if (cell.kind == platform::RecordSet::Cell::Null) return true;
    if (cell.kind != platform::RecordSet::Cell::Text) return false;
    const auto* in = reinterpret_cast<const unsigned char*>(cell.bytes.data());
    const auto* end = in + cell.bytes.size();
    char16_t* out = at;
    while (in < end) {
        if (*in < 0x80) {
            *out++ = *in++;
        } else if (*in >= 0xC2 && *in <= 0xDF && end - in >= 2 && (in[1] & 0xC0) == 0x80) {
            *out++ = char16_t((in[0] & 0x1F) << 6 | (in[1] & 0x3F));
            in += 2;
        } else {
            return false;
        }
    }
    at = out;
    return true;
}

// Codigo, " - " and Nome, as textAt reads them, built in one piece: a register's
// lines are all built again at every reload.
QString registerLine(const platform::RecordSet& rs, int row, int codigo, int nome) {
    const platform::RecordSet::Cell code = rs.cellAt(row, codigo);
    const platform::RecordSet::Cell name = rs.cellAt(row, nome);
    QString line(code.bytes.size() + 3 + name.bytes.size(), Qt::Uninitialized);
    auto* at = reinterpret_cast<char16_t*>(line.data());
    if (appendCell(at, code)) {
        at = std::copy_n(u" - ", 3, at);
        if (appendCell(at, name)) {
            line.truncate(at - reinterpret_cast<const char16_t*>(line.constData()));
            return line;
        }
    }
    return rs.textAt(row, codigo) + QStringLiteral(" - ") + rs.textAt(row, nome);
}

void fillRegister(const platform::RecordSet& rs, const ListTarget& target) {
    if (target.setLines) target.setLines(registerLines(rs));
}

void fillHistory(const platform::RecordSet& rs, const ListTarget& target) {
    TotalCheques = 0;
    const bool packed = bool(target.setHistoryLines);
    // The list is cleared first, so that its old lines are gone before the new ones are
    // built: a long log would otherwise be held twice over. The packed lines' room is
    // filled again.
    HistoryLines history;
    if (packed && target.takeHistoryLines)
        history = target.takeHistoryLines();
    else if (packed)
        target.setHistoryLines(HistoryLines());
    else if (target.setLines)
        target.setLines(QStringList());
    const bool wantLines = packed || bool(target.setLines);
    QStringList lines;
    if (rs.isOpen()) {
        LogColumns columns(rs);
        const int count = rs.RecordCount();
        if (packed)
            history.clearFor(count);
        else if (wantLines)
            lines.reserve(count);
        char ascii[kLineWidth];
        LineFields<char> bytes;
        for (int r = 0; r < count; ++r) {
            std::optional<qint64> cents;
            bool cancelled;
            if (columns.asciiFields(r, bytes)) {
                cents = platform::parseAmountCents(QString::fromLatin1(bytes.V_CH.data, bytes.V_CH.size));
                cancelled = isCancelled(bytes.StCancel);
                if (wantLines) writeLine(ascii, bytes, cents);
                if (packed)
                    history.appendAscii(ascii);
                else if (wantLines)
                    lines.append(QString::fromLatin1(ascii, kLineWidth));
            } else {
                const LogLineFields row = columns.fields(r);
                cancelled = row.StCancel == u"C";
                if (wantLines) {
                    QString line = historyLine(row, cents);
                    packed ? history.append(line) : lines.append(std::move(line));
                } else {
                    cents = platform::parseAmountCents(row.V_CH);
                }
            }
            if (cents && !cancelled) TotalCheques += *cents;
        }
    }
    if (packed)
        target.setHistoryLines(history);
    else if (target.setLines)
        target.setLines(lines);
    if (target.setTotal)
        target.setTotal(platform::formatCents(TotalCheques, QStringLiteral("###,###,###,###,##0.00")));
}

// A line's size as the view's own delegate gives it, worked out once per text, and
// found again by the line itself while it stays in the list unchanged.
class KeptLineSizes : public QStyledItemDelegate {
public:
    explicit KeptLineSizes(QListWidget* list) : QStyledItemDelegate(list) {
        const QAbstractItemModel* model = list->model();
        auto forget = [this, model](int first, int last) {
            for (int row = first; row <= last; ++row)
                m_byLine.remove(model->index(row, 0).internalPointer());
        };
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [forget](const QModelIndex&, int first, int last) { forget(first, last); });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [forget](const QModelIndex& from, const QModelIndex& to) { forget(from.row(), to.row()); });
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_byLine.clear(); });
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (option.font != m_font) {
            m_byLine.clear();
            m_byText.clear();
            m_font = option.font;
        }
        // A list widget's index points at its line.
        const void* line = index.internalPointer();
        if (const auto kept = m_byLine.constFind(line); kept != m_byLine.cend()) return *kept;
        const QString text = index.data(Qt::DisplayRole).toString();
        auto kept = m_byText.constFind(text);
        if (kept == m_byText.cend()) {
            // The texts of lines deleted since would pile up.
            if (m_byText.size() > 2 * index.model()->rowCount() + 256) m_byText.clear();
            kept = m_byText.insert(text, QStyledItemDelegate::sizeHint(option, index));
        }
        m_byLine.insert(line, *kept);
        return *kept;
    }

private:
    mutable QFont m_font;
    mutable QHash<QString, QSize> m_byText;
    mutable QHash<const void*, QSize> m_byLine;
};

} // namespace

namespace {

// The lines a list box was last given here, kept while nothing else has changed the
// box since, so that the next lines are compared with them rather than with each item's
// text read back.
class GivenLines : public QObject {
public:
    static GivenLines& of(QListWidget* box) {
        static const char kName[] = "kx41GivenLines";
        if (auto* kept = box->findChild<GivenLines*>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
            return *kept;
        auto* given = new GivenLines(box);
        given->setObjectName(QLatin1String(kName));
        return *given;
    }

    std::optional<QStringList> lines;
    bool applying = false;

private:
    explicit GivenLines(QListWidget* box) : QObject(box) {
        const QAbstractItemModel* model = box->model();
        auto changed = [this] {
            if (!applying) lines.reset();
        };
        connect(model, &QAbstractItemModel::dataChanged, this, changed);
        connect(model, &QAbstractItemModel::rowsInserted, this, changed);
        connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
        connect(model, &QAbstractItemModel::rowsMoved, this, changed);
        connect(model, &QAbstractItemModel::modelReset, this, changed);
        connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    }
};

} // namespace

void replaceLines(QListWidget* box, const QStringList& lines) {
    // Like a cleared list: no current line and none selected.
    box->setCurrentItem(nullptr);
    box->clearSelection();
    GivenLines& given = GivenLines::of(box);
    const QStringList* kept = given.lines && given.lines->size() == box->count() ? &*given.lines : nullptr;
    auto textAt = [box, kept](int row) { return kept ? kept->at(row) : box->item(row)->text(); };
    const int before = box->count();
    const int after = int(lines.size());
    int head = 0;
    while (head < before && head < after && textAt(head) == lines[head])
        ++head;
    int tail = 0;
    while (tail < before - head && tail < after - head &&
           textAt(before - 1 - tail) == lines[after - 1 - tail])
        ++tail;
    given.applying = true;
    if (before - head - tail > 0) box->model()->removeRows(head, before - head - tail);
    if (after - head - tail > 0) box->insertItems(head, lines.mid(head, after - head - tail));
    given.applying = false;
    given.lines = lines;
}

QStringList registerLines(const platform::RecordSet& rs) {
    QStringList lines;
    if (!rs.isOpen()) return lines;
    const int codigo = rs.columnOf(QStringLiteral("Codigo"));
    const int nome = rs.columnOf(QStringLiteral("Nome"));
    const int count = rs.RecordCount();
    lines.reserve(count);
    for (int r = 0; r < count; ++r)
        lines.append(registerLine(rs, r, codigo, nome));
    sortListLines(lines);
    return lines;
}

void keepLineSizes(QListWidget* list) {
    list->setItemDelegate(new KeptLineSizes(list));
}

ListTarget listWidgetTarget(QListWidget* list, QLineEdit* total) {
    ListTarget target;
    if (list) {
        target.setLines = [box = QPointer<QListWidget>(list)](const QStringList& lines) {
            if (!box) return;
            replaceLines(box, lines);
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

namespace {

// Whether b's line may follow a's, told from where they first differ when that is a
// digit of each within leading digits (the codes that lead a register's lines): digits
// fold to themselves, so the whole order agrees there. Nothing when that does not tell.
std::optional<bool> inOrderByLeadingDigits(const QString& a, const QString& b) {
    const qsizetype n = std::min({a.size(), b.size(), qsizetype(8)});
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x < u'0' || x > u'9' || y < u'0' || y > u'9') return std::nullopt;
        if (x != y) return x < y;
    }
    return std::nullopt;
}

} // namespace

void sortListLines(QStringList& lines) {
    // A register comes in code order nearly always: seen from its leading codes alone.
    bool ordered = true;
    for (qsizetype i = 1; i < lines.size() && ordered; ++i)
        ordered = inOrderByLeadingDigits(lines[i - 1], lines[i]) == true;
    if (ordered) return;
    // Each line's first eight accentless folded letters, packed so that comparing the
    // numbers compares the letters; nearly every pair of lines differs there (the codes
    // lead them), and only the others need their whole keys.
    struct Entry {
        quint64 prefix[2];
        qsizetype line;
    };
    std::vector<Entry> entries(size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        char16_t units[8] = {};
        platform::noCaseBasePrefix(lines[i], units, 8);
        Entry& e = entries[size_t(i)];
        e.line = i;
        for (int half = 0; half < 2; ++half) {
            e.prefix[half] = 0;
            for (int k = 0; k < 4; ++k)
                e.prefix[half] = e.prefix[half] << 16 | units[half * 4 + k];
        }
    }
    std::vector<std::optional<platform::NoCaseKey>> keys;
    auto keyOf = [&](qsizetype line) -> const platform::NoCaseKey& {
        if (keys.empty()) keys.resize(size_t(lines.size()));
        auto& key = keys[size_t(line)];
        if (!key) key = platform::noCaseKey(lines[line]);
        return *key;
    };
    const auto less = [&](const Entry& a, const Entry& b) {
        if (a.prefix[0] != b.prefix[0]) return a.prefix[0] < b.prefix[0];
        if (a.prefix[1] != b.prefix[1]) return a.prefix[1] < b.prefix[1];
        const platform::NoCaseKey& ka = keyOf(a.line);
        const platform::NoCaseKey& kb = keyOf(b.line);
        if (const int c = QString::compare(ka.base, kb.base)) return c < 0;
        if (const int c = QString::compare(ka.folded, kb.folded)) return c < 0;
        return QString::compare(lines[a.line], lines[b.line]) < 0;
    };
    // Codes are mostly entered in order, so a register often comes in list order already.
    if (std::is_sorted(entries.begin(), entries.end(), less)) return;
    std::sort(entries.begin(), entries.end(), less);
    QStringList sorted;
    sorted.reserve(lines.size());
    for (const Entry& e : entries)
        sorted.append(std::move(lines[e.line]));
    lines = std::move(sorted);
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
