// Filling the history from a large log and the register lists, on a temporary copy of
// the empty database laid down by the build.
#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "foundation/Lists.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringListModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kLogRows = 100000;
constexpr int kPayeeRows = 5000;

std::unique_ptr<QTemporaryDir> g_dir;

bool run(QSqlQuery& q) {
    if (q.exec()) return true;
    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    return false;
}

// A folder with KX41.MDB holding kLogRows log rows and kPayeeRows payees, written in
// one transaction each.
bool prepareFolder() {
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
        for (int i = 1; ok && i <= kLogRows; ++i) {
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
        for (int i = kPayeeRows; ok && i >= 1; --i) {
            q.addBindValue(QString::number(i).rightJustified(5, u'0'));
            q.addBindValue(QStringLiteral("Favorecido ") + QString::number(i * 7919 % kPayeeRows));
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

void BM_OpenLog(benchmark::State& state) {
    for (auto _ : state) {
        if (!AbreBanco(0, 0, 0, 1, 0).isNull()) state.SkipWithError("AbreBanco failed");
        benchmark::DoNotOptimize(RsLog.RecordCount());
    }
}

void BM_FillHistory(benchmark::State& state) {
    if (!AbreBanco(0, 0, 0, 1, 0).isNull()) state.SkipWithError("AbreBanco failed");
    QStringListModel model;
    DefineDestinoLista(3, listModelTarget(&model));
    for (auto _ : state)
        CarregaLista(3);
    LiberaDestinoLista(3);
    state.counters["rows"] = model.rowCount();
}

void BM_OpenAndFillHistory(benchmark::State& state) {
    QStringListModel model;
    DefineDestinoLista(3, listModelTarget(&model));
    for (auto _ : state) {
        if (!AbreBanco(0, 0, 0, 1, 0).isNull()) state.SkipWithError("AbreBanco failed");
        CarregaLista(3);
    }
    LiberaDestinoLista(3);
    state.counters["rows"] = model.rowCount();
}

void BM_FillPayees(benchmark::State& state) {
    if (!AbreBanco(0, 1, 0, 0, 0).isNull()) state.SkipWithError("AbreBanco failed");
    QStringList shown;
    DefineDestinoLista(0, ListTarget{[&](const QStringList& lines) { shown = lines; }, {}});
    for (auto _ : state)
        CarregaLista(0);
    LiberaDestinoLista(0);
    state.counters["rows"] = shown.size();
}

BENCHMARK(BM_OpenLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndFillHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPayees)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!prepareFolder()) {
        std::fprintf(stderr, "could not lay down the benchmark database\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    resetSharedState();
    if (QSqlDatabase::contains(kConnectionName)) QSqlDatabase::removeDatabase(kConnectionName);
    return 0;
}
