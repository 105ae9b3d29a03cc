/*
 * Tests SystemPrograms against real files and, where one exists, a real desktop. It covers
 * starting a detached program in a chosen folder, refusing files that cannot run, and listing and
 * activating top-level windows. Helpers write a script with or without the owner's execute bit and
 * poll a condition, because the started program and the window manager act in their own time.
 */
#include "platform/OtherPrograms.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using platform::SystemPrograms;

namespace {

// Permissions are set after the file is closed, to the owner only; returns false if either the
// open or the permission change fails.
bool writeProgram(const QString& path, const QByteArray& script, bool executable) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(script);
    f.close();
    QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner;
    if (executable) perms |= QFile::ExeOwner;
    return QFile::setPermissions(path, perms);
}

bool waitFor(const std::function<bool()>& condition) {
    // Polls every 50 ms for up to 5 s; the last check after the deadline catches a condition that
    // came true during the final wait.
    for (QDeadlineTimer deadline(5000); !deadline.hasExpired(); QTest::qWait(50))
        if (condition()) return true;
    return condition();
}

} // namespace

TEST(SystemPrograms, StartsAnExecutableFileInItsFolderAndRefusesOneThatIsNot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("KX41CFG"));
    // The script writes its working folder, so the marker shows where it ran.
    ASSERT_TRUE(writeProgram(program, "#!/bin/sh\npwd > started.txt\n", true));

    SystemPrograms programs;
    ASSERT_TRUE(programs.startDetached(program, dir.path()));
    const QString marker = dir.filePath(QStringLiteral("started.txt"));
    ASSERT_TRUE(waitFor([&] { return QFile(marker).size() > 0; }));
    QFile f(marker);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // pwd prints raw bytes, so the folder is compared in its file name encoding.
    EXPECT_EQ(f.readAll().trimmed(), QFile::encodeName(dir.path())) << "runs in the given folder";

    const QString plain = dir.filePath(QStringLiteral("KX41CFG.EXE"));
    // Written without the execute bit, so it is refused whatever its name or content.
    ASSERT_TRUE(writeProgram(plain, "MZ\x90\x00", false));
    EXPECT_FALSE(programs.startDetached(plain, dir.path()));
    EXPECT_FALSE(programs.startDetached(dir.filePath(QStringLiteral("absent")), dir.path()));
}

TEST(SystemPrograms, DesktopWithoutWindowManagerListHasNoWindowsToSearch) {
    if (QGuiApplication::platformName() == u"xcb") GTEST_SKIP() << "an X11 desktop may have the list";
    SystemPrograms programs;
    EXPECT_FALSE(programs.topLevelWindows().has_value());
    EXPECT_FALSE(programs.activate(1));
}

// Runs only on an X11 desktop with a window manager (QT_QPA_PLATFORM=xcb).
TEST(SystemPrograms, FindsAWindowByItsTitleAndRestoresItWhenActivated) {
    SystemPrograms programs;
    if (!programs.topLevelWindows()) GTEST_SKIP() << "no window manager client list here";

    QWidget window;
    window.setWindowTitle(QStringLiteral("KX41CFG - configuração de teste"));
    window.resize(200, 100);
    window.show();
    const auto handle = quint64(window.winId());
    auto listed = [&] {
        const auto windows = programs.topLevelWindows();
        for (const auto& w : windows.value_or(QList<platform::DesktopWindow>{}))
            if (w.handle == handle) return w.title == window.windowTitle();
        return false;
    };
    ASSERT_TRUE(waitFor(listed)) << "listed with its full title";

    // Minimized first, so activate must also restore the window for the check below to pass.
    window.showMinimized();
    ASSERT_TRUE(waitFor([&] { return window.isMinimized(); }));
    ASSERT_TRUE(programs.activate(handle));
    EXPECT_TRUE(waitFor([&] { return !window.isMinimized() && window.isActiveWindow(); }));
}
