#include "history/HistoryQueries.h"

#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "foundation/HistoryLines.h"
#include "foundation/Lists.h"
#include "platform/MessageBox.h"
#include "platform/SqliteText.h"
#include "platform/SqliteValues.h"
#include "platform/Text.h"

#include <QHash>
#include <QSqlQuery>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace history {

namespace {

constexpr int kLogKind = 3;

// A bound that the typed text gives, or nothing when it does not read.
struct Range {
    bool given = false;
    std::optional<qint64> low, high;
};

template <class Read> Range rangeOf(const QString& first, const QString& last, Read read) {
    Range r;
    if (first.isEmpty()) return r;
    r.given = true;
    r.low = read(first);
    r.high = last.isEmpty() ? r.low : read(last);
    return r;
}

void addRange(Query& q, const QString& expression, const Range& r) {
    if (!r.given) return;
    if (!r.low || !r.high) {
        // A bound that does not read selects nothing rather than everything.
        q.sql += QStringLiteral(" AND 0");
        return;
    }
    q.sql += QStringLiteral(" AND ") + expression + QStringLiteral(" BETWEEN ? AND ?");
    q.params << *r.low << *r.high;
}

void addEqual(Query& q, const QString& field, const QString& value) {
    if (value.isEmpty()) return;
    q.sql += QStringLiteral(" AND kxfold(") + field + QStringLiteral(") = ?");
    q.params << platform::foldCase(value);
}

} // namespace

Query historyQuery(const Criteria& c) {
    Query q;
    q.sql = QStringLiteral("SELECT rowid, * FROM Log WHERE 1");
    addEqual(q, QStringLiteral("Banco"), c.banco);
    addRange(q, QStringLiteral("kxdata(Data)"), rangeOf(c.dataInicial, c.dataFinal, [](const QString& t) {
                 const std::optional<int> d = platform::readLogDate(t);
                 return d ? std::optional<qint64>(*d) : std::nullopt;
             }));
    addRange(q, QStringLiteral("kxcentavos(V_CH)"),
             rangeOf(c.valorMinimo, c.valorMaximo,
                     [](const QString& t) { return platform::parseAmountCents(t); }));
    addEqual(q, QStringLiteral("Favor"), c.favorecido);
    addEqual(q, QStringLiteral("Local"), c.cidade);
    if (!c.comentario.isEmpty()) {
        q.sql += QStringLiteral(" AND (instr(kxfold(Comentario), ?) > 0 OR instr(kxfold(Comentario1), ?) > 0"
                                " OR instr(kxfold(Comentario2), ?) > 0)");
        const QString folded = platform::foldCase(c.comentario);
        q.params << folded << folded << folded;
    }
    q.sql += QStringLiteral(" ORDER BY rowid");
    return q;
}

QString chaveDaLinha(const QString& line) {
    return platform::trimBlanks(platform::mid(line, 129, 10));
}

QString bancoDaLinha(const QString& line) {
    return platform::mid(line, 19, 3);
}

bool linhaCancelada(const QString& line) {
    return line.startsWith(u'C');
}

