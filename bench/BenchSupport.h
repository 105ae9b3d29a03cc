#pragma once
// What the benchmarks share: letting the event loop settle, the heap in use, boxes
// answered without a person, and the summary of the goals printed after the run.
#include <QString>
#include <benchmark/benchmark.h>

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

// The console table, then each goal's figures and ratio, from the runs' times (in
// milliseconds) and counters. A run is named by its function and arguments, e.g.
// "BM_PrintCheck/0", whether it ran here or as a sample (Samples.h).
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;
};
