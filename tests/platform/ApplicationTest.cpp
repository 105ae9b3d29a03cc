/*
 * Checks that `platform::setUpApplication` installs Portuguese translations for Qt's own dialog
 * strings, and that menus, list widgets and combo boxes then take the font from
 * `platform::windowFont`. The fixture saves the application font and, after each test, removes and
 * deletes every translator under `qApp`.
 */
#include "platform/Application.h"

#include "platform/Controls.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// The application as the program sets it up, put back as the other tests expect it.
class ApplicationSetUp : public ::testing::Test {
protected:
    void SetUp() override { m_font = QApplication::font(); }
    void TearDown() override {
        // Each translator is removed from the application before it is deleted, so the application
        // never holds a freed one.
        for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QApplication::setFont(m_font);
    }
    QFont m_font;
};

TEST_F(ApplicationSetUp, QtsOwnDialogsSpeakPortuguese) {
    platform::setUpApplication(*qApp);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), "Salvar");
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), "Imprimir");
}

TEST_F(ApplicationSetUp, MenusAndListBoxesTakeTheWindowsFont) {
    platform::setUpApplication(*qApp);
    const QFont window = platform::windowFont();
    QMenu menu;
    QListWidget list;
    QComboBox combo;
    for (QWidget* w :
         {static_cast<QWidget*>(&menu), static_cast<QWidget*>(&list), static_cast<QWidget*>(&combo)}) {
        SCOPED_TRACE(w->metaObject()->className());
        // Family and point size are compared separately, so a failure shows which of the two
        // differs.
        EXPECT_EQ(w->font().family(), window.family());
        EXPECT_EQ(w->font().pointSizeF(), window.pointSizeF());
    }
}

} // namespace