std::optional<qint64> indexNumber(QByteArrayView key) {
    // Nearly every key is ten plain digits; anything else is read as a string would be.
    if (!key.isEmpty() && key.size() <= 18 &&
        std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        qint64 value = 0;
        for (const char c : key)
            value = value * 10 + (c - '0');
        return value;
    }
    bool ok = false;
    const qint64 value = QString::fromUtf8(key).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

void ListedKeys::reserve(qsizetype keys, qsizetype bytes) {
    m_ends.reserve(keys);
    m_bytes.reserve(bytes);
}

void ListedKeys::append(QByteArrayView utf8Key) {
    m_bytes.append(utf8Key);
    m_ends.append(m_bytes.size());
}

QByteArrayView ListedKeys::at(qsizetype i) const {
    const qsizetype start = i == 0 ? 0 : m_ends[i - 1];
    return QByteArrayView(m_bytes.constData() + start, m_ends[i] - start);
}

namespace {

// Eight ASCII letters at once with A-Z folded to a-z, as a number that orders like them.
quint64 foldedWord(const char* bytes) {
    constexpr quint64 ones = 0x0101010101010101ULL;
    quint64 w;
    std::memcpy(&w, bytes, sizeof w);
    // Bytes below 0x80: adding never carries into the next byte.
    const quint64 atLeastA = w + ones * (0x80 - 'A');
    const quint64 aboveZ = w + ones * (0x80 - 'Z' - 1);
    const quint64 upper = atLeastA & ~aboveZ & (ones * 0x80);
    return qFromBigEndian(w | (upper >> 2));
}

// Two packed ASCII lines as the history list orders them: letter by letter with A-Z
// folded, then exactly.
bool packedAsciiLess(const char* x, const char* y) {
    constexpr int width = HistoryLines::kWidth;
    int i = 0;
    for (; i + 8 <= width; i += 8) {
        const quint64 a = foldedWord(x + i);
        const quint64 b = foldedWord(y + i);
        if (a != b) return a < b;
    }
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; };
    for (; i < width; ++i) {
        const char a = lower(x[i]);
        const char b = lower(y[i]);
        if (a != b) return a < b;
    }
    return std::memcmp(x, y, width) < 0;
}

// The same for lines held as strings.
bool asciiLess(const QString& a, const QString& b) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    const auto* x = reinterpret_cast<const char16_t*>(a.constData());
    const auto* y = reinterpret_cast<const char16_t*>(b.constData());
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t lx = lower(x[i]);
        const char16_t ly = lower(y[i]);
        if (lx != ly) return lx < ly;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return QString::compare(a, b) < 0;
}

} // namespace

