#include "platform/SqliteText.h"

#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <array>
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

// Composed form first, so that a letter typed as base + accent folds like the single
// accented letter.
QString foldAnyText(const QString& text) {
    return text.normalized(QString::NormalizationForm_C).toCaseFolded();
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

// Below U+0300 no character combines with the one beside it, so a text made of them
// folds, and loses its accents, character by character: the same results as the
// normalising functions above, read from a table instead of worked out every time.
constexpr char16_t kTabledEnd = 0x300;

struct TabledChar {
    char16_t folded[4];
    char16_t base[4];
    quint8 foldedSize;
    quint8 baseSize;
    bool fits; // its results fit here; a text holding one that does not is worked out
};

const TabledChar* tabledChars() {
    static const auto table = [] {
        std::array<TabledChar, kTabledEnd> t{};
        for (char16_t c = 0; c < kTabledEnd; ++c) {
            const QString folded = foldAnyText(QString(QChar(c)));
            const QString base = baseLetters(folded);
            TabledChar& e = t[c];
            e.fits = folded.size() <= 4 && base.size() <= 4;
            if (!e.fits) continue;
            e.foldedSize = quint8(folded.size());
            e.baseSize = quint8(base.size());
            std::copy_n(reinterpret_cast<const char16_t*>(folded.utf16()), folded.size(), e.folded);
            std::copy_n(reinterpret_cast<const char16_t*>(base.utf16()), base.size(), e.base);
        }
        return t;
    }();
    return table.data();
}

bool isTabled(const QString& text) {
    const TabledChar* table = tabledChars();
    return std::all_of(text.cbegin(), text.cend(),
                       [table](QChar c) { return c.unicode() < kTabledEnd && table[c.unicode()].fits; });
}

// The folded (or, with base, the accentless) text of a tabled one.
QString fromTable(const QString& text, bool base) {
    const TabledChar* table = tabledChars();
    const auto* in = reinterpret_cast<const char16_t*>(text.utf16());
    qsizetype size = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        size += base ? table[in[i]].baseSize : table[in[i]].foldedSize;
    QString out(size, Qt::Uninitialized);
    auto* at = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const TabledChar& c = table[in[i]];
        at = base ? std::copy_n(c.base, c.baseSize, at) : std::copy_n(c.folded, c.foldedSize, at);
    }
    return out;
}

