#include "platform/RecordSet.h"

#include "platform/SqliteText.h"

#include <cstring>
#include <sqlite3.h>

namespace platform {

namespace {

QString quoted(const QString& identifier) {
    QString q = identifier;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

bool isNullValue(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// The engine's error in the form the Qt driver gives it, code included.
QSqlError sqliteError(sqlite3* h) {
    return QSqlError(QStringLiteral("Unable to execute statement"), QString::fromUtf8(sqlite3_errmsg(h)),
                     QSqlError::StatementError, QString::number(sqlite3_errcode(h)));
}

// Binds a value as the Qt driver would.
int bindValue(sqlite3_stmt* st, int index, const QVariant& v) {
    if (isNullValue(v)) return sqlite3_bind_null(st, index);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return sqlite3_bind_int64(st, index, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, index, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        // As UTF-8: SQLite takes a UTF-16 text that starts with U+FEFF or U+FFFE for one
        // with a byte-order mark, drops it and may swap the bytes of the rest.
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

// Prepares one statement on the handle with the values bound by bindValue: the Qt
// driver would bind texts as UTF-16. SQLITE_OK or the engine's error code.
int prepareBound(sqlite3* h, Statement& st, const QString& sql, const QVariantList& values) {
    const QByteArray text = sql.toUtf8();
    int rc = sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st.stmt, nullptr);
    for (int i = 0; rc == SQLITE_OK && i < values.size(); ++i)
        rc = bindValue(st.stmt, i + 1, values[i]);
    return rc;
}

// Runs a statement that answers no rows; an invalid error when it ran.
QSqlError runBound(sqlite3* h, const QString& sql, const QVariantList& values) {
    Statement st;
    int rc = prepareBound(h, st, sql, values);
    if (rc == SQLITE_OK) rc = sqlite3_step(st.stmt);
    return rc == SQLITE_DONE ? QSqlError() : sqliteError(h);
}

QVariant columnValue(sqlite3_stmt* st, int c) {
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, c));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)));
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        const int n = sqlite3_column_bytes(st, c);
        return QVariant(n > 0 ? fromSqliteText(p, n) : QStringLiteral(""));
    }
    }
}

} // namespace

bool RecordSet::fail(const QString& message, const QSqlError& error) {
    m_error = error.isValid() ? message + QStringLiteral(": ") + error.text() : message;
    m_sqlError = error;
    return false;
}

QSqlDatabase RecordSet::connection() const {
    if (m_connection.isEmpty() || !QSqlDatabase::contains(m_connection)) return QSqlDatabase();
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // A connection now pointing at another file would address other rows by these ids.
    if (!db.isOpen() || db.databaseName() != m_databaseName) return QSqlDatabase();
    return db;
}

bool RecordSet::open(const QSqlDatabase& db, const QString& table, const QString& clause,
                     const QVariantList& params) {
    QString sql = QStringLiteral("SELECT rowid, * FROM ") + quoted(table);
    if (!clause.isEmpty()) sql += u' ' + clause;
    return openQuery(db, table, sql, params);
}

bool RecordSet::openQuery(const QSqlDatabase& db, const QString& table, const QString& sql,
                          const QVariantList& params) {
    // Straight on SQLite: going through QSqlQuery costs about twice as long, which a
    // log of a hundred thousand rows makes felt.
    sqlite3* h = sqliteHandle(db);
    if (!h) return fail(QStringLiteral("database not open"));
    Statement st;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st.stmt, nullptr) != SQLITE_OK)
        return fail(QStringLiteral("cannot prepare query on ") + table, sqliteError(h));
    if (sqlite3_bind_parameter_count(st.stmt) != params.size())
        return fail(QStringLiteral("query on ") + table + QStringLiteral(" takes another number of values"));
    for (int i = 0; i < params.size(); ++i)
        if (bindValue(st.stmt, i + 1, params[i]) != SQLITE_OK)
            return fail(QStringLiteral("cannot query ") + table, sqliteError(h));

    const int columns = sqlite3_column_count(st.stmt) - 1;
    if (columns < 0) return fail(QStringLiteral("query on ") + table + QStringLiteral(" gives no row id"));
    QStringList fields;
    fields.reserve(columns);
    for (int c = 1; c <= columns; ++c)
        fields.append(QString::fromUtf8(sqlite3_column_name(st.stmt, c)));

    QVector<qint64> rowIds;
    QVector<QVariant> cells;
    rowIds.reserve(1024);
    cells.reserve(qsizetype(1024) * columns);
    // A text equal to the one above it in its column shares that one's string: log
    // rows repeat their bank, city, date and status, and this saves both memory and time.
    // Each cell is built once in place; the column's last text is found by its position.
    QVector<QByteArray> lastText(columns + 1);
    QVector<qsizetype> lastCell(columns + 1, -1);
    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        rowIds.append(sqlite3_column_int64(st.stmt, 0));
        for (int c = 1; c <= columns; ++c) {
            if (sqlite3_column_type(st.stmt, c) != SQLITE_TEXT) {
                cells.append(columnValue(st.stmt, c));
                continue;
            }
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, c));
            const int n = sqlite3_column_bytes(st.stmt, c);
            QByteArray& last = lastText[c];
            if (lastCell[c] >= 0 && last.size() == n && std::memcmp(last.constData(), p, n) == 0) {
                QVariant same = cells[lastCell[c]]; // a copy: appending may move the cells
                cells.append(std::move(same));
                continue;
            }
            last.resize(n); // keeps its capacity, so no allocation once grown
            std::memcpy(last.data(), p, n);
            lastCell[c] = cells.size();
            cells.emplaceBack(n > 0 ? fromSqliteText(p, n) : QStringLiteral(""));
        }
    }
    if (rc != SQLITE_DONE) return fail(QStringLiteral("cannot read ") + table, sqliteError(h));

    m_connection = db.connectionName();
    m_databaseName = db.databaseName();
    m_table = table;
    m_fields = fields;
    m_rowIds = std::move(rowIds);
    m_cells = std::move(cells);
    m_pos = 0;
    m_open = true;
    m_mode = EditMode::None;
    m_buffer.clear();
    m_touched.clear();
    m_editRowId = -1;
    m_error.clear();
    m_sqlError = QSqlError();
    return true;
}

