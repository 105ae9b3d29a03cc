#include "copies/Composicao.h"

#include "platform/Text.h"

#include <QDate>
#include <QStringList>

namespace copies {

namespace {

// Lines 1 to 22 and columns 0 to 90; line 22 and the columns from 80 on hold items that
// are never written out.
constexpr int kGridLines = 22;
constexpr int kGridLastColumn = 90;

// A whole number as typed: blanks around, an optional sign, digits.
std::optional<int> readWhole(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    if (i == t.size()) return std::nullopt;
    for (int k = i; k < t.size(); ++k)
        if (t[k] < u'0' || t[k] > u'9') return std::nullopt;
    bool ok = false;
    const int value = t.toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

bool isDigits(const QString& text, int minSize, int maxSize) {
    if (text.size() < minSize || text.size() > maxSize) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

class Grid {
public:
    // False when the place is off the grid.
    bool store(int line, int column, const QString& text) {
        if (line < 1 || line > kGridLines || column < 0 || column > kGridLastColumn) return false;
        m_cells[line][column] = text;
        return true;
    }
    const QString& cell(int line, int column) const { return m_cells[line][column]; }

private:
    std::array<std::array<QString, kGridLastColumn + 1>, kGridLines + 1> m_cells;
};

} // namespace

CopyLayout CopyLayout::fromRecord(const platform::RecordSet& rs) {
    CopyLayout layout;
    layout.codigo = rs.field(QStringLiteral("Codigo"));
    layout.nome = rs.field(QStringLiteral("Nome"));
    for (int n = 1; n <= 8; ++n)
        layout.linhas[n - 1] = rs.field(QStringLiteral("l%1").arg(n));
    for (int n = 1; n <= 11; ++n)
        layout.colunas[n - 1] = rs.field(QStringLiteral("c%1").arg(n));
    return layout;
}

std::optional<CheckDate> readCheckDate(const QString& data) {
    const QStringList parts = data.trimmed().split(u'/');
    if (parts.size() != 3 || !isDigits(parts[0], 1, 2) || !isDigits(parts[1], 1, 2) ||
        !(isDigits(parts[2], 2, 2) || isDigits(parts[2], 4, 4)))
        return std::nullopt;
    // Two-digit years take the application's one window, 1950..2049.
    const std::optional<QDate> date = platform::dateOfDigits(parts[0], parts[1], parts[2]);
    if (!date) return std::nullopt;
    CheckDate result;
    result.day = date->day();
    result.month = date->month();
    result.year = QString::number(date->year());
    return result;
}

std::optional<WordLines> splitWords(const QString& words) {
    WordLines lines;
    if (words.size() < kCopyColumns) {
        lines.first = platform::rtrimBlanks(words);
        return lines;
    }
    const int blank = words.left(kCopyColumns + 1).lastIndexOf(u' ');
    if (blank < 0) return std::nullopt;
    lines.first = platform::rtrimBlanks(words.left(blank + 1));
    lines.second = platform::rtrimBlanks(words.mid(blank + 1));
    return lines;
}

Composition composeCopy(const CheckOnScreen& check, const QString& words, const QString& monthName,
                        const std::optional<CopyLayout>& layout) {
    Composition result;
    const std::optional<CheckDate> date = readCheckDate(check.data);
    if (!date) {
        result.outcome = Composition::BadDate;
        return result;
    }
    const std::optional<WordLines> lines = splitWords(words);
    if (!lines) {
        result.outcome = Composition::WordsUnsplittable;
        return result;
    }
    result.wordsLine1 = lines->first;
    result.backLinesTaken = true;
    if (!layout) {
        result.outcome = Composition::NoLayout;
        return result;
    }

    Grid grid;
    bool placed = true;
    // Stores an item at the line and column read from the layout; column is the
    // layout's column or, for an item that does not fit there, the one chosen for it.
    auto position = [&](const QString& text) -> int {
        const std::optional<int> value = readWhole(text);
        if (!value) placed = false;
        return value.value_or(-1);
    };
    auto store = [&](int line, int column, const QString& text) {
        if (placed && !grid.store(line, column, text)) placed = false;
    };
    const CopyLayout& lay = *layout;

    // An item pushed back from the right edge ends by column 80 with its prefix or hyphen,
    // so the printer's cut at 80 columns never drops the cents or a letter of the bank.
    {
        const int c1 = position(lay.c(1));
        const int size = int(check.valor.size());
        const int column = c1 + size >= kGridLastColumn ? kCopyColumns - (size + 2) : c1;
        store(position(lay.l(1)), column, QStringLiteral("R$") + check.valor);
    }
    {
        const int c9 = position(lay.c(9));
        const int size = int(check.banco.size() + check.nomeBanco.size());
        const int column = c9 + size >= kGridLastColumn ? kCopyColumns - (size + 1) : c9;
        store(position(lay.l(6)), column, check.banco + u'-' + check.nomeBanco);
    }
    {
        const int c2 = position(lay.c(2));
        const int size = int(lines->first.size());
        const int column = c2 + size >= kGridLastColumn ? kCopyColumns - size : c2;
        store(position(lay.l(2)), column, lines->first);
    }
    if (!lines->second.isEmpty()) store(position(lay.l(3)), position(lay.c(3)), lines->second);
    {
        int column = position(lay.c(10));
        const int size = int(check.numero.size());
        if (check.numero.isEmpty()) {
            store(position(lay.l(7)), column, QStringLiteral("Nº(Sem Numero)"));
        } else {
            if (column + size + 3 >= kGridLastColumn) column = kCopyColumns - (size + 3);
            store(position(lay.l(7)), column, QStringLiteral("Nº") + check.numero);
        }
    }
    const int l5 = position(lay.l(5));
    store(l5, position(lay.c(5)), check.cidade);
    store(l5, position(lay.c(6)), QString::number(date->day));
    store(l5, position(lay.c(7)), monthName);
    store(l5, position(lay.c(8)), date->year);
    store(position(lay.l(4)), position(lay.c(4)), check.favorecido);
    {
        // From line 20 on, all three back lines would not fit in the copy's 21 lines.
        const int l8 = position(lay.l(8));
        const int first = l8 >= kCopyLines - 1 ? kCopyLines - 2 : l8;
        const int c11 = position(lay.c(11));
        for (int k = 0; k < 3; ++k)
            store(first + k, c11, check.verso[k]);
    }
    if (!placed) {
        result.outcome = Composition::BadPosition;
        return result;
    }

    result.written = true;
    QString& out = result.text;
    for (int line = 1; line <= kCopyLines; ++line) {
        int end = 0;
        for (int column = 0; column < kCopyColumns; ++column) {
            const QString& item = grid.cell(line, column);
            if (item.isEmpty()) continue;
            const int size = int(item.size());
            // An item running past the grid's last column is set to end at column 80.
            const int blanks = column + size > kGridLastColumn ? kCopyColumns - size - end : column - end;
            if (blanks < 0) {
                result.outcome = Composition::Overlap;
                return result;
            }
            out += QString(blanks, u' ') + item;
            end = column + size;
        }
        if (line < kCopyLines) out += QStringLiteral("\r\n");
    }
    return result;
}

} // namespace copies
