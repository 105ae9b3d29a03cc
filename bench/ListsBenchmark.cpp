// Filling the history from a large log and the register lists, on a temporary copy of
// the empty database laid down by the build.
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "foundation/Lists.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QStringListModel>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

void BM_OpenLog(benchmark::State& state) {
    if (!useBenchFolder(kBenchLogRows)) state.SkipWithError("no benchmark folder");
    for (auto _ : state) {
        if (!AbreBanco(0, 0, 0, 1, 0).isNull()) state.SkipWithError("AbreBanco failed");
        benchmark::DoNotOptimize(RsLog.RecordCount());
    }
}

void BM_FillHistory(benchmark::State& state) {
    if (!useBenchFolder(kBenchLogRows)) state.SkipWithError("no benchmark folder");
    if (!AbreBanco(0, 0, 0, 1, 0).isNull()) state.SkipWithError("AbreBanco failed");
    QStringListModel model;
    DefineDestinoLista(3, listModelTarget(&model));
    for (auto _ : state)
        CarregaLista(3);
    LiberaDestinoLista(3);
    state.counters["rows"] = model.rowCount();
}

void BM_OpenAndFillHistory(benchmark::State& state) {
    if (!useBenchFolder(kBenchLogRows)) state.SkipWithError("no benchmark folder");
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
    if (!useBenchFolder(kBenchLogRows)) state.SkipWithError("no benchmark folder");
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

// The one main of the benchmarks. Windows are timed too, so a widget application,
// offscreen unless told otherwise.
//   kx41_bench [benchmark options]    runs the benchmarks and prints the goals' figures
//   kx41_bench --write-log FILE ROWS  appends ROWS generated log rows to the database
//                                     FILE (e.g. an installed KX41.MDB) and ends
int main(int argc, char** argv) {
    if (argc == 4 && qstrcmp(argv[1], "--write-log") == 0) {
        bool ok = false;
        const int rows = QByteArray(argv[3]).toInt(&ok);
        if (!ok || rows < 0) {
            std::fprintf(stderr, "ROWS must be a whole number\n");
            return 2;
        }
        return writeBenchRows(QString::fromLocal8Bit(argv[2]), rows, 0) ? 0 : 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The boxes answered unattended would fill the console.
    QLoggingCategory::setFilterRules(QStringLiteral("kx41.msgbox=false"));
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    resetSharedState();
    if (QSqlDatabase::contains(kConnectionName)) QSqlDatabase::removeDatabase(kConnectionName);
    return 0;
}
