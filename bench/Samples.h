#pragma once
// Measurements taken each in a fresh process of kx41_bench, and groups of them taken in
// turn, so that an operation and its anchor are measured in the same state: neither
// gains from what the other warmed up before it (fonts, styles, SQLite's cache, the
// heap), as a measurement run first, cold, and compared with one run warm would.
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

// The clock a measurement runs under: it prepares untimed, then times its work between
// start() and stop(). Only the first start() and stop() of the process count, so that
// what is timed is the first of its kind there; a measurement that goes on working
// after (to undo what it did) is not timed again.
class SampleClock {
public:
    void start();
    void stop();
    bool timed() const { return m_timed; }
    // What the work ended with (lines listed, rows left), so that a group can tell
    // whether its measurements did the same work.
    void setLines(double lines) { m_lines = lines; }
    // The same with the lines listed themselves, in order, line(0) to line(count - 1):
    // a group whose members list lines can tell whether they list the same ones in the
    // same order.
    void setListing(int count, const std::function<QString(int)>& line);

    // Time in milliseconds, heap held at the end beyond the start, heap peak of the
    // process during the work (all it held at the worst moment), lines, and a digest
    // of the lines listed (0 when not given).
    QString figures() const;

private:
    bool m_started = false;
    bool m_timed = false;
    double m_startMs = 0;
    double m_heapAtStart = 0;
    double m_ms = 0;
    double m_held = 0;
    double m_peak = 0;
    double m_lines = 0;
    quint64 m_digest = 0;
};

struct Measurement {
    // Run in kx41_bench itself, before any sample is taken: lays down what the
    // measurement needs (folders, databases); false when it cannot.
    std::function<bool(int arg)> prepare;
    // Run in a fresh process; false when the work could not be done.
    std::function<bool(int arg, SampleClock& clock)> run;
};

// Names a measurement after the benchmark that reports it, e.g. "BM_HistoryAnchor".
void defineMeasurement(const char* name, Measurement measurement);

struct GroupMember {
    const char* name;
    int arg;
};

// Registers a benchmark "name/arg" for each member. When the first of them runs, all
// are measured in turn, each in a fresh process, round after round (each round starts
// one member further along); each benchmark then reports its own median: the time, and
// the counters heap (held at the end), peak (the process's heap at its highest), lines,
// and the fastest and slowest runs. Its figures round by round are kept (keepRounds)
// under "name/arg", "name/arg:heap" and "name/arg:peak". A member that fails in any
// round reports the failure, not the rounds it took.
void registerGroup(std::initializer_list<GroupMember> members);

// Rounds per group, 5 unless kx41_bench is given --rounds=N.
void setRounds(int rounds);

// "kx41_bench --sample NAME ARG": takes one measurement and prints its figures.
bool isSampleRun(int argc, char** argv);
int runSample(int argc, char** argv);