QVector<int> historyOrder(const HistoryLines& lines) {
    // listLineLess folds and normalises both texts at every comparison, too slow for a
    // million lines; two plain ASCII lines (nearly all of them) compare here letter by
    // letter with A-Z folded, which gives the same order.
    auto lineLess = [&lines](int a, int b) {
        if (!lines.isAscii(a) || !lines.isAscii(b)) return listLineLess(lines.line(a), lines.line(b));
        const char* x = lines.packed(a);
        const char* y = lines.packed(b);
        if (x && y) return packedAsciiLess(x, y);
        return asciiLess(lines.line(a), lines.line(b));
    };
    // Sorted by their first sixteen letters folded, kept beside each line so that most
    // comparisons never reach the lines themselves; equal lines keep their order.
    struct Entry {
        quint64 key[2];
        int line;
        bool keyed;
    };
    std::vector<Entry> entries(size_t(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        const char* bytes = lines.isAscii(i) ? lines.packed(i) : nullptr;
        entries[size_t(i)] =
            bytes ? Entry{{foldedWord(bytes), foldedWord(bytes + 8)}, i, true} : Entry{{0, 0}, i, false};
    }
    std::sort(entries.begin(), entries.end(), [&lineLess](const Entry& a, const Entry& b) {
        if (a.keyed && b.keyed && (a.key[0] != b.key[0] || a.key[1] != b.key[1]))
            return a.key[0] != b.key[0] ? a.key[0] < b.key[0] : a.key[1] < b.key[1];
        if (lineLess(a.line, b.line)) return true;
        if (lineLess(b.line, a.line)) return false;
        return a.line < b.line;
    });
    QVector<int> order;
    order.reserve(lines.size());
    for (const Entry& e : entries)
        order.append(e.line);
    return order;
}

void sortHistoryLines(QStringList& lines) {
    HistoryLines held;
    held.reserve(int(lines.size()));
    for (const QString& line : std::as_const(lines))
        held.append(line);
    QStringList sorted;
    sorted.reserve(lines.size());
    for (int i : historyOrder(held))
        sorted.append(lines[i]);
    lines = std::move(sorted);
}

namespace {

void tellCancelFailed() {
    MsgBox(QStringLiteral("Erro ao gravar o cancelamento no banco de dados!"), platform::vbCritical);
}

void tellNotLogged() {
    MsgBox(QStringLiteral("Cheque nao registrado!"), 0);
}

// RsLog as a lookup of the key leaves it; an empty key selects no row rather than all.
void holdRowsOf(const QString& key) {
    if (key.isEmpty())
        RsLog.open(BancoDados(), QStringLiteral("Log"), QStringLiteral("WHERE 0"));
    else
        LocalizaCodigo(key, kLogKind);
}

constexpr char kListedKeysType[] = "kx41-listed-keys";

// The listed keys a cancelling scan looks for, each marked once a row of it is met.
// Keys of ten digits, as the application writes every Index, are kept as numbers in
// order: the log's rows come mostly in Index order, so each is found a step or two on
// from the last one; any other key is looked up by its text.
class KeysMet {
public:
    void reserve(qsizetype keys) { m_numbers.reserve(size_t(keys)); }
    void insert(QByteArrayView key) {
        if (const auto n = number(key))
            m_numbers.push_back(*n);
        else
            m_others.insert(key, false);
    }
    // Once every key is in.
    void seal() {
        std::sort(m_numbers.begin(), m_numbers.end());
        m_numbers.erase(std::unique(m_numbers.begin(), m_numbers.end()), m_numbers.end());
        m_met.assign(m_numbers.size(), false);
    }
    // Whether a row of that Index is the first met of a listed key; it is marked met.
    bool meet(QByteArrayView key) {
        if (const auto n = number(key)) {
            if (m_next > 0 && m_numbers[m_next - 1] >= *n)
                m_next = size_t(std::lower_bound(m_numbers.begin(), m_numbers.end(), *n) - m_numbers.begin());
            // A few steps on, else a search of the rest: rows far out of order cost
            // a search each, never a walk.
            for (int step = 0; step < 8 && m_next < m_numbers.size() && m_numbers[m_next] < *n; ++step)
                ++m_next;
            if (m_next < m_numbers.size() && m_numbers[m_next] < *n)
                m_next = size_t(std::lower_bound(m_numbers.begin() + qsizetype(m_next), m_numbers.end(), *n) -
                                m_numbers.begin());
            if (m_next == m_numbers.size() || m_numbers[m_next] != *n || m_met[m_next]) return false;
            m_met[m_next++] = true;
            return true;
        }
        const auto it = m_others.find(key);
        if (it == m_others.end() || *it) return false;
        *it = true;
        return true;
    }
    bool met(QByteArrayView key) const {
        if (const auto n = number(key)) {
            const auto at = std::lower_bound(m_numbers.begin(), m_numbers.end(), *n);
            return at != m_numbers.end() && *at == *n && m_met[size_t(at - m_numbers.begin())];
        }
        return m_others.value(key, false);
    }

private:
    static std::optional<quint64> number(QByteArrayView key) {
        if (key.size() != 10) return std::nullopt;
        quint64 n = 0;
        for (const char c : key) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + quint64(c - '0');
        }
        return n;
    }

    std::vector<quint64> m_numbers;
    std::vector<bool> m_met;
    size_t m_next = 0;
    QHash<QByteArrayView, bool> m_others;
};

// kxlistada(keys, Index): 1 for the first row met of each listed key, so that of rows
// sharing a key only the first in the log's order is marked, as a lookup would find.
void listedFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* met = static_cast<KeysMet*>(sqlite3_value_pointer(argv[0], kListedKeysType));
    bool first = false;
    if (met && sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        first = met->meet(QByteArrayView(text, sqlite3_value_bytes(argv[1])));
    }
    sqlite3_result_int(ctx, first ? 1 : 0);
}

// Marks the listed rows in one statement; false when the database would not take it.
bool markListed(sqlite3* h, KeysMet& met, int& changed) {
    // A scan in the log's own order: the first row of a key is the one with the lowest rowid.
    static const char sql[] = "UPDATE Log NOT INDEXED SET StCancel = 'C' WHERE kxlistada(?1, \"Index\")";
    platform::SqliteStatement st;
    if (sqlite3_prepare_v2(h, sql, -1, &st.stmt, nullptr) != SQLITE_OK) {
        // Registered on a connection's first use: the connection is opened again now and then.
        if (sqlite3_create_function_v2(h, "kxlistada", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                       listedFunction, nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(h, sql, -1, &st.stmt, nullptr) != SQLITE_OK)
            return false;
    }
    if (sqlite3_bind_pointer(st.stmt, 1, &met, kListedKeysType, nullptr) != SQLITE_OK ||
        sqlite3_step(st.stmt) != SQLITE_DONE)
        return false;
    changed = sqlite3_changes(h);
    return true;
}

} // namespace

