/*
 * Exercises the two purges against an SQLite database file and a scratch folder.
 * ExcluiChequesAntigos removes Log rows whose Data date is older than PeriodoRelExc days, and
 * ExcluiCopiasAntigas removes copy files, dated by their names, that are older than PeriodoCopExc
 * days. In these tests each purge asks one question before deleting anything, and asks nothing
 * when nothing is old. SetUp loads the current date with CarregaDataAtual, and daysAgo builds
 * dd/MM/yy dates from the fixture's fixed today. Rows are added with plain SQL and read back
 * through a separate named connection. MeddlingBoxes lets a test act while a question is open, as
 * another program would, to force lock and delete failures.
 */
#include "foundation/Purges.h"
#include "foundation/Globals.h"
#include "foundation/WordsAndDates.h"
#include "support/AppFixture.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>

namespace {

// The period is the only varying part, so tests compare the whole question text.
QString chequesQuestion(int days) {
    return QStringLiteral("O banco de dados possui cheques cadastrados a mais de ") + QString::number(days) +
           QStringLiteral(" dia(s), contando a partir da data de apresentação. Deseja exclui-los?");
}

QString copiasQuestion(int days) {
    return QStringLiteral("O aplicativo possui arquivos de copia com mais de ") + QString::number(days) +
           QStringLiteral(" dias! Deseja exclui-los?");
}

const QString kNoDatabase = QStringLiteral("O Banco de dados \"KX41.MDB\" nao foi encontrado!");

// Answers like the scripted boxes, but first lets the test act while the question is
// open, as another program could.
class MeddlingBoxes : public platform::MessageBoxSeam {
public:
    // Run inside show, so the test's action happens while the purge is waiting for the answer.
    std::function<void()> meanwhile;
    QStringList texts;
    int show(const QString& text, int, const QString&) override {
        texts << text;
        if (meanwhile) meanwhile();
        // Every question gets Yes, so the purge goes on to delete after the meddling.
        return platform::vbYes;
    }
};

} // namespace

class PurgesTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        CarregaDataAtual();
    }

    // Data as dd/mm/yy, days before the fixed today (negative: after it).
    QString daysAgo(int days) const { return m_today.addDays(-days).toString(QStringLiteral("dd/MM/yy")); }

    void addLog(const QString& index, const QString& data) const {
        QString value = data;
        // Doubling single quotes keeps a quote inside the data from ending the SQL string early.
        value.replace(u'\'', QStringLiteral("''"));
        sql(QStringLiteral("INSERT INTO Log (\"Index\", Data) VALUES ('%1', '%2')").arg(index, value));
    }
    void addLogNullData(const QString& index) const {
        // Stores a real NULL, which no string passed to addLog could produce.
        sql(QStringLiteral("INSERT INTO Log (\"Index\", Data) VALUES ('%1', NULL)").arg(index));
    }

    QStringList logIndexes() const {
        QStringList out;
        const QString name = QStringLiteral("purges-read");
        {
            // The database object lives in an inner block because it must be out of scope before
            // removeDatabase, or Qt reports the connection as still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path(QStringLiteral("KX41.MDB")));
            EXPECT_TRUE(db.open());
            // Ordered by rowid so the list follows insertion order.
            QSqlQuery q(QStringLiteral("SELECT \"Index\" FROM Log ORDER BY rowid"), db);
            while (q.next())
                out << q.value(0).toString();
        }
        QSqlDatabase::removeDatabase(name);
        return out;
    }

    // Lists ordinary files only, sorted by name, so directories made by a test are left out.
    QStringList files() const { return QDir(m_dir->path()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(PurgesTest, LogRowIsOfferedOnlyWhenOlderThanThePeriod) {
    struct Case {
        const char* name;
        int period;
        QString data;
        bool deleted;
    };
    // At a 30-day period a row 31 days old goes and one exactly 30 days old stays. Two-digit years
    // 50 to 99 are read as 1950 to 1999, so 05/12/99 and 01/01/50 are old, while 31/12/49 is read
    // as 2049 and counts as post-dated.
    const Case cases[] = {
        {"31 days ago", 30, daysAgo(31), true},
        {"30 days ago stays", 30, daysAgo(30), false},
        {"today", 30, daysAgo(0), false},
        {"post-dated", 30, daysAgo(-40), false},
        {"post-dated to 2049", 30, QStringLiteral("31/12/49"), false},
        {"1999", 30, QStringLiteral("05/12/99"), true},
        {"1950", 30, QStringLiteral("01/01/50"), true},
        {"period from the options", 10, daysAgo(11), true},
        {"period from the options, exactly", 10, daysAgo(10), false},
    };
    for (const Case& c : cases) {
        sql(QStringLiteral("DELETE FROM Log"));
        m_boxes.clear();
        PeriodoRelExc = c.period;
        addLog(QStringLiteral("A"), c.data);

        ExcluiChequesAntigos();

        // Deleted rows must come with exactly one question naming the period, and kept rows with
        // none.
        EXPECT_EQ(logIndexes().isEmpty(), c.deleted) << c.name;
        if (c.deleted) {
            ASSERT_EQ(m_boxes.shown().size(), 1) << c.name;
            EXPECT_EQ(m_boxes.shown()[0].text, chequesQuestion(c.period)) << c.name;
            EXPECT_EQ(m_boxes.shown()[0].style, 4) << c.name;
            EXPECT_EQ(m_boxes.shown()[0].title, QStringLiteral("Quillmar")) << c.name;
        } else {
            EXPECT_TRUE(m_boxes.shown().isEmpty()) << c.name;
        }
        // RsLog must be closed after each run, whether rows went or not.
        EXPECT_FALSE(RsLog.isOpen()) << c.name;
    }
}

TEST_F(PurgesTest, RowsWithoutAProperDateAreNeverDeleted) {
    // Each is followed by an old row, so the walk must get past it to ask at all.
    addLog("empty", "");
    addLogNullData("null");
    addLog("garbage", "abc");
    addLog("no 31 February", "31/02/24");
    addLog("no month 13", "01/13/99");
    addLog("unpadded", "5/1/99");
    addLog("four-digit year", "05/12/1999");
    addLog("blank inside", "05/ 1/99");
    addLog("other separator", "05-12-99");
    addLog("old", daysAgo(400));

    // Only the 400-day-old row goes. A NULL, an impossible day or month, a four-digit year, an
    // unpadded or blank part, or another separator each leave the row in place.
    ExcluiChequesAntigos();

    EXPECT_EQ(m_boxes.texts(), QStringList{chequesQuestion(30)});
    EXPECT_EQ(logIndexes(), (QStringList{"empty", "null", "garbage", "no 31 February", "no month 13",
                                         "unpadded", "four-digit year", "blank inside", "other separator"}));
}

TEST_F(PurgesTest, DatabaseWithoutTheDateIndexPurgesTheSameRows) {
    for (const bool indexed : {true, false}) {
        SCOPED_TRACE(indexed ? "with the index over Data" : "without it");
        sql(QStringLiteral("DELETE FROM Log"));
        // With LogData gone the same rows must be found, so which rows go cannot depend on the
        // index.
        if (!indexed) sql(QStringLiteral("DROP INDEX LogData"));
        m_boxes.clear();
        // The first and the last date in text order are old, and old dates repeat.
        addLog("first date", "01/01/50");
        addLog("unpadded", "5/1/99");
        addLog("old", daysAgo(31));
        addLog("four-digit year", "05/12/1999");
        addLog("kept", daysAgo(30));
        addLog("old again", daysAgo(31));
        addLogNullData("null");
        addLog("last date", "31/12/98");

        ExcluiChequesAntigos();

        EXPECT_EQ(m_boxes.texts(), QStringList{chequesQuestion(30)});
        // Left: the two malformed dates, the row exactly 30 days old and the NULL. Both 01/01/50
        // and 31/12/98 go, along with the repeated 31-day date.
        EXPECT_EQ(logIndexes(), (QStringList{"unpadded", "four-digit year", "kept", "null"}));
    }
}

TEST_F(PurgesTest, OneQuestionCoversEveryOldRow) {
    struct Case {
        const char* name;
        int answer;
        QStringList left;
    };
    const Case cases[] = {
        {"Yes deletes them all, also one right after another", platform::vbYes, {"new"}},
        {"No deletes nothing", platform::vbNo, {"old1", "old2", "new", "old3"}},
    };
    for (const Case& c : cases) {
        sql(QStringLiteral("DELETE FROM Log"));
        m_boxes.clear();
        addLog("old1", daysAgo(31));
        addLog("old2", daysAgo(100));
        addLog("new", daysAgo(2));
        addLog("old3", "05/12/99");
        // The queued answer covers every old row at once: Yes removes old1, old2 and old3, though
        // old3 is not next to them, and No keeps all four.
        m_boxes.queueAnswer(c.answer);

        ExcluiChequesAntigos();

        EXPECT_EQ(m_boxes.texts(), QStringList{chequesQuestion(30)}) << c.name;
        EXPECT_EQ(logIndexes(), c.left) << c.name;
        EXPECT_FALSE(RsLog.isOpen()) << c.name;
    }
}

TEST_F(PurgesTest, AgeIsCountedToTheDayOfStartUp) {
    // Started a month after the clock's day, as after running past midnight.
    DataAtual = QStringLiteral("150424");
    // Counted from DataAtual, the row dated the fixture's today is outside the 30 days and goes,
    // while the next day's row stays, so age is measured from DataAtual rather than the clock.
    addLog("old", daysAgo(0));
    addLog("recent", daysAgo(-1));

    ExcluiChequesAntigos();

    EXPECT_EQ(logIndexes(), QStringList{"recent"});
}

TEST_F(PurgesTest, TodayFallsBackToTheClockWhenDataAtualIsUnset) {
    // With DataAtual empty, the purge counts from the clock's day: 31 days goes and 30 stays.
    DataAtual.clear();
    addLog("old", daysAgo(31));
    addLog("recent", daysAgo(30));

    ExcluiChequesAntigos();

    EXPECT_EQ(logIndexes(), QStringList{"recent"});
}

TEST_F(PurgesTest, RowThatWillNotDeleteIsPassedAndTheRestGo) {
    addLog("A", daysAgo(50));
    addLog("B", daysAgo(50));
    addLog("C", daysAgo(50));
    MeddlingBoxes boxes;
    // Another program changes B while the question is open, so its delete fails.
    boxes.meanwhile = [this] { sql(QStringLiteral("UPDATE Log SET Favor = 'x' WHERE \"Index\" = 'B'")); };
    platform::setMessageBoxes(&boxes);

    ExcluiChequesAntigos();

    // Only the question is shown: the failed delete of B adds no message, and A and C are still
    // removed.
    EXPECT_EQ(boxes.texts, QStringList{chequesQuestion(30)});
    EXPECT_EQ(logIndexes(), QStringList{"B"});
    EXPECT_FALSE(RsLog.isOpen());
}

TEST_F(PurgesTest, ADatabaseLockedAfterYesIsToldAndKeepsEveryRow) {
    addLog("A", daysAgo(50));
    addLog("B", daysAgo(50));
    const QString name = QStringLiteral("purges-lock");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(path(QStringLiteral("KX41.MDB")));
        ASSERT_TRUE(other.open());
        MeddlingBoxes boxes;
        // Another program starts writing while the question is open.
        boxes.meanwhile = [&other] {
            // The other connection opens a transaction and writes, holding the file while the
            // purge tries to delete.
            if (!other.transaction()) return;
            QSqlQuery(other).exec(QStringLiteral("UPDATE Log SET Favor = Favor"));
        };
        platform::setMessageBoxes(&boxes);

        ExcluiChequesAntigos();

        platform::setMessageBoxes(&m_boxes);
        other.rollback();
        // A second message, the sharing advice, follows the question, and both rows remain, so
        // none of the deletes was kept.
        ASSERT_EQ(boxes.texts.size(), 2);
        EXPECT_EQ(boxes.texts[0], chequesQuestion(30));
        EXPECT_TRUE(boxes.texts[1].startsWith(QStringLiteral("Instale uma linha semelhante a")))
            << boxes.texts[1].toStdString();
    }
    QSqlDatabase::removeDatabase(name);
    EXPECT_EQ(logIndexes(), (QStringList{"A", "B"}));
    EXPECT_FALSE(RsLog.isOpen());
}

// A purge whose deletes went through on some rows and then failed takes them all back:
// every row stays, the file is left free for the next writer and the operator is told.
TEST_F(PurgesTest, PurgeThatFailsPartWayKeepsEveryRowAndLeavesTheFileFree) {
    const QString sharing =
        QStringLiteral("Instale uma linha semelhante a \n\"SHARE.EXE /L:500\" no seu arquivo "
                       "autoexec.bat!");
    const struct {
        const char* what;
        bool readerMeanwhile; // another program reads while the question is open
        bool thirdRowRefused; // the database refuses to delete the third row
        QString told;
    } cases[] = {
        {"another program still reading when the deletes are committed", true, false, sharing},
        {"the database refusing a row after two went", false, true,
         QStringLiteral("Erro ao excluir os cheques antigos do banco de dados!")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sql(QStringLiteral("DROP TRIGGER IF EXISTS KeepC"));
        sql(QStringLiteral("DELETE FROM Log"));
        addLog("A", daysAgo(50));
        addLog("B", daysAgo(50));
        addLog("C", daysAgo(50));
        // The trigger aborts the delete of C only, after A and B have been deleted in the same
        // run.
        if (c.thirdRowRefused)
            sql(QStringLiteral("CREATE TRIGGER KeepC BEFORE DELETE ON Log WHEN old.\"Index\" = 'C' "
                               "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        const QString name = QStringLiteral("purges-other");
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            other.setDatabaseName(path(QStringLiteral("KX41.MDB")));
            // A writer after the purge is answered at once: free, or still held.
            other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            ASSERT_TRUE(other.open());
            MeddlingBoxes boxes;
            QSqlQuery reading(other);
            if (c.readerMeanwhile) {
                boxes.meanwhile = [&] {
                    if (reading.isActive()) return; // the question only
                    ASSERT_TRUE(other.transaction());
                    ASSERT_TRUE(reading.exec(QStringLiteral("SELECT count(*) FROM Log")) && reading.next());
                };
            }
            platform::setMessageBoxes(&boxes);

            ExcluiChequesAntigos();

            platform::setMessageBoxes(&m_boxes);
            // The reading query and its transaction are ended first, so any lock still on the file
            // can only be the purge's.
            reading.finish();
            if (c.readerMeanwhile) other.commit();
            EXPECT_EQ(boxes.texts, (QStringList{chequesQuestion(30), c.told}));
            QSqlQuery write(other);
            // With no busy wait, this write succeeds only if the purge ended its transaction after
            // failing.
            EXPECT_TRUE(write.exec(QStringLiteral("UPDATE Log SET Favor = 'x' WHERE \"Index\" = 'A'")))
                << "the purge's transaction is still open: " << write.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(name);
        // A and B, deleted before the failure, are back, so the purge took back every delete it
        // had made.
        EXPECT_EQ(logIndexes(), (QStringList{"A", "B", "C"}));
        EXPECT_FALSE(RsLog.isOpen());

        // The purge's own connection sees every row too, and offers them again.
        sql(QStringLiteral("DROP TRIGGER IF EXISTS KeepC"));
        m_boxes.clear();
        // No is queued so this run only shows that the purge still finds all three rows old and
        // asks again.
        m_boxes.queueAnswer(platform::vbNo);
        ExcluiChequesAntigos();
        EXPECT_EQ(m_boxes.texts(), QStringList{chequesQuestion(30)});
    }
}

TEST_F(PurgesTest, MissingDatabaseIsReportedAndTheCopyPurgeStillRuns) {
    ASSERT_TRUE(QFile::remove(path("KX41.MDB")));
    // The log purge reports the missing database with a plain box and creates no file, and the
    // copy purge still asks and removes the copy.
    writeFile("cop0512.99", "copy");

    ExcluiChequesAntigos();
    ExcluiCopiasAntigas();

    ASSERT_EQ(m_boxes.shown().size(), 2);
    EXPECT_EQ(m_boxes.shown()[0].text, kNoDatabase);
    EXPECT_EQ(m_boxes.shown()[0].style, 0);
    EXPECT_EQ(m_boxes.shown()[1].text, copiasQuestion(30));
    EXPECT_TRUE(files().isEmpty()) << "the copy file went and no database was laid down";
}

TEST_F(PurgesTest, CopyFilesAreDatedByTheirNames) {
    struct Case {
        const char* name;
        QString file;
        bool deleted;
    };
    // A copy file is cop, then ddmm, a point and yy, in any case, ten characters in all. 99 means
    // 1999, so cop0512.99 is old, and the boundary matches the log's: 31 days goes, 30 stays. An
    // impossible date, a wrong length, a missing point, a letter or anything before cop keeps the
    // file.
    const Case cases[] = {
        {"5 December 1999, not 2099", "cop0512.99", true},
        {"upper case", "COP0101.20", true},
        {"mixed case", "Cop0101.00", true},
        {"31 days old", daysAgo(31).remove(u'/').insert(4, u'.').prepend("cop"), true},
        {"30 days old stays", daysAgo(30).remove(u'/').insert(4, u'.').prepend("cop"), false},
        {"post-dated", "cop1504.24", false},
        {"not a copy file", "copia.txt", false},
        {"no 31 February", "cop3102.99", false},
        {"eleven characters", "cop0512.999", false},
        {"no point", "cop0512x99", false},
        {"letter in the month", "cop05a2.99", false},
        {"not starting with cop", "xcop0512.9", false},
        {"settings file", "KX41.ini", false},
    };
    QStringList kept;
    for (const Case& c : cases) {
        writeFile(c.file, "x");
        if (!c.deleted) kept << c.file;
    }
    // Only ordinary files are candidates.
    ASSERT_TRUE(QDir(m_dir->path()).mkdir("cop0101.99"));

    ExcluiCopiasAntigas();

    EXPECT_EQ(m_boxes.texts(), QStringList{copiasQuestion(30)});
    for (const Case& c : cases)
        EXPECT_EQ(!QFile::exists(path(c.file)), c.deleted) << c.name << " " << c.file.toStdString();
    // The directory named like an old copy is neither deleted nor a reason to ask.
    EXPECT_TRUE(QFileInfo(path("cop0101.99")).isDir());
}

TEST_F(PurgesTest, CopyPurgeAsksOnceAndNoKeepsEveryFile) {
    writeFile("cop0101.99", "a");
    writeFile("cop0202.99", "b");
    writeFile("cop1403.24", "recent");
    PeriodoCopExc = 7;
    m_boxes.queueAnswer(platform::vbNo);

    ExcluiCopiasAntigas();

    // The question names this purge's own period, 7, and No keeps all three files, the recent one
    // included.
    EXPECT_EQ(m_boxes.texts(), QStringList{copiasQuestion(7)});
    EXPECT_EQ(m_boxes.shown()[0].style, 4);
    EXPECT_EQ(m_boxes.shown()[0].title, QStringLiteral("Quillmar"));
    EXPECT_EQ(files(), (QStringList{"KX41.MDB", "cop0101.99", "cop0202.99", "cop1403.24"}));
}

// Each purge goes by its own period: copies kept a week, the log two months.
TEST_F(PurgesTest, CopyFilesGoByTheirOwnPeriodNotTheLogs) {
    PeriodoRelExc = 60;
    PeriodoCopExc = 7;
    const auto copyFile = [this](int days) {
        return daysAgo(days).remove(u'/').insert(4, u'.').prepend("cop");
    };
    writeFile(copyFile(10), "old");
    writeFile(copyFile(5), "recent");
    addLog("ten days", daysAgo(10));
    addLog("sixty-one days", daysAgo(61));

    // The ten-day-old entries go different ways: the copy file falls outside its 7-day period,
    // while the log row stays within 60.
    ExcluiChequesAntigos();
    ExcluiCopiasAntigas();

    EXPECT_EQ(m_boxes.texts(), (QStringList{chequesQuestion(60), copiasQuestion(7)}));
    EXPECT_EQ(logIndexes(), QStringList{"ten days"});
    EXPECT_EQ(files(), (QStringList{"KX41.MDB", copyFile(5)}));
}

TEST_F(PurgesTest, NothingOldAsksNothing) {
    addLog("recent", daysAgo(1));
    writeFile("cop1403.24", "recent");

    ExcluiChequesAntigos();
    ExcluiCopiasAntigas();

    // With nothing old, neither purge asks and nothing is removed.
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_EQ(logIndexes(), QStringList{"recent"});
    EXPECT_TRUE(QFile::exists(path("cop1403.24")));
}

TEST_F(PurgesTest, EachPurgeAsksForItself) {
    addLog("old", daysAgo(60));
    writeFile("cop0101.99", "a");
    writeFile("cop0202.99", "b");
    // Answers are used in order: No to the log question keeps its row, and Yes to the copy
    // question removes both copy files.
    m_boxes.queueAnswer(platform::vbNo);
    m_boxes.queueAnswer(platform::vbYes);

    ExcluiChequesAntigos();
    ExcluiCopiasAntigas();

    EXPECT_EQ(m_boxes.texts(), (QStringList{chequesQuestion(30), copiasQuestion(30)}));
    EXPECT_EQ(logIndexes(), QStringList{"old"});
    EXPECT_EQ(files(), QStringList{"KX41.MDB"});
}
