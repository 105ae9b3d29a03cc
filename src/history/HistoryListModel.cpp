#include "history/HistoryListModel.h"

int HistoryListModel::rowCount(const QModelIndex& parent) const {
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
    m_order.remove(row, count);
    endRemoveRows();
    return true;
}

QString HistoryListModel::line(int row) const {
    if (row < 0 || row >= m_order.size()) return QString();
    return m_lines.line(m_order[row]);
}

QStringList HistoryListModel::lines() const {
    QStringList out;
    out.reserve(m_order.size());
    for (int i : m_order)
        out.append(m_lines.line(i));
    return out;
}

void HistoryListModel::setLines(const HistoryLines& lines, QVector<int> order) {
    beginResetModel();
    m_lines = lines;
    m_order = std::move(order);
    endResetModel();
}

void HistoryListModel::removeLineRows(const QList<int>& rows) {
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
