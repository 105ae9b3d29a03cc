/*
 * Tests the routines that open the application database and look up, filter and close its tables,
 * against a fixture whose folder already holds KX41.MDB and which records every message box shown.
 * Each test seeds rows with raw SQL through insert or addLog, then calls AbreBanco with one flag
 * per table and inspects the shared record sets (RsBancos, RsFavorecido, RsCidade, RsLog,
 * RsTransferencia) and m_boxes. AbreBanco answers a null QVariant when the flagged tables open, an
 * invalid one when no table is flagged, and -2 when the database cannot be used. A message appears
 * only when another connection holds the file locked. Several tests put FIFOs, folders or dangling
 * links where the engine looks and use FifoWatchdog to check that the open call does not wait on
 * them.
 */
#include "foundation/Database.h"

#include "foundation/Globals.h"
#include "support/AppFixture.h"
#include "support/FifoWatchdog.h"
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Gathers the text of one column from every record, in the record set's own order, so the tests
// check order as well as content.
QStringList column(const platform::RecordSet& rs, const QString& name) {
    QStringList out;
    const int c = rs.columnOf(name);
    for (int r = 0; r < rs.RecordCount(); ++r)
        out.append(rs.textAt(r, c));
    return out;
}

// Text and title expected, word for word, in the single box shown when another connection holds
// the file locked.
const QString kShareText =
    QStringLiteral("Instale uma linha semelhante a \n\"SHARE.EXE /L:500\" no seu arquivo "
                   "autoexec.bat!");
const QString kShareTitle = QStringLiteral("Programa \"share.exe\" nao instalado!");

} // namespace

class DatabaseTest : public AppFixture {
protected:
    // Builds one INSERT per pair by string formatting, doubling single quotes so keys such as
    // O'Neil and D'Ávila reach the table as written. The table name goes in unescaped, and names
    // must have at least as many entries as codes.
    void insert(const QString& table, const QStringList& codes, const QStringList& names) const {
        for (int i = 0; i < codes.size(); ++i) {
            QString nome = names[i];
            nome.replace(u'\'', QStringLiteral("''"));
            QString codigo = codes[i];
            codigo.replace(u'\'', QStringLiteral("''"));
            sql(QStringLiteral("INSERT INTO %1 (Codigo, Nome) VALUES ('%2', '%3')").arg(table, codigo, nome));
        }
    }
    // Index is double-quoted because it is an SQL keyword. Codigo takes the last five characters,
    // so "0000000010" gives Codigo "00010", which LocalizaCodigo must not match.
    void addLog(const QString& index) const {
        sql(QStringLiteral("INSERT INTO Log (\"Index\", Codigo, Banco) VALUES ('%1', '%2', '001')")
                .arg(index, index.right(5)));
    }
};

// With the file removed, even a call with every flag set answers -2 without a message, and the
// empty folder shows that no new database was created in its place.
TEST_F(DatabaseTest, MissingDatabaseAnswersMinusTwoSilentlyAndCreatesNoFile) {
    ASSERT_TRUE(QFile::remove(path("KX41.MDB")));
    EXPECT_EQ(AbreBanco(1, 1, 1, 1, 1), -2);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_TRUE(QDir(m_dir->path()).isEmpty()) << "no database file laid down";
    EXPECT_FALSE(RsBancos.isOpen());
}

TEST_F(DatabaseTest, FindsTheFileWhateverTheCaseOfItsName) {
    insert("Bancos", {"001"}, {"BANCO UM"});
    // Only a lower-case name is left. Opening still finds it, and the check below shows it was
    // neither renamed nor duplicated under the upper-case name.
    ASSERT_TRUE(QFile::rename(path("KX41.MDB"), path("kx41.mdb")));
    EXPECT_TRUE(AbreBanco(1, 0, 0, 0, 0).isNull());
    EXPECT_EQ(column(RsBancos, "Nome"), QStringList({"BANCO UM"}));
    EXPECT_FALSE(QFileInfo::exists(path("KX41.MDB")));
}

