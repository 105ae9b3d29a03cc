#pragma once
// Test double for the desktop's other programs: the windows a test says are open,
// whether a program starts, and a record of what was started and activated.
#include "platform/OtherPrograms.h"

#include <QStringList>

class ScriptedPrograms : public platform::OtherProgramsSeam {
public:
    bool startDetached(const QString& program, const QString& workingFolder) override {
        started << program;
        startedIn << workingFolder;
        return starts;
    }
    std::optional<QList<platform::DesktopWindow>> topLevelWindows() override {
        ++searches;
        return windows;
    }
    bool activate(quint64 handle) override {
        activated << handle;
        return true;
    }

    // nullopt: a desktop without a window list.
    std::optional<QList<platform::DesktopWindow>> windows = QList<platform::DesktopWindow>{};
    bool starts = true;
    QStringList started;
    QStringList startedIn;
    QList<quint64> activated;
    int searches = 0;
};