bool cancelLoggedChecks(const QStringList& keys) {
    QSqlDatabase db = BancoDados();
    if (!db.isOpen()) return false;
    // One transaction: a whole list cancelled row by row would wait on the disk each time.
    const bool inTransaction = db.transaction();
    QSqlQuery find(db);
    QSqlQuery mark(db);
    const bool prepared =
        find.prepare(QStringLiteral("SELECT rowid FROM Log WHERE \"Index\" = ? ORDER BY rowid LIMIT 1")) &&
        mark.prepare(QStringLiteral("UPDATE Log SET StCancel = ? WHERE rowid = ?"));
    bool written = false;
    bool failed = !prepared;
    for (const QString& key : keys) {
        if (failed) break;
        std::optional<qint64> rowId;
        if (!key.isEmpty()) {
            find.bindValue(0, key);
            if (!find.exec()) {
                failed = true;
                break;
            }
            if (find.next()) rowId = find.value(0).toLongLong();
            find.finish();
        }
        if (!rowId) {
            tellNotLogged();
            continue;
        }
        mark.bindValue(0, QStringLiteral("C"));
        mark.bindValue(1, *rowId);
        if (!mark.exec()) {
            failed = true;
            break;
        }
        written = true;
    }
    find.finish();
    mark.finish();
    if (inTransaction && !db.commit()) {
        db.rollback();
        written = false;
        failed = true;
    }
    if (failed) tellCancelFailed();
    if (!keys.isEmpty()) holdRowsOf(keys.last());
    return written;
}

bool cancelListedChecks(const ListedKeys& keys) {
    QSqlDatabase db = BancoDados();
    sqlite3* h = platform::sqliteHandle(db);
    if (!h) return false;
    KeysMet met;
    met.reserve(keys.size());
    qsizetype emptyKeys = 0;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys.at(i).isEmpty())
            ++emptyKeys;
        else
            met.insert(keys.at(i));
    }
    met.seal();
    // The log's record set may hold the whole log: let go of it before the scan rather
    // than hold both.
    RsLog.close();
    int changed = 0;
    const bool stored = markListed(h, met, changed);
    const QString lastKey = keys.size() ? QString::fromUtf8(keys.at(keys.size() - 1)) : QString();
    if (!stored) {
        tellCancelFailed();
        holdRowsOf(lastKey);
        return false;
    }
    // Every key met once: none is missing, and a million lookups are spared.
    if (emptyKeys > 0 || changed != keys.size()) {
        for (qsizetype i = 0; i < keys.size(); ++i)
            if (!met.met(keys.at(i))) tellNotLogged();
    }
    holdRowsOf(lastKey);
    return changed > 0;
}

bool deleteLoggedCheck(const QString& index) {
    // An empty key would select every row.
    if (index.isEmpty() || LocalizaCodigo(index, kLogKind) != 1) return false;
    RsLog.MoveFirst();
    return RsLog.Delete();
}

} // namespace history

void FiltraRelatorio(const QString& banco, const QString& dataInicial, const QString& dataFinal,
                     const QString& valorMinimo, const QString& valorMaximo, const QString& favorecido,
                     const QString& cidade, const QString& comentario) {
    const history::Query q = history::historyQuery(
        {banco, dataInicial, dataFinal, valorMinimo, valorMaximo, favorecido, cidade, comentario});
    if (!RsLog.openQuery(BancoDados(), QStringLiteral("Log"), q.sql, q.params)) return;
    CarregaLista(3);
}

void ListaRelatorio(const QString& banco, const QString& dataInicial, const QString& dataFinal,
                    const QString& valorMinimo, const QString& valorMaximo) {
    FiltraRelatorio(banco, dataInicial, dataFinal, valorMinimo, valorMaximo, QString(), QString(), QString());
}

void CancelaChequeLog(const QString& chave, const QString& operacao) {
    if (operacao.compare(QStringLiteral("C"), Qt::CaseInsensitive) != 0) {
        // Any other operation only looks the row up, as it always did.
        if (chave.isEmpty() || LocalizaCodigo(chave, 3) != 1)
            MsgBox(QStringLiteral("Cheque nao registrado!"), 0);
        return;
    }
    history::cancelLoggedChecks({chave});
}
