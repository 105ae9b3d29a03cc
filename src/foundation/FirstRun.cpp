#include "foundation/FirstRun.h"

#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "foundation/SettingsWrite.h"
#include "platform/AppFolder.h"
#include "platform/MessageBox.h"
#include "platform/OtherPrograms.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString kTitlePrefix = QStringLiteral("KX41CFG");
const QString kProgramFile = QStringLiteral("KX41CFG.EXE");

// The utility's program file in the application folder, its name in any case; also
// without the extension, as a program built for this system would be named.
QString programFile() {
    for (const QString& name : {kProgramFile, kTitlePrefix}) {
        const QFileInfo found(platform::findFileNoCase(DirAplicacao, name));
        if (found.isFile()) return found.absoluteFilePath();
    }
    return QString();
}

} // namespace

void VerificaPrimeiraExecucao() {
    const QString firstTime = LeGravaIni(QStringLiteral("Config"), QStringLiteral("FirstTime"), QString());
    if (platform::leadingNumber(firstTime) != 1) return;

    const int answer = MsgBox(
        QStringLiteral("Para o correto funcionamento entre a impressora e o aplicativo,") + QChar(10) +
            QStringLiteral("verifique o cabo de conexão e pressione <ok> para acertar a configuração!"),
        platform::vbOKCancel, platform::kApplicationTitle);
    if (answer == platform::vbCancel) return;

    MsgBox(QStringLiteral("Obs.: Caso altere a porta de comunicação, favor reiniciar aplicativo!"),
           platform::vbOKOnly, QStringLiteral("Configuração da KX-41"));
    AbreConfigurador();
    // Cleared whatever the utility did: the prompt is not meant to come back.
    if (!storeSetting(QStringLiteral("Config"), QStringLiteral("FirstTime"), QStringLiteral("*%*")))
        tellSettingsNotStored();
}

quint64 ProcuraConfigurador() {
    JanelaConfigurador = QStringLiteral("0");
    const auto windows = platform::otherPrograms().topLevelWindows();
    if (!windows) return 0;
    quint64 found = 0;
    // Every window is looked at; the last match wins.
    for (const platform::DesktopWindow& w : *windows) {
        if (w.title.startsWith(kTitlePrefix, Qt::CaseSensitive)) {
            JanelaConfigurador = w.title;
            found = w.handle;
        }
        QCoreApplication::processEvents();
    }
    return found;
}

int AbreConfigurador() {
    if (const quint64 window = ProcuraConfigurador(); window != 0) {
        // A window that cannot be activated is left as it is, without a message.
        platform::otherPrograms().activate(window);
        return 1;
    }
    // Started by its full path only: a program of that name elsewhere on the search
    // path is not the one beside this application.
    const QString program = programFile();
    if (!program.isEmpty() && platform::otherPrograms().startDetached(program, DirAplicacao)) return 1;
    MsgBox(QStringLiteral("Aplicativo \"KX41CFG.EXE\" não encontrado!\n"),
           platform::vbOKCancel | platform::vbInformation, QStringLiteral("KX41 not found!"));
    return 0;
}
