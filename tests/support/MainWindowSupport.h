#pragma once
// The main window in tests: loaded as the program loads it, with no other instance
// looked for and no command line unless the test gives one.
#include "issuing/Main.h"
#include "issuing/SingleInstance.h"
#include "kx4132/Kx4132.h"
#include "support/PrinterWindowFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QStringList>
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
        instance::releaseApplicationFolder();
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
class MainWindowFixture : public PrinterWindowFixture {
protected:
    MainStartForTests m_mainStart;
};

// The main window over the emulated printer in the application folder, as the program
// has it, with bank 001 registered.
class MainOnEmulatedPrinter : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        addBank("001", "Banco do Brasil");
        kx4132::setDriver(nullptr);
    }

    // The sheets the printer has put on paper, in printing order.
    QStringList paper() const {
        return QDir(path(QStringLiteral("KX41PRN/papel"))).entryList(QDir::Files, QDir::Name);
    }

    // A check of bank 001 filled in, to be logged.
    static void fillCheck(Main* main) {
        const char* fields[][2] = {{"0", "001"},       {"1", "1.234,56"}, {"2", "Fulano"},
                                   {"3", "São Paulo"}, {"4", "15/03/24"}, {"6", "000123"}};
        for (const auto& [field, text] : fields)
            main->Text1(QByteArray(field).toInt())->setText(QString::fromUtf8(text));
        main->CheckBox()->setChecked(true);
    }
};
