#pragma once
// The register windows in tests: a fresh application folder, an emulated check printer
// in its KX41PRN folder, a desktop printer that keeps its jobs, and every window closed
// afterwards. A modal window set open by a test runs the test's script.
#include "foundation/Globals.h"
#include "kx4132/EmulatedKx41.h"
#include "platform/FormBase.h"
#include "support/AppFixture.h"
#include "support/FakeDesktopPrinter.h"
#include "support/WindowTestSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <memory>

class RegistersFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        DataAtual = QStringLiteral("150324");
        PortaSerial = QStringLiteral("COM1");
        m_kx41 = std::make_unique<kx4132::EmulatedKx41>(path(QStringLiteral("KX41PRN")));
        kx4132::setDriver(m_kx41.get());
        platform::setDesktopPrinter(&m_desktop);
    }
    void TearDown() override {
        closeAllWindows();
        platform::FormBase::setModalHook({});
        platform::setDesktopPrinter(nullptr);
        kx4132::setDriver(nullptr);
        m_kx41.reset();
        AppFixture::TearDown();
    }

    // The window shown by an opener, settled on screen.
    template <class T> static T* shown() {
        T* window = platform::Forms::find<T>();
        if (window) (void)QTest::qWaitForWindowActive(window);
        settle();
        return window;
    }

    // Puts the focus into a box as Tab would and replaces its text by typing.
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        typeInto(box, text);
    }

    static void click(QPushButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    static void clickLine(QListWidget* list, const QString& start) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(start)) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->item(i)).center());
                settle();
                return;
            }
        ADD_FAILURE() << "no line " << start.toStdString();
    }

    // The rows of a table as "code=name", by code, read through the application's
    // connection.
    static QStringList storedRows(const QString& table) {
        QStringList rows;
        QSqlQuery q(BancoDados());
        if (!q.exec(QStringLiteral("SELECT Codigo, Nome FROM %1 ORDER BY Codigo").arg(table))) return {"?"};
        while (q.next())
            rows << q.value(0).toString() + u'=' + q.value(1).toString();
        return rows;
    }

    std::unique_ptr<kx4132::EmulatedKx41> m_kx41;
    FakeDesktopPrinter m_desktop;
};
