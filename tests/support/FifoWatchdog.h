#pragma once
// FIFOs laid where the program opens a file under a fixed name, and a watch over the
// calls that meet them. The calls run in the test's own thread; should they still be
// running after a generous while, the FIFOs are opened from the other end again and
// again, so that a waiting open or read goes on and the test ends, told that it blocked.
// The bound is no timing: a call that returns at all has not blocked.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A FIFO at path; false when none could be made there.
inline bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Whether a FIFO is still what stands at path (links followed).
inline bool isFifo(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

class FifoWatchdog {
public:
    explicit FifoWatchdog(QStringList fifos, std::chrono::seconds bound = std::chrono::seconds(10))
        : m_fifos(std::move(fifos)), m_thread([this, bound] { watch(bound); }) {}
    ~FifoWatchdog() { stop(); }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    // Ends the watch: whether the calls made under it had to be let go.
    bool blocked() {
        stop();
        return m_blocked;
    }

private:
    void watch(std::chrono::seconds bound) {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, bound, [this] { return m_stopped; })) return;
        m_blocked = true;
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_stopped; }))
            release();
    }

    // Both ends at once never wait, and let an open waiting for either go on; closed at
    // once, a read then meets the end of the FIFO, and a write fails rather than ending
    // the tests with SIGPIPE.
    void release() const {
        ::signal(SIGPIPE, SIG_IGN);
        for (const QString& path : m_fifos) {
            if (!isFifo(path)) continue;
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
        }
    }

    void stop() {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

    const QStringList m_fifos;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopped = false;
    bool m_blocked = false;
    std::thread m_thread;
};