TEST_F(DatabaseTest, AllFlagsZeroOpensOnlyTheDatabaseAndChangesTheFolder) {
    // Starting from the temp folder makes the switch to DirAplicacao observable.
    QDir::setCurrent(QDir::tempPath());
    const QVariant answer = AbreBanco(0, 0, 0, 0, 0);
    EXPECT_FALSE(answer.isValid());
    // An invalid QVariant is neither null nor -2, so callers can tell "nothing flagged" from both
    // success and failure.
    EXPECT_FALSE(answer == -2);
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(),
              QFileInfo(DirAplicacao).canonicalFilePath());
    EXPECT_TRUE(BancoDados().isOpen());
    for (const platform::RecordSet* rs : {&RsBancos, &RsFavorecido, &RsCidade, &RsLog, &RsTransferencia})
        EXPECT_FALSE(rs->isOpen());
}

TEST_F(DatabaseTest, OpensEachFlaggedTableWholeInTableOrder) {
    insert("Bancos", {"237", "001", "104"}, {"C", "A", "B"});
    insert("Cidade", {"00002", "00001"}, {"Santos", "Campinas"});
    insert("Favorecido", {"00001"}, {"Ana"});
    // Rows come back in insertion order, for example 237, 001, 104, with no sorting. A flag of 2
    // counts as not set.
    ASSERT_TRUE(AbreBanco(1, 0, 1, 0, 2).isNull()) << "a flag other than 1 opens nothing";
    EXPECT_EQ(column(RsBancos, "Codigo"), QStringList({"237", "001", "104"}));
    EXPECT_EQ(column(RsCidade, "Nome"), QStringList({"Santos", "Campinas"}));
    EXPECT_EQ(RsBancos.position(), 0);
    EXPECT_FALSE(RsFavorecido.isOpen());
    EXPECT_FALSE(RsLog.isOpen());
    EXPECT_FALSE(RsTransferencia.isOpen());
}

TEST_F(DatabaseTest, OpeningAgainKeepsEarlierRecordSetsWorking) {
    insert("Bancos", {"001", "237"}, {"A", "B"});
    // The second call opens RsLog while RsBancos, opened by the first, must stay usable. MoveLast
    // lands on "237", and BuscaNomeBanco then reads the edited name.
    ASSERT_TRUE(AbreBanco(1, 0, 0, 0, 0).isNull());
    ASSERT_TRUE(AbreBanco(0, 0, 0, 1, 0).isNull());
    RsBancos.MoveLast();
    RsBancos.Edit();
    RsBancos.setField("Nome", "BANCO B");
    ASSERT_TRUE(RsBancos.Update()) << RsBancos.lastError().toStdString();
    EXPECT_EQ(BuscaNomeBanco("237"), "BANCO B");
}

TEST_F(DatabaseTest, AFileReplacedUnderTheSameNameIsOpenedAnew) {
    insert("Bancos", {"001"}, {"OLD"});
    ASSERT_TRUE(AbreBanco(1, 0, 0, 0, 0).isNull());
    // A restored copy takes the file's place while the program runs.
    const QString restored = path("restored.mdb");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KX41_EMPTY_DB), restored));
    // Makes the copy owner-writable so the engine can write to it once it takes the database's
    // place.
    QFile::setPermissions(restored, QFile::ReadOwner | QFile::WriteOwner);
    // POSIX rename replaces the existing file in one step, where QFile::rename would refuse
    // because the target exists.
    ASSERT_EQ(
        ::rename(QFile::encodeName(restored).constData(), QFile::encodeName(path("KX41.MDB")).constData()),
        0);
    // This row goes into the replacement file. Reading only NEW, with a count of 1, shows that the
    // reopen reads the new file, and the Update shows that it can also write there.
    insert("Bancos", {"002"}, {"NEW"});
    ASSERT_TRUE(AbreBanco(1, 0, 0, 0, 0).isNull());
    ASSERT_EQ(RsBancos.RecordCount(), 1);
    EXPECT_EQ(RsBancos.field("Nome"), "NEW");
    RsBancos.Edit();
    RsBancos.setField("Nome", "NEWER");
    EXPECT_TRUE(RsBancos.Update()) << RsBancos.lastError().toStdString();
}

