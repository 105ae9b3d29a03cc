#include "platform/FileRead.h"

#include "support/FifoWatchdog.h"
#include "support/RefusedOpening.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>

using platform::Opening;
using platform::openRegularFile;
using platform::openRegularFileTelling;
using platform::readRegularFile;

namespace {

const QByteArray kBytes = QByteArrayLiteral("[Sistema]\r\nport=COM1\r\n");

// A listening socket's file at path, kept while this lives.
class SocketFile {
public:
    explicit SocketFile(const QString& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (m_fd < 0 || size_t(name.size()) >= sizeof(address.sun_path)) return;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        m_bound = ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                  ::listen(m_fd, 1) == 0;
    }
    ~SocketFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;
    bool isBound() const { return m_bound; }

private:
    int m_fd;
    bool m_bound = false;
};

} // namespace

// Whatever stands under the name, the call returns: a regular file, through links too,
// is read whole; anything else is a file that cannot be opened, read only or write only,
// and stays as it was. Only nothing under the name, nor a folder on its way where one
// could be (a regular file there instead), is a file missing.
TEST(FileRead, OnlyARegularFileIsOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("KX41.ini"));
    std::unique_ptr<SocketFile> socket;
    auto writeRegular = [](const QString& at) {
        QFile f(at);
        return f.open(QIODevice::WriteOnly) && f.write(kBytes) == kBytes.size();
    };
    const struct {
        const char* what;
        std::function<bool()> layDown; // what stands at name afterwards
        bool regular;
        Opening opening;
        const char* below = nullptr; // the name looked at, below the one laid down
    } cases[] = {
        {"a regular file", [&] { return writeRegular(name); }, true, Opening::Opened},
        {"a link to a regular file",
         [&] {
             return writeRegular(dir.filePath(QStringLiteral("elsewhere.ini"))) &&
                    QFile::link(dir.filePath(QStringLiteral("elsewhere.ini")), name);
         },
         true, Opening::Opened},
        {"nothing", [] { return true; }, false, Opening::Missing},
        {"a link to nothing", [&] { return QFile::link(dir.filePath(QStringLiteral("gone.ini")), name); },
         false, Opening::Missing},
        {"a FIFO", [&] { return makeFifo(name); }, false, Opening::Refused},
        {"a link to a FIFO",
         [&] {
             return makeFifo(dir.filePath(QStringLiteral("fifo"))) &&
                    QFile::link(dir.filePath(QStringLiteral("fifo")), name);
         },
         false, Opening::Refused},
        {"a folder", [&] { return QDir(dir.path()).mkdir(QStringLiteral("KX41.ini")); }, false,
         Opening::Refused},
        {"a socket",
         [&] {
             socket = std::make_unique<SocketFile>(name);
             return socket->isBound();
         },
         false, Opening::Refused},
        {"a link to a device", [&] { return QFile::link(QStringLiteral("/dev/null"), name); }, false,
         Opening::Refused},
        {"a name below a regular file", [&] { return writeRegular(name); }, false, Opening::Missing,
         "memoria.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.path()));
        socket.reset();
        ASSERT_TRUE(c.layDown());
        const QString looked = c.below ? name + u'/' + QString::fromLatin1(c.below) : name;
        const QFileInfo before(looked);

        FifoWatchdog watch({looked});
        const std::optional<QByteArray> read = readRegularFile(looked);
        QFile forWriting(looked);
        const bool openedForWriting = openRegularFile(forWriting, QIODevice::WriteOnly);
        forWriting.close();
        QFile told(looked);
        EXPECT_EQ(openRegularFileTelling(told), c.opening);
        EXPECT_EQ(told.isOpen(), c.opening == Opening::Opened);
        told.close();
        EXPECT_FALSE(watch.blocked());

        EXPECT_EQ(read, c.regular ? std::optional(kBytes) : std::nullopt);
        EXPECT_EQ(openedForWriting, c.regular);
        const QFileInfo after(looked);
        EXPECT_EQ(after.exists(), before.exists()) << "nothing made or taken away";
        EXPECT_EQ(after.isDir(), before.isDir());
        if (c.regular || c.below) EXPECT_EQ(readRegularFile(name), kBytes) << "opening to write cuts nothing";
    }
}

// A regular file that is there but whose opening is refused is not a file missing.
TEST(FileRead, RefusedOpeningIsNoFileMissing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("memoria.ini"));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(kBytes) == kBytes.size());
    f.close();
    RefusedOpening refused(name);
    if (!refused.isSet()) GTEST_SKIP() << "the kernel asks no listener before a file is opened";
    QFile file(name);
    EXPECT_EQ(openRegularFileTelling(file), Opening::Refused);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(readRegularFile(name), std::nullopt);
}

// A FIFO under a fixed name is never opened, not even without waiting: an opening would
// let a writer waiting on the FIFO's other end go on. The kernel tells every opening of
// the FIFO; none comes while the writer waits.
TEST(FileRead, AFifoIsNeverOpenedAndAWriterWaitingOnItWaitsOn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("ChequeTransf.txt"));
    ASSERT_TRUE(makeFifo(name));
    const QByteArray encoded = QFile::encodeName(name);
    const int openings = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(openings, 0);
    ASSERT_GE(::inotify_add_watch(openings, encoded.constData(), IN_OPEN), 0);

    std::atomic<bool> writerWentOn = false;
    std::thread writer([&] {
        const int fd = ::open(encoded.constData(), O_WRONLY | O_CLOEXEC);
        writerWentOn = true;
        if (fd >= 0) ::close(fd);
    });
    {
        FifoWatchdog watch({name});
        EXPECT_EQ(readRegularFile(name), std::nullopt);
        QFile forWriting(name);
        EXPECT_FALSE(openRegularFile(forWriting, QIODevice::WriteOnly));
        EXPECT_FALSE(watch.blocked());
    }
    alignas(inotify_event) char events[4096];
    EXPECT_LT(::read(openings, events, sizeof events), 0) << "the FIFO was opened";
    EXPECT_FALSE(writerWentOn);

    // Both ends held at once let the writer go on, however far it had come.
    const int both = ::open(encoded.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (both < 0) {
        writer.detach();
        FAIL() << "the writer could not be let go";
    }
    writer.join();
    ::close(both);
    ::close(openings);
    EXPECT_TRUE(isFifo(name));
}
