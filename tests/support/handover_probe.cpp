// A second instance for the hand-over tests: handover_probe <caption> [arguments...]
// parses the arguments as the program's command line, hands them over on the
// application folder (KX41_HOME) and tells the result in its exit code.
// handover_probe --crash <caption> takes the folder and its socket as a running
// instance does, then dies without cleaning up, as a killed one would.
// handover_probe --hold takes the folder, says "held" on its output and keeps it until
// its input closes or it is killed; with --steps it first names each step of the take
// it reaches ("guard-busy", "file-made", "stale-file-locked"), one a line.
// handover_probe --race takes the folder at each "go" on its input and says "taken",
// "held" or "unavailable"; at each "release" gives it back and says "released".
#include "issuing/CommandLine.h"
#include "issuing/SingleInstance.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

const char* stepName(instance::LockStep step) {
    switch (step) {
    case instance::LockStep::GuardBusy:
        return "guard-busy";
    case instance::LockStep::FileMade:
        return "file-made";
    case instance::LockStep::StaleFileLocked:
        return "stale-file-locked";
    }
    return "?";
}

void say(const char* line) {
    std::puts(line);
    std::fflush(stdout);
}

} // namespace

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
        if (arguments.size() > 2 || (arguments.size() == 2 && arguments[1] != QStringLiteral("--steps")))
            return 64;
        if (arguments.size() == 2)
            instance::setLockStepHook([](instance::LockStep step) { say(stepName(step)); });
        if (instance::lockApplicationFolder(platform::applicationFolder()) != instance::FolderLock::Taken)
            return 14;
        say("held");
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    if (arguments.first() == QStringLiteral("--race")) {
        if (arguments.size() != 1) return 64;
        for (std::string line; std::getline(std::cin, line);) {
            if (line == "go") {
                switch (instance::lockApplicationFolder(platform::applicationFolder())) {
                case instance::FolderLock::Taken:
                    say("taken");
                    break;
                case instance::FolderLock::HeldByAnother:
                    say("held");
                    break;
                case instance::FolderLock::Unavailable:
                    say("unavailable");
                    break;
                }
            } else if (line == "release") {
                instance::releaseApplicationFolder();
                say("released");
            }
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
