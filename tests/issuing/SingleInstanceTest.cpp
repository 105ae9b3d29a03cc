#include "issuing/SingleInstance.h"
#include "platform/FileIdentity.h"

#include "support/FifoWatchdog.h"
#include "support/FullDisk.h"
#include "support/QtPrinting.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using instance::HandOver;

namespace {

// Parallel test runs must not meet on the same socket.
QString uniqueCaption() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QStringLiteral("Quillmar Document Printer %1.%2 %3")
        .arg(info->test_suite_name(), info->name())
        .arg(QCoreApplication::applicationPid());
}

// handOver blocks its thread, so it runs on another one while this one serves.
HandOver handOverWhileServing(const QString& caption, const ParamLinhaComando& params, int timeoutMs = 3000,
                              const QString& folder = platform::applicationFolder()) {
    HandOver result = HandOver::Failed;
    QEventLoop loop;
    QThread* thread =
        QThread::create([&] { result = instance::handOver(caption, params, timeoutMs, folder); });
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
    delete thread;
    return result;
}

// What the server said, in order: "Text1(i)=text" per poke and "activate".
struct Recorder {
    explicit Recorder(instance::InstanceServer& server) {
        QObject::connect(&server, &instance::InstanceServer::poke,
                         [this](const QString& item, const QString& text) { events << item + "=" + text; });
        QObject::connect(&server, &instance::InstanceServer::activate, [this] { events << "activate"; });
    }
    QStringList events;
};

ParamLinhaComando parsed(const QString& line) {
    ParamLinhaComando params;
    LeLinhaComando(line, params);
    return params;
}

const char* name(HandOver h) {
    switch (h) {
    case HandOver::NoOtherInstance:
        return "NoOtherInstance";
    case HandOver::HandedOver:
        return "HandedOver";
    case HandOver::Failed:
        return "Failed";
    }
    return "?";
}

} // namespace

namespace instance {
void PrintTo(HandOver h, std::ostream* os) {
    *os << name(h);
}
void PrintTo(FolderLock lock, std::ostream* os) {
    *os << (lock == FolderLock::Taken           ? "Taken"
            : lock == FolderLock::HeldByAnother ? "HeldByAnother"
                                                : "Unavailable");
}
} // namespace instance

namespace {

TEST(SingleInstance, NobodyListeningMeansNoOtherInstance) {
    EXPECT_EQ(instance::handOver(uniqueCaption(), parsed("/V99"), 3000), HandOver::NoOtherInstance);
}

// One name per user, caption and folder, whatever path leads to the folder; a short
// one, so that no folder is too deep for a socket.
TEST(SingleInstance, NameIsPrivateToTheUserTheCaptionAndTheFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString a = root.filePath("a");
    const QString b = root.filePath("b");
    const QString deep = root.path() + QString(u'/' + QString(100, u'd')).repeated(3);
    ASSERT_TRUE(QDir().mkpath(a) && QDir().mkpath(b) && QDir().mkpath(deep));
    ASSERT_TRUE(QFile::link(a, root.filePath("link")));
    const QString caption = "Quillmar Document Printer";
    auto nameOf = [](const QString& caption, const QString& folder) {
        return QFileInfo(instance::serverName(caption, folder)).fileName();
    };
    const QString name = nameOf(caption, a);
    EXPECT_TRUE(name.contains(QString::number(::getuid())));
    const struct {
        const char* what;
        QString caption;
        QString folder;
        bool same;
    } cases[] = {
        {"the same folder again", caption, a, true},
        {"with a closing slash", caption, a + "/", true},
        {"through another folder and ..", caption, b + "/../a", true},
        {"through a link", caption, root.filePath("link"), true},
        {"another folder", caption, b, false},
        {"a folder inside it", caption, a + "/a", false},
        {"another caption", "KX-41 is waiting", a, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nameOf(c.caption, c.folder) == name, c.same);
    }
    EXPECT_EQ(nameOf(caption, deep).size(), name.size());
    EXPECT_LT(size_t(QFile::encodeName(instance::serverName(caption, deep)).size()),
              sizeof(sockaddr_un::sun_path));
}

// A folder that does not exist yet has no canonical path: each still has a name of its
// own, and two instances on two such folders each take their own hand-overs.
TEST(SingleInstance, FoldersThatDoNotExistYetHaveSocketsOfTheirOwn) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString caption = uniqueCaption();
    const QString a = root.filePath("a");
    const QString b = root.filePath("b");
    const QStringList names{instance::serverName(caption, a), instance::serverName(caption, b),
                            instance::serverName(caption, a + "/inner"),
                            instance::serverName(caption, root.filePath("missing/a")),
                            instance::serverName(caption, root.path())};
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(names.indexOf(names[i]), i) << names[i].toStdString();
    EXPECT_EQ(instance::serverName(caption, b + "/../a/"), names[0]) << "one missing folder, two spellings";
    ASSERT_FALSE(QFileInfo::exists(a) || QFileInfo::exists(b));

