#include "foundation/Globals.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    resetSharedState();
    QLabel placeholder(QStringLiteral("KX41"));
    placeholder.show();
    return app.exec();
}