TEST_F(DatabaseTest, AFailingTableStopsThereAndKeepsWhatWasOpened) {
    // Cidade is the third flagged table. Bancos and Favorecido stay open, the failure gives -2
    // without a message, and Log is never attempted.
    sql("DROP TABLE Cidade");
    EXPECT_EQ(AbreBanco(1, 1, 1, 1, 0), -2);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_TRUE(RsBancos.isOpen());
    EXPECT_TRUE(RsFavorecido.isOpen());
    EXPECT_FALSE(RsCidade.isOpen());
    EXPECT_FALSE(RsLog.isOpen());
}

TEST_F(DatabaseTest, AFileThatIsNoDatabaseAnswersMinusTwoSilently) {
    ASSERT_TRUE(QFile::remove(path("KX41.MDB")));
    // A 4096-byte file that the engine does not accept as a database.
    writeFile("KX41.MDB", QByteArray("Standard Jet DB").leftJustified(4096, '\0'));
    EXPECT_EQ(AbreBanco(0, 0, 0, 0, 0), -2);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

// Anything but a regular file in the database's place is a database not found: -2,
// silently (the caller tells the operator), whether or not a connection was open; the
// engine never waits on it, and nothing is laid down beside it.
TEST_F(DatabaseTest, WhatIsNoFileInTheDatabasesPlaceIsADatabaseNotFound) {
    const QString database = path("KX41.MDB");
    for (const bool openedBefore : {false, true}) {
        for (const bool fifo : {true, false}) {
            SCOPED_TRACE(std::string(fifo ? "a FIFO" : "a folder") +
                         (openedBefore ? ", the file opened before" : ""));
            m_boxes.clear();
            // Clears what the previous pass left behind, whether a folder or a FIFO. Each call is
            // harmless where it does not apply.
            QDir(m_dir->path()).rmdir("KX41.MDB");
            QFile::remove(database);
            if (openedBefore) {
                ASSERT_TRUE(QFile::copy(QStringLiteral(KX41_EMPTY_DB), database));
                QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
                // Opens a real file first and then deletes it, so the connection is already open
                // when the FIFO or folder replaces the file.
                ASSERT_TRUE(AbreBanco(1, 0, 0, 0, 0).isNull());
                ASSERT_TRUE(QFile::remove(database));
            }
            ASSERT_TRUE(fifo ? makeFifo(database) : QDir(m_dir->path()).mkdir("KX41.MDB"));

            FifoWatchdog watch({database});
            EXPECT_EQ(AbreBanco(1, 1, 1, 1, 1), -2);
            EXPECT_FALSE(watch.blocked());
            EXPECT_TRUE(m_boxes.shown().isEmpty());
            EXPECT_TRUE(fifo ? isFifo(database) : QFileInfo(database).isDir()) << "left in its place";
            // QDir::System is needed so that a FIFO appears in the listing. The single entry shows
            // nothing was created beside it.
            EXPECT_EQ(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                      QStringList{"KX41.MDB"});
        }
    }
}

// The engine opens its journal, write-ahead log and shared memory beside the file (the
// file a link leads to) without a look: anything but a regular file under those names,
// beside the file named or the one it leads to, is a database that cannot be opened,
// whether or not a connection was open, and nothing waits on it.
TEST_F(DatabaseTest, WhatIsNoFileBesideTheDatabaseKeepsItClosed) {
    const QString database = path("KX41.MDB");
    ASSERT_TRUE(QDir(m_dir->path()).mkdir("dados"));
    // Moves the database into a subfolder so that, in the linked pass, the side files belong
    // beside the link's target rather than beside KX41.MDB.
    ASSERT_TRUE(QFile::rename(database, path("dados/real.db")));
    for (const bool linked : {false, true}) {
        QFile::remove(database);
        if (linked)
            ASSERT_TRUE(QFile::link(path("dados/real.db"), database));
        else
            ASSERT_TRUE(QFile::copy(path("dados/real.db"), database));
        // The engine names its side files after the real file, so for a link they are placed next
        // to dados/real.db.
        const QString base = linked ? path("dados/real.db") : database;
        for (const char* side : {"-journal", "-wal", "-shm"}) {
            for (const char* kind : {"a FIFO", "a folder", "a link to nothing"}) {
                for (const bool openedBefore : {false, true}) {
                    SCOPED_TRACE(std::string(kind) + " as " + side + (linked ? " of a linked file" : "") +
                                 (openedBefore ? ", the file opened before" : ""));
                    const QString name = base + QLatin1String(side);
                    // Opening before the side entry exists checks that an already open connection
                    // also ends at -2.
                    if (openedBefore) ASSERT_TRUE(AbreBanco(1, 0, 0, 0, 0).isNull());
                    if (std::string(kind) == "a FIFO")
                        ASSERT_TRUE(makeFifo(name));
                    else if (std::string(kind) == "a folder")
                        ASSERT_TRUE(QDir().mkdir(name));
                    else
                        ASSERT_TRUE(QFile::link(path("nada"), name));

                    FifoWatchdog watch({name});
                    EXPECT_EQ(AbreBanco(1, 1, 1, 1, 1), -2);
                    EXPECT_FALSE(watch.blocked());
                    EXPECT_TRUE(m_boxes.shown().isEmpty());
                    // The dangling link must not be followed to create the file it names.
                    EXPECT_FALSE(QFileInfo::exists(path("nada")));

                    // Removes whichever kind was laid down, so the next iteration starts clean and
                    // this one can show the database opening again.
                    QDir().rmdir(name);
                    QFile::remove(name);
                    EXPECT_TRUE(AbreBanco(1, 0, 0, 0, 0).isNull()) << "opens again once it is gone";
                }
            }
        }
    }
    // A regular file there is the engine's own, and opens.
    for (const char* side : {"-journal", "-wal", "-shm"})
        writeFile(QStringLiteral("KX41.MDB") + QLatin1String(side), QByteArray());
    EXPECT_TRUE(AbreBanco(1, 0, 0, 0, 0).isNull());
}

// Another program holding the file locked gives the file-sharing message once, whether
// the connection is new or was opened by an earlier call.
TEST_F(DatabaseTest, LockedDatabaseShowsTheSharingMessage) {
    for (const bool openedBefore : {false, true}) {
        SCOPED_TRACE(openedBefore ? "connection opened before" : "new connection");
        m_boxes.clear();
        if (openedBefore) ASSERT_TRUE(AbreBanco(0, 0, 0, 0, 0).isNull());
        const QString locker = QStringLiteral("locker");
        {
            // A second SQLite connection in its own scope. BEGIN EXCLUSIVE holds the lock for as
            // long as the scope lasts.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), locker);
            db.setDatabaseName(path("KX41.MDB"));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));

            EXPECT_EQ(AbreBanco(1, 0, 0, 0, 0), -2);
            ASSERT_EQ(m_boxes.shown().size(), 1);
            EXPECT_EQ(m_boxes.shown()[0].text, kShareText);
            EXPECT_EQ(m_boxes.shown()[0].title, kShareTitle);
            // Style 0 is the plain box style the caller must use.
            EXPECT_EQ(m_boxes.shown()[0].style, 0);
            EXPECT_FALSE(RsBancos.isOpen());
            ASSERT_TRUE(q.exec(QStringLiteral("ROLLBACK")));
        }
        // removeDatabase comes after the scope, once db and q are destroyed, so that no handle to
        // the connection is still in use.
        QSqlDatabase::removeDatabase(locker);
        EXPECT_TRUE(AbreBanco(1, 0, 0, 0, 0).isNull()) << "works again once the lock is gone";
        // The successful call adds no second box.
        EXPECT_EQ(m_boxes.shown().size(), 1);
        // Drops the connection the first pass opened and resets shared state, so the second pass's
        // connection comes only from its own earlier call.
        if (!openedBefore) {
            QSqlDatabase::removeDatabase(kConnectionName);
            resetSharedState();
        }
    }
}

