/*
 * Exercises platform::RecordSet against the SQLite file that AppFixture sets up. The tests cover
 * opening a table or a one-table query, reading cells by field name regardless of case, moving the
 * cursor, and writing back through Edit or AddNew, setField and Update, or through Delete. SetUp
 * registers a named Qt connection over KX41.MDB and seeds four Favorecido rows, the third with a
 * Null Nome; TearDown removes that connection before the fixture's own teardown. tableRows reads
 * the table directly in rowid order, so what a record set holds and what was stored are checked
 * separately. Several tests put two record sets on one connection to show that writes reach the
 * row that was read, even after other rows were deleted or a row id was reused.
 */
#include "platform/RecordSet.h"
#include "platform/SqliteText.h"
#include "support/AppFixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using platform::RecordSet;

namespace {

// SetUp, TearDown and db() must all use this one name, or removeDatabase would leave the
// connection registered.
const QString kTestConnection = QStringLiteral("recordset-test");

// Reads column name through its index from columnOf for every held row, in the record set's own
// order; for the filtered open in FailedOpenLeavesTheRecordSetAsItWas this gives just {"Bruno"}.
QStringList column(const RecordSet& rs, const QString& name) {
    QStringList out;
    const int c = rs.columnOf(name);
    for (int r = 0; r < rs.RecordCount(); ++r)
        out.append(rs.textAt(r, c));
    return out;
}

} // namespace

class RecordSetTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        {
            // The local handle lives inside its own braces so that no QSqlDatabase copy outlives
            // SetUp, which Qt requires before removeDatabase runs in TearDown.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kTestConnection);
            db.setDatabaseName(path(QStringLiteral("KX41.MDB")));
            ASSERT_TRUE(db.open());
        }
        // The rows get rowids 1 to 4 in this order; the Null Nome on 00003 is what the isNull and
        // DeleteRows checks rely on.
        for (const char* row : {"'00001', 'Ana'", "'00002', 'Bruno'", "'00003', NULL", "'00004', 'Dora'"})
            sql(QStringLiteral("INSERT INTO Favorecido (Codigo, Nome) VALUES (%1)").arg(QLatin1String(row)));
    }
    void TearDown() override {
        QSqlDatabase::removeDatabase(kTestConnection);
        AppFixture::TearDown();
    }
    // Passing false returns the registered connection without opening it, so a test that closed or
    // repointed it sees that state.
    static QSqlDatabase db() { return QSqlDatabase::database(kTestConnection, false); }

    // Codigo/Nome pairs of Favorecido as the table holds them, in table order.
    QStringList tableRows() const {
        // ifnull turns a Null Nome into the marker "<null>", so a Null and an empty text differ in
        // the comparisons.
        QSqlQuery q(db());
        EXPECT_TRUE(
            q.exec(QStringLiteral("SELECT Codigo, ifnull(Nome, '<null>') FROM Favorecido ORDER BY rowid")));
        QStringList rows;
        while (q.next())
            rows.append(q.value(0).toString() + u'=' + q.value(1).toString());
        return rows;
    }
};

TEST_F(RecordSetTest, HoldsRowsInOrderWithFieldsFoundIgnoringCase) {
    RecordSet rs;
    // The clause is used as given after the table, so this holds rows in rowid order: 00001 to
    // 00004.
    ASSERT_TRUE(rs.open(db(), QStringLiteral("Favorecido"), QStringLiteral("ORDER BY rowid")));
    EXPECT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs.fieldNames(), QStringList({"Codigo", "Nome"}));
    EXPECT_EQ(rs.field("codigo"), "00001");
    EXPECT_EQ(rs.field("NOME"), "Ana");
    // A name the table lacks reads as empty text rather than failing.
    EXPECT_EQ(rs.field("Missing"), "");
    rs.MoveNext();
    // Two moves from the first row land on 00003, the row seeded with a Null Nome.
    rs.MoveNext();
    EXPECT_EQ(rs.field("Nome"), "") << "a Null reads as empty text";
    EXPECT_TRUE(rs.isNull("Nome"));
    EXPECT_FALSE(rs.isNull("Codigo"));
    rs.MoveLast();
    EXPECT_EQ(rs.field("Codigo"), "00004");
    rs.MoveNext();
    EXPECT_TRUE(rs.isEOF());
    // Past the last row there is no current record, so every field reads empty.
    EXPECT_EQ(rs.field("Codigo"), "");
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.isBOF());
}

