/*
 * Gathers the benchmark library's runs into a table keyed by run name, and the per-round figures
 * handed to keepRounds into a second table, then prints each goal once the run ends. ReportRuns
 * fills the run table as runs finish, and Finalize reads it, so every goal is judged on the runs
 * reported before it. Each goal is a ratio of two runs, a limit on one run, a counter, or a ratio
 * of two counters. When its run or counter is absent, the goal goes into the "Not measured" line
 * instead. The file also drains the event loop and installs a message box that answers without a
 * person.
 */
#include "BenchSupport.h"

#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QMap>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <map>

// Events first, then the deletions posted by deleteLater, then events again, so that whatever
// those deletions posted is also handled before a clock stops.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

namespace {

// The low three bits of style pick the set of buttons; the set vbYesNo and the set equal to 3 are
// answered vbNo, and every other style vbOK.
class UnattendedBoxes : public platform::MessageBoxSeam {
public:
    int show(const QString&, int style, const QString&) override {
        return (style & 7) == platform::vbYesNo || (style & 7) == 3 ? platform::vbNo : platform::vbOK;
    }
};

// ms is the run's real time per iteration in milliseconds; counters holds the benchmark's user
// counters by name, unscaled.
struct Result {
    double ms = 0;
    std::map<std::string, double> counters;
};

// Keyed as "function/args", e.g. "BM_PrintCheck/0"; a later report under the same name replaces
// the earlier one.
QMap<QString, Result> g_results;
// Keyed by run name, or by run and counter joined with ':'.
std::map<std::string, std::vector<double>> g_rounds;
// The goals that had no figures in this run.
QStringList g_unmeasured;

// The run named, e.g. "BM_HistoryWindowOpens/100000"; nullptr when it did not run.
const Result* result(const char* name) {
    const auto it = g_results.constFind(QString::fromLatin1(name));
    return it == g_results.cend() ? nullptr : &*it;
}

// An empty list of rounds counts as absent, so a goal without rounds shows no spread.
const std::vector<double>* rounds(const std::string& name) {
    const auto it = g_rounds.find(name);
    return it == g_rounds.end() || it->second.empty() ? nullptr : &it->second;
}

void unmeasured(const char* what) {
    g_unmeasured << QString::fromUtf8(what);
}

// The spread of a figure or of a ratio over the rounds, and the verdict of the median
// against the goal: plainly marked when it misses, and "across the goal" when it meets
// it while some rounds do not.
QString verdict(double median, const std::vector<double>& values, double goal, const char* format,
                const char* unit = "") {
    // The text closes the "(goal: ..." bracket opened by the caller's printf. For example, with
    // rounds {1.20, 1.60}, goal 1.5 and median 1.40, it gives "; rounds 1.20-1.60, across the
    // goal)".
    QString text;
    bool across = false;
    // A spread needs at least two rounds; with fewer, only the bracket and the verdict are
    // written.
    if (values.size() >= 2) {
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        text = QStringLiteral("; rounds ") + QString::asprintf(format, *lo) + QStringLiteral("-") +
               QString::asprintf(format, *hi) + QString::fromLatin1(unit);
        // Across means at least one round meets the goal and at least one exceeds it.
        across = *lo <= goal && *hi > goal;
    }
    // Only the median decides a miss; a median equal to the goal meets it.
    if (median > goal) return text + QStringLiteral(")  ** GOAL MISSED by the median **");
    return text + (across ? QStringLiteral(", across the goal)") : QStringLiteral(")"));
}

// The ratio of a run's rounds to its anchor's, round by round: both taken in the same
// round, one after the other.
std::vector<double> roundRatios(const std::string& run, const std::string& anchor) {
    // Rounds are paired by position, up to the shorter list, and rounds whose anchor is not
    // positive are skipped. For example, a = {10, 12, 30} and b = {8, 0} give {1.25}.
    std::vector<double> ratios;
    const std::vector<double>* a = rounds(run);
    const std::vector<double>* b = rounds(anchor);
    if (!a || !b) return ratios;
    for (size_t i = 0; i < std::min(a->size(), b->size()); ++i)
        if ((*b)[i] > 0) ratios.push_back((*a)[i] / (*b)[i]);
    return ratios;
}

// Returns through unmeasured when either run is missing or the anchor's time is not positive, so
// the division below never divides by zero. For example, 150 ms / 100 ms = 1.50 against a goal of
// 1.5 is met.
void ratio(const char* what, const char* run, const char* anchor, double goal) {
    const Result* a = result(run);
    const Result* b = result(anchor);
    if (!a || !b || b->ms <= 0) return unmeasured(what);
    std::printf("%-62s %9.2f ms / %9.2f ms = %5.2f  (goal: at most %.2f%s\n", what, a->ms, b->ms,
                a->ms / b->ms, goal,
                qPrintable(verdict(a->ms / b->ms, roundRatios(run, anchor), goal, "%.2f")));
}

// The goal applies to the median time itself; rounds are optional here and only add the spread.
void below(const char* what, const char* run, double goalMs) {
    const Result* a = result(run);
    if (!a) return unmeasured(what);
    const std::vector<double>* ms = rounds(run);
    std::printf("%-62s %9.2f ms                      (goal: under %.0f ms%s\n", what, a->ms, goalMs,
                qPrintable(verdict(a->ms, ms ? *ms : std::vector<double>{}, goalMs, "%.0f", " ms")));
}

// scale turns the raw counter into the printed unit, e.g. 1e6 turns bytes into MB. The goal is
// compared with the scaled value, and the rounds are scaled the same way so the spread is in the
// same unit.
void counter(const char* what, const char* run, const char* name, const char* unit, double scale,
             double goal) {
    const Result* a = result(run);
    if (!a || !a->counters.count(name)) return unmeasured(what);
    std::vector<double> scaled;
    if (const std::vector<double>* values = rounds(std::string(run) + ':' + name))
        for (const double v : *values)
            scaled.push_back(v / scale);
    // The count check above makes at() unable to throw here.
    const double value = a->counters.at(name) / scale;
    std::printf("%-62s %9.1f %-8s                (goal: at most %.1f%s\n", what, value, unit, goal,
                qPrintable(verdict(value, scaled, goal, "%.1f", " MB")));
}

// Both counters are divided by 1e6 only for printing; the ratio is the same as on raw bytes.
void counterRatio(const char* what, const char* run, const char* anchor, const char* name,
                  double goal = 1.0) {
    const Result* a = result(run);
    const Result* b = result(anchor);
    if (!a || !b || !a->counters.count(name) || !b->counters.count(name) || b->counters.at(name) <= 0)
        return unmeasured(what);
    const double x = a->counters.at(name) / 1e6, y = b->counters.at(name) / 1e6;
    const std::vector<double> ratios =
        roundRatios(std::string(run) + ':' + name, std::string(anchor) + ':' + name);
    std::printf("%-62s %9.1f MB / %9.1f MB = %5.2f  (goal: at most %.2f%s\n", what, x, y, x / y, goal,
                qPrintable(verdict(x / y, ratios, goal, "%.2f")));
}

// Two medians of one run that timed a large case against a small one in turn.
void pairRatio(const char* what, const char* run, const char* large, const char* small, double goal) {
    // Both figures come from counters of one run, and their rounds are kept as "run:large" and
    // "run:small".
    const Result* a = result(run);
    if (!a || !a->counters.count(large) || !a->counters.count(small) || a->counters.at(small) <= 0)
        return unmeasured(what);
    const double x = a->counters.at(large), y = a->counters.at(small);
    const std::vector<double> ratios =
        roundRatios(std::string(run) + ':' + large, std::string(run) + ':' + small);
    std::printf("%-62s %9.2f ms / %9.2f ms = %5.2f  (goal: at most %.2f%s\n", what, x, y, x / y, goal,
                qPrintable(verdict(x / y, ratios, goal, "%.2f")));
}

} // namespace

