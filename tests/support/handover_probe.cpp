// A second instance for the hand-over tests: handover_probe <caption> [arguments...]
// parses the arguments as the program's command line, hands them over on the
// application folder (KX41_HOME) and tells the result in its exit code.
// handover_probe --crash <caption> takes the folder and its socket as a running
// instance does, then dies without cleaning up, as a killed one would.
// handover_probe --hold takes the folder, says "held" on its output and keeps it until
// its input closes or it is killed.
#include "issuing/CommandLine.h"
#include "issuing/SingleInstance.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) return 64;
    if (arguments.first() == QStringLiteral("--crash")) {
        if (arguments.size() != 2) return 64;
        if (instance::lockApplicationFolder(platform::applicationFolder()) != instance::FolderLock::Taken)
            return 14;
        instance::InstanceServer server;
        if (!server.listen(arguments[1])) return 15;
        std::raise(SIGKILL);
    }
    if (arguments.first() == QStringLiteral("--hold")) {
        if (arguments.size() != 1) return 64;
        if (instance::lockApplicationFolder(platform::applicationFolder()) != instance::FolderLock::Taken)
            return 14;
        std::puts("held");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        return 0;
    }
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