TEST_F(RecordSetTest, EmptyResultIsBothBofAndEof) {
    RecordSet rs;
    // SetUp leaves Cidade empty, so the field names here come from the table itself and not from
    // any row.
    ASSERT_TRUE(rs.open(db(), QStringLiteral("Cidade")));
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.isBOF());
    EXPECT_TRUE(rs.isEOF());
    EXPECT_EQ(rs.fieldNames(), QStringList({"Codigo", "Nome"})) << "fields known without rows";
}

TEST_F(RecordSetTest, FailedOpenLeavesTheRecordSetAsItWas) {
    RecordSet rs;
    // The value list binds "00002" to the ? placeholder; this open's result must survive the two
    // failing opens below.
    ASSERT_TRUE(rs.open(db(), QStringLiteral("Favorecido"), QStringLiteral("WHERE Codigo = ?"), {"00002"}));
    EXPECT_FALSE(rs.open(db(), QStringLiteral("NoSuchTable")));
    EXPECT_FALSE(rs.lastError().isEmpty());
    // A default-constructed QSqlDatabase is not a usable connection, so this open fails as well.
    EXPECT_FALSE(rs.open(QSqlDatabase(), QStringLiteral("Favorecido")));
    EXPECT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.table(), "Favorecido");
    EXPECT_EQ(column(rs, "Nome"), QStringList({"Bruno"}));
}

TEST_F(RecordSetTest, OpenQueryTakesAnySelectOfOneTableWithItsRowId) {
    RecordSet rs;
    // The select brings rowid beside the fields; Codigo > 00002 in descending order gives 00004
    // then 00003.
    ASSERT_TRUE(rs.openQuery(
        db(), QStringLiteral("Favorecido"),
        QStringLiteral("SELECT rowid, * FROM Favorecido WHERE Codigo > ? ORDER BY Codigo DESC"), {"00002"}));
    EXPECT_EQ(column(rs, "Codigo"), QStringList({"00004", "00003"}));
    // The current row after the open is the first of the result, 00004, which has rowid 4 and so
    // is last in tableRows.
    rs.Edit();
    rs.setField("Nome", "Dora Maria");
    ASSERT_TRUE(rs.Update()) << rs.lastError().toStdString();
    EXPECT_EQ(tableRows().last(), "00004=Dora Maria");
}

TEST_F(RecordSetTest, CloseFailsWhenNotOpen) {
    RecordSet rs;
    // Nothing is open yet, so close reports false; the same holds again after a successful close.
    EXPECT_FALSE(rs.close());
    ASSERT_TRUE(rs.open(db(), QStringLiteral("Favorecido")));
    EXPECT_TRUE(rs.close());
    EXPECT_FALSE(rs.isOpen());
    // Closing drops the held rows as well as the open state.
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_FALSE(rs.close());
}

TEST_F(RecordSetTest, AddNewAppendsTheStoredRowAsCurrent) {
    RecordSet rs;
    // The record set holds only 00002 before the add.
    ASSERT_TRUE(rs.open(db(), QStringLiteral("Favorecido"), QStringLiteral("WHERE Codigo = ?"), {"00002"}));
    rs.AddNew();
    // setField finds the field regardless of case, just as field does.
    rs.setField("codigo", "00009");
    rs.setField("Nome", "Zélia");
    EXPECT_EQ(rs.field("Nome"), "Zélia") << "the edit buffer reads back before Update";
    ASSERT_TRUE(rs.Update()) << rs.lastError().toStdString();
    EXPECT_EQ(rs.RecordCount(), 2);
    // The stored row is appended after the held row: position 1 of 2, carrying the row id SQLite
    // gave it.
    EXPECT_EQ(rs.position(), 1);
    EXPECT_EQ(rs.field("Codigo"), "00009");
    EXPECT_GT(rs.rowId(), 0);
    EXPECT_EQ(tableRows().last(), "00009=Zélia");
}

