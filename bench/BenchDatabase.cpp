// The benchmarks' application folder, laid down once per run.
#include "BenchDatabase.h"

#include "foundation/Globals.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> g_dir;

bool run(QSqlQuery& q) {
    if (q.exec()) return true;
    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    return false;
}

} // namespace

// A folder with KX41.MDB holding kBenchLogRows log rows and kBenchPayeeRows payees, written in
// one transaction each.
bool prepareBenchFolder() {
    if (g_dir) return true;
    g_dir = std::make_unique<QTemporaryDir>();
    const QString file = g_dir->path() + QStringLiteral("/KX41.MDB");
    if (!g_dir->isValid() || !QFile::copy(QStringLiteral(KX41_EMPTY_DB), file)) return false;
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-setup"));
        db.setDatabaseName(file);
        if (!db.open()) return false;
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO Log (Comentario, StCancel, Codigo, Banco, V_CH, Favor, Local, "
                                 "Data, \"Index\", NRCH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 1; ok && i <= kBenchLogRows; ++i) {
            const QString index = QString::number(i).rightJustified(10, u'0');
            q.addBindValue(QStringLiteral("Pagamento referente ao mes"));
            q.addBindValue(i % 10 == 0 ? QStringLiteral("C") : QStringLiteral(" "));
            q.addBindValue(index.right(5));
            q.addBindValue(QString::number(1 + i % 300).rightJustified(3, u'0'));
            q.addBindValue(QString::number(i * 37 % 1000000) + u',' + QString::number(i % 100));
            q.addBindValue(QStringLiteral("FAVORECIDO DE TESTE NUMERO ") + QString::number(i));
            q.addBindValue(QStringLiteral("SAO PAULO"));
            q.addBindValue(QStringLiteral("%1/%2/24")
                               .arg(1 + i % 28, 2, 10, QChar(u'0'))
                               .arg(1 + i % 12, 2, 10, QChar(u'0')));
            q.addBindValue(index);
            q.addBindValue(QString::number(100000 + i));
            ok = run(q);
        }
        q.prepare(QStringLiteral("INSERT INTO Favorecido (Codigo, Nome) VALUES (?, ?)"));
        for (int i = kBenchPayeeRows; ok && i >= 1; --i) {
            q.addBindValue(QString::number(i).rightJustified(5, u'0'));
            q.addBindValue(QStringLiteral("Favorecido ") + QString::number(i * 7919 % kBenchPayeeRows));
            ok = run(q);
        }
        ok = ok && db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-setup"));
    if (!ok) return false;

    qputenv("KX41_HOME", QFile::encodeName(g_dir->path()));
    resetSharedState();
    return true;
}