    instance::InstanceServer inA;
    instance::InstanceServer inB;
    ASSERT_TRUE(inA.listen(caption, a));
    ASSERT_TRUE(inB.listen(caption, b)) << "the socket of the other missing folder";
    Recorder recordedA(inA);
    Recorder recordedB(inB);
    EXPECT_EQ(handOverWhileServing(caption, parsed("/V5"), 3000, a), HandOver::HandedOver);
    EXPECT_EQ(handOverWhileServing(caption, parsed("/V7"), 3000, b), HandOver::HandedOver);
    EXPECT_EQ(recordedA.events, (QStringList{"Text1(1)=5", "activate"}));
    EXPECT_EQ(recordedB.events, (QStringList{"Text1(1)=7", "activate"}));
}

// The socket lives in the user's own runtime folder; without a usable one, or when its
// path is too long for a socket, in the temporary folder.
TEST(SingleInstance, SocketIsInTheUsersRuntimeFolder) {
    const QByteArray kept = qgetenv("XDG_RUNTIME_DIR");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString caption = uniqueCaption();
    const QString name = QFileInfo(instance::serverName(caption)).fileName();
    const QString temporary = QDir::cleanPath(QDir::tempPath()) + u'/' + name;
    const QString deep = runtime.path() + u'/' + QString(120, u'd');
    ASSERT_TRUE(QDir().mkpath(deep));
    const struct {
        const char* what;
        QString folder;
        QString socket;
    } cases[] = {
        {"runtime folder", runtime.path(), QDir::cleanPath(runtime.path()) + u'/' + name},
        {"none", QString(), temporary},
        {"missing folder", runtime.path() + "/missing", temporary},
        {"too deep for a socket", deep, temporary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.folder));
        EXPECT_EQ(instance::serverName(caption), c.socket);
    }
    // The server and the hand-over meet there.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    {
        instance::InstanceServer server;
        ASSERT_TRUE(server.listen(caption));
        EXPECT_TRUE(QFileInfo::exists(runtime.filePath(name)));
        Recorder recorder(server);
        EXPECT_EQ(handOverWhileServing(caption, parsed("/V5")), HandOver::HandedOver);
        EXPECT_EQ(recorder.events, (QStringList{"Text1(1)=5", "activate"}));
    }
    if (wasSet)
        qputenv("XDG_RUNTIME_DIR", kept);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

TEST(SingleInstance, ApplicationFolderIsLockedOnceUntilReleased) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(instance::lockApplicationFolder(folder.path()), instance::FolderLock::Taken);
    // Another process's view: the lock file is held by a live process.
    QLockFile other(folder.filePath("KX41.lock"));
    EXPECT_FALSE(other.tryLock(0));
    EXPECT_EQ(other.error(), QLockFile::LockFailedError);
    instance::releaseApplicationFolder();
    EXPECT_TRUE(other.tryLock(0));
    EXPECT_EQ(instance::lockApplicationFolder(folder.path()), instance::FolderLock::HeldByAnother);
    other.unlock();
    EXPECT_EQ(instance::lockApplicationFolder(folder.path() + "/missing"), instance::FolderLock::Unavailable);
    instance::releaseApplicationFolder();
}

// The lock file found under its name is read to tell whether its holder lives; anything
// but a regular file there is a lock that cannot be read, held by another, as a folder
// there is, and is never waited on.
TEST(SingleInstance, WhatIsNoFileInTheLocksPlaceIsALockHeld) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString lock = folder.filePath("KX41.lock");
        ASSERT_TRUE(fifo ? makeFifo(lock) : QDir(folder.path()).mkdir("KX41.lock"));

        FifoWatchdog watch({lock});
        EXPECT_EQ(instance::lockApplicationFolder(folder.path()), instance::FolderLock::HeldByAnother);
        EXPECT_FALSE(watch.blocked());
        EXPECT_TRUE(fifo ? isFifo(lock) : QFileInfo(lock).isDir()) << "left in its place";
        instance::releaseApplicationFolder();
    }
}

// A run killed while it replaced the settings or the printer's memory left a file beside
// them; the next run removes it once the folder is its own, and nothing else. The
// printer's folder is the one the program finds, whatever its letter case.
TEST(SingleInstance, TakingTheFolderRemovesWhatAKilledRunLeftBesideItsFiles) {
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    for (const char* printerFolder : {"KX41PRN", "kx41prn"}) {
        SCOPED_TRACE(printerFolder);
        QTemporaryDir folder;
        QTemporaryDir elsewhere;
        ASSERT_TRUE(folder.isValid() && elsewhere.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkdir(printerFolder));
        const QString memory = folder.filePath(QString::fromLatin1(printerFolder) + "/memoria.ini");
        write(folder.filePath("KX41.ini"), "[Sistema]");
        write(memory, "[Memoria]");
        write(elsewhere.filePath("relatorio.txt"), "relatorio");
        const QStringList leftovers = {leftoverOfAKilledReplace(folder.filePath("KX41.ini")),
                                       leftoverOfAKilledReplace(memory)};
        // A report's leftover outside the folder is no business of the start.
        const QString notOurs = leftoverOfAKilledReplace(elsewhere.filePath("relatorio.txt"));
        const QString operators = folder.filePath(".KX41.ini.bak");
        write(operators, "copia");
        for (const QString& path : leftovers + QStringList{notOurs})
            ASSERT_TRUE(QFileInfo(path).isFile()) << qPrintable(path);

        {
            // Another run holds the folder and may be writing them.
            QLockFile other(folder.filePath("KX41.lock"));
            ASSERT_TRUE(other.tryLock(0));
            EXPECT_EQ(instance::lockApplicationFolder(folder.path()), instance::FolderLock::HeldByAnother);
            for (const QString& path : leftovers)
                EXPECT_TRUE(QFile::exists(path)) << qPrintable(path);
        }
        EXPECT_EQ(instance::lockApplicationFolder(folder.path()), instance::FolderLock::Taken);
        for (const QString& path : leftovers)
            EXPECT_FALSE(QFile::exists(path)) << qPrintable(path);
        EXPECT_TRUE(QFile::exists(notOurs));
        EXPECT_TRUE(QFile::exists(operators));
        EXPECT_TRUE(QFile::exists(folder.filePath("KX41.ini")));
        EXPECT_TRUE(QFile::exists(memory));
        instance::releaseApplicationFolder();
    }
}