// A field the table lacks (a log of another make, a renamed column) fails the store
// instead of writing the row without it; the next edit starts clean.
TEST_F(RecordSetTest, FieldTheTableLacksFailsTheStore) {
    RecordSet rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("Favorecido"), QStringLiteral("ORDER BY rowid")));
    const QStringList before = tableRows();
    rs.AddNew();
    rs.setField("Codigo", "00009");
    rs.setField("Apelido", "Zé");
    rs.setField("Nome", "Zélia");
    // Apelido is not a Favorecido column, so the whole store is refused; the error names the field
    // and no row is added to the held four.
    EXPECT_FALSE(rs.Update());
    EXPECT_TRUE(rs.lastError().contains("Apelido")) << rs.lastError().toStdString();
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.MoveFirst();
    rs.Edit();
    rs.setField("Nome", "Ana Maria");
    rs.setField("Apelido", "Aninha");
    // An Edit of an existing row is refused in the same way, and tableRows shows that neither
    // attempt wrote anything.
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(tableRows(), before);

    // CancelUpdate drops every buffered field, Apelido included, so an Edit that sets only Nome
    // stores.
    rs.CancelUpdate();
    rs.Edit();
    rs.setField("Nome", "Ana Maria");
    EXPECT_TRUE(rs.Update()) << rs.lastError().toStdString();
    EXPECT_EQ(tableRows().first(), "00001=Ana Maria");
}

TEST_F(RecordSetTest, EmptyTextIsStoredAsTextAndOnlyAnEmptyVariantAsNull) {
    RecordSet rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("Favorecido")));
    rs.AddNew();
    rs.setField("Codigo", QString()); // as a never-filled text box hands it over
    // Only an invalid QVariant is written as Null; the null QString above still goes in as the
    // text ''.
    rs.setField("Nome", QVariant());
    ASSERT_TRUE(rs.Update());
    EXPECT_FALSE(rs.isNull("Codigo"));
    EXPECT_TRUE(rs.isNull("Nome"));
    // Reopening reads the row back from the table, so isNull reflects what was stored and not the
    // edit buffer.
    ASSERT_TRUE(rs.open(db(), QStringLiteral("Favorecido"), QStringLiteral("WHERE Codigo = ''")));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_FALSE(rs.isNull("Codigo")) << "read again from the table";
    EXPECT_TRUE(rs.isNull("Nome"));
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM Favorecido WHERE Codigo = '' AND Nome IS NULL")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

// Another window's record set over the same table deletes and adds rows; this one
// still changes and deletes exactly the rows it shows.
TEST_F(RecordSetTest, EditAndDeleteReachTheirRowAfterAnotherRecordSetMovedRows) {
    RecordSet mine, other;
    ASSERT_TRUE(mine.open(db(), QStringLiteral("Favorecido"), QStringLiteral("ORDER BY rowid")));
    ASSERT_TRUE(other.open(db(), QStringLiteral("Favorecido"), QStringLiteral("ORDER BY rowid")));
    // other deletes its current row, the first one (00001), then adds 00005 under a new rowid.
    ASSERT_TRUE(other.Delete()); // 00001
    other.AddNew();
    other.setField("Codigo", "00005");
    other.setField("Nome", "Eva");
    ASSERT_TRUE(other.Update());

    // mine still holds the four rows it read, so position 1 is 00002 in its own list, whatever
    // changed in the table.
    mine.setPosition(1); // 00002
    mine.Edit();
    mine.setField("Nome", "Bruna");
    ASSERT_TRUE(mine.Update()) << mine.lastError().toStdString();
    mine.MoveLast(); // 00004
    // Deleting mine's last row also removes it from mine, from 4 held rows to 3, and leaves no
    // current row.
    ASSERT_TRUE(mine.Delete()) << mine.lastError().toStdString();
    EXPECT_TRUE(mine.isEOF()) << "the last row deleted leaves no row after it";
    EXPECT_EQ(mine.RecordCount(), 3);

    EXPECT_EQ(tableRows(), QStringList({"00002=Bruna", "00003=<null>", "00005=Eva"}));
}