// FechaBanco takes flags for Bancos, Favorecido, Cidade and Log in that order. It closes flagged
// sets one by one and stops at the first flagged set that is not open.
TEST_F(DatabaseTest, FechaBancoClosesFlaggedRecordSetsUntilOneIsNotOpen) {
    ASSERT_TRUE(AbreBanco(0, 1, 1, 1, 1).isNull());
    FechaBanco(1, 1, 1, 1);
    EXPECT_TRUE(RsFavorecido.isOpen()) << "RsBancos never opened ends it";
    EXPECT_TRUE(RsCidade.isOpen());
    EXPECT_TRUE(RsLog.isOpen());

    // Cidade's flag is 0, so it is skipped rather than ending the walk, and Log is closed after
    // it.
    FechaBanco(0, 1, 0, 1);
    EXPECT_FALSE(RsFavorecido.isOpen());
    EXPECT_TRUE(RsCidade.isOpen());
    EXPECT_FALSE(RsLog.isOpen());

    FechaBanco(0, 1, 1, 0); // RsFavorecido already closed: RsCidade stays open
    EXPECT_TRUE(RsCidade.isOpen());
    EXPECT_TRUE(RsTransferencia.isOpen()) << "never closed by FechaBanco";
    EXPECT_TRUE(BancoDados().isOpen());
}

