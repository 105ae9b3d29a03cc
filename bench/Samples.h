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
// start() and stop(), once or in several laps (the median lap counts).
class SampleClock {
public:
    void start();
    void stop();
    // What the work ended with (lines listed, rows left), so that a group can tell
    // whether its measurements did the same work.
    void setLines(double lines) { m_lines = lines; }

    // Time in milliseconds, heap held at the end beyond the start, heap peak of the
    // process during the work (all it held at the worst moment), lines.
    QString figures() const;

private:
    double m_started = 0;
    double m_heapAtStart = 0;
    std::vector<double> m_laps;
    double m_held = 0;
    double m_peak = 0;
    double m_lines = 0;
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
// and the fastest and slowest runs.
void registerGroup(std::initializer_list<GroupMember> members);

// Rounds per group, 5 unless kx41_bench is given --rounds=N.
void setRounds(int rounds);

// "kx41_bench --sample NAME ARG": takes one measurement and prints its figures.
bool isSampleRun(int argc, char** argv);
int runSample(int argc, char** argv);