// SQLite gives the highest row id again once its row is gone; a record set must not
// take the newcomer for the row it read.
TEST_F(RecordSetTest, RowGoneOrReplacedMeanwhileIsLeftAlone) {
    RecordSet mine, other;
    ASSERT_TRUE(mine.open(db(), QStringLiteral("Favorecido"), QStringLiteral("ORDER BY rowid")));
    ASSERT_TRUE(other.open(db(), QStringLiteral("Favorecido"), QStringLiteral("ORDER BY rowid")));
    // other deletes 00004, the row with the highest rowid, and its new row 00008 receives rowid 4
    // again.
    other.MoveLast();
    const qint64 oldId = other.rowId();
    ASSERT_TRUE(other.Delete());
    other.AddNew();
    other.setField("Codigo", "00008");
    other.setField("Nome", "Nova");
    ASSERT_TRUE(other.Update());
    ASSERT_EQ(other.rowId(), oldId) << "precondition: the row id was given again";

    mine.MoveLast();
    mine.Edit();
    mine.setField("Nome", "Dora Maria");
    // mine's last row still carries rowid 4, but the row under that id is not the one it read, so
    // Update and Delete are both refused.
    EXPECT_FALSE(mine.Update());
    EXPECT_FALSE(mine.lastError().isEmpty());
    mine.CancelUpdate();
    EXPECT_FALSE(mine.Delete());
    EXPECT_EQ(mine.RecordCount(), 4) << "a failed delete leaves the record set as it was";

    // A row deleted by the other record set is gone for this one's Edit too.
    ASSERT_TRUE(other.open(db(), QStringLiteral("Favorecido"), QStringLiteral("WHERE Codigo = '00001'")));
    ASSERT_TRUE(other.Delete());
    mine.MoveFirst();
    mine.Edit();
    mine.setField("Nome", "Anita");
    EXPECT_FALSE(mine.Update());

    EXPECT_EQ(tableRows(), QStringList({"00002=Bruno", "00003=<null>", "00008=Nova"}));
}

// Many rows deleted at once: those still as read leave the table and the record set,
// a Null cell matching a Null; a row changed meanwhile stays in both, and the current
// row stays the one it was.
TEST_F(RecordSetTest, RowsDeletedTogetherSpareOneChangedMeanwhile) {
    RecordSet rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("Favorecido"), QStringLiteral("ORDER BY rowid")));
    rs.MoveLast(); // 00004
    // The change is made outside the record set, so held row 1 no longer matches the table.
    sql("UPDATE Favorecido SET Nome = 'Bia' WHERE Codigo = '00002'");
    // Positions refer to the held rows: 0 and 2 go, row 2's Null Nome matching the Null cell, and
    // row 1 stays. The current row 00004 stays current although its position falls from 3 to 1.
    ASSERT_TRUE(rs.DeleteRows({0, 1, 2})) << rs.lastError().toStdString();
    EXPECT_EQ(tableRows(), QStringList({"00002=Bia", "00004=Dora"}));
    EXPECT_EQ(column(rs, QStringLiteral("Codigo")), QStringList({"00002", "00004"}));
    EXPECT_EQ(rs.field(QStringLiteral("Codigo")), QStringLiteral("00004"));
}

