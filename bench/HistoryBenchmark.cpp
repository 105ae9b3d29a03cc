// The history window over a large log: opening it, against an anchor that does the
// least the window must (the same lines read, sorted and shown in a plain list), a
// filter, and the whole log listed again.
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "foundation/Globals.h"
#include "foundation/Lists.h"
#include "history/HistoryQueries.h"
#include "history/Relato.h"

#include <QFile>
#include <QListWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Times open() until what it shows has settled, then counts its lines and the heap
// it holds while shown; open() answers a window that deletes itself when closed, or
// nullptr when it could not open.
template <class Open, class Count> void timeShownList(benchmark::State& state, Open open, Count count) {
    const int rows = int(state.range(0));
    int lines = 0;
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        settle();
        const double before = heapInUse();
        state.ResumeTiming();
        QWidget* shown = open();
        if (!shown) {
            state.SkipWithError("the list did not open");
            break;
        }
        settle();
        state.PauseTiming();
        lines = count(shown);
        held = heapInUse() - before;
        shown->close();
        settle();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
    state.counters["heap"] = held;
    state.counters["bytes_per_check"] = rows ? held / rows : 0;
}

// Opening as the main window's button does, shown and painted once.
void BM_HistoryWindowOpens(benchmark::State& state) {
    if (!useBenchFolder(int(state.range(0)))) state.SkipWithError("no benchmark folder");
    timeShownList(
        state,
        []() -> QWidget* {
            Relato* relato = platform::Forms::show<Relato>();
            return relato && BancoAusente == 0 ? relato : nullptr;
        },
        [](QWidget* w) { return static_cast<Relato*>(w)->ListCount(); });
}

QString column(sqlite3_stmt* st, int c) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                             sqlite3_column_bytes(st, c));
}

// The history's order as a plain program would sort it: two ASCII lines letter by
// letter with A-Z folded, any other pair by listLineLess. Kept here so that the anchor
// stays the same whatever the application's own sorting becomes.
void sortPlainly(QStringList& lines) {
    auto ascii = [](const QString& s) {
        return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x80; });
    };
    auto lower = [](QChar c) { return c >= u'A' && c <= u'Z' ? char16_t(c.unicode() + 32) : c.unicode(); };
    std::stable_sort(lines.begin(), lines.end(), [&](const QString& a, const QString& b) {
        if (!ascii(a) || !ascii(b)) return listLineLess(a, b);
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
            if (lower(a[i]) != lower(b[i])) return lower(a[i]) < lower(b[i]);
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
}

// The anchor: the same rows read with the SQLite C API into the same lines, sorted in
// the history's order and added to a plain list widget that is shown.
QWidget* showAnchorList(const QString& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (sqlite3_prepare_v2(
            db, "SELECT StCancel, NRCH, Banco, V_CH, Data, Favor, \"Index\" FROM Log ORDER BY rowid", -1, &st,
            nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    QStringList text;
    while (sqlite3_step(st) == SQLITE_ROW)
        text.append(LinhaHistorico({column(st, 0), column(st, 1), column(st, 2), column(st, 3), column(st, 4),
                                    column(st, 5), column(st, 6)}));
    sqlite3_finalize(st);
    sqlite3_close(db);
    sortPlainly(text);
    auto* list = new QListWidget;
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->setUniformItemSizes(true);
    list->addItems(text);
    list->show();
    return list;
}

void BM_HistoryAnchor(benchmark::State& state) {
    const QString file = benchFolder(int(state.range(0))) + QStringLiteral("/KX41.MDB");
    timeShownList(
        state, [&file] { return showAnchorList(file); },
        [](QWidget* w) { return static_cast<QListWidget*>(w)->count(); });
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

// Times work on the open window over the 100,000 checks, letting its list settle
// after each run.
template <class Work> void timeOnOpenWindow(benchmark::State& state, Work work) {
    if (!useBenchFolder(kBenchLogRows)) state.SkipWithError("no benchmark folder");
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

BENCHMARK(BM_HistoryAnchor)->Arg(kBenchLogRows)->Arg(kBenchLargeLogRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryWindowOpens)->Arg(kBenchLogRows)->Arg(kBenchLargeLogRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryFilterBankAndDates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryFilterWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryListaCompleta)->Unit(benchmark::kMillisecond);

} // namespace