TEST(SingleInstance, HeldValuesArriveInOrderWhenTheLastHoldEnds) {
    QStringList applied;
    instance::HandOverQueue queue(
        [&](const QString& item, const QString& text) { applied << item + "=" + text; });
    queue.receive("Text1(1)", "1");
    EXPECT_EQ(applied, QStringList{"Text1(1)=1"});
    queue.hold();
    queue.hold();
    queue.receive("Text1(1)", "2");
    queue.receive("Text1(0)", "3");
    queue.release();
    EXPECT_EQ(applied, QStringList{"Text1(1)=1"}) << "one hold is left";
    queue.release();
    EXPECT_EQ(applied, (QStringList{"Text1(1)=1", "Text1(1)=2", "Text1(0)=3"}));
    queue.release(); // one release too many holds nothing back later
    queue.receive("Text1(6)", "4");
    EXPECT_EQ(applied.last(), "Text1(6)=4");
}

TEST(SingleInstance, ValuesArriveInFieldOrderCutToTheirBoxes) {
    const QString caption = uniqueCaption();
    instance::InstanceServer server;
    ASSERT_TRUE(server.listen(caption));
    Recorder recorder(server);

    ParamLinhaComando params;
    params[6] = "123456789012345";
    params[4] = "15/03/2024 and much more than a date";
    params[3] = "Conceição do Mato Dentro";
    params[2] = QString(60, u'P');
    params[1] = "1.234.567.890.123,45";
    params[0] = "12345";
    EXPECT_EQ(handOverWhileServing(caption, params), HandOver::HandedOver);
    EXPECT_EQ(recorder.events,
              (QStringList{"Text1(0)=123", "Text1(1)=1.234.567.890.12", "Text1(2)=" + QString(47, u'P'),
                           "Text1(3)=Conceição do Mato De", "Text1(4)=15/03/2024 and much more than a date",
                           "Text1(6)=123456789012", "activate"}));
}

// The command line is composed before it is cut to the boxes: an accent given apart
// from its letter counts as nothing, and a letter that fits is not left without it.
TEST(SingleInstance, CommandLineComposedBeforeItIsCutToTheBoxes) {
    const QString caption = uniqueCaption();
    instance::InstanceServer server;
    ASSERT_TRUE(server.listen(caption));
    Recorder recorder(server);

    const QString city = QString(19, u'C');
    EXPECT_EQ(handOverWhileServing(caption, parsed("/L" + city + QStringLiteral("E\u0301") +
                                                   QStringLiteral(" /FJOSE\u0301\tDA\u00A0SILVA"))),
              HandOver::HandedOver);
    EXPECT_EQ(recorder.events, (QStringList{"Text1(2)=JOSÉ DA SILVA", "Text1(3)=" + city + "É", "activate"}));
}

TEST(SingleInstance, OnlyFilledSlotsAreSentAndNoneMeansOnlyComeForward) {
    const QString caption = uniqueCaption();
    instance::InstanceServer server;
    ASSERT_TRUE(server.listen(caption));
    Recorder recorder(server);

    EXPECT_EQ(handOverWhileServing(caption, parsed("/C77 /V99")), HandOver::HandedOver);
    EXPECT_EQ(recorder.events, (QStringList{"Text1(1)=99", "Text1(6)=77", "activate"}));

    recorder.events.clear();
    EXPECT_EQ(handOverWhileServing(caption, ParamLinhaComando{}), HandOver::HandedOver);
    EXPECT_EQ(recorder.events, QStringList{"activate"});
}

// The real thing: a second process started with a command line on an application folder.
class SecondProcess : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }

    // A fresh application folder under the test's own.
    QString folder(const QString& name) {
        const QString path = m_root.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // The probe's exit code, or -1 when it did not end normally.
    int run(const QStringList& arguments, const QString& applicationFolder) {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KX41_HOME"), applicationFolder);
        probe.setProcessEnvironment(environment);
        probe.setProgram(QStringLiteral(HANDOVER_PROBE));
        probe.setArguments(arguments);
        QSignalSpy finished(&probe, &QProcess::finished);
        probe.start();
        if (!finished.wait(15000)) {
            probe.kill();
            probe.waitForFinished();
            return -1;
        }
        return probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    }

    int start(const QStringList& arguments, const QString& applicationFolder) {
        return run(QStringList{m_caption} + arguments, applicationFolder);
    }

    QTemporaryDir m_root;
    const QString m_caption = uniqueCaption();
};

