#pragma once
// Text comparison that ignores case for accented letters too, on a SQLite connection.
// SQLite's own NOCASE folds only A-Z, so "ÉDSON" and "édson" would differ there.
#include <QSqlDatabase>
#include <QString>

struct sqlite3;

namespace platform {

// The SQLite handle under an open QSQLITE connection, or nullptr.
sqlite3* sqliteHandle(const QSqlDatabase& db);

// A text as SQLite holds it, UTF-8, read with any leading U+FEFF kept: QString::fromUtf8
// takes one for a byte-order mark and drops it.
QString fromSqliteText(const char* bytes, qsizetype size);

// Case folding only: "É" equals "é", but "e" never equals "é".
QString foldCase(const QString& text);

// The order behind the KXNOCASE collation: letters with and without accents sort
// together ("Édson" beside "Edson", not after "Z"), case is ignored, and two texts
// compare equal exactly when foldCase makes them equal.
int compareNoCase(const QString& a, const QString& b);

// Registers on an open QSQLITE connection the collation KXNOCASE and the SQL
// function kxfold(text), which answers foldCase of its argument (NULL stays NULL).
// Answers false when the connection is not an open SQLite one.
bool registerTextFolding(const QSqlDatabase& db);

} // namespace platform
