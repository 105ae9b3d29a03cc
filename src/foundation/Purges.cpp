#include "foundation/Purges.h"

#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <optional>

namespace {

bool isDigits(const QString& text) {
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return !text.isEmpty();
}

// Strict dd/mm/yy with a real calendar date; the two-digit year reads as 1950..2049.
std::optional<QDate> shortDate(const QString& text) {
    if (text.size() != 8 || text[2] != u'/' || text[5] != u'/') return std::nullopt;
    const QString dd = text.mid(0, 2), mm = text.mid(3, 2), yy = text.mid(6, 2);
    if (!isDigits(dd) || !isDigits(mm) || !isDigits(yy)) return std::nullopt;
    return platform::dateOfDigits(dd, mm, yy);
}

// "cop*.*" in any letter case, as the copy files come from a file system that ignores
// it; the point is required, so only names the copy dialog could have made qualify.
bool isCopyFileName(const QString& name) {
    return name.startsWith(QStringLiteral("cop"), Qt::CaseInsensitive) && name.indexOf(u'.', 3) >= 0;
}

// DataAtual as set at start-up; the clock when it was never set.
QDate purgeToday() {
    if (DataAtual.size() == 6) {
        const auto date = shortDate(platform::formatChars(DataAtual, QStringLiteral("@@/@@/@@")));
        if (date) return *date;
    }
    return platform::today();
}

bool isOlderThan(const std::optional<QDate>& date, const QDate& today, int days) {
    return date && date->daysTo(today) > days;
}

// The log rows whose Data the database reads (kxdata) as before a bound. With the
// log's index over Data the database walks only the distinct dates, a few thousand
// at most, and reads the rows of the old ones; a database laid down without that
// index has every row's date read once.
QString oldRowsClause() {
    QSqlQuery probe(BancoDados());
    if (!probe.prepare(QStringLiteral("SELECT 1 FROM Log INDEXED BY LogData WHERE Data > ''")))
        return QStringLiteral("WHERE kxdata(Data) < ? ORDER BY rowid");
    return QStringLiteral(
        "WHERE Data IN (WITH RECURSIVE d(v) AS (SELECT min(Data) FROM Log INDEXED BY LogData UNION ALL "
        "SELECT (SELECT min(Data) FROM Log INDEXED BY LogData WHERE Data > v) FROM d WHERE v IS NOT NULL) "
        "SELECT v FROM d WHERE kxdata(v) < ?) ORDER BY rowid");
}

} // namespace

void ExcluiChequesAntigos(QWidget* window) {
    const QDate today = purgeToday();
    // Only rows dated before the first day kept are read. The database reads more date
    // forms than the purge accepts, so each row is checked again below.
    const QDate firstKept = today.addDays(-PeriodoRelExc);
    const qint64 bound = qint64(firstKept.year()) * 10000 + firstKept.month() * 100 + firstKept.day();
    // The connection is opened first: the clause is chosen by a query on it.
    if (AbreBanco(0, 0, 0, 0, 0) == -2 || AbreLog(oldRowsClause(), {bound}) == -2) {
        MostraBancoNaoEncontrado();
        return;
    }
    // Rows the application did not date itself (empty, Null, garbage) are kept.
    const int data = RsLog.columnOf(QStringLiteral("Data"));
    QVector<int> old;
    for (int row = 0; row < RsLog.RecordCount(); ++row)
        if (isOlderThan(shortDate(RsLog.textAt(row, data)), today, PeriodoRelExc)) old.append(row);
    if (!old.isEmpty()) {
        const int answer = MsgBox(QStringLiteral("O banco de dados possui cheques cadastrados a mais de ") +
                                      QString::number(PeriodoRelExc) +
                                      QStringLiteral(" dia(s), contando a partir da data de apresentação. "
                                                     "Deseja exclui-los?"),
                                  platform::vbYesNo);
        if (answer == platform::vbYes) {
            std::optional<platform::WaitCursor> hourglass;
            if (window) {
                hourglass.emplace(window);
                // The question's box goes and the hourglass shows before the work starts.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
            // A row another program changed meanwhile stays.
            if (!RsLog.DeleteRows(old) && !MostraSeBloqueado(RsLog.lastSqlError()))
                MsgBox(QStringLiteral("Erro ao excluir os cheques antigos do banco de dados!"),
                       platform::vbCritical);
        }
    }
    FechaBanco(0, 0, 0, 1);
}

void ExcluiCopiasAntigas() {
    if (DirAplicacao.isEmpty()) return;
    const QDir folder(DirAplicacao);
    const QStringList names =
        folder.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);

    const QDate today = purgeToday();
    bool agreed = false;
    for (const QString& name : names) {
        if (!isCopyFileName(name)) continue;
        std::optional<QDate> date;
        if (name.size() == 10)
            date = shortDate(name.mid(3, 2) + u'/' + name.mid(5, 2) + u'/' + name.mid(8, 2));
        if (!isOlderThan(date, today, PeriodoCopExc)) continue;
        if (!agreed) {
            const int answer =
                MsgBox(QStringLiteral("O aplicativo possui arquivos de copia com mais de ") +
                           QString::number(PeriodoCopExc) + QStringLiteral(" dias! Deseja exclui-los?"),
                       platform::vbYesNo);
            if (answer != platform::vbYes) return;
            agreed = true;
        }
        // A file that cannot be deleted is left for the next start.
        QFile::remove(folder.filePath(name));
    }
}