int sign(int v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// The characters of a text held as UTF-16, or as UTF-8 the way SQLite hands it over.
struct Utf16Chars {
    const char16_t* at;
    const char16_t* end;
    // The next character, -1 at the end.
    int next() { return at == end ? -1 : *at++; }
};

struct Utf8Chars {
    const unsigned char* at;
    const unsigned char* end;
    // The next character, -1 at the end; a sequence that does not encode one below
    // U+0300 reads as kTabledEnd, which no table holds.
    int next() {
        if (at == end) return -1;
        if (*at < 0x80) return *at++;
        if (*at >= 0xC2 && *at <= 0xCB && end - at >= 2 && (at[1] & 0xC0) == 0x80) {
            const int c = (at[0] & 0x1F) << 6 | (at[1] & 0x3F);
            at += 2;
            return c;
        }
        at = end;
        return kTabledEnd;
    }
};

template <class Chars> bool allTabled(Chars chars, const TabledChar* table) {
    for (int c = chars.next(); c >= 0; c = chars.next())
        if (c >= kTabledEnd || !table[c].fits) return false;
    return true;
}

// The units of a tabled text's folded or accentless form, one at a time.
template <class Chars> class TabledUnits {
public:
    TabledUnits(Chars chars, const TabledChar* table, bool base)
        : m_chars(chars), m_table(table), m_base(base) {}
    // The next unit, -1 at the end.
    int next() {
        while (m_left == 0) {
            const int c = m_chars.next();
            if (c < 0) return -1;
            const TabledChar& t = m_table[c];
            m_unit = m_base ? t.base : t.folded;
            m_left = m_base ? t.baseSize : t.foldedSize;
        }
        --m_left;
        return *m_unit++;
    }

private:
    Chars m_chars;
    const TabledChar* m_table;
    bool m_base;
    const char16_t* m_unit = nullptr;
    int m_left = 0;
};

// compareNoCase of two tabled texts, unit by unit, without building either form.
template <class Chars> int compareTabled(Chars a, Chars b, const TabledChar* table) {
    for (const bool base : {true, false}) {
        TabledUnits<Chars> x(a, table, base), y(b, table, base);
        for (;;) {
            const int u = x.next();
            const int v = y.next();
            if (u != v) return u < v ? -1 : 1;
            if (u < 0) break;
        }
    }
    return 0;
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
    const Utf8Chars x{reinterpret_cast<const unsigned char*>(a),
                      reinterpret_cast<const unsigned char*>(a) + n1};
    const Utf8Chars y{reinterpret_cast<const unsigned char*>(b),
                      reinterpret_cast<const unsigned char*>(b) + n2};
    const TabledChar* table = tabledChars();
    if (allTabled(x, table) && allTabled(y, table)) return compareTabled(x, y, table);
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
    const Utf8Chars chars{reinterpret_cast<const unsigned char*>(text),
                          reinterpret_cast<const unsigned char*>(text) + n};
    const TabledChar* table = tabledChars();
    if (allTabled(chars, table)) {
        // Folded unit by unit into UTF-8 (no such unit is a surrogate), without a QString.
        QByteArray folded;
        folded.reserve(2 * n);
        TabledUnits<Utf8Chars> units(chars, table, false);
        for (int u = units.next(); u >= 0; u = units.next()) {
            if (u < 0x80) {
                folded += char(u);
            } else if (u < 0x800) {
                folded += char(0xC0 | u >> 6);
                folded += char(0x80 | (u & 0x3F));
            } else {
                folded += char(0xE0 | u >> 12);
                folded += char(0x80 | (u >> 6 & 0x3F));
                folded += char(0x80 | (u & 0x3F));
            }
        }
        sqlite3_result_text(ctx, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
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
    return isTabled(text) ? fromTable(text, false) : foldAnyText(text);
}

NoCaseKey noCaseKey(const QString& text) {
    if (isTabled(text)) return {fromTable(text, true), fromTable(text, false)};
    QString folded = foldAnyText(text);
    return {baseLetters(folded), std::move(folded)};
}

qsizetype noCaseBasePrefix(const QString& text, char16_t* out, qsizetype size) {
    if (!isTabled(text)) {
        const QString base = noCaseKey(text).base;
        const qsizetype n = std::min(size, base.size());
        std::copy_n(reinterpret_cast<const char16_t*>(base.utf16()), n, out);
        return n;
    }
    const TabledChar* table = tabledChars();
    qsizetype n = 0;
    for (const QChar c : text) {
        const TabledChar& t = table[c.unicode()];
        for (qsizetype i = 0; i < t.baseSize; ++i) {
            if (n == size) return n;
            out[n++] = t.base[i];
        }
    }
    return n;
}

int compareNoCase(const QString& a, const QString& b) {
    const TabledChar* table = tabledChars();
    if (isTabled(a) && isTabled(b)) {
        const auto chars = [](const QString& s) {
            const auto* at = reinterpret_cast<const char16_t*>(s.utf16());
            return Utf16Chars{at, at + s.size()};
        };
        return compareTabled(chars(a), chars(b), table);
    }
    const NoCaseKey ka = noCaseKey(a);
    const NoCaseKey kb = noCaseKey(b);
    if (ka.folded == kb.folded) return 0;
    const int byBase = sign(QString::compare(ka.base, kb.base));
    if (byBase != 0) return byBase;
    return sign(QString::compare(ka.folded, kb.folded));
}

sqlite3* sqliteHandle(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver()) return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt);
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
