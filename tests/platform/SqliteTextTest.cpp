/*
 * Checks the text folding in platform/SqliteText. foldCase and compareNoCase treat upper and lower
 * case as equal, accented letters included, and treat a base letter plus a combining accent as the
 * composed letter, yet keep an accented letter apart from the plain one. Sorting puts accented
 * words beside their base letters. registerTextFolding installs the kxfold function and the
 * KXNOCASE collation on an open SQLite connection, and fromSqliteText turns stored UTF-8 back into
 * a QString without dropping a leading byte-order mark.
 */
#include "platform/SqliteText.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>

using namespace platform;

TEST(SqliteText, FoldsCaseOfAccentedLettersButKeepsTheAccents) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"É", "é", true},
        {"ÇÃO", "ção", true},
        {"José", "JOSÉ", true},
        {"e", "é", false},
        {"Edson", "Édson", false},
        {"ABC", "abc", true},
        {"e\u0301", "É", true}, // base letter plus combining
                                // accent
        {"abc", "abd", false},
    };
    for (const auto& c : cases) {
        // The literals are UTF-8 source bytes, so they are decoded with fromUtf8 rather than the
        // default conversion.
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(foldCase(a) == foldCase(b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(compareNoCase(a, b) == 0, c.equal) << c.a << " / " << c.b;
    }
}

TEST(SqliteText, OrderKeepsAccentedLettersBesideTheirBaseLetters) {
    QStringList names = {"Zé", "édson", "Edson", "abel", "Ábaco", "ELIO"};
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return compareNoCase(a, b) < 0; });
    // Words are compared letter by letter on their base letters first, so Ábaco comes before abel;
    // when only an accent differs, the plain word comes first, as with Edson before édson.
    EXPECT_EQ(names, QStringList({"Ábaco", "abel", "Edson", "édson", "ELIO", "Zé"}));
}

TEST(SqliteText, CollationAndFunctionOnAConnection) {
    const QString name = QStringLiteral("sqlitetext-test");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        // Registration needs an open connection; see RefusesAConnectionThatIsNotOpen.
        ASSERT_TRUE(registerTextFolding(db));
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec(QString::fromUtf8("SELECT kxfold('ÉDSON Ç'), kxfold(NULL) IS NULL, kxfold('ABC'), "
                                     "'ÉDSON' = 'édson' COLLATE KXNOCASE, 'e' = 'é' COLLATE KXNOCASE")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QString::fromUtf8("édson ç"));
        EXPECT_EQ(q.value(1).toInt(), 1);
        EXPECT_EQ(q.value(2).toString(), "abc");
        EXPECT_EQ(q.value(3).toInt(), 1);
        // 'e' and 'é' differ under KXNOCASE, just as in foldCase.
        EXPECT_EQ(q.value(4).toInt(), 0);

        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE t (n TEXT)")));
        for (const char* n : {"Zé", "élio", "Edson", "abel", "ÉDSON", "Ábaco", "bob"}) {
            q.prepare(QStringLiteral("INSERT INTO t VALUES (?)"));
            q.addBindValue(QString::fromUtf8(n));
            ASSERT_TRUE(q.exec());
        }
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT n FROM t ORDER BY n COLLATE KXNOCASE")));
        QStringList sorted;
        while (q.next())
            sorted.append(q.value(0).toString());
        // The SQL collation gives the same order as compareNoCase; Edson and ÉDSON fold to
        // different texts, so the plain one sorts first.
        EXPECT_EQ(sorted, QStringList({"Ábaco", "abel", "bob", "Edson", "ÉDSON", "élio", "Zé"}));
    }
    QSqlDatabase::removeDatabase(name);
}

TEST(SqliteText, RefusesAConnectionThatIsNotOpen) {
    EXPECT_FALSE(registerTextFolding(QSqlDatabase()));
}

TEST(SqliteText, StoredTextKeepsALeadingByteOrderMark) {
    const QByteArray feff("\xEF\xBB\xBF"), fffe("\xEF\xBF\xBE");
    // Reads the given bytes as stored SQLite text, using the size so that nothing depends on a
    // terminator.
    auto read = [](const QByteArray& utf8) { return fromSqliteText(utf8.constData(), utf8.size()); };
    const QString mark(QChar(0xFEFF));
    EXPECT_EQ(read(feff + "Ana"), mark + "Ana");
    EXPECT_EQ(read(feff + feff), mark + mark);
    EXPECT_EQ(read(fffe + "A"), QString(QChar(0xFFFE)) + "A");
    EXPECT_EQ(read("Jo\xC3\xA3o"), QString::fromUtf8("João"));
    // The kept mark is an ordinary character, so it takes part in comparisons.
    EXPECT_NE(compareNoCase(mark + "ana", "ANA"), 0);
}
