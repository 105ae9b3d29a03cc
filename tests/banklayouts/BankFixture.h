#pragma once
// A fresh application folder with a healthy printer for the bank register and
// adjustment tests, and the steps they share: opening a register, typing a bank into
// its boxes, pressing buttons, choosing list lines and reading back the table and the
// settings.
#include "banklayouts/BancTrans.h"
#include "banklayouts/Bancos.h"
#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "foundation/Openers.h"
#include "support/AppFixture.h"
#include "support/MockDriver.h"
#include "support/WindowTestSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

class BankFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        m_printer.answerAsHealthyPrinter();
        kx4132::setDriver(&m_printer);
        PortaSerial = QStringLiteral("COM2");
    }
    void TearDown() override {
        closeAllWindows();
        kx4132::setDriver(nullptr);
        AppFixture::TearDown();
    }

    static Bancos* openBancos() {
        AbreBancosNormal();
        settle();
        return platform::Forms::find<Bancos>();
    }
    static BancTrans* openBancTrans() {
        AbreBancosTransf();
        settle();
        return platform::Forms::find<BancTrans>();
    }

    // Types into the boxes as the operator does, leaving each one.
    static void fill(RegistroBancos* w, const QString& code, const QString& name,
                     const QStringList& positions) {
        QStringList texts{code, name};
        texts << positions;
        for (int i = 0; i < texts.size(); ++i) {
            QLineEdit* box = w->Text1[i];
            if (!box->isEnabled()) continue;
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, texts[i]);
        }
        w->Text1[1]->setFocus(Qt::TabFocusReason);
        settle();
    }

    static void press(QPushButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    static void clickLine(QListWidget* list, int row) {
        QListWidgetItem* item = list->item(row);
        ASSERT_TRUE(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        settle();
    }

    static QStringList texts(const QList<QLineEdit*>& boxes) {
        QStringList out;
        for (const QLineEdit* b : boxes)
            out << b->text();
        return out;
    }

    // Every row of Bancos in table order, fields in table order.
    static QList<QStringList> bancos() {
        QList<QStringList> rows;
        QSqlQuery q(BancoDados());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM Bancos ORDER BY rowid")));
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < 15; ++c)
                row << q.value(c).toString();
            rows << row;
        }
        return rows;
    }

    static QString ini(const char* section, const char* key) {
        return LeGravaIni(QString::fromLatin1(section), QString::fromLatin1(key), QString());
    }

    ::testing::NiceMock<MockDriver> m_printer;
};

inline const QStringList kDefaultNormal = {"001", "005", "007", "010", "013", "092", "017",
                                           "009", "011", "050", "031", "040", "065"};
inline const QStringList kDefaultTransfer = {"002", "005", "007", "012", "012", "015", "015",
                                             "091", "023", "008", "060", "093", "060", "093"};
