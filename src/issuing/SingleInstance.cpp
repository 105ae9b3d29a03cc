#include "issuing/SingleInstance.h"

#include "platform/FileWrite.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#else
#include <QLockFile>
#endif

namespace instance {

namespace {

// Every frame is a 32-bit big-endian length and a QDataStream payload that starts with
// the magic, the protocol version and the kind of message.
constexpr quint32 kMagic = 0x4B583431; // "KX41"
constexpr quint16 kVersion = 1;
constexpr quint8 kHandOverKind = 1; // pairs, then "come forward"
constexpr quint8 kAckKind = 2;
constexpr quint16 kMaxPairs = 16;
constexpr quint32 kMaxAck = 64;
// A peer that connects and says nothing is not kept forever.
constexpr int kIdleMs = 10000;

constexpr int kFrontFields[] = {0, 1, 2, 3, 4, 6};

QString userId() {
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

void writeHeader(QDataStream& out, quint8 kind) {
    out << kMagic << kVersion << kind;
}

bool readHeader(QDataStream& in, quint8 kind) {
    quint32 magic = 0;
    quint16 version = 0;
    quint8 got = 0;
    in >> magic >> version >> got;
    return in.status() == QDataStream::Ok && magic == kMagic && version == kVersion && got == kind;
}

constexpr int kStreamVersion = QDataStream::Qt_6_0;

bool isFrontItem(const QString& item) {
    for (int i : kFrontFields)
        if (item == itemName(i)) return true;
    return false;
}

} // namespace

QByteArray frame(const QByteArray& payload) {
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), bytes.data());
    return bytes + payload;
}

std::optional<QByteArray> takeFrame(QByteArray& buffer, quint32 limit, bool& tooLarge) {
    tooLarge = false;
    if (buffer.size() < 4) return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    if (length > limit) {
        tooLarge = true;
        return std::nullopt;
    }
    if (quint32(buffer.size()) - 4 < length) return std::nullopt;
    QByteArray payload = buffer.mid(4, length);
    buffer.remove(0, 4 + length);
    return payload;
}

QByteArray handOverPayload(const ParamLinhaComando& params) {
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    writeHeader(out, kHandOverKind);
    quint16 count = 0;
    for (int i : kFrontFields)
        if (!params[i].isEmpty()) ++count;
    out << count;
    for (int i : kFrontFields)
        if (!params[i].isEmpty()) out << itemName(i) << cutToField(i, params[i]);
    return payload;
}

std::optional<Pokes> readHandOver(const QByteArray& payload) {
    QDataStream in(payload);
    in.setVersion(kStreamVersion);
    quint16 count = 0;
    if (!readHeader(in, kHandOverKind)) return std::nullopt;
    in >> count;
    if (in.status() != QDataStream::Ok || count > kMaxPairs) return std::nullopt;
    Pokes pokes;
    for (quint16 n = 0; n < count; ++n) {
        QString item;
        QString text;
        in >> item >> text;
        if (in.status() != QDataStream::Ok) return std::nullopt;
        // Nothing typed could hold a control character, so nothing handed over does; what
        // another process sends is made plain as the command line is.
        if (isFrontItem(item)) pokes.append({item, outsideText(text)});
    }
    if (!in.atEnd()) return std::nullopt;
    return pokes;
}

QString serverName(const QString& caption, const QString& folder) {
    // One folder reached by two paths (a link, "..") is one instance.
    QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty()) canonical = QDir::cleanPath(QDir(folder).absolutePath());
    // Hashed so that any caption and folder make a short, safe file name.
    QCryptographicHash hasher(QCryptographicHash::Sha256);
    hasher.addData(caption.toUtf8());
    hasher.addData(QByteArrayView("\0", 1));
    hasher.addData(QFile::encodeName(canonical));
    const QByteArray hash = hasher.result().toHex();
    const QString name = QStringLiteral("kx41-%1-%2").arg(userId(), QString::fromLatin1(hash.left(24)));
#ifdef Q_OS_UNIX
    // A socket's path has a small limit; a folder too deep for it is passed over.
    auto fits = [](const QString& path) {
        return size_t(QFile::encodeName(path).size()) < sizeof(sockaddr_un::sun_path);
    };
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        const QString path = QDir::cleanPath(runtime) + u'/' + name;
        if (fits(path)) return path;
    }
    const QString temporary = QDir::cleanPath(QDir::tempPath()) + u'/' + name;
    if (fits(temporary)) return temporary;
#endif
    return name;
}

