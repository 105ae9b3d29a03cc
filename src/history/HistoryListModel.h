#pragma once
// The history list's model: the lines as the log filled them, held packed, and the
// order they are shown in. A line becomes a string only when the view or a caller
// asks for it, so a list of a million checks costs little more than its text.
#include "foundation/HistoryLines.h"
#include "history/HistoryQueries.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <QVector>

class HistoryListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // The line shown at row, "" outside the list.
    QString line(int row) const;
    QStringList lines() const;
    // The line's key (chaveDaLinha) as UTF-8, read from its packed bytes where it can be,
    // else built in buffer.
    QByteArrayView key(int row, QByteArray& buffer) const;
    // The keys of every line, in the order shown.
    history::ListedKeys keys() const;
    // Shows lines in this order (positions into lines), as a new list: the view keeps
    // no selection and no current line.
    void setLines(const HistoryLines& lines, QVector<int> order);
    // Takes the lines out, leaving the list empty.
    HistoryLines takeLines();
    // Empties the list, keeping its lines' room for the lines read next.
    void clearLines();
    // Takes these rows out in one go, as a new list too.
    void removeLineRows(const QList<int>& rows);

private:
    HistoryLines m_lines;
    QVector<int> m_order;
};
