#pragma once
// The printing destinations as the report and listing tests see them: the check
// printer's driver, healthy, keeping every text it is given to print; Save As answered
// from a script; a desktop printer that keeps its jobs. The date is 15/03/24.
#include "foundation/Globals.h"
#include "kx4132/Kx4132.h"
#include "platform/FileDialog.h"
#include "support/FakeDesktopPrinter.h"
#include "support/MockDriver.h"

#include <QByteArray>
#include <QList>
#include <gmock/gmock.h>

template <class Fixture> class ReportDestinationsFixture : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        DataAtual = QStringLiteral("150324");
        PortaSerial = QStringLiteral("COM1");
        m_driver.answerAsHealthyPrinter();
        ON_CALL(m_driver, FormataTX)
            .WillByDefault([this](const QByteArray& text, qint16, qint16, qint16, qint16, qint16) {
                m_printed << text;
                return qint16(1);
            });
        kx4132::setDriver(&m_driver);
        platform::setFileDialogs(&m_dialogs);
        platform::setDesktopPrinter(&m_printer);
    }
    // The fixture's windows close while the destinations still stand.
    void TearDown() override {
        Fixture::TearDown();
        platform::setDesktopPrinter(nullptr);
        platform::setFileDialogs(nullptr);
        kx4132::setDriver(nullptr);
    }

    ::testing::NiceMock<MockDriver> m_driver;
    QList<QByteArray> m_printed;
    platform::ScriptedFileDialogs m_dialogs;
    FakeDesktopPrinter m_printer;
};