// Replaces any rounds kept earlier under the same name.
void keepRounds(const std::string& name, std::vector<double> values) {
    g_rounds[name] = std::move(values);
}

void answerBoxesUnattended() {
    // Static, so the pointer handed to setMessageBoxes stays valid for the rest of the program.
    static UnattendedBoxes boxes;
    platform::setMessageBoxes(&boxes);
}

void GoalReporter::ReportRuns(const std::vector<Run>& runs) {
    // The console table is printed first, so goals are gathered from the same runs it shows.
    ConsoleReporter::ReportRuns(runs);
    // Each run's time per iteration; with --benchmark_repetitions, the median of them.
    for (const Run& run : runs) {
        // With repetitions, only the median aggregate is kept; mean, standard deviation and other
        // aggregates are skipped, and so are errored runs.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
        Result r;
        // The adjusted time is in the run's time unit. Dividing by the unit's multiplier gives
        // seconds, and multiplying by 1000 gives ms; e.g. 2,500,000 ns gives 2.5 ms.
        r.ms = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1000.0;
        for (const auto& [name, c] : run.counters)
            r.counters[name] = c.value;
        std::string name = run.run_name.function_name;
        // Arguments are appended after a slash, e.g. "BM_HistoryAnchor" with "100000" becomes
        // "BM_HistoryAnchor/100000", which is the form the goals look up.
        if (!run.run_name.args.empty()) name += '/' + run.run_name.args;
        g_results.insert(QString::fromStdString(name), r);
    }
}