constexpr int kProbeNoOtherInstance = 10;
constexpr int kProbeHandedOver = 11;

TEST_F(SecondProcess, HandsItsCommandLineToTheRunningInstance) {
    const QString home = folder("app");
    instance::InstanceServer server;
    ASSERT_TRUE(server.listen(m_caption, home));
    Recorder recorder(server);

    EXPECT_EQ(start({"/B001", "/V150,00", "/FServiços", "Gerais", "/LCurvelo", "/C123", "/D150324"}, home),
              kProbeHandedOver);
    EXPECT_EQ(recorder.events,
              (QStringList{"Text1(0)=001", "Text1(1)=150,00", "Text1(2)=Serviços Gerais", "Text1(3)=Curvelo",
                           "Text1(4)=150324", "Text1(6)=123", "activate"}));

    recorder.events.clear();
    EXPECT_EQ(start({}, home), kProbeHandedOver);
    EXPECT_EQ(recorder.events, QStringList{"activate"});
}

TEST_F(SecondProcess, StaysWhenNoInstanceRuns) {
    EXPECT_EQ(start({"/V99"}, folder("app")), kProbeNoOtherInstance);
}

// A start on another folder finds no instance there and runs its own beside the first
// (a folder however deep); a later start on either folder hands over to that folder's
// instance only.
TEST_F(SecondProcess, EachApplicationFolderHasItsOwnInstance) {
    const QString a = folder("a");
    const QString b = folder(QString(u'/' + QString(100, u'b')).repeated(3).mid(1));
    instance::InstanceServer first;
    ASSERT_TRUE(first.listen(m_caption, a));
    Recorder inA(first);

    EXPECT_EQ(start({"/B001", "/V100,00"}, b), kProbeNoOtherInstance);
    instance::InstanceServer second;
    ASSERT_TRUE(second.listen(m_caption, b));
    Recorder inB(second);
    EXPECT_TRUE(inA.events.isEmpty()) << inA.events.join(", ").toStdString();

    EXPECT_EQ(start({"/V5"}, a), kProbeHandedOver);
    EXPECT_EQ(start({"/V7"}, b), kProbeHandedOver);
    EXPECT_EQ(inA.events, (QStringList{"Text1(1)=5", "activate"}));
    EXPECT_EQ(inB.events, (QStringList{"Text1(1)=7", "activate"}));
}

// A killed instance leaves its lock file and its socket behind: the next start on its
// folder finds nobody to hand over to, takes the folder and listens in its place.
TEST_F(SecondProcess, StartAfterAKilledInstanceRunsInItsPlace) {
    const QString home = folder("app");
    EXPECT_EQ(run({"--crash", m_caption}, home), -1);
    ASSERT_TRUE(QFile::exists(QDir(home).filePath("KX41.lock")));
    ASSERT_TRUE(QFile::exists(instance::serverName(m_caption, home)));

    EXPECT_EQ(start({"/V99"}, home), kProbeNoOtherInstance);
    EXPECT_EQ(instance::lockApplicationFolder(home), instance::FolderLock::Taken);
    instance::InstanceServer server;
    ASSERT_TRUE(server.listen(m_caption, home));
    Recorder recorder(server);
    EXPECT_EQ(start({"/V99"}, home), kProbeHandedOver);
    EXPECT_EQ(recorder.events, (QStringList{"Text1(1)=99", "activate"}));
    instance::releaseApplicationFolder();
}

// Writes over the file where it is, as a stray writer or a crash would: the same file.
void writeOver(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

qint64 holderOf(const QString& lockFile) {
    qint64 pid = 0;
    QString host;
    QString application;
    return QLockFile(lockFile).getLockInfo(&pid, &host, &application) ? pid : 0;
}

// A start killed before it wrote itself into its lock file, or a power cut, leaves the
// file empty or spoilt: with no process holding it, it is taken as one naming a dead
// process is, and then names this one and is held, whatever is written over it.
TEST_F(SecondProcess, LockFileThatNoRunningProgramHoldsIsTaken) {
    const QString killed = folder("killed");
    ASSERT_EQ(run({"--crash", m_caption}, killed), -1);
    QFile left(QDir(killed).filePath("KX41.lock"));
    ASSERT_TRUE(left.open(QIODevice::ReadOnly));
    const QByteArray deadHolder = left.readAll();
    ASSERT_FALSE(deadHolder.isEmpty());
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"spoilt", QByteArray::fromHex("9f00ff0a17c3")},
        {"not a holder", "KX41 em uso\n"},
        {"naming a dead process", deadHolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString home = folder(c.what);
        const QString path = QDir(home).filePath("KX41.lock");
        writeOver(path, c.bytes);
        EXPECT_EQ(instance::lockApplicationFolder(home), instance::FolderLock::Taken);
        EXPECT_EQ(holderOf(path), QCoreApplication::applicationPid());
        const auto id = platform::fileIdOf(path);
        writeOver(path, QByteArray());
        EXPECT_EQ(instance::lockApplicationFolder(home), instance::FolderLock::HeldByAnother);
        EXPECT_EQ(platform::fileIdOf(path), id) << "our own lock file stays";
        instance::releaseApplicationFolder();
    }
}