TEST_F(RecordSetTest, KeepsWorkingAcrossAReopenOfItsConnectionButNotOnAnotherFile) {
    RecordSet rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("Favorecido"), QStringLiteral("ORDER BY rowid")));
    {
        QSqlDatabase d = db();
        // Closing and reopening the same connection name over the same file; the record set keeps
        // working through it.
        d.close();
        ASSERT_TRUE(d.open());
    }
    rs.Edit();
    rs.setField("Nome", "Ana Paula");
    ASSERT_TRUE(rs.Update()) << rs.lastError().toStdString();
    EXPECT_EQ(tableRows().first(), "00001=Ana Paula");

    ASSERT_TRUE(QFile::copy(QStringLiteral(KX41_EMPTY_DB), path(QStringLiteral("other.mdb"))));
    // Makes the copy writable for its owner, whatever mode it took from the source file.
    QFile::setPermissions(path(QStringLiteral("other.mdb")), QFile::ReadOwner | QFile::WriteOwner);
    {
        QSqlDatabase d = db();
        d.close();
        // The same connection name now refers to a different file.
        d.setDatabaseName(path(QStringLiteral("other.mdb")));
        ASSERT_TRUE(d.open());
    }
    rs.AddNew();
    rs.setField("Codigo", "00007");
    EXPECT_FALSE(rs.Update()) << "row ids of one file mean nothing in another";
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM Favorecido")));
    ASSERT_TRUE(q.next());
    // The other file's Favorecido stays empty, so the refused AddNew wrote nothing there.
    EXPECT_EQ(q.value(0).toInt(), 0);
}

TEST_F(RecordSetTest, EditingNeedsACurrentRowAndAnEditMode) {
    RecordSet rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("Favorecido"), QStringLiteral("ORDER BY rowid")));
    // Without Edit or AddNew there is nothing to store, so Update fails.
    rs.setField("Nome", "Sem Edit");
    EXPECT_FALSE(rs.Update());
    rs.MoveLast();
    // Past the last row, Edit has no row to act on, so both Update and Delete fail.
    rs.MoveNext();
    rs.Edit();
    EXPECT_FALSE(rs.Update());
    EXPECT_FALSE(rs.Delete());
    rs.MoveFirst();
    rs.Edit();
    rs.setField("Nome", "Descartado");
    rs.MoveNext(); // moving drops the pending change
    rs.MovePrevious();
    // The discarded value neither shows in the record set nor reached the table.
    EXPECT_EQ(rs.field("Nome"), "Ana");
    EXPECT_EQ(tableRows().first(), "00001=Ana");
}

// Rows are held packed: every kind of value, long ones and many rows read back as the
// table holds them, and a changed row leaves its neighbours as they were.
TEST_F(RecordSetTest, ValuesOfEveryKindReadBackAcrossManyRows) {
    // Columns without declared types keep each value's own SQLite storage class: integer, real,
    // blob, text or Null.
    sql("CREATE TABLE Mixed (a, b)");
    const QByteArray bytes("\x00\xFF\x01", 3);
    const QString longText(300000, u'ç'); // more than a chunk in UTF-8
    // -9007199254740993 is one past -2^53, so a double cannot hold it; it must come back as an
    // exact qint64.
    sql("INSERT INTO Mixed VALUES (42, 1.5), (x'00FF01', NULL), ('çé', ''), (-9007199254740993, 'x')");
    sql(QStringLiteral("INSERT INTO Mixed VALUES ('%1', 'fim')").arg(longText));
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
        "INSERT INTO Mixed SELECT printf('linha %06d', i), i FROM n");

    RecordSet rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("Mixed"), QStringLiteral("ORDER BY rowid")));
    ASSERT_EQ(rs.RecordCount(), 30005);
    EXPECT_EQ(rs.valueAt(0, 0), QVariant(qint64(42)));
    EXPECT_EQ(rs.valueAt(0, 1), QVariant(1.5));
    EXPECT_EQ(rs.valueAt(1, 0), QVariant(bytes));
    EXPECT_FALSE(rs.valueAt(1, 1).isValid());
    EXPECT_EQ(rs.textAt(1, 1), QString());
    EXPECT_EQ(rs.textAt(2, 0), "çé");
    EXPECT_EQ(rs.valueAt(2, 1), QVariant(QStringLiteral(""))) << "an empty text is not Null";
    EXPECT_EQ(rs.valueAt(3, 0), QVariant(qint64(-9007199254740993)));
    EXPECT_EQ(rs.textAt(4, 0), longText);
    // cellAt exposes the held cell itself: its kind and its bytes, here the UTF-8 text "fim".
    EXPECT_EQ(rs.cellAt(4, 1).kind, RecordSet::Cell::Text);
    EXPECT_EQ(rs.cellAt(4, 1).bytes, "fim");
    for (int row : {5, 20000, 30004}) {
        // Row r holds i = r - 4; for example row 5 is 'linha 000001' and row 30004 is 'linha
        // 030000'.
        EXPECT_EQ(rs.textAt(row, 0), QStringLiteral("linha %1").arg(row - 4, 6, 10, QChar(u'0')));
        EXPECT_EQ(rs.valueAt(row, 1), QVariant(qint64(row - 4)));
    }

    // Row 2's b cell grows to the long text, and then row 1 is deleted, so every later row moves
    // up one place.
    rs.setPosition(2);
    rs.Edit();
    rs.setField("b", longText);
    ASSERT_TRUE(rs.Update()) << rs.lastError().toStdString();
    rs.setPosition(1);
    ASSERT_TRUE(rs.Delete());
    EXPECT_EQ(rs.textAt(1, 1), longText) << "the changed row, now second";
    EXPECT_EQ(rs.textAt(1, 0), "çé");
    EXPECT_EQ(rs.valueAt(0, 1), QVariant(1.5));
    // The old row 4, with b = 'fim', is now row 3, and the last generated row is at 30003.
    EXPECT_EQ(rs.textAt(3, 1), "fim");
    EXPECT_EQ(rs.textAt(30003, 0), "linha 030000");
}

