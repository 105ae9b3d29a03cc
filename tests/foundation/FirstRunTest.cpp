/*
 * Checks the first-start prompt (VerificaPrimeiraExecucao) and the utility launcher
 * (AbreConfigurador) against a fixture that records every message box in m_boxes and a scripted
 * program seam in m_programs. Each test writes the settings file and queues box answers, runs the
 * code, then checks the boxes shown, the programs started or brought forward, and what the
 * FirstTime key holds afterwards. SetUp installs the seam after the base fixture and TearDown
 * removes it before the base teardown, so the seam never outlives the member it points at. Tests
 * that loop over cases reset boxes, program records and files at the start of each case, because
 * the fixture is set up only once per test.
 */
#include "foundation/FirstRun.h"
#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "support/AppFixture.h"
#include "support/ScriptedPrograms.h"

#include <QFile>

using platform::DesktopWindow;

namespace {

// Exact text of the OK/Cancel first-start question; boxes are compared in full, so any change to
// the wording must be made here too.
const QString kQuestion =
    QStringLiteral("Para o correto funcionamento entre a impressora e o aplicativo,\nverifique o cabo de "
                   "conexão e pressione <ok> para acertar a configuração!");
// Shown second after every OK, whether or not the utility is found.
const QString kRestartNotice =
    QStringLiteral("Obs.: Caso altere a porta de comunicação, favor reiniciar aplicativo!");
// Shown when the utility cannot be found or started; the trailing newline is part of the compared
// text.
const QString kNotFound = QStringLiteral("Aplicativo \"KX41CFG.EXE\" não encontrado!\n");

} // namespace

// Fixture that routes program searches, window lookups and starts through m_programs for the whole
// test.
class FirstRunTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Installed after the base SetUp so it points at this fixture's own ScriptedPrograms.
        platform::setOtherPrograms(&m_programs);
    }
    void TearDown() override {
        // Cleared before the base teardown, since m_programs is destroyed with the fixture.
        platform::setOtherPrograms(nullptr);
        AppFixture::TearDown();
    }

    void writeIni(const QByteArray& bytes) { writeFile(QStringLiteral("KX41.ini"), bytes); }
    QString firstTime() const {
        // An empty value makes LeGravaIni read instead of write, so this returns the key's current
        // text.
        return LeGravaIni(QStringLiteral("Config"), QStringLiteral("FirstTime"), QString());
    }
    // A program file in the application folder that the seam will say starts.
    void placeUtility(const QString& name) { writeFile(name, "#!/bin/sh\n"); }

    // The tests drive its windows, starts flags, and activated, started, startedIn and searches
    // records.
    ScriptedPrograms m_programs;
};

