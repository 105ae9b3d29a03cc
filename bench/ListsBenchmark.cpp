// Filling the history from a large log and the register lists, on a temporary copy of
// the empty database laid down by the build.
#include "BenchDatabase.h"
#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "foundation/Lists.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QStringListModel>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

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

// The one main of the benchmarks. Windows are timed too, so a widget application,
// offscreen unless told otherwise.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!prepareBenchFolder()) {
        std::fprintf(stderr, "could not lay down the benchmark database\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    resetSharedState();
    if (QSqlDatabase::contains(kConnectionName)) QSqlDatabase::removeDatabase(kConnectionName);
    return 0;
}