namespace {

std::function<void(LockStep)>& lockStepHook() {
    static std::function<void(LockStep)> hook;
    return hook;
}

[[maybe_unused]] void reach(LockStep step) {
    if (const auto& hook = lockStepHook()) hook(step);
}

void removeLeftovers(const QString& folder) {
    // No other run replaces files here while the lock is held: what a killed one left
    // beside the settings and the printer's memory can go.
    platform::removeReplaceLeftovers(folder);
    platform::removeReplaceLeftovers(platform::findFileNoCase(folder, QStringLiteral("KX41PRN")));
}

#ifdef Q_OS_UNIX

// A start holds the folder's guard for a moment; one that holds it this long is stuck.
constexpr int kGuardWaitMs = 3000;
// Names judged in one take: a stale file removed, then the free name, and a few names
// changed under it by something that takes no guard.
constexpr int kJudgements = 4;
// A holder is five short lines.
constexpr qsizetype kHolderBytes = 4096;

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

bool leadsTo(const QByteArray& name, const struct stat& file) {
    struct stat now {};
    return ::lstat(name.constData(), &now) == 0 && now.st_dev == file.st_dev && now.st_ino == file.st_ino;
}

struct Machine {
    QString host = QSysInfo::machineHostName();
    QByteArray machineId = QSysInfo::machineUniqueId();
    QByteArray bootId = QSysInfo::bootUniqueId();
};

// A lock file's holder in the lines QLockFile writes and reads, so that either reads
// the other's: pid, process name, host name, then the machine's and the boot's ids.
QByteArray holderLines(const Machine& here) {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
           here.host.toUtf8() + '\n' + here.machineId + '\n' + here.bootId + '\n';
}

struct Holder {
    qint64 pid = 0;
    QString host;
    QByteArray machineId;
    QByteArray bootId;
};

// Nothing when the file names no holder: empty, cut short or spoilt.
std::optional<Holder> holderIn(int fd) {
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return std::nullopt;
    const QList<QByteArray> lines = file.read(kHolderBytes).split('\n');
    Holder holder;
    bool ok = false;
    holder.pid = lines.value(0).toLongLong(&ok);
    if (!ok || holder.pid <= 0) return std::nullopt;
    holder.host = QString::fromUtf8(lines.value(2));
    holder.machineId = lines.value(3);
    holder.bootId = lines.value(4);
    return holder;
}

// As QLockFile tells it: the machine's ids when both are known, else a host name given
// that is not this one's. Whether a process lives there cannot be told from here.
bool onAnotherMachine(const Holder& holder, const Machine& here) {
    if (!holder.machineId.isEmpty() && !here.machineId.isEmpty()) return holder.machineId != here.machineId;
    return !holder.host.isEmpty() && holder.host != here.host;
}

bool goneFromHere(const Holder& holder, const Machine& here) {
    if (!holder.bootId.isEmpty() && holder.bootId != here.bootId) return true;
    if (holder.pid > std::numeric_limits<pid_t>::max()) return true;
    return ::kill(pid_t(holder.pid), 0) == -1 && errno == ESRCH;
}

// Taken on the folder itself, which no start ever removes, so that one start at a time
// judges, removes and makes the lock file: none finds another's file between its making
// and its locking, which looks stale. Closed where the folder takes no lock. False
// when another start has held it for seconds: a stuck start, taken as running.
bool takeGuard(const QByteArray& folder, Fd& guard) {
    guard.reset(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!guard) return true;
    const QDeadlineTimer deadline(kGuardWaitMs);
    bool waiting = false;
    while (::flock(guard.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            guard.reset();
            return true;
        }
        if (deadline.hasExpired()) return false;
        if (!waiting) reach(LockStep::GuardBusy);
        waiting = true;
        QThread::msleep(1);
    }
    return true;
}

enum class Verdict { Free, Held, Again };

// What stands under the name. A stale lock file is removed there, and the name is then
// judged again: Again also when the name came to lead elsewhere meanwhile.
Verdict judge(const QByteArray& name, bool guarded, const Machine& here) {
    struct stat named {};
    if (::lstat(name.constData(), &named) != 0) return Verdict::Free;
    // Anything but a regular file would hold its reader up for good: a lock that cannot
    // be judged.
    if (!S_ISREG(named.st_mode)) return Verdict::Held;
    // Only read: another account's lock file can be read where it cannot be written.
    Fd fd(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd) return errno == ENOENT ? Verdict::Again : Verdict::Held;
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return Verdict::Held;
    const bool unlocked = ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0;
    if (!unlocked && errno == EWOULDBLOCK) return Verdict::Held;
    const std::optional<Holder> holder = holderIn(fd.get());
    if (holder && onAnotherMachine(*holder, here)) return Verdict::Held;
    // Under the guard a file no process locks is stale whatever it says. Without it,
    // that file may be another start's in the making: only a holder known gone is.
    const bool stale = (guarded && unlocked) || (holder && goneFromHere(*holder, here));
    if (!stale) return Verdict::Held;
    reach(LockStep::StaleFileLocked);
    // Only the file judged goes, however the name came to lead elsewhere; it stays
    // locked here until it has.
    if (!leadsTo(name, opened)) return Verdict::Again;
    if (::unlink(name.constData()) != 0 && errno != ENOENT) return Verdict::Held;
    return Verdict::Again;
}

// The lock file this process holds: open and locked for as long as it runs. It is
// removed when given back, while its name still leads to it.
class HeldLock {
public:
    ~HeldLock() { release(); }
    void hold(int fd, const QByteArray& name, const struct stat& file) {
        release();
        m_fd.reset(fd);
        m_name = name;
        m_file = file;
    }
    void release() {
        if (!m_fd) return;
        if (leadsTo(m_name, m_file)) ::unlink(m_name.constData());
        m_fd.reset();
    }

private:
    Fd m_fd;
    QByteArray m_name;
    struct stat m_file {};
};

HeldLock& heldLock() {
    static HeldLock lock;
    return lock;
}

FolderLock takeLockFile(const QString& folder) {
    const Machine here;
    const QByteArray holder = holderLines(here);
    const QByteArray name = QFile::encodeName(QDir(folder).filePath(QStringLiteral("KX41.lock")));
    Fd guard;
    if (!takeGuard(QFile::encodeName(folder), guard)) return FolderLock::HeldByAnother;
    const bool guarded = bool(guard);
    // What a start killed inside QLockFile's removal of a stale lock left; nothing
    // here asks it, so it only goes when stale.
    judge(name + ".rmlock", guarded, here);
    for (int judged = 0; judged < kJudgements; ++judged) {
        const Verdict verdict = judge(name, guarded, here);
        if (verdict == Verdict::Held) return FolderLock::HeldByAnother;
        if (verdict == Verdict::Again) continue;
        Fd fd(::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd) {
            if (errno == EEXIST) continue;
            return FolderLock::Unavailable;
        }
        reach(LockStep::FileMade);
        struct stat made {};
        if (::fstat(fd.get(), &made) != 0) {
            ::unlink(name.constData());
            return FolderLock::Unavailable;
        }
        // Locked by a start that takes no guard and judges it: that start decides.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            return FolderLock::HeldByAnother;
        // Such a start may also have removed it before it was locked.
        if (!leadsTo(name, made)) continue;
        if (!platform::disk().write(fd.get(), holder.constData(), holder.size())) {
            if (leadsTo(name, made)) ::unlink(name.constData());
            return FolderLock::Unavailable;
        }
        heldLock().hold(fd.release(), name, made);
        return FolderLock::Taken;
    }
    return FolderLock::HeldByAnother;
}

#else

std::unique_ptr<QLockFile>& folderLock() {
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

bool holderReadable(const QLockFile& lock) {
    qint64 pid = 0;
    QString host;
    QString application;
    return lock.getLockInfo(&pid, &host, &application);
}

#endif

} // namespace

void setLockStepHook(std::function<void(LockStep)> hook) {
    lockStepHook() = std::move(hook);
}

FolderLock lockApplicationFolder(const QString& folder) {
#ifdef Q_OS_UNIX
    const FolderLock lock = takeLockFile(folder);
    if (lock == FolderLock::Taken) removeLeftovers(folder);
    return lock;
#else
    const QString path = QDir(folder).filePath(QStringLiteral("KX41.lock"));
    // A lock file found there is read to learn whether its holder still lives, which
    // anything but a regular file would hold up for good; it is a lock that cannot be
    // read, held by another, as a folder in its place is.
    if (const QFileInfo found(path); found.exists() && !found.isFile()) return FolderLock::HeldByAnother;
    auto lock = std::make_unique<QLockFile>(path);
    // Only a dead holder frees the lock, however long the instance has been running.
    lock->setStaleLockTime(0);
    bool taken = lock->tryLock(0);
    // Qt takes a lock whose holder has died, never one whose holder it cannot read;
    // there a lock file held open cannot be deleted, which Qt's removal relies on.
    if (!taken && lock->error() == QLockFile::LockFailedError && !holderReadable(*lock) &&
        lock->removeStaleLockFile())
        taken = lock->tryLock(0);
    if (taken) {
        folderLock() = std::move(lock);
        removeLeftovers(folder);
        return FolderLock::Taken;
    }
    return lock->error() == QLockFile::LockFailedError ? FolderLock::HeldByAnother : FolderLock::Unavailable;
#endif
}

void releaseApplicationFolder() {
#ifdef Q_OS_UNIX
    heldLock().release();
#else
    folderLock().reset();
#endif
}

void HandOverQueue::receive(const QString& item, const QString& text) {
    if (isHeld())
        m_waiting.append({item, text});
    else
        m_apply(item, text);
}

void HandOverQueue::release() {
    if (m_holds == 0 || --m_holds > 0) return;
    // A value applied may start work that holds the queue again; the rest waits for it.
    while (!m_waiting.isEmpty() && !isHeld()) {
        const auto [item, text] = m_waiting.takeFirst();
        m_apply(item, text);
    }
}

QString itemName(int index) {
    return QStringLiteral("Text1(%1)").arg(index);
}

QString cutToField(int index, const QString& text) {
    switch (index) {
    case 0:
        return platform::left(text, 3);
    case 1:
        return platform::left(text, 16);
    case 2:
        return platform::left(text, 47);
    case 3:
        return platform::left(text, 20);
    case 6:
        return platform::left(text, 12);
    default:
        return text;
    }
}

HandOver handOver(const QString& caption, const ParamLinhaComando& params, int timeoutMs,
                  const QString& folder) {
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(serverName(caption, folder));
    if (!socket.waitForConnected(deadline.remainingTime())) {
        const auto error = socket.error();
        // No socket, or one left behind by an instance that is gone.
        if (error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError)
            return HandOver::NoOtherInstance;
        return HandOver::Failed;
    }

    const QByteArray payload = handOverPayload(params);
    if (quint32(payload.size()) > kMaxFrame) return HandOver::Failed;

    socket.write(frame(payload));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(deadline.remainingTime())) return HandOver::Failed;