// SQLite reads a UTF-16 text that starts with either mark as one with a byte-order mark:
// it would drop U+FEFF and store the rest of a U+FFFE text with its bytes swapped.
TEST_F(RecordSetTest, TextStartingWithAByteOrderMarkIsStoredAsTyped) {
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"U+FEFF", QString(QChar(0xFEFF)) + QStringLiteral("Ana")},
        {"U+FFFE", QString(QChar(0xFFFE)) + QString(QChar(0x4A00)) + QString(QChar(0x6F00)) +
                       QString(QChar(0xE300)) + QString(QChar(0x6F00))}, // "João" byte-swapped
        {"two marks", QString(2, QChar(0xFEFF)) + QStringLiteral("B")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty Favorecido, so the table holds exactly one row to
        // compare.
        sql(QStringLiteral("DELETE FROM Favorecido"));
        RecordSet rs;
        ASSERT_TRUE(rs.open(db(), QStringLiteral("Favorecido")));
        rs.AddNew();
        rs.setField("Codigo", c.text);
        rs.setField("Nome", c.text);
        ASSERT_TRUE(rs.Update()) << rs.lastError().toStdString();
        EXPECT_EQ(storedTexts("Favorecido", "Nome"), QStringList{c.text});
        EXPECT_EQ(rs.field("Nome"), c.text) << "the row as read back after adding it";

        // Found by the text, and changed and deleted by its row's stored values.
        ASSERT_TRUE(
            rs.open(db(), QStringLiteral("Favorecido"), QStringLiteral("WHERE Codigo = ?"), {c.text}));
        ASSERT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs.field("Codigo"), c.text);
        rs.Edit();
        rs.setField("Nome", c.text + u'2');
        ASSERT_TRUE(rs.Update()) << rs.lastError().toStdString();
        EXPECT_EQ(storedTexts("Favorecido", "Nome"), QStringList{c.text + u'2'});
        // Codigo was not set during the Edit and keeps its text; only Nome gains the '2'.
        EXPECT_EQ(storedTexts("Favorecido", "Codigo"), QStringList{c.text});
        ASSERT_TRUE(rs.Delete()) << rs.lastError().toStdString();
        EXPECT_TRUE(storedTexts("Favorecido", "Nome").isEmpty());
    }
}
