#include "platform/Application.h"

#include "platform/Controls.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

namespace {

// Qt's Brazilian Portuguese translations, when they are installed on the machine.
void installQtTranslations(QApplication& app) {
    // Kept for the application's life; parented to it so that it goes with it.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QApplication::installTranslator(translator);
}

} // namespace

void setUpApplication(QApplication& app) {
    installQtTranslations(app);
    // Set on the application, it replaces the platform's own fonts for menus and lists.
    QApplication::setFont(windowFont());
}

} // namespace platform
