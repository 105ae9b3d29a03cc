#pragma once
// One running instance per user and application folder: the running one listens on a
// local socket named from its main window's caption, its folder and the user's id; a
// second start on the same folder hands it the command-line values as (item, text)
// pairs and ends, a start on another folder runs on its own. Whatever the socket, one
// application folder is held by one instance at a time through a lock file.
#include "issuing/CommandLine.h"
#include "platform/AppFolder.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class QLocalServer;
class QLocalSocket;

namespace instance {

// The local socket of the instance with that caption on that application folder,
// private to the user: a short name hashed from the caption and the folder's canonical
// path, in the user's runtime folder (XDG_RUNTIME_DIR), or in the temporary folder when
// there is none or the path would be too long for a socket there.
QString serverName(const QString& caption, const QString& folder = platform::applicationFolder());

enum class FolderLock { Taken, HeldByAnother, Unavailable };

// Takes the lock file of the application folder for the rest of the process, so that a
// second instance never works on the same files. One start at a time judges, removes
// and makes the lock file, under a lock on the folder itself. HeldByAnother while a
// live process holds the file, told by the kernel's lock on it whatever it says, and
// when it names a holder on another machine; a file no process holds is stale, whoever
// made it and whatever it says, and is taken. Unavailable when the folder takes no file.
// Once taken, the files that a killed run's replaces left in the folder and in its
// KX41PRN are removed.
FolderLock lockApplicationFolder(const QString& folder);
// Gives the folder's lock back (the process ending does so too).
void releaseApplicationFolder();

// The steps of a take at which a test puts another start in between.
enum class LockStep {
    GuardBusy,       // another start holds the folder's guard: this one waits
    FileMade,        // the lock file is made, not yet locked
    StaleFileLocked, // a stale lock file is locked here, its name not yet checked
};
// Called at those steps of every take from now on; an empty one for none.
void setLockStepHook(std::function<void(LockStep)> hook);

// The item of front field i: "Text1(i)".
QString itemName(int index);
// Front field i's text as its box would take it: bank 3, amount 16, payee 47, city 20,
// check number 12 characters; the date has no limit. What the command line gives comes
// composed, so an accented letter counts once; the cut keeps the front of the text, so it
// may leave a letter without an accent that did not fit, never an accent without its letter.
QString cutToField(int index, const QString& text);

// The wire, apart from the sockets. Every frame is a 32-bit big-endian length and a
// payload of that length.
using Pokes = QList<std::pair<QString, QString>>;
QByteArray frame(const QByteArray& payload);
// The largest hand-over payload either side sends or takes.
inline constexpr quint32 kMaxFrame = 1024 * 1024;
// The payload of the first whole frame in the buffer, taken out of it; nullopt while it
// is incomplete. tooLarge is set when the announced length passes the limit.
std::optional<QByteArray> takeFrame(QByteArray& buffer, quint32 limit, bool& tooLarge);
// The hand-over of the non-empty slots 0..6 (5 never), each cut to its field.
QByteArray handOverPayload(const ParamLinhaComando& params);
// The pokes of a hand-over payload, in order, items that are no front field left out;
// nullopt when the payload is not a whole, well-formed hand-over.
std::optional<Pokes> readHandOver(const QByteArray& payload);

enum class HandOver { NoOtherInstance, HandedOver, Failed };

// Looks for a running instance under the caption on the folder; when there is one,
// sends it the non-empty slots 0..6 as items "Text1(i)" (each cut to its field's
// limit), asks it to come forward and waits for its acknowledgement. Failed when it
// does not answer within timeoutMs or answers something that is not ours.
HandOver handOver(const QString& caption, const ParamLinhaComando& params, int timeoutMs = 3000,
                  const QString& folder = platform::applicationFolder());

// Values handed over while the check they would change is being printed wait, and
// reach the fields in the order they came once the last hold has ended: what is
// printed is what was checked.
class HandOverQueue {
public:
    using Apply = std::function<void(const QString& item, const QString& text)>;
    explicit HandOverQueue(Apply apply) : m_apply(std::move(apply)) {}

    void receive(const QString& item, const QString& text);
    void hold() { ++m_holds; }
    void release();
    bool isHeld() const { return m_holds > 0; }

private:
    Apply m_apply;
    int m_holds = 0;
    QList<std::pair<QString, QString>> m_waiting;
};

// The running instance's side.
class InstanceServer : public QObject {
    Q_OBJECT

public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;
    // False when another live instance already listens under the caption on the folder,
    // or the socket cannot be made. A socket left behind by a crashed instance is taken
    // over.
    bool listen(const QString& caption, const QString& folder = platform::applicationFolder());
    bool isListening() const;
    void close();

signals:
    // A value for a front field: item is "Text1(i)".
    void poke(const QString& item, const QString& text);
    // The other instance asked this one to come forward.
    void activate();

private:
    void accept();
    void readFrom(QLocalSocket* socket);
    void drop(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
    QHash<QLocalSocket*, QByteArray> m_pending;
};

} // namespace instance
