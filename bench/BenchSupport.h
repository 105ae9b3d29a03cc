#pragma once
// What the benchmarks share: letting the event loop settle, the heap in use, boxes
// answered without a person, and the summary of the goals printed after the run.
#include <QString>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

// Runs the posted events and deletions, as the application does when it goes idle.
void settle();

// Bytes the program holds on its heap now, and the most it held since the last
// resetHeapPeak (or since it started).
double heapInUse();
double heapPeak();
void resetHeapPeak();

// Message boxes answered as an operator going on would: OK, and No to every
// question that would delete or change something.
void answerBoxesUnattended();

// A run's figures round by round, for the spread of a goal's ratio: a sample's fresh
// processes in the order taken, or the iterations of a benchmark that times a small
// and a large case in turn. Named as the run ("BM_HistoryAnchor/100000") or as the run
// and a counter ("BM_PayeeRegisterRow:add_100", "BM_HistoryAnchor/100000:peak").
void keepRounds(const std::string& name, std::vector<double> values);

// The console table, then each goal's figures and ratio, from the runs' times (in
// milliseconds) and counters. A run is named by its function and arguments, e.g.
// "BM_PrintCheck/0", whether it ran here or as a sample (Samples.h).
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;
};
