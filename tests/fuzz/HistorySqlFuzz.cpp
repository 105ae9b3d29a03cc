// The SQL functions the history's queries run over the log: kxdata, kxcentavos, and the
// text folding (kxfold and the KXNOCASE collation) they compare texts with.
// Input: two texts split at the first line break, given to SQLite as they are, bytes
// that are no UTF-8 included.
#include "FuzzSupport.h"
#include "platform/SqliteText.h"
#include "platform/SqliteValues.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <sqlite3.h>

namespace {

sqlite3* g_db = nullptr;
sqlite3_stmt* g_select = nullptr;

template <class T> std::optional<T> column(sqlite3_stmt* st, int c) {
    if (sqlite3_column_type(st, c) == SQLITE_NULL) return std::nullopt;
    return T(sqlite3_column_int64(st, c));
}

int sign(int v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open() || !platform::registerTextFolding(db) || !platform::registerValueFunctions(db))
        std::abort();
    g_db = platform::sqliteHandle(db);
    const char* sql = "SELECT kxdata(?1), kxcentavos(?1), kxfold(?1), ?1 = ?2 COLLATE KXNOCASE, "
                      "?1 < ?2 COLLATE KXNOCASE, ?2 < ?1 COLLATE KXNOCASE, kxcentavos(?3)";
    if (sqlite3_prepare_v2(g_db, sql, -1, &g_select, nullptr) != SQLITE_OK) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = bytes.indexOf('\n');
    const QByteArray a = cut < 0 ? bytes : bytes.left(cut);
    const QByteArray b = cut < 0 ? QByteArray() : bytes.mid(cut + 1);
    const QString textA = platform::fromSqliteText(a.constData(), a.size());
    const QString textB = platform::fromSqliteText(b.constData(), b.size());
    const QString& input = textA;

    quint64 bits = 0;
    for (char c : a.left(8))
        bits = bits << 8 | quint8(c);
    const qint64 number = qint64(bits);
    sqlite3_reset(g_select);
    sqlite3_bind_text(g_select, 1, a.constData(), int(a.size()), SQLITE_STATIC);
    sqlite3_bind_text(g_select, 2, b.constData(), int(b.size()), SQLITE_STATIC);
    sqlite3_bind_int64(g_select, 3, number);
    FUZZ_CHECK(sqlite3_step(g_select) == SQLITE_ROW, input);

    // Each function answers what the history's own readers make of the text.
    FUZZ_EQUAL(column<int>(g_select, 0), platform::readLogDate(textA), input);
    FUZZ_EQUAL(column<qint64>(g_select, 1), platform::parseAmountCents(textA), input);
    FUZZ_EQUAL(column<qint64>(g_select, 6), platform::parseAmountCents(QString::number(number)), input);
    const auto* folded = reinterpret_cast<const char*>(sqlite3_column_text(g_select, 2));
    FUZZ_EQUAL(platform::fromSqliteText(folded, sqlite3_column_bytes(g_select, 2)), platform::foldCase(textA),
               input);

    // The collation: equal exactly when folded alike, an order the same both ways.
    const bool equal = sqlite3_column_int(g_select, 3) == 1;
    const bool less = sqlite3_column_int(g_select, 4) == 1;
    const bool greater = sqlite3_column_int(g_select, 5) == 1;
    FUZZ_EQUAL(equal, platform::foldCase(textA) == platform::foldCase(textB), input);
    FUZZ_EQUAL(int(less) + int(greater) + int(equal), 1, input);
    FUZZ_EQUAL(sign(platform::compareNoCase(textA, textB)), greater ? 1 : (less ? -1 : 0), input);
    return 0;
}
