#pragma once
// Other programs on the desktop: starting one from a file, and finding and bringing
// forward the top-level windows of running ones. One seam, so that tests can say
// which windows are open and whether a program starts.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace platform {

struct DesktopWindow {
    quint64 handle = 0;
    QString title;
};

class OtherProgramsSeam {
public:
    virtual ~OtherProgramsSeam() = default;
    // Starts the program file (an absolute path) in workingFolder without waiting for
    // it; false when it could not be started.
    virtual bool startDetached(const QString& program, const QString& workingFolder) = 0;
    // The top-level windows the window manager keeps, in its own order; nullopt where
    // the desktop offers no such list (no X11 window manager, offscreen, Wayland).
    virtual std::optional<QList<DesktopWindow>> topLevelWindows() = 0;
    // Asks the window manager to activate the window, restoring it when minimised.
    virtual bool activate(quint64 handle) = 0;
};

// The real desktop: QProcess for starting, the X11 window manager's client list and
// its activation message for windows.
class SystemPrograms : public OtherProgramsSeam {
public:
    bool startDetached(const QString& program, const QString& workingFolder) override;
    std::optional<QList<DesktopWindow>> topLevelWindows() override;
    bool activate(quint64 handle) override;
};

// The seam in use; the real desktop unless a test installed another.
OtherProgramsSeam& otherPrograms();
void setOtherPrograms(OtherProgramsSeam* seam);

} // namespace platform
