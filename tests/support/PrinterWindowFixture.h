#pragma once
// A fresh application folder with a healthy printer behind the driver, and every window
// closed afterwards: what the window tests that reach the printer start from.
#include "support/AppFixture.h"
#include "support/MockDriver.h"
#include "support/WindowTestSupport.h"

#include <gmock/gmock.h>

class PrinterWindowFixture : public AppFixture {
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

    ::testing::NiceMock<MockDriver> m_printer;
};