// A running instance's lock is never taken, however its file is emptied or spoilt while
// it runs; once the instance is killed, the emptied file it leaves is.
TEST_F(SecondProcess, LockOfARunningInstanceIsNeverTakenWhateverItsFileSays) {
    const QString home = folder("app");
    const QString path = QDir(home).filePath("KX41.lock");
    QProcess holder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KX41_HOME"), home);
    holder.setProcessEnvironment(environment);
    holder.start(QStringLiteral(HANDOVER_PROBE), {"--hold"});
    while (!holder.canReadLine())
        ASSERT_TRUE(holder.waitForReadyRead(15000)) << "the holder never said it held the folder";
    ASSERT_EQ(holder.readLine(), "held\n");
    const auto id = platform::fileIdOf(path);
    ASSERT_TRUE(id);

    const struct {
        const char* what;
        std::optional<QByteArray> bytes;
    } cases[] = {
        {"as its holder wrote it", std::nullopt},
        {"emptied", QByteArray()},
        {"spoilt", QByteArray::fromHex("9f00ff0a17c3")},
        {"not a holder", "KX41 em uso\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bytes)
            writeOver(path, *c.bytes);
        else
            EXPECT_EQ(holderOf(path), holder.processId());
        EXPECT_EQ(instance::lockApplicationFolder(home), instance::FolderLock::HeldByAnother);
        EXPECT_EQ(platform::fileIdOf(path), id) << "the holder's lock file stays";
        EXPECT_EQ(holder.state(), QProcess::Running);
    }

    writeOver(path, QByteArray());
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished());
    EXPECT_EQ(instance::lockApplicationFolder(home), instance::FolderLock::Taken);
    EXPECT_EQ(holderOf(path), QCoreApplication::applicationPid());
    instance::releaseApplicationFolder();
}

// A line the probe says, without its end; empty once it has ended without one.
QString nextLine(QProcess& probe) {
    while (!probe.canReadLine())
        if (!probe.waitForReadyRead(15000)) return QString();
    return QString::fromUtf8(probe.readLine()).trimmed();
}

// The steps of this process's takes go to the hook while it lives.
struct StepHook {
    explicit StepHook(std::function<void(instance::LockStep)> hook) {
        instance::setLockStepHook(std::move(hook));
    }
    ~StepHook() { instance::setLockStepHook({}); }
};

// Another program's start on an application folder, kept running.
class OtherStarts : public SecondProcess {
protected:
    // The probe with those arguments on the folder; as the account nobody, when asked.
    std::unique_ptr<QProcess> startProbe(const QStringList& arguments, const QString& applicationFolder,
                                         bool asNobody = false) {
        auto probe = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KX41_HOME"), applicationFolder);
        probe->setProcessEnvironment(environment);
        QString program = QStringLiteral(HANDOVER_PROBE);
        if (asNobody) {
            probe->setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                    ::_exit(70);
            });
            // A copy in the test's own folder, which that account reaches whatever the
            // build folder allows.
            const QString copy = m_root.filePath("handover_probe");
            if (!QFile::exists(copy)) EXPECT_TRUE(QFile::copy(program, copy));
            program = copy;
        }
        probe->start(program, arguments);
        EXPECT_TRUE(probe->waitForStarted());
        return probe;
    }

    // What a start killed after taking its folder left in the lock file: a holder of this
    // machine whose process is gone.
    QByteArray deadHolder() {
        const QString killed = folder("killed");
        EXPECT_EQ(run({"--crash", m_caption}, killed), -1);
        QFile left(QDir(killed).filePath("KX41.lock"));
        EXPECT_TRUE(left.open(QIODevice::ReadOnly));
        return left.readAll();
    }

    static constexpr uid_t kNobody = 65534;
};

