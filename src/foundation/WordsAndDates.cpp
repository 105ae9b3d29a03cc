#include "foundation/WordsAndDates.h"

#include "foundation/Globals.h"
#include "kx4132/Kx4132.h"
#include "platform/Clock.h"
#include "platform/FileRead.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kWordsFile = QStringLiteral("Extenso.ret");

// The file in other letter cases, as a folder brought from Windows may hold it.
QStringList wordsFiles(const QDir& folder) {
    QStringList found;
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : entries)
        if (name.compare(kWordsFile, Qt::CaseInsensitive) == 0) found << folder.filePath(name);
    return found;
}

// An old file must never stand in for the words of this amount. The one of that very
// name is emptied where it stands, so that the driver writes into it and nothing lists
// the folder, which may hold thousands of copy files; only without it is every
// spelling looked for and removed. Answers whether it emptied that file.
bool forgetEarlierWords(const QDir& folder) {
    QFile exact(folder.filePath(kWordsFile));
    if (platform::openRegularFile(exact, QIODevice::WriteOnly)) {
        if (exact.resize(0)) return true;
        exact.close();
    }
    for (const QString& stale : wordsFiles(folder))
        QFile::remove(stale);
    return false;
}

QByteArray readWordsFile(const QDir& folder) {
    if (const auto exact = platform::readRegularFile(folder.filePath(kWordsFile))) return *exact;
    for (const QString& path : wordsFiles(folder))
        if (const auto other = platform::readRegularFile(path)) return *other;
    return QByteArray();
}

// The number held by the leading digits of a text, 0 when it starts otherwise.
int leadingDigits(const QString& text) {
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

void ValorPorExtenso(const QString& valor) {
    const QString trimmed = platform::trimBlanks(valor);
    const std::optional<qint64> cents = platform::parseAmountCents(trimmed);
    ValorExtenso = cents ? platform::formatCents(*cents, QStringLiteral("####0.00")) : trimmed;

    const QDir folder = QDir::current();
    const bool emptied = forgetEarlierWords(folder);
    const qint16 answer = kx4132::driver().MontaValor(platform::toCp1252(ValorExtenso),
                                                      QByteArrayLiteral("real"), QByteArrayLiteral("reais"));
    const QByteArray written = answer == 1 ? QByteArray() : readWordsFile(folder);
    // Left as it would be had the old file been removed: no file when the driver wrote none.
    const QFileInfo exact(folder.filePath(kWordsFile));
    if (emptied && exact.isFile() && exact.size() == 0) QFile::remove(exact.filePath());
    if (answer == 1) {
        MsgBox(QStringLiteral("ERRO NOS VALORES PASSADOS"), platform::vbOKOnly);
        return;
    }
    const QString words = platform::trimBlanks(platform::fromCp1252(written));
    if (answer == 2 || words.isEmpty()) {
        MsgBox(QStringLiteral("Nao foi Possível Abrir o Arquivo"), platform::vbOKOnly);
        return;
    }
    ValorExtenso = words;
}

void MesPorExtenso(const QString& mes) {
    static const QStringList kNames{
        QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
        QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
        QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
        QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro"),
    };
    for (int m = 1; m <= 12; ++m)
        if (mes == QString::number(m)) {
            NomeMes = kNames[m - 1];
            return;
        }
    NomeMes = QStringLiteral("ERRO");
}

bool ValidaData(const QString& data) {
    const int dia = leadingDigits(platform::mid(data, 1, 2));
    const int mes = leadingDigits(platform::mid(data, 3, 2));
    const int ano = leadingDigits(platform::mid(data, 5, 4));
    if (dia < 1) return false;
    switch (mes) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return dia <= 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return dia <= 30;
    case 2:
        // No century rule: 1900 and 2100 count as leap years, as they always have here.
        return dia <= (ano % 4 == 0 ? 29 : 28);
    default:
        return false;
    }
}

void CarregaDataAtual() {
    DataAtual = platform::today().toString(QStringLiteral("ddMMyy"));
    MesAnoAtual = platform::mid(DataAtual, 3, 4);
}
