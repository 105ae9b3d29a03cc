#pragma once
// A folder shown at a second place by a bind mount (root only), in a mount namespace
// of this thread's own when the system allows one; taken off when this goes.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

class BindMount {
public:
    BindMount(const QString& folder, const QString& view) : m_view(QFile::encodeName(view)) {
        if (::geteuid() != 0) return;
        if (::unshare(CLONE_NEWNS) == 0) ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        m_mounted = ::mount(QFile::encodeName(folder).constData(), m_view.constData(), nullptr, MS_BIND,
                            nullptr) == 0;
    }
    ~BindMount() {
        if (m_mounted) ::umount2(m_view.constData(), MNT_DETACH);
    }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    bool isMounted() const { return m_mounted; }

private:
    QByteArray m_view;
    bool m_mounted = false;
};