// Two starts at one moment: the second comes while the first has made its lock file and
// not yet locked it, when the file looks like a dead start's. It waits until the first
// has taken the folder, then finds it held; the first keeps the file it made.
TEST_F(OtherStarts, StartThatComesWhileAnotherMakesItsLockFileFindsTheFolderHeld) {
    const QString home = folder("app");
    const QString path = QDir(home).filePath("KX41.lock");
    std::unique_ptr<QProcess> second;
    QStringList said;
    std::optional<platform::FileId> made;
    StepHook hook([&](instance::LockStep step) {
        if (step != instance::LockStep::FileMade || second) return;
        made = platform::fileIdOf(path);
        second = startProbe({"--hold", "--steps"}, home);
        // Until it waits for this start, or has gone on without waiting.
        for (QString line = nextLine(*second); !line.isEmpty(); line = nextLine(*second)) {
            said << line;
            if (line == "guard-busy" || line == "held") break;
        }
    });
    EXPECT_EQ(instance::lockApplicationFolder(home), instance::FolderLock::Taken);
    ASSERT_TRUE(second && made);
    EXPECT_EQ(platform::fileIdOf(path), made) << "the file this start made stays";
    EXPECT_EQ(holderOf(path), QCoreApplication::applicationPid());
    second->closeWriteChannel();
    ASSERT_TRUE(second->waitForFinished(15000));
    said += QString::fromUtf8(second->readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(second->exitCode(), 14) << "the second start took the folder too";
    EXPECT_EQ(said, QStringList{"guard-busy"});
    instance::releaseApplicationFolder();
}

// A stale lock file goes only while its name still leads to it: the lock file of a
// running program put under the name meanwhile stays, and is found held.
TEST_F(OtherStarts, StaleLockFileGoesOnlyWhileItsNameLeadsToIt) {
    const QString home = folder("app");
    const QString elsewhere = folder("elsewhere");
    const QString path = QDir(home).filePath("KX41.lock");
    const QString running = QDir(elsewhere).filePath("KX41.lock");
    writeOver(path, QByteArray());
    auto holder = startProbe({"--hold"}, elsewhere);
    ASSERT_EQ(nextLine(*holder), QStringLiteral("held"));
    const auto id = platform::fileIdOf(running);
    ASSERT_TRUE(id);

    {
        StepHook hook([&](instance::LockStep step) {
            if (step == instance::LockStep::StaleFileLocked && QFile::exists(running))
                ASSERT_EQ(
                    ::rename(QFile::encodeName(running).constData(), QFile::encodeName(path).constData()), 0);
        });
        EXPECT_EQ(instance::lockApplicationFolder(home), instance::FolderLock::HeldByAnother);
    }
    EXPECT_FALSE(QFile::exists(running)) << "it was never put under the name";
    EXPECT_EQ(platform::fileIdOf(path), id) << "the running program's lock file stays";
    EXPECT_EQ(holderOf(path), holder->processId());
    EXPECT_EQ(holder->state(), QProcess::Running);
    holder->closeWriteChannel();
    EXPECT_TRUE(holder->waitForFinished(15000));
    instance::releaseApplicationFolder();
}

// In a folder two accounts write, a lock file no process holds is stale whoever made it:
// a start of another account, which may not write that file, takes it as well.
TEST_F(OtherStarts, StaleLockFileOfAnotherAccountIsTaken) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root starts a program as another account";
    const QByteArray dead = deadHolder();
    ASSERT_FALSE(dead.isEmpty());
    ASSERT_TRUE(QFile::setPermissions(m_root.path(), QFile::permissions(m_root.path()) | QFile::ExeOther));
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"naming a dead process of this machine", dead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString home = folder(c.what);
        ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0777), 0);
        const QString path = QDir(home).filePath("KX41.lock");
        writeOver(path, c.bytes);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);

        auto start = startProbe({"--hold"}, home, true);
        EXPECT_EQ(nextLine(*start), QStringLiteral("held"));
        EXPECT_EQ(holderOf(path), start->processId());
        EXPECT_EQ(QFileInfo(path).ownerId(), kNobody);
        start->closeWriteChannel();
        start->waitForFinished(15000);
    }
}

// Whether a holder on another machine lives cannot be told from here: its lock file is
// never taken, though no process here holds it. The machine's id decides when both are
// known, as Qt's own lock files tell it, else the host's name.
TEST_F(OtherStarts, LockFileOfAHolderOnAnotherMachineIsNotTaken) {
    const QByteArray dead = deadHolder();
    const QList<QByteArray> lines = dead.split('\n');
    ASSERT_GE(lines.size(), 5);
    const QByteArray ourHost = lines[2];
    const QByteArray ourId = QSysInfo::machineUniqueId();
    const QByteArray otherId = "0123456789abcdef0123456789abcdef";
    const QByteArray otherBoot = "01234567-89ab-cdef-0123-456789abcdef";
    ASSERT_EQ(ourHost, QSysInfo::machineHostName().toUtf8());
    auto holder = [&](const QByteArray& host, const QByteArray& ids) {
        return lines[0] + '\n' + lines[1] + '\n' + host + '\n' + ids;
    };
    const struct {
        const char* what;
        QByteArray bytes;
        instance::FolderLock answer;
    } cases[] = {
        {"another host and machine", holder("estacao-07", otherId + '\n' + otherBoot + '\n'),
         instance::FolderLock::HeldByAnother},
        {"another host, written without the ids", holder("estacao-07", ""),
         instance::FolderLock::HeldByAnother},
        {"this host's name, another machine's id", holder(ourHost, otherId + '\n' + otherBoot + '\n'),
         instance::FolderLock::HeldByAnother},
        {"another host's name, this machine's id", holder("estacao-07", ourId + '\n' + otherBoot + '\n'),
         instance::FolderLock::Taken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (ourId.isEmpty() && c.bytes.contains(otherId + '\n')) continue;
        const QString home = folder(c.what);
        const QString path = QDir(home).filePath("KX41.lock");
        writeOver(path, c.bytes);
        const auto id = platform::fileIdOf(path);
        EXPECT_EQ(instance::lockApplicationFolder(home), c.answer);
        if (c.answer == instance::FolderLock::HeldByAnother)
            EXPECT_EQ(platform::fileIdOf(path), id) << "the lock file stays";
        else
            EXPECT_EQ(holderOf(path), QCoreApplication::applicationPid());
        instance::releaseApplicationFolder();
    }
}

// A start killed inside QLockFile's removal of a stale lock left a ".rmlock" beside it:
// it holds no later start off, and goes with the stale lock.
TEST_F(OtherStarts, WhatAStartKilledRemovingAStaleLockLeftHoldsNoStartOff) {
    const QByteArray dead = deadHolder();
    for (const auto& rmlock : {QByteArray(), dead}) {
        SCOPED_TRACE(rmlock.isEmpty() ? "empty" : "naming a dead process");
        const QString home = folder(rmlock.isEmpty() ? "empty" : "dead");
        const QString path = QDir(home).filePath("KX41.lock");
        writeOver(path, dead);
        writeOver(path + ".rmlock", rmlock);
        EXPECT_EQ(instance::lockApplicationFolder(home), instance::FolderLock::Taken);
        EXPECT_EQ(holderOf(path), QCoreApplication::applicationPid());
        EXPECT_FALSE(QFile::exists(path + ".rmlock"));
        instance::releaseApplicationFolder();
    }
}

// A holder that does not reach the disk whole is no lock: the folder is unavailable and
// no lock file is left to hold later starts off.
TEST(SingleInstance, LockFileWhoseHolderCannotBeWrittenIsNotLeft) {
    for (const Filling how : {Filling::NoRoom, Filling::RoomForAFewBytes, Filling::RealTmpfs}) {
        SCOPED_TRACE(int(how));
        FillingFolder home(how);
        if (!home.usable()) continue;
        home.fill();
        EXPECT_EQ(instance::lockApplicationFolder(home.path()), instance::FolderLock::Unavailable);
        EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath("KX41.lock")));
        instance::releaseApplicationFolder();
    }
}

