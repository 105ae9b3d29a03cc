#pragma once
// The main window in tests: loaded as the program loads it, with no other instance
// looked for and no command line unless the test gives one.
#include "issuing/Main.h"
#include "support/AppFixture.h"
#include "support/MockDriver.h"
#include "support/WindowTestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Held by a fixture: the main window's start-up settings for the test, the program's
// own ones back afterwards.
class MainStartForTests {
public:
    MainStartForTests() {
        Main::setSingleInstanceCheck(false);
        Main::setProcessArguments(QStringList());
    }
    ~MainStartForTests() {
        Main::setSingleInstanceCheck(true);
        Main::setProcessArguments(std::nullopt);
        Main::setInstanceName(std::nullopt);
    }
    MainStartForTests(const MainStartForTests&) = delete;
    MainStartForTests& operator=(const MainStartForTests&) = delete;
};

// The main window loaded as the program does, active and with its start-up work done.
inline Main* loadMain() {
    Main* main = platform::Forms::load<Main>();
    EXPECT_NE(main, nullptr);
    if (!main) return nullptr;
    EXPECT_TRUE(QTest::qWaitForWindowActive(main));
    settle();
    return main;
}

// A test around the main window: a fresh application folder, a healthy printer behind
// the driver, and every window closed afterwards.
class MainWindowFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        m_printer.answerAsHealthyPrinter();
        kx4132::setDriver(&m_printer);
    }
    void TearDown() override {
        closeAllWindows();
        kx4132::setDriver(nullptr);
        AppFixture::TearDown();
    }

    // Replaces a box's text by typing.
    static void type(QLineEdit* box, const QString& text) {
        focus(box);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    MainStartForTests m_mainStart;
    ::testing::NiceMock<MockDriver> m_printer;
};
