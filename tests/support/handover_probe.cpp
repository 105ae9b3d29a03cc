// A second instance for the hand-over tests: handover_probe <caption> [arguments...]
// parses the arguments as the program's command line, hands them over and tells the
// result in its exit code.
#include "issuing/CommandLine.h"
#include "issuing/SingleInstance.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) return 64;
    const QString caption = arguments.takeFirst();
    ParamLinhaComando params;
    const QString line = commandLineFromArguments(arguments);
    if (!line.isEmpty()) LeLinhaComando(line, params);
    switch (instance::handOver(caption, params, 5000)) {
    case instance::HandOver::NoOtherInstance:
        return 10;
    case instance::HandOver::HandedOver:
        return 11;
    case instance::HandOver::Failed:
        return 12;
    }
    return 13;
}
