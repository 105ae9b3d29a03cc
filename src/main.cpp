#include "issuing/Main.h"
#include "foundation/Globals.h"
#include "platform/Application.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kx41"));
    platform::setUpApplication(app);
    resetSharedState();
    // The load shows the window; it answers nothing when another instance took over.
    if (!platform::Forms::load<Main>()) return 0;
    return app.exec();
}
