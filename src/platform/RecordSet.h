#pragma once
// Stand-in for the updatable record sets (dynasets) the application was written
// against: the rows of one query over one table, held with their SQLite row ids, a
// current row, and add/edit/delete that reach the table by row id, never by position.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace platform {

class RecordSet {
public:
    // Runs "SELECT rowid, * FROM table <clause>" with params bound and holds the rows,
    // positioned on the first one. On failure the record set is left as it was and the
    // answer is false.
    bool open(const QSqlDatabase& db, const QString& table, const QString& clause = QString(),
              const QVariantList& params = {});
    // Closing a record set that is not open fails (answers false), as the original did.
    bool close();
    bool isOpen() const { return m_open; }

    int RecordCount() const { return int(m_rows.size()); }
    bool isEOF() const { return !m_open || m_pos >= m_rows.size(); }
    bool isBOF() const { return !m_open || m_pos < 0 || m_rows.isEmpty(); }
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    int position() const { return m_pos; }
    void setPosition(int row);

    // Field of the current row, found without regard to case; a null value reads "".
    QString field(const QString& name) const;
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const;
    qint64 rowId() const;

    // Editing: AddNew or Edit, setField, then Update stores it. A new row joins the
    // end of the record set and becomes current.
    void AddNew();
    void Edit();
    void setField(const QString& name, const QVariant& value);
    bool Update();
    void CancelUpdate();
    // Deletes the current row from the table and from the record set; the row after
    // it becomes current.
    bool Delete();

    // Direct access for filling long lists without moving the current row.
    const QStringList& fieldNames() const { return m_fields; }
    int columnOf(const QString& name) const;
    QVariant valueAt(int row, int column) const;
    QString textAt(int row, int column) const;
    qint64 rowIdAt(int row) const;

    QString table() const { return m_table; }
    QString lastError() const { return m_error; }

private:
    enum class EditMode { None, Adding, Editing };

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_fields;         // without the row id
    QVector<qint64> m_rowIds;
    QVector<QVector<QVariant>> m_rows;
    int m_pos = 0;
    bool m_open = false;
    EditMode m_mode = EditMode::None;
    QVector<QVariant> m_buffer;
    QVector<bool> m_touched;
    QString m_error;
};

} // namespace platform