// Starts at one moment, round after round, on a folder with no lock file: one of them
// takes it each time. One start's file looks stale to another for microseconds only,
// hence the rounds.
TEST_F(OtherStarts, StartsAtOneMomentTakeTheFolderOnce) {
    const QString home = folder("app");
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < 4; ++i)
        starts.push_back(startProbe({"--race"}, home));

    for (int round = 0; round < 3000; ++round) {
        for (auto& start : starts)
            start->write("go\n");
        for (auto& start : starts)
            start->waitForBytesWritten(15000);
        QStringList answers;
        for (auto& start : starts)
            answers << nextLine(*start);
        ASSERT_EQ(answers.count("taken"), 1) << "round " << round << ": " << answers.join(", ").toStdString();
        for (auto& start : starts)
            start->write("release\n");
        for (auto& start : starts)
            ASSERT_EQ(nextLine(*start), QStringLiteral("released"));
    }
    for (auto& start : starts) {
        start->closeWriteChannel();
        EXPECT_TRUE(start->waitForFinished(15000));
    }
}

TEST(SingleInstance, PeerThatNeverAnswersFailsWithinTheTimeout) {
    const QString caption = uniqueCaption();
    // Listening but never served: the connection is accepted by the system, nothing more.
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(instance::serverName(caption)));
    EXPECT_EQ(instance::handOver(caption, parsed("/V99"), 500), HandOver::Failed);
}

// A server that is not ours answers at once with what it likes.
TEST(SingleInstance, PeerThatAnswersGarbageFails) {
    const QList<QByteArray> answers = {
        "HTTP/1.1 400 Bad Request\r\n\r\n",
        QByteArray::fromHex("0000000b"
                            "4b583432"
                            "0001"
                            "02"
                            "00000000"), // wrong magic
        QByteArray::fromHex("00000007"
                            "4b583431"
                            "0002"
                            "02"), // newer version
        QByteArray::fromHex("00000007"
                            "4b583431"
                            "0001"
                            "01"), // not an ack
        QByteArray(),              // hangs up
    };
    for (const QByteArray& answer : answers) {
        SCOPED_TRACE(answer.toHex().toStdString());
        const QString caption = uniqueCaption();
        QLocalServer foreign;
        ASSERT_TRUE(foreign.listen(instance::serverName(caption)));
        QObject::connect(&foreign, &QLocalServer::newConnection, [&] {
            QLocalSocket* peer = foreign.nextPendingConnection();
            QObject::connect(peer, &QLocalSocket::readyRead, [peer, answer] {
                peer->readAll();
                peer->write(answer);
                peer->disconnectFromServer();
            });
        });
        EXPECT_EQ(handOverWhileServing(caption, parsed("/V99"), 5000), HandOver::Failed);
    }
}

TEST(SingleInstance, SocketLeftByACrashedInstanceIsTakenOver) {
    const QString caption = uniqueCaption();
    // A socket file bound and never cleaned up, as a killed instance leaves it.
    const QByteArray path = QFile::encodeName(instance::serverName(caption));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
    memcpy(address.sun_path, path.constData(), path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(QFile::decodeName(path)));

    EXPECT_EQ(instance::handOver(caption, parsed("/V99"), 1000), HandOver::NoOtherInstance);

    instance::InstanceServer server;
    ASSERT_TRUE(server.listen(caption));
    Recorder recorder(server);
    EXPECT_EQ(handOverWhileServing(caption, parsed("/V99")), HandOver::HandedOver);
    EXPECT_EQ(recorder.events, (QStringList{"Text1(1)=99", "activate"}));
}

TEST(SingleInstance, SecondListenerUnderTheSameCaptionIsRefused) {
    const QString caption = uniqueCaption();
    instance::InstanceServer first;
    ASSERT_TRUE(first.listen(caption));
    instance::InstanceServer second;
    EXPECT_FALSE(second.listen(caption));
    Recorder recorder(first);
    EXPECT_EQ(handOverWhileServing(caption, parsed("/V5")), HandOver::HandedOver);
    EXPECT_EQ(recorder.events, (QStringList{"Text1(1)=5", "activate"}));
}

