/*
 * Holds the history lines packed and a vector of positions, m_order, that maps each row shown to a
 * line. Every row-based method, for display, keys or removal, goes through m_order, so only the
 * order changes when rows go. setLines, takeLines, clearLines and removeLineRows replace it inside
 * a model reset. key reads a line's key straight from its packed bytes where it can.
 */
#include "history/HistoryListModel.h"

#include <algorithm>
#include <utility>

int HistoryListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is an item, and items have no children here.
    return parent.isValid() ? 0 : int(m_order.size());
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_order.size()) return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole) return QVariant();
    return line(index.row());
}

Qt::ItemFlags HistoryListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

bool HistoryListModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || count <= 0 || row < 0 || row + count > m_order.size()) return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    // Only the order loses entries: the removed lines stay in m_lines until the next setLines,
    // takeLines or clearLines.
    m_order.remove(row, count);
    endRemoveRows();
    return true;
}

QString HistoryListModel::line(int row) const {
    if (row < 0 || row >= m_order.size()) return QString();
    // The row is turned into a line position through m_order.
    return m_lines.line(m_order[row]);
}

QStringList HistoryListModel::lines() const {
    QStringList out;
    out.reserve(m_order.size());
    for (int i : m_order)
        out.append(m_lines.line(i));
    return out;
}

QByteArrayView HistoryListModel::key(int row, QByteArray& buffer) const {
    if (row < 0 || row >= m_order.size()) return {};
    const int i = m_order[row];
    if (const char* bytes = m_lines.packed(i)) {
        // Columns 129-138, without the blanks on either side.
        const char* begin = bytes + 128;
        const char* end = bytes + HistoryLines::kWidth;
        while (begin < end && *begin == ' ')
            ++begin;
        while (end > begin && end[-1] == ' ')
            --end;
        // Latin-1 and UTF-8 agree below 0x80.
        if (std::all_of(begin, end, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return QByteArrayView(begin, end - begin);
    }
    // Reached when the line has no packed bytes or its key holds a byte of 0x80 or more. The view
    // then points into buffer and holds only until buffer is next written.
    buffer = history::chaveDaLinha(m_lines.line(i)).toUtf8();
    return QByteArrayView(buffer);
}

history::ListedKeys HistoryListModel::keys() const {
    history::ListedKeys keys;
    // Room for ten bytes a key, the size of a ten-digit key; longer keys grow the buffer.
    keys.reserve(m_order.size(), m_order.size() * 10);
    QByteArray buffer;
    // One buffer serves every row, since append copies each key's bytes before the next call can
    // overwrite it.
    for (int row = 0; row < m_order.size(); ++row)
        keys.append(key(row, buffer));
    return keys;
}

void HistoryListModel::setLines(const HistoryLines& lines, QVector<int> order) {
    beginResetModel();
    m_lines = lines;
    m_order = std::move(order);
    endResetModel();
}

HistoryLines HistoryListModel::takeLines() {
    beginResetModel();
    HistoryLines lines = std::exchange(m_lines, HistoryLines());
    m_order = QVector<int>();
    endResetModel();
    return lines;
}

void HistoryListModel::clearLines() {
    beginResetModel();
    m_lines.clearFor(m_lines.size());
    m_order = QVector<int>();
    endResetModel();
}

void HistoryListModel::removeLineRows(const QList<int>& rows) {
    // Out-of-range and repeated rows are ignored. For example, order {5,2,9} with rows {1,1,7}
    // keeps {5,9}.
    QVector<bool> gone(m_order.size(), false);
    for (int row : rows)
        if (row >= 0 && row < m_order.size()) gone[row] = true;
    QVector<int> kept;
    kept.reserve(m_order.size());
    for (qsizetype i = 0; i < m_order.size(); ++i)
        if (!gone[i]) kept.append(m_order[i]);
    beginResetModel();
    m_order = std::move(kept);
    endResetModel();
}