// A prompt is due only when the value's leading number reads as one: "1", "1.0", "   1" and "1x"
// ask, while absent, empty, "0", "2", "-1" and "sim" do not.
TEST_F(FirstRunTest, PromptIsDueOnlyWhenFirstTimeReadsOne) {
    const struct {
        const char* name;
        const char* ini; // nullptr: no settings file
        bool asks;
    } cases[] = {
        {"no settings file", nullptr, false},
        {"key absent", "[Config]\r\nOther=1\r\n", false},
        {"empty", "[Config]\r\nFirstTime=\r\n", false},
        {"zero", "[Config]\r\nFirstTime=0\r\n", false},
        {"two", "[Config]\r\nFirstTime=2\r\n", false},
        {"minus one", "[Config]\r\nFirstTime=-1\r\n", false},
        {"text", "[Config]\r\nFirstTime=sim\r\n", false},
        {"one", "[Config]\r\nFirstTime=1\r\n", true},
        {"one point zero", "[Config]\r\nFirstTime=1.0\r\n", true},
        {"blanks before one", "[Config]\r\nFirstTime=   1\r\n", true},
        {"one then text", "[Config]\r\nFirstTime=1x\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed at the start of every case so the "no settings file" case really has none.
        QFile::remove(ArquivoIni);
        if (c.ini) writeIni(c.ini);
        // Snapshot of the bytes, so the check below can show that neither Cancel nor a skipped
        // prompt writes anything.
        const QByteArray before = readFile(QStringLiteral("KX41.ini"));
        m_boxes.clear();
        m_boxes.queueAnswer(platform::vbCancel);

        VerificaPrimeiraExecucao();

        if (c.asks) {
            ASSERT_EQ(m_boxes.shown().size(), 1);
            EXPECT_EQ(m_boxes.shown()[0].text, kQuestion);
            EXPECT_EQ(m_boxes.shown()[0].style, platform::vbOKCancel);
            EXPECT_EQ(m_boxes.shown()[0].title, "Quillmar");
        } else {
            EXPECT_TRUE(m_boxes.shown().isEmpty());
        }
        EXPECT_EQ(readFile(QStringLiteral("KX41.ini")), before) << "Cancel and no prompt store nothing";
        // Neither a Cancel nor a skipped prompt looks for the utility or starts it.
        EXPECT_EQ(m_programs.searches, 0);
        EXPECT_TRUE(m_programs.started.isEmpty());
    }
}

// Two starts, each cancelled: the question comes back on the second start because the key still
// reads "1".
TEST_F(FirstRunTest, CancelKeepsThePromptForTheNextStart) {
    writeIni("[Config]\r\nFirstTime=1\r\n");
    for (int run = 0; run < 2; ++run) {
        m_boxes.queueAnswer(platform::vbCancel);
        VerificaPrimeiraExecucao();
    }
    EXPECT_EQ(m_boxes.texts(), QStringList({kQuestion, kQuestion}));
    EXPECT_EQ(firstTime(), "1");
}

// No answer is queued here; these expectations treat the recorder's default reply as OK.
TEST_F(FirstRunTest, OkShowsTheRestartNoticeOpensTheUtilityAndClearsTheKey) {
    const struct {
        const char* name;
        bool utilityPresent;
        QStringList boxes;
    } cases[] = {
        {"utility present", true, {kQuestion, kRestartNotice}},
        {"utility missing", false, {kQuestion, kRestartNotice, kNotFound}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed each time so the "utility missing" case really finds no file.
        QFile::remove(path(QStringLiteral("KX41CFG.EXE")));
        if (c.utilityPresent) placeUtility(QStringLiteral("KX41CFG.EXE"));
        writeIni("[Config]\r\nFirstTime=1\r\n");
        m_boxes.clear();
        m_programs.started.clear();

        VerificaPrimeiraExecucao();

        EXPECT_EQ(m_boxes.texts(), c.boxes);
        // Whatever follows, the second box is the OK-only restart notice with its own title.
        ASSERT_GE(m_boxes.shown().size(), 2);
        EXPECT_EQ(m_boxes.shown()[1].style, platform::vbOKOnly);
        EXPECT_EQ(m_boxes.shown()[1].title, "Configuração da KX-41");
        EXPECT_EQ(m_programs.started.size(), c.utilityPresent ? 1 : 0);
        // After OK the key is kept but emptied, stored as a bare "FirstTime=" line, and an empty
        // value no longer asks.
        EXPECT_EQ(firstTime(), "") << "present with an empty value";
        EXPECT_TRUE(readFile(QStringLiteral("KX41.ini")).contains("FirstTime=\r\n"));

        // The next start asks nothing.
        m_boxes.clear();
        // Proves the emptied key stops the prompt on the next start.
        VerificaPrimeiraExecucao();
        EXPECT_TRUE(m_boxes.shown().isEmpty());
    }
}

// With the settings file read-only, the key cannot be cleared, so a third critical box follows the
// question and the notice, and "1" keeps the prompt due for the next start.
TEST_F(FirstRunTest, KeyThatCannotBeClearedIsTold) {
    writeIni("[Config]\r\nFirstTime=1\r\n");
    placeUtility(QStringLiteral("KX41CFG.EXE"));
    // The utility is placed first so that no not-found box takes part in the three-box count.
    ASSERT_TRUE(QFile::setPermissions(ArquivoIni, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    VerificaPrimeiraExecucao();

    ASSERT_EQ(m_boxes.shown().size(), 3);
    EXPECT_EQ(m_boxes.shown()[2].text, "Não foi possível gravar as alterações no arquivo KX41.ini.");
    EXPECT_EQ(m_boxes.shown()[2].style, platform::vbCritical);
    EXPECT_EQ(firstTime(), "1");
}

// A running utility is found by a title that starts, in the same letter case, with the name
// without its extension; when several match, the last one in the window list wins.
// JanelaConfigurador keeps the chosen title, or "0" when none matched.
TEST_F(FirstRunTest, RunningUtilityIsBroughtForwardByTheLastWindowWhoseTitleStartsWithItsName) {
    const struct {
        const char* name;
        QList<DesktopWindow> windows;
        // Zero means no window matched, so the program must be started instead.
        quint64 activated; // 0: none found, the program is started instead
        const char* title;
    } cases[] = {
        {"one, minimised or not",
         {{11, "Quillmar"}, {12, "KX41CFG - Configuração"}, {13, "Terminal"}},
         12,
         "KX41CFG - Configuração"},
        {"two: the last one", {{21, "KX41CFG"}, {22, "Editor"}, {23, "KX41CFG v2"}}, 23, "KX41CFG v2"},
        {"lower case does not count", {{31, "kx41cfg"}, {32, "Kx41Cfg utility"}}, 0, "0"},
        {"name not at the start", {{41, "Sobre KX41CFG"}, {42, "KX41CF"}}, 0, "0"},
        {"no windows", {}, 0, "0"},
    };
    // Placed once for every case, so each case without a match can start the program.
    placeUtility(QStringLiteral("KX41CFG.EXE"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_programs.windows = c.windows;
        m_programs.activated.clear();
        m_programs.started.clear();
        m_boxes.clear();

        // Bringing a window forward and starting the program both answer 1.
        EXPECT_EQ(AbreConfigurador(), 1);

        // Holds the matched title, or "0" when the program had to be started.
        EXPECT_EQ(JanelaConfigurador, QString::fromUtf8(c.title));
        if (c.activated) {
            EXPECT_EQ(m_programs.activated, QList<quint64>{c.activated});
            EXPECT_TRUE(m_programs.started.isEmpty()) << "no second copy";
        } else {
            EXPECT_TRUE(m_programs.activated.isEmpty());
            EXPECT_EQ(m_programs.started.size(), 1);
        }
        EXPECT_TRUE(m_boxes.shown().isEmpty());
    }
}

// The utility is found in any letter case and with or without the extension; it is started by its
// absolute path with DirAplicacao as the working folder.
TEST_F(FirstRunTest, UtilityIsStartedByItsFullPathInTheApplicationFolder) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"as named", "KX41CFG.EXE"},
        {"lower case", "kx41cfg.exe"},
        {"without extension", "KX41CFG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QString::fromLatin1(c.file);
        placeUtility(file);
        m_programs.started.clear();
        m_programs.startedIn.clear();

        EXPECT_EQ(AbreConfigurador(), 1);

        EXPECT_EQ(m_programs.started, QStringList{QFileInfo(path(file)).absoluteFilePath()});
        EXPECT_EQ(m_programs.startedIn, QStringList{DirAplicacao});
        EXPECT_TRUE(m_boxes.shown().isEmpty());
        // Removed each case so the next case's spelling is the only file present.
        QFile::remove(path(file));
    }
}

// A seam that cannot list windows (nullopt) skips the search, resets a title left from an earlier
// call to "0", and starts the program.
TEST_F(FirstRunTest, DesktopWithoutWindowListSkipsTheSearchAndStartsTheProgram) {
    placeUtility(QStringLiteral("KX41CFG.EXE"));
    m_programs.windows = std::nullopt;
    JanelaConfigurador = QStringLiteral("KX41CFG antiga");

    EXPECT_EQ(AbreConfigurador(), 1);

    EXPECT_EQ(JanelaConfigurador, "0");
    EXPECT_EQ(m_programs.started.size(), 1);
}

// Each failure answers 0 with a single OK/Cancel information box: no file, a folder of that name,
// or a file whose start fails.
TEST_F(FirstRunTest, MissingOrUnstartableUtilityIsToldAndAnswersZero) {
    const struct {
        const char* name;
        const char* file; // nullptr: none in the folder
        bool starts;
    } cases[] = {
        {"missing", nullptr, true},
        {"a folder of that name", "folder", true},
        {"present but not startable", "KX41CFG.EXE", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        m_programs.started.clear();
        // starts is true in the first two cases, so only the missing file can make them fail.
        m_programs.starts = c.starts;
        // A folder carrying the utility's name must not be taken as the program.
        if (c.file && QByteArray(c.file) == "folder")
            QDir(m_dir->path()).mkdir(QStringLiteral("KX41CFG.EXE"));
        else if (c.file)
            placeUtility(QString::fromLatin1(c.file));

        EXPECT_EQ(AbreConfigurador(), 0);

        ASSERT_EQ(m_boxes.shown().size(), 1);
        EXPECT_EQ(m_boxes.shown()[0].text, kNotFound);
        EXPECT_EQ(m_boxes.shown()[0].style, platform::vbOKCancel | platform::vbInformation);
        EXPECT_EQ(m_boxes.shown()[0].title, "KX41 not found!");
        // A start is tried only for a real file; the not-startable case records that one attempt.
        EXPECT_EQ(m_programs.started.size(), c.starts ? 0 : 1) << "only a file is offered to start";
        // Both kinds of leftover are removed; on an absent entry each call just returns false.
        QDir(m_dir->path()).rmdir(QStringLiteral("KX41CFG.EXE"));
        QFile::remove(path(QStringLiteral("KX41CFG.EXE")));
    }
}