void GoalReporter::Finalize() {
    // The base Finalize runs before the goals, so the goal summary follows the console's own
    // output.
    ConsoleReporter::Finalize();
    std::printf("\nGoals, from this run (samples: medians of runs in fresh processes, taken in turn; "
                "rounds: the least and the most a round gave):\n");
    ratio("First check printed, 1,000,000 logged / none logged", "BM_PrintCheck/1000000", "BM_PrintCheck/0",
          1.5);
    ratio("Start-up until idle, 1,000,000 logged / none logged", "BM_StartUp/1000000", "BM_StartUp/0", 1.5);
    ratio("History window, 100,000 checks / anchor (C API, QListWidget)", "BM_HistoryWindowOpens/100000",
          "BM_HistoryAnchor/100000", 1.5);
    ratio("History window, 1,000,000 checks / anchor", "BM_HistoryWindowOpens/1000000",
          "BM_HistoryAnchor/1000000", 1.0);
    below("History window, 1,000,000 checks", "BM_HistoryWindowOpens/1000000", 2000);
    counter("Heap held with the history of 1,000,000 checks open", "BM_HistoryWindowOpens/1000000", "heap",
            "MB", 1e6, 400);
    counterRatio("Heap held, history window / anchor (100,000 checks)", "BM_HistoryWindowOpens/100000",
                 "BM_HistoryAnchor/100000", "heap");
    counterRatio("Heap held, history window / anchor (1,000,000 checks)", "BM_HistoryWindowOpens/1000000",
                 "BM_HistoryAnchor/1000000", "heap");
    ratio("Filter, a bank over a year / the same filter by the anchor", "BM_HistoryFilterBankAndDates/100000",
          "BM_HistoryAnchorFilterBankAndDates/100000", 1.5);
    ratio("Filter, every criterion / the same filter by the anchor", "BM_HistoryFilterWide/100000",
          "BM_HistoryAnchorFilterWide/100000", 1.5);
    ratio("\"Lista Completa\" / the anchor listing its log again", "BM_HistoryListaCompleta/100000",
          "BM_HistoryAnchorListaCompleta/100000", 1.5);
    ratio("\"Enviar Lista\" into a file, 1,000,000 listed / the same report written from the lines",
          "BM_HistoryReportToFile/1000000", "BM_HistoryAnchorReportToFile/1000000", 1.2);
    ratio("Cancel \"Último enviado\", 1,000,000 listed / history opening", "BM_CancelLastSent/1000000",
          "BM_HistoryOpensOnACopy/1000000", 1.5);
    counterRatio("Heap peak, the same / history opening", "BM_CancelLastSent/1000000",
                 "BM_HistoryOpensOnACopy/1000000", "peak", 1.1);
    ratio("Cancel \"Todos\", 1,000,000 listed / history opening", "BM_CancelAll/1000000",
          "BM_HistoryOpensOnACopy/1000000", 1.5);
    counterRatio("Heap peak, the same / history opening", "BM_CancelAll/1000000",
                 "BM_HistoryOpensOnACopy/1000000", "peak", 1.1);
    below("Start-up purge, 100,000 old checks, from Yes", "BM_PurgeOldChecks/100000", 2000);
    ratio("Emulated printer's first print, 20,000 documents / none", "BM_EmulatedPrinterPrint/20000",
          "BM_EmulatedPrinterPrint/0", 2);
    // Registers and the amount in words (RegistersBenchmark.cpp): each pair timed in turn.
    const char* payees = "BM_PayeeRegisterRow";
    // For these two runs, large and small are counter names inside one run, not run names.
    const char* cities = "BM_CityRegisterRow";
    pairRatio("Adding a payee, 10,000 payees / 100", payees, "add_10000", "add_100", 3);
    pairRatio("Changing a payee, 10,000 payees / 100", payees, "change_10000", "change_100", 3);
    pairRatio("Deleting a payee, 10,000 payees / 100", payees, "delete_10000", "delete_100", 3);
    pairRatio("Adding a city, 10,000 cities / 100", cities, "add_10000", "add_100", 3);
    pairRatio("Changing a city, 10,000 cities / 100", cities, "change_10000", "change_100", 3);
    pairRatio("Deleting a city, 10,000 cities / 100", cities, "delete_10000", "delete_100", 3);
    pairRatio("Amount in words, 10,000 other files in the folder / none", "BM_AmountInWords", "files_10000",
              "files_0", 1.5);
    pairRatio("Save As question x1,000, 200,000 sheets and 10,000 files / none", "BM_SaveAsQuestion", "full",
              "empty", 1.1);
    // Printed only when some goal lacked its runs or counters, joined with "; ".
    if (!g_unmeasured.isEmpty())
        std::printf("Not measured in this run: %s\n", qPrintable(g_unmeasured.join(QStringLiteral("; "))));
}
