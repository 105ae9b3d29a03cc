// The history window over a log of a hundred thousand checks: opening it, a filter,
// and the whole log listed again.
#include "BenchDatabase.h"
#include "foundation/Globals.h"
#include "history/HistoryQueries.h"
#include "history/Relato.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opening as the main window's button does, shown and painted once, then closed.
void BM_HistoryWindowOpens(benchmark::State& state) {
    int lines = 0;
    for (auto _ : state) {
        Relato* relato = platform::Forms::show<Relato>();
        if (!relato || BancoAusente != 0) {
            state.SkipWithError("the history window did not open");
            break;
        }
        settle();
        lines = relato->ListCount();
        state.PauseTiming();
        relato->close();
        settle();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}

class OpenWindow {
public:
    OpenWindow() : m_relato(platform::Forms::show<Relato>()) { settle(); }
    ~OpenWindow() {
        if (m_relato) m_relato->close();
        settle();
    }
    Relato* operator->() const { return m_relato; }
    explicit operator bool() const { return m_relato && BancoAusente == 0; }

private:
    Relato* m_relato;
};

// Times work on the open window, letting its list settle after each run.
template <class Work> void timeOnOpenWindow(benchmark::State& state, Work work) {
    OpenWindow relato;
    if (!relato) state.SkipWithError("the history window did not open");
    for (auto _ : state) {
        work(relato);
        settle();
    }
    state.counters["lines"] = relato ? relato->ListCount() : 0;
}

// A bank over a year: about a three-hundredth of the log.
void BM_HistoryFilterBankAndDates(benchmark::State& state) {
    timeOnOpenWindow(state,
                     [](OpenWindow&) { FiltraRelatorio("007", "01/01/24", "31/12/24", "", "", "", "", ""); });
}

// Every criterion that reads each row: dates, amounts and the back lines; half the log.
void BM_HistoryFilterWide(benchmark::State& state) {
    timeOnOpenWindow(state, [](OpenWindow&) {
        FiltraRelatorio("", "01/01/24", "30/06/24", "0,00", "999.999,99", "", "", "referente");
    });
}

void BM_HistoryListaCompleta(benchmark::State& state) {
    timeOnOpenWindow(state, [](OpenWindow& relato) { relato->ListaCompleta_Click(); });
}

BENCHMARK(BM_HistoryWindowOpens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryFilterBankAndDates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryFilterWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryListaCompleta)->Unit(benchmark::kMillisecond);

} // namespace