bool RecordSet::close() {
    if (!m_open) return fail(QStringLiteral("record set not open"));
    *this = RecordSet();
    return true;
}

void RecordSet::MoveFirst() {
    CancelUpdate();
    m_pos = 0;
}

void RecordSet::MoveNext() {
    CancelUpdate();
    if (m_pos < m_rowIds.size()) ++m_pos;
}

void RecordSet::MovePrevious() {
    CancelUpdate();
    if (m_pos >= 0) --m_pos;
}

void RecordSet::MoveLast() {
    CancelUpdate();
    m_pos = m_rowIds.isEmpty() ? 0 : int(m_rowIds.size()) - 1;
}

void RecordSet::setPosition(int row) {
    CancelUpdate();
    m_pos = qBound(-1, row, int(m_rowIds.size()));
}

int RecordSet::columnOf(const QString& name) const {
    for (int c = 0; c < m_fields.size(); ++c)
        if (m_fields[c].compare(name, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

QVariant RecordSet::valueAt(int row, int column) const {
    if (row < 0 || row >= m_rowIds.size() || column < 0 || column >= m_fields.size()) return QVariant();
    return cellsOf(row)[column];
}

QString RecordSet::textAt(int row, int column) const {
    if (row < 0 || row >= m_rowIds.size() || column < 0 || column >= m_fields.size()) return QString();
    // Read in place: long lists call this for every cell.
    const QVariant& v = cellsOf(row)[column];
    return isNullValue(v) ? QString() : v.toString();
}

qint64 RecordSet::rowIdAt(int row) const {
    if (row < 0 || row >= m_rowIds.size()) return -1;
    return m_rowIds[row];
}

QVariant RecordSet::value(const QString& name) const {
    const int c = columnOf(name);
    if (c < 0) return QVariant();
    // While a row is being edited or added, reads see what has been set so far.
    if (m_mode != EditMode::None) return m_buffer[c];
    return valueAt(m_pos, c);
}

QString RecordSet::field(const QString& name) const {
    const QVariant v = value(name);
    return isNullValue(v) ? QString() : v.toString();
}

bool RecordSet::isNull(const QString& name) const {
    return isNullValue(value(name));
}

qint64 RecordSet::rowId() const {
    return rowIdAt(m_pos);
}

void RecordSet::AddNew() {
    if (!m_open) {
        fail(QStringLiteral("record set not open"));
        return;
    }
    m_mode = EditMode::Adding;
    m_buffer = QVector<QVariant>(m_fields.size());
    m_touched = QVector<bool>(m_fields.size(), false);
    m_editRowId = -1;
}

void RecordSet::Edit() {
    if (!m_open || m_pos < 0 || m_pos >= m_rowIds.size()) {
        fail(QStringLiteral("no current row"));
        return;
    }
    m_mode = EditMode::Editing;
    m_buffer = QVector<QVariant>(cellsOf(m_pos), cellsOf(m_pos) + m_fields.size());
    m_touched = QVector<bool>(m_fields.size(), false);
    m_editRowId = m_rowIds[m_pos];
}

void RecordSet::setField(const QString& name, const QVariant& value) {
    if (m_mode == EditMode::None) {
        fail(QStringLiteral("setField without AddNew or Edit"));
        return;
    }
    const int c = columnOf(name);
    if (c < 0) {
        fail(QStringLiteral("no field ") + name + QStringLiteral(" in ") + m_table);
        return;
    }
    // A null QString is still text: only an empty QVariant stores Null.
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        m_buffer[c] = QVariant(QStringLiteral(""));
    else
        m_buffer[c] = value;
    m_touched[c] = true;
}

void RecordSet::CancelUpdate() {
    m_mode = EditMode::None;
    m_buffer.clear();
    m_touched.clear();
    m_editRowId = -1;
}

QString RecordSet::rowMatchClause() const {
    QString clause = QStringLiteral("rowid = ?");
    for (const QString& f : m_fields)
        clause += QStringLiteral(" AND ") + quoted(f) + QStringLiteral(" IS ?");
    return clause;
}

QVariantList RecordSet::rowMatchValues(int row) const {
    QVariantList values;
    values.reserve(m_fields.size() + 1);
    values.append(m_rowIds[row]);
    for (int c = 0; c < m_fields.size(); ++c)
        values.append(cellsOf(row)[c]);
    return values;
}

bool RecordSet::readRow(qint64 rowId, QVector<QVariant>& cells) {
    QStringList columns;
    for (const QString& f : m_fields)
        columns.append(quoted(f));
    sqlite3* h = sqliteHandle(connection());
    if (!h) return false;
    Statement st;
    if (prepareBound(h, st,
                     QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(" FROM ") +
                         quoted(m_table) + QStringLiteral(" WHERE rowid = ?"),
                     {rowId}) != SQLITE_OK ||
        sqlite3_step(st.stmt) != SQLITE_ROW)
        return false;
    cells.resize(m_fields.size());
    for (int c = 0; c < m_fields.size(); ++c)
        cells[c] = columnValue(st.stmt, c);
    return true;
}

bool RecordSet::Update() {
    if (m_mode == EditMode::None) return fail(QStringLiteral("Update without AddNew or Edit"));
    QSqlDatabase db = connection();
    if (!db.isValid())
        return fail(QStringLiteral("database of ") + m_table + QStringLiteral(" no longer open"));

    QStringList columns;
    QVariantList values;
    for (int c = 0; c < m_fields.size(); ++c) {
        if (m_touched[c]) {
            columns.append(quoted(m_fields[c]));
            values.append(m_buffer[c]);
        }
    }

    sqlite3* h = sqliteHandle(db);
    if (m_mode == EditMode::Adding) {
        QString sql = QStringLiteral("INSERT INTO ") + quoted(m_table);
        if (columns.isEmpty()) {
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marks(columns.size(), QStringLiteral("?"));
            sql += QStringLiteral(" (") + columns.join(u',') + QStringLiteral(") VALUES (") +
                   marks.join(u',') + u')';
        }
        const QSqlError error = runBound(h, sql, values);
        if (error.isValid()) return fail(QStringLiteral("cannot add to ") + m_table, error);
        const qint64 id = sqlite3_last_insert_rowid(h);
        QVector<QVariant> stored;
        if (!readRow(id, stored)) stored = m_buffer;
        m_rowIds.append(id);
        m_cells.append(stored);
        m_pos = int(m_rowIds.size()) - 1;
        CancelUpdate();
        m_error.clear();
        return true;
    }

    const int row = int(m_rowIds.indexOf(m_editRowId));
    if (row < 0) return fail(QStringLiteral("edited row left the record set"));
    if (columns.isEmpty()) {
        CancelUpdate();
        return true;
    }
    QStringList assignments;
    for (const QString& c : columns)
        assignments.append(c + QStringLiteral(" = ?"));
    const QSqlError error =
        runBound(h,
                 QStringLiteral("UPDATE ") + quoted(m_table) + QStringLiteral(" SET ") +
                     assignments.join(u',') + QStringLiteral(" WHERE ") + rowMatchClause(),
                 values + rowMatchValues(row));
    if (error.isValid()) return fail(QStringLiteral("cannot change ") + m_table, error);
    if (sqlite3_changes(h) != 1)
        return fail(QStringLiteral("row of ") + m_table +
                    QStringLiteral(" was changed or deleted meanwhile"));
    QVector<QVariant> stored;
    if (!readRow(m_editRowId, stored)) {
        stored = m_buffer;
    }
    std::copy(stored.cbegin(), stored.cend(), m_cells.begin() + qsizetype(row) * m_fields.size());
    CancelUpdate();
    m_error.clear();
    return true;
}

bool RecordSet::Delete() {
    CancelUpdate();
    if (!m_open || m_pos < 0 || m_pos >= m_rowIds.size()) return fail(QStringLiteral("no current row"));
    QSqlDatabase db = connection();
    if (!db.isValid())
        return fail(QStringLiteral("database of ") + m_table + QStringLiteral(" no longer open"));
    sqlite3* h = sqliteHandle(db);
    const QSqlError error = runBound(
        h, QStringLiteral("DELETE FROM ") + quoted(m_table) + QStringLiteral(" WHERE ") + rowMatchClause(),
        rowMatchValues(m_pos));
    if (error.isValid()) return fail(QStringLiteral("cannot delete from ") + m_table, error);
    if (sqlite3_changes(h) != 1)
        return fail(QStringLiteral("row of ") + m_table +
                    QStringLiteral(" was changed or deleted meanwhile"));
    m_rowIds.remove(m_pos);
    m_cells.remove(qsizetype(m_pos) * m_fields.size(), m_fields.size());
    m_error.clear();
    return true;
}

} // namespace platform
