#pragma once
// The post-dated checks window in tests: opened as the main window's button opens it,
// on a fresh application folder with a healthy printer behind the driver.
#include "foundation/Globals.h"
#include "foundation/Openers.h"
#include "issuing/ChePrz.h"
#include "support/AppFixture.h"
#include "support/MockDriver.h"
#include "support/WindowTestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <gmock/gmock.h>

class ChePrzFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        m_printer.answerAsHealthyPrinter();
        kx4132::setDriver(&m_printer);
        PortaSerial = QStringLiteral("COM2");
        addBank("001", "Banco do Brasil");
    }
    void TearDown() override {
        closeAllWindows();
        kx4132::setDriver(nullptr);
        AppFixture::TearDown();
    }

    // The window opened, active, its load's messages forgotten.
    ChePrz* open() {
        AbreChequePrazo();
        ChePrz* w = platform::Forms::find<ChePrz>();
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        settle();
        m_boxes.clear();
        return w;
    }

    // The focus put into a control as Tab or a click would, its queued work run.
    static void focus(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        settle();
    }
    static void press(QWidget* w, Qt::Key key) {
        QTest::keyClick(w, key);
        settle();
    }
    // Replaces a box's text by typing.
    static void type(QLineEdit* box, const QString& text) {
        focus(box);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    static void typeEnter(QLineEdit* box, const QString& text) {
        type(box, text);
        press(box, Qt::Key_Return);
    }

    // Rows 1..n as the program would leave them: offsets every 30 days from 15/03/24,
    // one value for every row, the bank, city and payee.
    static void fill(ChePrz* w, int n, const QString& value = QStringLiteral("1.234,56")) {
        for (int k = 1; k <= n; ++k) {
            const QDate date = QDate(2024, 3, 15).addDays(30 * (k - 1));
            w->Text1(k)->setText(k == 1 ? QStringLiteral("00") : QString::number(30 * (k - 1)));
            w->Text1(12 + k)->setText(date.toString(QStringLiteral("dd/MM/yy")));
            w->Text2(k - 1)->setText(value);
        }
        w->Text3(0)->setText(QStringLiteral("001"));
        w->Text3(1)->setText(QStringLiteral("São Paulo"));
        w->Text3(2)->setText(QStringLiteral("José da Conceição"));
    }

    QWidget* focused() const { return QApplication::focusWidget(); }

    ::testing::NiceMock<MockDriver> m_printer;
};
