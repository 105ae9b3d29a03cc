// The empty database shipped with the application holds the tables the program reads
// and writes, with exactly their fields; the program itself creates none.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <map>

namespace {

// Appends the numbers 1 through count to the prefix, so numbered("L", 5) gives L1 to L5, and a
// count of zero or less gives an empty list.
QStringList numbered(const QString& prefix, int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out.append(prefix + QString::number(i));
    return out;
}

// Built once, on the first call. The std::map keeps its keys sorted by QString's comparison, so
// iterating yields Bancos, Cidade, Favorecido, Log, Script, Transferencia. For these ASCII names
// that matches sqlite's ORDER BY name. Each field list keeps its declared order, so Bancos expects
// 2 + 5 + 8 = 15 fields.
const std::map<QString, QStringList>& expectedTables() {
    static const std::map<QString, QStringList> tables = {
        {"Bancos", QStringList{"Codigo", "Nome"} + numbered("L", 5) + numbered("C", 8)},
        {"Transferencia", QStringList{"Codigo", "Nome"} + numbered("L", 7) + numbered("C", 7)},
        {"Cidade", {"Codigo", "Nome"}},
        {"Favorecido", {"Codigo", "Nome"}},
        {"Script", QStringList{"Codigo", "Nome"} + numbered("l", 8) + numbered("c", 11)},
        {"Log",
         {"Comentario", "Comentario1", "Comentario2", "StCancel", "Codigo", "Banco", "V_CH", "Favor", "Local",
          "Data", "Index", "NRCH"}},
    };
    return tables;
}

class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A named connection keeps clear of the default one, and the read-only option stops any
        // test from changing the shipped file.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(QStringLiteral(KX41_EMPTY_DB));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        ASSERT_TRUE(db.open());
    }
    // Each test body's queries and db() copies are gone by now, so the connection can be dropped
    // without still being in use.
    void TearDown() override { QSqlDatabase::removeDatabase(kName); }
    // Passing false returns the connection SetUp opened, without trying to open it again.
    static QSqlDatabase db() { return QSqlDatabase::database(kName, false); }
    static inline const QString kName = QStringLiteral("schema-test");
};

} // namespace

TEST_F(SchemaTest, HoldsTheSixTablesAndNothingElse) {
    QSqlQuery q(db());
    // Any extra table sqlite keeps in sqlite_master, such as one it makes for itself, would also
    // break the equality below.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")));
    QStringList tables;
    while (q.next())
        tables.append(q.value(0).toString());
    QStringList expected;
    for (const auto& [name, fields] : expectedTables())
        expected.append(name);
    EXPECT_EQ(tables, expected);
}

TEST_F(SchemaTest, EachTableHasExactlyItsTextFieldsInOrder) {
    for (const auto& [table, fields] : expectedTables()) {
        SCOPED_TRACE(table.toStdString());
        QSqlQuery q(db());
        // table_info returns one row per column with its name at index 1 and its declared type at
        // index 2.
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)));
        QStringList names;
        while (q.next()) {
            names.append(q.value(1).toString());
            EXPECT_EQ(q.value(2).toString(), "TEXT") << q.value(1).toString().toStdString();
        }
        EXPECT_EQ(names, fields);
    }
}

TEST_F(SchemaTest, IsEmpty) {
    for (const auto& [table, fields] : expectedTables()) {
        QSqlQuery q(db());
        // count(*) always returns exactly one row, even for an empty table.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0) << table.toStdString();
    }
}