// The running instance reads from anyone of the user's processes: what it reads is checked.
class UntrustedPeer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.listen(m_caption));
        m_peer.connectToServer(instance::serverName(m_caption));
        ASSERT_TRUE(m_peer.waitForConnected(1000));
    }

    static QByteArray frame(const QByteArray& payload) {
        QByteArray bytes(4, '\0');
        qToBigEndian<quint32>(quint32(payload.size()), bytes.data());
        return bytes + payload;
    }

    static QByteArray request(const QList<std::pair<QString, QString>>& pairs, int count = -1,
                              quint32 magic = 0x4B583431, quint16 version = 1) {
        QByteArray payload;
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << magic << version << quint8(1) << quint16(count < 0 ? pairs.size() : count);
        for (const auto& [item, text] : pairs)
            out << item << text;
        return payload;
    }

    // Sends the bytes (in pieces of chunk bytes) and answers whether an ack came back
    // before the server hung up.
    bool send(const QByteArray& bytes, int chunk = 0) {
        if (chunk <= 0) chunk = bytes.size();
        for (int at = 0; at < bytes.size(); at += chunk) {
            m_peer.write(bytes.mid(at, chunk));
            m_peer.flush();
            QCoreApplication::processEvents();
        }
        QSignalSpy gone(&m_peer, &QLocalSocket::disconnected);
        if (m_peer.state() == QLocalSocket::ConnectedState)
            EXPECT_TRUE(gone.wait(3000)) << "the server kept the connection";
        return m_peer.readAll().size() > 4;
    }

    const QString m_caption = uniqueCaption();
    instance::InstanceServer m_server;
    Recorder m_recorder{m_server};
    QLocalSocket m_peer;
};

TEST_F(UntrustedPeer, UnknownItemsAreIgnored) {
    EXPECT_TRUE(send(frame(request({{"Text1(5)", "a"},
                                    {"Text2(0)", "b"},
                                    {"Text1(1)", "7"},
                                    {"Text1(7)", "c"},
                                    {"text1(0)", "d"},
                                    {"Text1(01)", "e"},
                                    {"Text1(6)", "9"}}))));
    EXPECT_EQ(m_recorder.events, (QStringList{"Text1(1)=7", "Text1(6)=9", "activate"}));
}

TEST_F(UntrustedPeer, ControlCharactersNeverReachTheFields) {
    EXPECT_TRUE(send(frame(request({{"Text1(2)", QStringLiteral("Joao\r\nSilva\x1b@X\0cut\x7f")},
                                    {"Text1(3)", QStringLiteral("\tCuritiba\t")},
                                    {"Text1(6)", QStringLiteral("\uFEFF12\u200B3\u2028")}}))));
    EXPECT_EQ(m_recorder.events,
              (QStringList{"Text1(2)=JoaoSilva@Xcut", "Text1(3)= Curitiba ", "Text1(6)=123 ", "activate"}));
}

// What any peer sends arrives composed and with plain blanks, as the command line does.
TEST_F(UntrustedPeer, TextArrivesComposedWithPlainBlanks) {
    EXPECT_TRUE(send(frame(request({{"Text1(2)", QStringLiteral("JOSE\u0301 A\u00A0B\u2028C\u2029D\tE")},
                                    {"Text1(3)", QStringLiteral("Sa\u200B\u0303o\u2003Paulo")}}))));
    EXPECT_EQ(m_recorder.events, (QStringList{"Text1(2)=JOSÉ A B C D E", "Text1(3)=São Paulo", "activate"}));
}

TEST_F(UntrustedPeer, RequestArrivingInPiecesIsPutTogether) {
    EXPECT_TRUE(send(frame(request({{"Text1(2)", "Maria"}})), 3));
    EXPECT_EQ(m_recorder.events, (QStringList{"Text1(2)=Maria", "activate"}));
}

struct Malformed {
    const char* what;
    QByteArray bytes;
};

TEST_F(UntrustedPeer, MalformedRequestsChangeNothingAndAreHungUp) {
    const QByteArray good = request({{"Text1(1)", "7"}});
    const Malformed cases[] = {
        {"wrong magic", frame(request({{"Text1(1)", "7"}}, -1, 0x12345678))},
        {"other version", frame(request({{"Text1(1)", "7"}}, -1, 0x4B583431, 9))},
        {"more pairs announced than sent", frame(request({{"Text1(1)", "7"}}, 2))},
        {"too many pairs", frame(request(QList<std::pair<QString, QString>>(17, {"Text1(1)", "7"})))},
        {"trailing bytes", frame(good + "x")},
        {"huge length", QByteArray::fromHex("7fffffff") + good},
        {"text longer than its frame", frame(good.left(good.size() - 1))},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.what);
        QLocalSocket& peer = m_peer;
        if (peer.state() != QLocalSocket::ConnectedState) {
            peer.connectToServer(instance::serverName(m_caption));
            ASSERT_TRUE(peer.waitForConnected(1000));
        }
        EXPECT_FALSE(send(c.bytes));
        EXPECT_TRUE(m_recorder.events.isEmpty()) << m_recorder.events.join(", ").toStdString();
    }
}

} // namespace
