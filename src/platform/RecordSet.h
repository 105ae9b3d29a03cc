#pragma once
// Stand-in for the updatable record sets (dynasets) the application was written
// against: the rows of one query over one table, held with their SQLite row ids, a
// current row, and add/edit/delete that reach the table by row id, never by position.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <span>

namespace platform {

class RecordSet {
public:
    // Runs "SELECT rowid, * FROM table <clause>" with params bound and holds the rows,
    // positioned on the first one. On failure the record set is left as it was and the
    // answer is false. The connection must be an open QSQLITE one.
    bool open(const QSqlDatabase& db, const QString& table, const QString& clause = QString(),
              const QVariantList& params = {});
    // The same over any SELECT on one table whose first column is that table's rowid
    // and whose other columns are its fields, e.g.
    // "SELECT rowid, * FROM Log WHERE Banco = ? ORDER BY rowid".
    bool openQuery(const QSqlDatabase& db, const QString& table, const QString& sql,
                   const QVariantList& params = {});
    // Closing a record set that is not open fails (answers false), as the original did.
    bool close();
    bool isOpen() const { return m_open; }

    int RecordCount() const { return int(m_rowIds.size()); }
    bool isEOF() const { return !m_open || m_pos >= m_rowIds.size(); }
    bool isBOF() const { return !m_open || m_pos < 0 || m_rowIds.isEmpty(); }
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
    // end of the record set and becomes current. A field the table does not have makes
    // that Update fail, storing nothing.
    void AddNew();
    void Edit();
    void setField(const QString& name, const QVariant& value);
    bool Update();
    void CancelUpdate();
    // Deletes the current row from the table and from the record set; the row after
    // it becomes current.
    bool Delete();
    // Deletes these rows (positions) from the table and the record set in one
    // transaction: many rows cost one wait on the disk, not one each. A row no longer as
    // read stays in both; a database that refuses leaves every row and fails.
    bool DeleteRows(const QVector<int>& rows);
    // Update of an edited row and Delete fail, changing nothing, when the row is no
    // longer in the table as this record set read it (deleted, changed, or its row id
    // given to a new row by another record set meanwhile).

    // Direct access for filling long lists without moving the current row.
    const QStringList& fieldNames() const { return m_fields; }
    int columnOf(const QString& name) const;
    QVariant valueAt(int row, int column) const;
    QString textAt(int row, int column) const;
    qint64 rowIdAt(int row) const;

    // A cell as held, without building a string: its kind and its bytes (UTF-8 for a
    // text, eight native bytes for a number). Valid until the record set changes.
    struct Cell {
        enum Kind : quint8 { Null, Text, Integer, Float, Blob };
        Kind kind = Null;
        QByteArrayView bytes;
    };
    Cell cellAt(int row, int column) const;
    // The first cells.size() cells of the row, read in one pass.
    void cellsAt(int row, std::span<Cell> cells) const;

    QString table() const { return m_table; }
    QString lastError() const { return m_error; }
    // The driver's error behind the last failure (invalid when the failure was ours),
    // so that a caller can tell a locked database from other faults.
    QSqlError lastSqlError() const { return m_sqlError; }

private:
    enum class EditMode { None, Adding, Editing };

    QSqlDatabase connection() const;
    bool fail(const QString& message, const QSqlError& error = QSqlError());
    bool readRow(qint64 rowId, QVector<QVariant>& cells);
    QString rowMatchClause() const;
    QVariantList rowMatchValues(int row) const;
    QVector<QVariant> rowValues(int row) const;

    // Held by name, not as a handle, so that a connection closed and opened again on
    // the same file keeps serving the record sets read from it.
    QString m_connection;
    QString m_databaseName;
    QString m_table;
    QStringList m_fields; // without the row id
    QVector<qint64> m_rowIds;
    // The cells, packed row after row into chunks that never move: each cell a header
    // (kind and length) and its bytes, so a large log costs about its text and not a
    // variant per cell.
    struct Rows {
        QList<QByteArray> chunks;
        QVector<quint64> at; // each row's chunk (high half) and offset there
        // Room for a row of that many bytes, at the end.
        char* appendRaw(qsizetype size);
        void append(QByteArrayView packed);
        // A changed row is packed anew at the end; its old bytes stay unused.
        void replace(int row, QByteArrayView packed);
        const char* start(int row) const;
    };
    Rows m_rows;
    int m_pos = 0;
    bool m_open = false;
    EditMode m_mode = EditMode::None;
    QVector<QVariant> m_buffer;
    QVector<bool> m_touched;
    qint64 m_editRowId = -1;
    QString m_editFault; // why the edit under way cannot be stored
    QString m_error;
    QSqlError m_sqlError;
};

} // namespace platform
