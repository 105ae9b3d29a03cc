/*
 * Keeps the rows of one SQLite query in memory and writes edits back one row at a time. openQuery
 * steps the statement straight on the engine's handle, packs each row's columns into the chunks of
 * Rows and keeps each row's rowid apart in m_rowIds; reads unpack cells from there when asked.
 * AddNew or Edit fills m_buffer, setField marks the columns it sets, and Update writes only those,
 * then reads the stored row back and packs it into memory. Update, Delete and DeleteRows find a
 * row by its rowid together with every column's held value, so a row another writer changed
 * meanwhile matches nothing and is not touched. Every Move call and setPosition cancels an edit in
 * progress.
 */
#include "platform/RecordSet.h"

#include "platform/SqliteText.h"

#include <cstring>
#include <sqlite3.h>
#include <vector>

namespace platform {

namespace {

// Doubles each double quote inside the name and wraps it in double quotes, so a name with blanks
// or quotes stands as one SQL identifier: a"b becomes "a""b".
QString quoted(const QString& identifier) {
    QString q = identifier;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// An invalid QVariant and a valid one holding null both count as Null.
bool isNullValue(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

using Statement = SqliteStatement;

// The engine's error in the form the Qt driver gives it, code included.
QSqlError sqliteError(sqlite3* h) {
    return QSqlError(QStringLiteral("Unable to execute statement"), QString::fromUtf8(sqlite3_errmsg(h)),
                     QSqlError::StatementError, QString::number(sqlite3_errcode(h)));
}

using Cell = RecordSet::Cell;

// How the table would keep a value: whole numbers, reals, bytes or text.
Cell::Kind kindOf(const QVariant& v) {
    if (isNullValue(v)) return Cell::Null;
    // Bool and every integer type listed go as 64-bit whole numbers, true as 1; any type not
    // listed here falls to Text and is kept as its toString().
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return Cell::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Cell::Float;
    case QMetaType::QByteArray:
        return Cell::Blob;
    default:
        return Cell::Text;
    }
}

// Binds a value as the table would keep it.
int bindValue(sqlite3_stmt* st, int index, const QVariant& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, needed because b and t are locals gone before
    // the statement is stepped.
    switch (kindOf(v)) {
    case Cell::Null:
        return sqlite3_bind_null(st, index);
    case Cell::Integer:
        return sqlite3_bind_int64(st, index, v.toLongLong());
    case Cell::Float:
        return sqlite3_bind_double(st, index, v.toDouble());
    case Cell::Blob: {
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

// Binds a cell as it is held.
int bindCell(sqlite3_stmt* st, int index, const Cell& cell) {
    // SQLITE_STATIC binds without a copy: a cell's bytes point into the record set's chunks, which
    // must stay as they are until the step that uses them.
    switch (cell.kind) {
    case Cell::Null:
        return sqlite3_bind_null(st, index);
    case Cell::Integer: {
        qint64 v = 0;
        // Numbers are held as their eight raw bytes in host order, as holdNumber and packValue
        // wrote them.
        std::memcpy(&v, cell.bytes.data(), sizeof v);
        return sqlite3_bind_int64(st, index, v);
    }
    case Cell::Float: {
        double v = 0;
        std::memcpy(&v, cell.bytes.data(), sizeof v);
        return sqlite3_bind_double(st, index, v);
    }
    case Cell::Blob:
        return sqlite3_bind_blob(st, index, cell.bytes.data(), int(cell.bytes.size()), SQLITE_STATIC);
    case Cell::Text:
        return sqlite3_bind_text(st, index, cell.bytes.data(), int(cell.bytes.size()), SQLITE_STATIC);
    }
    return SQLITE_MISUSE;
}

// Prepares one statement on the handle with the values bound by bindValue: the Qt
// driver would bind texts as UTF-16. SQLITE_OK or the engine's error code.
int prepareBound(sqlite3* h, Statement& st, const QString& sql, const QVariantList& values) {
    // Parameters are bound from 1 in the order of values; binding stops at the first code that is
    // not SQLITE_OK, and that code is answered.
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
    // Anything but SQLITE_DONE, a statement that answers a row included, is reported as the
    // handle's error.
    if (rc == SQLITE_OK) rc = sqlite3_step(st.stmt);
    return rc == SQLITE_DONE ? QSqlError() : sqliteError(h);
}

// A new chunk's room: the first small, so that a small table's rows come from memory
// the program has used before, each next one twice the last up to the largest; a row
// larger than that gets a chunk of its own size.
constexpr qsizetype kFirstChunkBytes = qsizetype(1) << 16;
// The rooms grow 64 KiB, 128, 256, 512, then 1 MiB for every chunk after.
constexpr qsizetype kChunkBytes = qsizetype(1) << 20;

// A cell is packed as a varint of (byte length << 3 | kind), then its bytes.
qsizetype packedSize(qsizetype n) {
    // One header byte per seven bits: a length up to 15 fits one byte (15 << 3 = 120), so an
    // 8-byte number packs into 9 bytes, while a 16-byte text needs two header bytes (128) and
    // takes 18.
    qsizetype size = 1;
    for (quint64 header = quint64(n) << 3; header >= 0x80; header >>= 7)
        ++size;
    return size + n;
}

char* writeCell(char* out, Cell::Kind kind, const void* bytes, qsizetype n) {
    // The kind takes the three low bits, so each kind's value must stay below 8; the header goes
    // out seven bits at a time, lowest first, with the high bit set on every byte but the last.
    quint64 header = (quint64(n) << 3) | kind;
    while (header >= 0x80) {
        *out++ = char(header | 0x80);
        header >>= 7;
    }
    *out++ = char(header);
    // A Null cell passes no bytes, so the copy is skipped when there is nothing to copy.
    if (n > 0) std::memcpy(out, bytes, size_t(n));
    return out + n;
}

void packCell(QByteArray& out, Cell::Kind kind, const void* bytes, qsizetype n) {
    const qsizetype at = out.size();
    // The buffer is grown by the exact packed size first so the header and bytes are written in
    // place with no temporary.
    out.resize(at + packedSize(n));
    writeCell(out.data() + at, kind, bytes, n);
}

// Reads the header back seven bits at a time; the cell's bytes are a view into p, not a copy,
// valid only while the chunk holds them. The answer is where the next cell starts, so reaching
// column c means walking every cell before it.
const char* unpackCell(const char* p, Cell& cell) {
    quint64 header = 0;
    int shift = 0;
    unsigned char b;
    do {
        b = static_cast<unsigned char>(*p++);
        header |= quint64(b & 0x7F) << shift;
        shift += 7;
    } while (b & 0x80);
    const auto n = qsizetype(header >> 3);
    cell.kind = Cell::Kind(header & 7);
    cell.bytes = QByteArrayView(p, n);
    return p + n;
}

// A column of the statement's row where SQLite holds it, until the next step.
struct Incoming {
    Cell::Kind kind = Cell::Null;
    const void* bytes = nullptr;
    qsizetype size = 0;
    // The bytes of an integer or real, so numbers too are written from a pointer like texts and
    // blobs; bytes then points into this same value.
    char number[8];
};

template <class Number> void holdNumber(Incoming& in, Cell::Kind kind, Number v) {
    std::memcpy(in.number, &v, sizeof v);
    in.kind = kind;
    in.bytes = in.number;
    in.size = sizeof v;
}

void readColumn(sqlite3_stmt* st, int c, Incoming& in) {
    // Any type not handled above is read as text; sqlite3_column_text comes before
    // sqlite3_column_bytes so the count is of the UTF-8 text answered. A zero-length blob may give
    // a null pointer, which writeCell never copies from.
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_NULL:
        in = {Cell::Null, nullptr, 0, {}};
        break;
    case SQLITE_INTEGER:
        holdNumber(in, Cell::Integer, qint64(sqlite3_column_int64(st, c)));
        break;
    case SQLITE_FLOAT:
        holdNumber(in, Cell::Float, sqlite3_column_double(st, c));
        break;
    case SQLITE_BLOB:
        in.kind = Cell::Blob;
        in.bytes = sqlite3_column_blob(st, c);
        in.size = sqlite3_column_bytes(st, c);
        break;
    default:
        in.kind = Cell::Text;
        in.bytes = sqlite3_column_text(st, c);
        in.size = sqlite3_column_bytes(st, c);
        break;
    }
}

void packValue(QByteArray& out, const QVariant& v) {
    // Chooses the kind as bindValue does and packs texts as UTF-8 like readColumn, so a row packed
    // from the edit buffer has the layout of one read from the table.
    switch (const Cell::Kind kind = kindOf(v)) {
    case Cell::Integer: {
        const qint64 n = v.toLongLong();
        return packCell(out, kind, &n, sizeof n);
    }
    case Cell::Float: {
        const double d = v.toDouble();
        return packCell(out, kind, &d, sizeof d);
    }
    case Cell::Null:
        return packCell(out, kind, nullptr, 0);
    default: {
        const QByteArray b = kind == Cell::Blob ? v.toByteArray() : v.toString().toUtf8();
        return packCell(out, kind, b.constData(), b.size());
    }
    }
}

QVariant cellValue(const Cell& cell) {
    switch (cell.kind) {
    case Cell::Integer: {
        qint64 v = 0;
        std::memcpy(&v, cell.bytes.data(), sizeof v);
        return QVariant(v);
    }
    case Cell::Float: {
        double v = 0;
        std::memcpy(&v, cell.bytes.data(), sizeof v);
        return QVariant(v);
    }
    case Cell::Blob:
        return QVariant(cell.bytes.toByteArray());
    // A zero-length text answers an empty literal without calling fromSqliteText.
    case Cell::Text:
        return QVariant(cell.bytes.isEmpty() ? QStringLiteral("")
                                             : fromSqliteText(cell.bytes.data(), cell.bytes.size()));
    // Null, and any kind not listed, answers an invalid QVariant, which isNullValue counts as
    // Null.
    default:
        return QVariant();
    }
}

QByteArray packRow(const QVector<QVariant>& cells) {
    QByteArray packed;
    for (const QVariant& v : cells)
        packValue(packed, v);
    return packed;
}

} // namespace

// A new chunk is opened only when the row does not fit in what the last one has left, so no chunk
// ever grows past its reserved room and rows already written never move. Each row's start goes
// into at as chunk index << 32 | offset: the first row of a table lands at (0 << 32) | 0 in a 64
// KiB chunk.
char* RecordSet::Rows::appendRaw(qsizetype size) {
    if (chunks.isEmpty() || chunks.last().capacity() - chunks.last().size() < size) {
        const qsizetype room =
            chunks.isEmpty() ? kFirstChunkBytes : std::min(kChunkBytes, 2 * chunks.last().capacity());
        QByteArray chunk;
        chunk.reserve(std::max(room, size));
        chunks.append(std::move(chunk));
    }
    QByteArray& chunk = chunks.last();
    const qsizetype start = chunk.size();
    at.append((quint64(chunks.size() - 1) << 32) | quint64(start));
    chunk.resize(start + size);
    return chunk.data() + start;
}

void RecordSet::Rows::append(QByteArrayView packed) {
    std::memcpy(appendRaw(packed.size()), packed.data(), size_t(packed.size()));
}

// The new bytes go at the end and the row's slot takes their place; takeLast removes the extra
// slot append added, so the row count stays the same and the old bytes stay unused in their chunk.
void RecordSet::Rows::replace(int row, QByteArrayView packed) {
    append(packed);
    at[row] = at.takeLast();
}

const char* RecordSet::Rows::start(int row) const {
    const quint64 where = at[row];
    // The high 32 bits name the chunk, the low 32 the offset inside it.
    return chunks[qsizetype(where >> 32)].constData() + (where & 0xFFFFFFFFu);
}

// Answers false so callers can return fail(...) directly; with a valid error the message becomes,
// for example, "cannot read Log: " followed by the error's text.
bool RecordSet::fail(const QString& message, const QSqlError& error) {
    m_error = error.isValid() ? message + QStringLiteral(": ") + error.text() : message;
    m_sqlError = error;
    return false;
}

QSqlDatabase RecordSet::connection() const {
    // Answers an invalid database when the connection's name is unknown or was removed, the
    // connection is closed, or it now names another file; callers test isValid.
    if (m_connection.isEmpty() || !QSqlDatabase::contains(m_connection)) return QSqlDatabase();
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // A connection now pointing at another file would address other rows by these ids.
    if (!db.isOpen() || db.databaseName() != m_databaseName) return QSqlDatabase();
    return db;
}

bool RecordSet::open(const QSqlDatabase& db, const QString& table, const QString& clause,
                     const QVariantList& params) {
    // The rowid comes first because openQuery takes column 0 as the row id: table Log with clause
    // "WHERE a = ?" gives SELECT rowid, * FROM "Log" WHERE a = ?.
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
    // A count that differs is refused before any step, so no placeholder is left unbound.
    if (sqlite3_bind_parameter_count(st.stmt) != params.size())
        return fail(QStringLiteral("query on ") + table + QStringLiteral(" takes another number of values"));
    for (int i = 0; i < params.size(); ++i)
        if (bindValue(st.stmt, i + 1, params[i]) != SQLITE_OK)
            return fail(QStringLiteral("cannot query ") + table, sqliteError(h));

    // Column 0 is the rowid and the fields are the rest; a statement with no columns gives -1 and
    // is refused.
    const int columns = sqlite3_column_count(st.stmt) - 1;
    if (columns < 0) return fail(QStringLiteral("query on ") + table + QStringLiteral(" gives no row id"));
    QStringList fields;
    fields.reserve(columns);
    for (int c = 1; c <= columns; ++c)
        fields.append(QString::fromUtf8(sqlite3_column_name(st.stmt, c)));

    QVector<qint64> rowIds;
    Rows rows;
    QVector<Incoming> incoming(columns);
    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        rowIds.append(sqlite3_column_int64(st.stmt, 0));
        // Measured first, then written once straight where the row is kept.
        qsizetype size = 0;
        for (int c = 0; c < columns; ++c) {
            // An Incoming points at SQLite's copy of the column, which holds only until the next
            // step, so the row is written before stepping again.
            readColumn(st.stmt, c + 1, incoming[c]);
            size += packedSize(incoming[c].size);
        }
        char* out = rows.appendRaw(size);
        for (const Incoming& in : std::as_const(incoming))
            out = writeCell(out, in.kind, in.bytes, in.size);
    }
    // Nothing of the record set is assigned before here, so a failed open keeps its former rows,
    // position and edit.
    if (rc != SQLITE_DONE) return fail(QStringLiteral("cannot read ") + table, sqliteError(h));

    m_connection = db.connectionName();
    m_databaseName = db.databaseName();
    m_table = table;
    m_fields = fields;
    m_rowIds = std::move(rowIds);
    m_rows = std::move(rows);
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

// Positions run from -1, before the first row, to the row count, past the last; MoveNext stops at
// the count and MovePrevious at -1.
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
    // With no rows the position becomes 0, which equals the count, so there is no current row.
    m_pos = m_rowIds.isEmpty() ? 0 : int(m_rowIds.size()) - 1;
}

void RecordSet::setPosition(int row) {
    CancelUpdate();
    // With three rows, setPosition(7) gives 3 and setPosition(-5) gives -1.
    m_pos = qBound(-1, row, int(m_rowIds.size()));
}

int RecordSet::columnOf(const QString& name) const {
    // Names compare without regard to case; the first match wins.
    for (int c = 0; c < m_fields.size(); ++c)
        if (m_fields[c].compare(name, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

RecordSet::Cell RecordSet::cellAt(int row, int column) const {
    Cell cell;
    // Out of range answers a default Cell.
    if (row < 0 || row >= m_rowIds.size() || column < 0 || column >= m_fields.size()) return cell;
    const char* p = m_rows.start(row);
    // Cells vary in length, so reaching column 5 unpacks six cells.
    for (int c = 0; c <= column; ++c)
        p = unpackCell(p, cell);
    return cell;
}

void RecordSet::cellsAt(int row, std::span<Cell> cells) const {
    // Every cell of the span is cleared first; only as many as both the span and the fields allow
    // are filled.
    std::fill(cells.begin(), cells.end(), Cell());
    if (row < 0 || row >= m_rowIds.size()) return;
    const qsizetype n = std::min(qsizetype(cells.size()), qsizetype(m_fields.size()));
    const char* p = m_rows.start(row);
    for (qsizetype c = 0; c < n; ++c)
        p = unpackCell(p, cells[c]);
}

QVariant RecordSet::valueAt(int row, int column) const {
    return cellValue(cellAt(row, column));
}

QString RecordSet::textAt(int row, int column) const {
    const Cell cell = cellAt(row, column);
    // Texts are read straight from their bytes: long lists call this for every cell.
    if (cell.kind == Cell::Text)
        return cell.bytes.isEmpty() ? QStringLiteral("")
                                    : fromSqliteText(cell.bytes.data(), cell.bytes.size());
    if (cell.kind == Cell::Null) return QString();
    return cellValue(cell).toString();
}

QVector<QVariant> RecordSet::rowValues(int row) const {
    // Expects a row in range: the position is not checked here.
    QVector<QVariant> values;
    values.reserve(m_fields.size());
    const char* p = m_rows.start(row);
    Cell cell;
    for (int c = 0; c < m_fields.size(); ++c) {
        p = unpackCell(p, cell);
        values.append(cellValue(cell));
    }
    return values;
}

qint64 RecordSet::rowIdAt(int row) const {
    // -1 for any row out of range, before the first and past the last included.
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

// The buffer starts with one invalid value per field and nothing touched, so an Update with
// nothing set inserts DEFAULT VALUES; the position stays until Update succeeds.
void RecordSet::AddNew() {
    if (!m_open) {
        fail(QStringLiteral("record set not open"));
        return;
    }
    m_mode = EditMode::Adding;
    m_editFault.clear();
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
    m_editFault.clear();
    // The buffer starts from the current row so reads during the edit see the fields not yet set;
    // the rowid is kept so Update finds the row again by it.
    m_buffer = rowValues(m_pos);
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
        // A row stored without it would be reported as stored.
        if (m_editFault.isEmpty()) m_editFault = m_error;
        return;
    }
    // A null QString is still text: only an empty QVariant stores Null.
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        m_buffer[c] = QVariant(QStringLiteral(""));
    else
        m_buffer[c] = value;
    m_touched[c] = true;
}

// Drops the edit only; the rows, the position and m_error are left as they are.
void RecordSet::CancelUpdate() {
    m_editFault.clear();
    m_mode = EditMode::None;
    m_buffer.clear();
    m_touched.clear();
    m_editRowId = -1;
}

QString RecordSet::rowMatchClause() const {
    // IS rather than = so a Null held value matches a Null in the table: fields a and b give rowid
    // = ? AND "a" IS ? AND "b" IS ?.
    QString clause = QStringLiteral("rowid = ?");
    for (const QString& f : m_fields)
        clause += QStringLiteral(" AND ") + quoted(f) + QStringLiteral(" IS ?");
    return clause;
}

QVariantList RecordSet::rowMatchValues(int row) const {
    // The rowid, then each field's value as held in memory, in the order rowMatchClause puts the
    // marks.
    QVariantList values;
    values.reserve(m_fields.size() + 1);
    values.append(m_rowIds[row]);
    for (const QVariant& v : rowValues(row))
        values.append(v);
    return values;
}

// Reads back what the table holds, so the row kept in memory is what a later row match compares
// with. False when there is no connection, the statement cannot be prepared or no row has that
// rowid.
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
    for (int c = 0; c < m_fields.size(); ++c) {
        Incoming in;
        // Here the columns count from 0, since this SELECT has no rowid; cellValue builds new
        // values, so they outlive the statement.
        readColumn(st.stmt, c, in);
        cells[c] = cellValue({in.kind, QByteArrayView(static_cast<const char*>(in.bytes), in.size)});
    }
    return true;
}

bool RecordSet::Update() {
    if (m_mode == EditMode::None) return fail(QStringLiteral("Update without AddNew or Edit"));
    if (!m_editFault.isEmpty()) return fail(m_editFault);
    QSqlDatabase db = connection();
    if (!db.isValid())
        return fail(QStringLiteral("database of ") + m_table + QStringLiteral(" no longer open"));

    QStringList columns;
    QVariantList values;
    // Only the fields set are written; the others keep the table's values, or its defaults on an
    // insert.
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
        // The new row is read back; when that fails, the values as set are kept instead.
        const qint64 id = sqlite3_last_insert_rowid(h);
        QVector<QVariant> stored;
        if (!readRow(id, stored)) stored = m_buffer;
        m_rowIds.append(id);
        // The new row goes at the end and becomes current, whatever the clause or order of the
        // query.
        m_rows.append(packRow(stored));
        m_pos = int(m_rowIds.size()) - 1;
        CancelUpdate();
        m_error.clear();
        return true;
    }

    const int row = int(m_rowIds.indexOf(m_editRowId));
    if (row < 0) return fail(QStringLiteral("edited row left the record set"));
    // An Edit with nothing set succeeds and writes nothing.
    if (columns.isEmpty()) {
        CancelUpdate();
        return true;
    }
    QStringList assignments;
    for (const QString& c : columns)
        assignments.append(c + QStringLiteral(" = ?"));
    // Setting "b" on rowid 7 of T runs UPDATE "T" SET "b" = ? WHERE rowid = ? AND "a" IS ? AND "b"
    // IS ? with the new b, 7, and the held a and b.
    const QSqlError error =
        runBound(h,
                 QStringLiteral("UPDATE ") + quoted(m_table) + QStringLiteral(" SET ") +
                     assignments.join(u',') + QStringLiteral(" WHERE ") + rowMatchClause(),
                 values + rowMatchValues(row));
    if (error.isValid()) return fail(QStringLiteral("cannot change ") + m_table, error);
    // No change means the held values no longer match the table; the row in memory is kept as it
    // was.
    if (sqlite3_changes(h) != 1)
        return fail(QStringLiteral("row of ") + m_table +
                    QStringLiteral(" was changed or deleted meanwhile"));
    QVector<QVariant> stored;
    if (!readRow(m_editRowId, stored)) {
        stored = m_buffer;
    }
    m_rows.replace(row, packRow(stored));
    CancelUpdate();
    m_error.clear();
    return true;
}

bool RecordSet::Delete() {
    // Any edit is dropped first, even when the delete then fails.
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
    // The position stays, so it now names the row that followed, or the end; the deleted bytes
    // stay unused in their chunk.
    m_rowIds.remove(m_pos);
    m_rows.at.remove(m_pos);
    m_error.clear();
    return true;
}

// Deletes the rows at the given positions in one transaction with one prepared statement, reset
// for each row. Positions out of range are skipped; a row whose held values no longer match the
// table stays, and that is not an error.
bool RecordSet::DeleteRows(const QVector<int>& rows) {
    CancelUpdate();
    if (!m_open) return fail(QStringLiteral("record set not open"));
    QSqlDatabase db = connection();
    if (!db.isValid())
        return fail(QStringLiteral("database of ") + m_table + QStringLiteral(" no longer open"));
    sqlite3* h = sqliteHandle(db);
    QVector<bool> gone(m_rowIds.size(), false);
    // BEGIN IMMEDIATE takes the write lock at once; when it fails, the error path below rolls back
    // and reports it.
    int rc = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        Statement st;
        const QByteArray sql =
            (QStringLiteral("DELETE FROM ") + quoted(m_table) + QStringLiteral(" WHERE ") + rowMatchClause())
                .toUtf8();
        rc = sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st.stmt, nullptr);
        std::vector<Cell> cells(size_t(m_fields.size()));
        for (const int row : rows) {
            if (rc != SQLITE_OK) break;
            if (row < 0 || row >= m_rowIds.size()) continue;
            // The cells are views into the chunks, bound without a copy and stepped before the
            // next row fills them again.
            cellsAt(row, cells);
            rc = sqlite3_bind_int64(st.stmt, 1, m_rowIds[row]);
            for (size_t c = 0; rc == SQLITE_OK && c < cells.size(); ++c)
                rc = bindCell(st.stmt, int(c) + 2, cells[c]);
            if (rc == SQLITE_OK) rc = sqlite3_step(st.stmt);
            if (rc == SQLITE_DONE) {
                gone[row] = sqlite3_changes(h) == 1;
                // The reset lets the same statement run for the next row, whose binds replace
                // these.
                rc = sqlite3_reset(st.stmt);
            }
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    // Any failure rolls the whole transaction back, so no row is deleted in the table and the rows
    // in memory stay as they were.
    if (rc != SQLITE_OK) {
        const QSqlError error = sqliteError(h);
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(QStringLiteral("cannot delete from ") + m_table, error);
    }
    QVector<qint64> rowIds;
    QVector<quint64> at;
    // The position moves back by the number of deleted rows before it: position 5 with rows 1 and
    // 3 deleted becomes 3. When the current row itself goes, the position names the next row kept.
    int pos = m_pos;
    for (int row = 0; row < gone.size(); ++row) {
        if (gone[row]) {
            if (row < m_pos) --pos;
            continue;
        }
        rowIds.append(m_rowIds[row]);
        at.append(m_rows.at[row]);
    }
    m_rowIds = std::move(rowIds);
    m_rows.at = std::move(at);
    m_pos = pos;
    m_error.clear();
    return true;
}

} // namespace platform