// Tipo picks the table (0 Favorecido, 1 Cidade, 2 Bancos, 3 Log, 4 Transferencia). The answer is 1
// when a row matches and 0 otherwise.
TEST_F(DatabaseTest, LocalizaCodigoFindsTheKeyLiterally) {
    insert("Favorecido", {"00001", "00002", "O'Neil", "1%", "1_", "12", "00001 "},
           {"A", "B", "C", "D", "E", "F", "G"});
    insert("Cidade", {"00010"}, {"Campinas"});
    for (const QString& idx : {"0000000001", "0000000010", "0000000100"})
        addLog(idx);
    ASSERT_TRUE(AbreBanco(0, 0, 0, 0, 0).isNull());

    // Each case checks that % and _ are taken literally, that a trailing space matters and that
    // "1" does not match as a prefix. An empty key returns every row when the table has any. Log
    // matches on Index, not Codigo.
    struct Case {
        const char* key;
        int tipo;
        int answer;
        QStringList names; // Nome of the rows found (Log: Index)
    } cases[] = {
        {"", 0, 1, {"A", "B", "C", "D", "E", "F", "G"}},
        {"00001", 0, 1, {"A"}},
        {"00001 ", 0, 1, {"G"}},
        {"O'Neil", 0, 1, {"C"}},
        {"1%", 0, 1, {"D"}},
        {"1_", 0, 1, {"E"}},
        {"1", 0, 0, {}},
        {"00010", 1, 1, {"Campinas"}},
        {"00010", 0, 0, {}},
        {"", 2, 0, {}},
        {"0000000010", 3, 1, {"0000000010"}},
        {"00010", 3, 0, {}},
        {"", 4, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " Tipo " + std::to_string(c.tipo));
        EXPECT_EQ(LocalizaCodigo(c.key, c.tipo), c.answer);
        const platform::RecordSet& rs =
            *std::array{&RsFavorecido, &RsCidade, &RsBancos, &RsLog, &RsTransferencia}[c.tipo];
        // The record set is opened, with its cursor on the first row, even when nothing matches.
        EXPECT_TRUE(rs.isOpen());
        EXPECT_EQ(column(rs, c.tipo == 3 ? "Index" : "Nome"), c.names);
        EXPECT_EQ(rs.position(), 0);
    }
}

TEST_F(DatabaseTest, LocalizaCodigoOutsideItsTablesOrWithoutDatabaseFindsNothing) {
    // Without an open database both lookups fail quietly: 0 and "Inexistente".
    EXPECT_EQ(LocalizaCodigo("", 0), 0) << "no database opened yet";
    EXPECT_EQ(BuscaNomeBanco("001"), "Inexistente");
    ASSERT_TRUE(AbreBanco(0, 0, 0, 0, 0).isNull());
    insert("Script", {"001"}, {"Copia"});
    // Script has a matching row, but tipo 9 is not among LocalizaCodigo's tables, nor are 5 or -1.
    EXPECT_EQ(LocalizaCodigo("001", 9), 0);
    EXPECT_EQ(LocalizaCodigo("001", 5), 0);
    EXPECT_EQ(LocalizaCodigo("001", -1), 0);
}

