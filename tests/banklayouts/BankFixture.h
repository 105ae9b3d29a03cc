#pragma once
// A fresh application folder with a healthy printer for the bank register and
// adjustment tests, and the steps they share: opening a register, typing a bank into
// its boxes, pressing buttons, choosing list lines and reading back the table and the
// settings.
#include "banklayouts/AjusteBanco.h"
#include "banklayouts/BancTrans.h"
#include "banklayouts/Bancos.h"
#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "foundation/Openers.h"
#include "support/PrinterWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

class BankFixture : public PrinterWindowFixture {
protected:
    void SetUp() override {
        PrinterWindowFixture::SetUp();
        PortaSerial = QStringLiteral("COM2");
    }

    // The settings file made unwritable afresh, the windows closed: a read-only file, or a
    // folder in its place.
    void breakIni(bool folder) {
        closeAllWindows();
        m_boxes.clear();
        if (QFileInfo(path("KX41.ini")).isDir())
            ASSERT_TRUE(QDir(path("KX41.ini")).removeRecursively());
        else
            QFile::remove(path("KX41.ini"));
        if (folder)
            ASSERT_TRUE(QDir(m_dir->path()).mkdir("KX41.ini"));
        else
            makeIniReadOnly();
    }

    // The register's boxes filled with bank code and BANCO EXEMPLO at the positions given,
    // then its graphic adjustment opened.
    template <class Adjustment>
    static Adjustment* openAdjustment(RegistroBancos* reg, const QStringList& positions, const char* code) {
        EXPECT_TRUE(reg);
        if (!reg) return nullptr;
        fill(reg, QString::fromLatin1(code), QStringLiteral("BANCO EXEMPLO"), positions);
        press(reg->Command3D2);
        auto* a = platform::Forms::find<Adjustment>();
        EXPECT_TRUE(a);
        return a;
    }
    // An adjustment's read-outs, in marker order.
    static QStringList readouts(const AjusteBanco* a) {
        QStringList out;
        for (const QLabel* l : a->Label2)
            out << l->text();
        return out;
    }
    // A key pressed in a marker of an adjustment, times over.
    static void keys(AjusteBanco* a, int marker, int key, int times = 1) {
        a->Text1[marker]->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < times; ++i)
            QTest::keyClick(a->Text1[marker], Qt::Key(key));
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
};

inline const QStringList kDefaultNormal = {"001", "005", "007", "010", "013", "092", "017",
                                           "009", "011", "050", "031", "040", "065"};
inline const QStringList kDefaultTransfer = {"002", "005", "007", "012", "012", "015", "015",
                                             "091", "023", "008", "060", "093", "060", "093"};
