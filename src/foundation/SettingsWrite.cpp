/*
 * Writes one setting through LeGravaIni and counts it as stored only when the answer is exactly
 * "1". The failure message names the settings file by its file name alone.
 */
#include "foundation/SettingsWrite.h"

#include "foundation/Globals.h"
#include "foundation/LeGravaIni.h"
#include "platform/MessageBox.h"

#include <QFileInfo>

bool storeSetting(const QString& section, const QString& key, const QString& value) {
    return LeGravaIni(section, key, value) == u"1";
}

void tellSettingsNotStored() {
    MsgBox(QStringLiteral("Não foi possível gravar as alterações no arquivo ") +
               QFileInfo(ArquivoIni).fileName() + u'.',
           platform::vbCritical);
}
