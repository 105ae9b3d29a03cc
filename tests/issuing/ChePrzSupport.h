#pragma once
// The post-dated checks window in tests: opened as the main window's button opens it,
// on a fresh application folder with a healthy printer behind the driver.
#include "foundation/Globals.h"
#include "foundation/Openers.h"
#include "issuing/ChePrz.h"
#include "support/PrinterWindowFixture.h"

#include <QLineEdit>
#include <QTest>
#include <gmock/gmock.h>

class ChePrzFixture : public PrinterWindowFixture {
protected:
    void SetUp() override {
        PrinterWindowFixture::SetUp();
        PortaSerial = QStringLiteral("COM2");
        addBank("001", "Banco do Brasil");
    }

    // The window opened, active, its load's messages forgotten.
    ChePrz* open() {
        AbreChequePrazo();
        ChePrz* w = shownWindow<ChePrz>();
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
    static void typeEnter(QLineEdit* box, const QString& text) {
        retype(box, text);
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
};