// Tipo 0 filters Favorecido. A prefix of digits only filters Codigo, and any other prefix filters
// Nome. Both results are sorted, except for the empty prefix, which keeps every row in table
// order.
TEST_F(DatabaseTest, FiltraTabelaByCodeOrByNameIgnoringCase) {
    insert(
        "Favorecido",
        {"00012", "00001", "00120", "00002", "00003", "00013", "00005", "00006", "00007", "00008", "00009"},
        {"bAnco", "Banana", "élio", "BASE", "Abacate", "Eduardo", "50% off", "5_x", "D'Ávila", "ÉDSON",
         "Bá"});
    ASSERT_TRUE(AbreBanco(0, 0, 0, 0, 0).isNull());

    struct Case {
        const char* prefix;
        const char* field;
        QStringList expected;
    } cases[] = {
        {"",
         "Codigo",
         {"00012", "00001", "00120", "00002", "00003", "00013", "00005", "00006", "00007", "00008", "00009"}},
        {"0001", "Codigo", {"00012", "00013"}},
        {"0",
         "Codigo",
         {"00001", "00002", "00003", "00005", "00006", "00007", "00008", "00009", "00012", "00013", "00120"}},
        {"1a", "Nome", {}},
        {"ba", "Nome", {"Banana", "bAnco", "BASE"}},
        {"BÁ", "Nome", {"Bá"}},
        {"é", "Nome", {"ÉDSON", "élio"}},
        {"E", "Nome", {"Eduardo"}},
        {"d'á", "Nome", {"D'Ávila"}},
        {"50%", "Nome", {"50% off"}},
        {"5_", "Nome", {"5_x"}},
        {"5", "Codigo", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        FiltraTabela(QString::fromUtf8(c.prefix), 0);
        EXPECT_EQ(column(RsFavorecido, c.field), c.expected);
    }
}

TEST_F(DatabaseTest, FiltraTabelaOnBanksScriptsAndFailures) {
    insert("Bancos", {"237", "001", "104", "033"}, {"Bradesco", "Brasil", "Caixa", "Santander"});
    insert("Script", {"002", "001"}, {"Duplicata", "Recibo"});
    ASSERT_TRUE(AbreBanco(0, 0, 0, 0, 0).isNull());

    FiltraTabela("", 2);
    EXPECT_EQ(column(RsBancos, "Codigo"), QStringList({"237", "001", "104", "033"}));
    // Tipo 2 works on Bancos. "0" keeps 001 and 033, sorted by code.
    FiltraTabela("0", 2);
    EXPECT_EQ(column(RsBancos, "Codigo"), QStringList({"001", "033"}));
    FiltraTabela("br", 2);
    EXPECT_EQ(column(RsBancos, "Nome"), QStringList({"Bradesco", "Brasil"}));
    // Tipo 9 filters the Script table.
    FiltraTabela("", 9);
    EXPECT_EQ(column(RsScript, "Codigo"), QStringList({"002", "001"}));

    FiltraTabela("", 3);
    EXPECT_FALSE(RsLog.isOpen()) << "the log is not filtered here";

    sql("DROP TABLE Bancos");
    // The query fails, so RsBancos keeps the "br" result from earlier and no message is shown.
    FiltraTabela("", 2);
    EXPECT_EQ(column(RsBancos, "Nome"), QStringList({"Bradesco", "Brasil"})) << "left as it was";
    EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(DatabaseTest, BuscaNomeBanco) {
    insert("Bancos", {"001", "237"}, {"BANCO DO BRASIL", "BRADESCO"});
    sql("INSERT INTO Bancos (Codigo) VALUES ('999')");
    // Code 999 is inserted without a Nome, so its name is empty.
    ASSERT_TRUE(AbreBanco(1, 0, 0, 0, 0).isNull());
    EXPECT_EQ(BuscaNomeBanco("237"), "BRADESCO");
    // The lookup leaves RsBancos holding only the found row. After a miss it stays open with no
    // rows.
    EXPECT_EQ(RsBancos.RecordCount(), 1);
    EXPECT_EQ(BuscaNomeBanco("999"), "") << "a bank without a name";
    EXPECT_EQ(BuscaNomeBanco("341"), "Inexistente");
    EXPECT_TRUE(RsBancos.isOpen());
    EXPECT_EQ(RsBancos.RecordCount(), 0);
    // The empty code gives the first bank in table order.
    EXPECT_EQ(BuscaNomeBanco(""), "BANCO DO BRASIL") << "the empty code takes the first bank";
}
