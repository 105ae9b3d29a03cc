// Filling the history from a large log and the register lists, on a temporary copy of
// the empty database laid down by the build.
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "Samples.h"
#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "foundation/Lists.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QStringListModel>
#include <algorithm>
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
//   kx41_bench [--rounds=N] [benchmark options]
//                                     runs the benchmarks and prints the goals' figures;
//                                     the samples take N rounds (5)
//   kx41_bench --write-log FILE ROWS  appends ROWS generated log rows to the database
//                                     FILE (e.g. an installed KX41.MDB) and ends
//   kx41_bench --write-printer FOLDER N
//                                     has the emulated printer in FOLDER (e.g. an
//                                     installed KX41PRN) print N checks and ends
//   kx41_bench --sample NAME ARG      takes one sample (what the runs above start)
int main(int argc, char** argv) {
    // The commands that lay something down for the timing script, each on a path and a count.
    const struct {
        const char* option;
        const char* count;
        bool (*write)(const QString& path, int count);
    } writers[] = {
        {"--write-log", "ROWS", [](const QString& file, int rows) { return writeBenchRows(file, rows, 0); }},
        {"--write-printer", "N", printBenchChecks},
    };
    for (const auto& w : writers) {
        if (argc != 4 || qstrcmp(argv[1], w.option) != 0) continue;
        bool ok = false;
        const int count = QByteArray(argv[3]).toInt(&ok);
        if (!ok || count < 0) {
            std::fprintf(stderr, "%s must be a whole number\n", w.count);
            return 2;
        }
        QCoreApplication app(argc, argv);
        return w.write(QString::fromLocal8Bit(argv[2]), count) ? 0 : 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Taken out before the benchmark library reads the options.
    for (int i = 1; i < argc; ++i) {
        if (qstrncmp(argv[i], "--rounds=", 9) != 0) continue;
        setRounds(QByteArray(argv[i] + 9).toInt());
        std::copy(argv + i + 1, argv + argc, argv + i);
        --argc;
        break;
    }
    QApplication app(argc, argv);
    // The boxes answered unattended would fill the console.
    QLoggingCategory::setFilterRules(QStringLiteral("kx41.msgbox=false"));
    if (isSampleRun(argc, argv)) {
        const int status = runSample(argc, argv);
        resetSharedState();
        return status;
    }
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    resetSharedState();
    if (QSqlDatabase::contains(kConnectionName)) QSqlDatabase::removeDatabase(kConnectionName);
    return 0;
}