    // Wait for the acknowledgement, so nothing is lost when this process ends.
    QByteArray buffer;
    for (;;) {
        buffer += socket.readAll();
        bool tooLarge = false;
        if (auto ack = takeFrame(buffer, kMaxAck, tooLarge)) {
            QDataStream in(*ack);
            in.setVersion(kStreamVersion);
            if (!readHeader(in, kAckKind) || !in.atEnd()) return HandOver::Failed;
            socket.disconnectFromServer();
            return HandOver::HandedOver;
        }
        if (tooLarge || socket.state() != QLocalSocket::ConnectedState) return HandOver::Failed;
        if (!socket.waitForReadyRead(deadline.remainingTime())) return HandOver::Failed;
    }
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

InstanceServer::~InstanceServer() {
    close();
}

bool InstanceServer::listen(const QString& caption, const QString& folder) {
    close();
    const QString name = serverName(caption, folder);
    // Asked first: with the socket made private to the user, the system lets a new
    // server take the name over even from a live one.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(1000)) {
        probe.abort();
        return false;
    }
    if (m_server->listen(name)) return true;
    // Nobody answered: a crashed instance left its socket behind.
    if (m_server->serverError() != QAbstractSocket::AddressInUseError) return false;
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

bool InstanceServer::isListening() const {
    return m_server->isListening();
}

void InstanceServer::close() {
    m_server->close();
    const auto sockets = m_pending.keys();
    for (QLocalSocket* socket : sockets)
        drop(socket);
}

void InstanceServer::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        m_pending.insert(socket, QByteArray());
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, this, [this, socket] { drop(socket); });
        idle->start(kIdleMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
        readFrom(socket);
    }
}

void InstanceServer::readFrom(QLocalSocket* socket) {
    auto it = m_pending.find(socket);
    if (it == m_pending.end()) return;
    it->append(socket->readAll());
    bool tooLarge = false;
    auto payload = takeFrame(*it, kMaxFrame, tooLarge);
    if (tooLarge) {
        drop(socket);
        return;
    }
    if (!payload) return;
    // One request per connection; anything else from this peer is not listened to.
    m_pending.remove(socket);
    socket->disconnect(this);

    const std::optional<Pokes> pairs = readHandOver(*payload);
    if (!pairs) {
        socket->abort();
        socket->deleteLater();
        return;
    }

    // A slot may open a window of its own; the peer may be gone by the time it returns.
    QPointer<QLocalSocket> guard(socket);
    for (const auto& [item, text] : *pairs)
        emit poke(item, text);
    emit activate();
    if (!guard) return;
    QByteArray ack;
    {
        QDataStream out(&ack, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        writeHeader(out, kAckKind);
    }
    socket->write(frame(ack));
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromServer();
    if (socket->state() == QLocalSocket::UnconnectedState) socket->deleteLater();
}

void InstanceServer::drop(QLocalSocket* socket) {
    m_pending.remove(socket);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

} // namespace instance
