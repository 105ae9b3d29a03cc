#pragma once
// Every opening of one file, or every read of it, refused while this lives, root's too,
// as a virus scanner refuses a file it holds: the file is there, and cannot be opened
// or cannot be read. Its name and its attributes still read as they are.
#include <QFile>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/fanotify.h>
#include <thread>
#include <unistd.h>
#include <utility>

class RefusedOpening {
public:
    enum What { Openings, Reads };
    explicit RefusedOpening(const QString& path, What what = Openings) {
        m_group = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
        m_stop = ::eventfd(0, EFD_CLOEXEC);
        if (m_group < 0 || m_stop < 0) return;
        // The refusals are answered on a thread of their own: the opening waits for them.
        if (::fanotify_mark(m_group, FAN_MARK_ADD, what == Openings ? FAN_OPEN_PERM : FAN_ACCESS_PERM,
                            AT_FDCWD, QFile::encodeName(path).constData()) != 0)
            return;
        m_answering = std::thread([this] { answer(); });
        m_set = true;
    }
    ~RefusedOpening() { lift(); }
    RefusedOpening(const RefusedOpening&) = delete;
    RefusedOpening& operator=(const RefusedOpening&) = delete;

    // False where the kernel asks no listener before an opening, or the test does not
    // run as root.
    bool isSet() const { return m_set; }
    // Lets the file be opened again before this goes.
    void lift() {
        if (m_answering.joinable()) {
            const quint64 one = 1;
            [[maybe_unused]] const ssize_t n = ::write(m_stop, &one, sizeof one);
            m_answering.join();
        }
        // Closing the group lets through any opening still waiting for an answer.
        for (int* fd : {&m_group, &m_stop})
            if (*fd >= 0) ::close(std::exchange(*fd, -1));
        m_set = false;
    }

private:
    void answer() {
        pollfd fds[2] = {{m_group, POLLIN, 0}, {m_stop, POLLIN, 0}};
        while (::poll(fds, 2, -1) >= 0 || errno == EINTR) {
            if (fds[1].revents) return;
            if (!(fds[0].revents & POLLIN)) continue;
            alignas(fanotify_event_metadata) char buffer[4096];
            const ssize_t size = ::read(m_group, buffer, sizeof buffer);
            if (size <= 0) continue;
            auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
            for (ssize_t left = size; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
                if (event->fd < 0) continue;
                const fanotify_response refusal{event->fd, FAN_DENY};
                [[maybe_unused]] const ssize_t n = ::write(m_group, &refusal, sizeof refusal);
                ::close(event->fd);
            }
        }
    }

    int m_group = -1;
    int m_stop = -1;
    std::thread m_answering;
    bool m_set = false;
};
