#include "issuing/Main.h"
#include "foundation/Globals.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kx41"));
    resetSharedState();
    // The load shows the window; it answers nothing when another instance took over.
    if (!platform::Forms::load<Main>()) return 0;
    return app.exec();
}
