#include "platform/SqliteText.h"

#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace platform {

namespace {

bool isAscii(const char* bytes, int n) {
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
    return true;
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// Folded text with its accents taken off, the first key of the order.
QString baseLetters(const QString& folded) {
    const QString decomposed = folded.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) out += c;
    return out;
}

int sign(int v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

int collate(void*, int n1, const void* p1, int n2, const void* p2) {
    const auto* a = static_cast<const char*>(p1);
    const auto* b = static_cast<const char*>(p2);
    if (isAscii(a, n1) && isAscii(b, n2)) {
        // Same answer as the general path, without building strings per comparison.
        const int n = qMin(n1, n2);
        for (int i = 0; i < n; ++i) {
            const char x = asciiLower(a[i]);
            const char y = asciiLower(b[i]);
            if (x != y) return x < y ? -1 : 1;
        }
        return sign(n1 - n2);
    }
    return compareNoCase(fromSqliteText(a, n1), fromSqliteText(b, n2));
}

void foldFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    if (!text) {
        sqlite3_result_null(ctx);
        return;
    }
    if (isAscii(text, n)) {
        // Most texts (codes, dates) have no capital to fold: answered as they are, uncopied.
        if (std::none_of(text, text + n, [](char c) { return c >= 'A' && c <= 'Z'; })) {
            sqlite3_result_value(ctx, argv[0]);
            return;
        }
        QByteArray lower(text, n);
        for (char& c : lower)
            c = asciiLower(c);
        sqlite3_result_text(ctx, lower.constData(), int(lower.size()), SQLITE_TRANSIENT);
        return;
    }
    const QByteArray folded = foldCase(fromSqliteText(text, n)).toUtf8();
    sqlite3_result_text(ctx, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

QString fromSqliteText(const char* bytes, qsizetype size) {
    static constexpr char kMark[] = "\xEF\xBB\xBF";
    qsizetype marks = 0;
    while (size - 3 * marks >= 3 && std::memcmp(bytes + 3 * marks, kMark, 3) == 0)
        ++marks;
    if (marks == 0) return QString::fromUtf8(bytes, size);
    return QString(marks, QChar(0xFEFF)) + QString::fromUtf8(bytes + 3 * marks, size - 3 * marks);
}

QString foldCase(const QString& text) {
    // Composed form first, so that a letter typed as base + accent folds like the
    // single accented letter.
    return text.normalized(QString::NormalizationForm_C).toCaseFolded();
}

int compareNoCase(const QString& a, const QString& b) {
    const QString fa = foldCase(a);
    const QString fb = foldCase(b);
    if (fa == fb) return 0;
    const int byBase = sign(QString::compare(baseLetters(fa), baseLetters(fb)));
    if (byBase != 0) return byBase;
    return sign(QString::compare(fa, fb));
}

sqlite3* sqliteHandle(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver()) return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

bool registerTextFolding(const QSqlDatabase& db) {
    sqlite3* h = sqliteHandle(db);
    if (!h) return false;
    if (sqlite3_create_collation_v2(h, "KXNOCASE", SQLITE_UTF8, nullptr, collate, nullptr) != SQLITE_OK)
        return false;
    return sqlite3_create_function_v2(h, "kxfold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      foldFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace platform
