#pragma once
// Text comparison that ignores case for accented letters too, on a SQLite connection.
// SQLite's own NOCASE folds only A-Z, so "ÉDSON" and "édson" would differ there.
#include <QSqlDatabase>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The SQLite handle under an open QSQLITE connection, or nullptr.
sqlite3* sqliteHandle(const QSqlDatabase& db);

// A prepared statement, finalised when it goes.
struct SqliteStatement {
    sqlite3_stmt* stmt = nullptr;
    SqliteStatement() = default;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();
};

// A text as SQLite holds it, UTF-8, read with any leading U+FEFF kept: QString::fromUtf8
// takes one for a byte-order mark and drops it.
QString fromSqliteText(const char* bytes, qsizetype size);

// Case folding only: "É" equals "é", but "e" never equals "é".
QString foldCase(const QString& text);

// The order behind the KXNOCASE collation: letters with and without accents sort
// together ("Édson" beside "Edson", not after "Z"), case is ignored, and two texts
// compare equal exactly when foldCase makes them equal.
int compareNoCase(const QString& a, const QString& b);

// The two texts behind compareNoCase, for a text compared many times: its folded letters
// without their accents, then its folded text. Comparing base and then folded with
// QString::compare gives the sign of compareNoCase.
struct NoCaseKey {
    QString base;
    QString folded;
};
NoCaseKey noCaseKey(const QString& text);
// The first units of noCaseKey(text).base, at most size of them, into out; answers how
// many. Cheap where the whole key is not needed: no text is built for most texts.
qsizetype noCaseBasePrefix(const QString& text, char16_t* out, qsizetype size);

// Registers on an open QSQLITE connection the collation KXNOCASE and the SQL
// function kxfold(text), which answers foldCase of its argument (NULL stays NULL).
// Answers false when the connection is not an open SQLite one.
bool registerTextFolding(const QSqlDatabase& db);

} // namespace platform
