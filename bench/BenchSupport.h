#pragma once
// What the benchmarks share: letting the event loop settle, the heap in use, boxes
// answered without a person, and the summary of the goals printed after the run.
#include <QString>
#include <benchmark/benchmark.h>

// Runs the posted events and deletions, as the application does when it goes idle.
void settle();

// Bytes the program holds on its heap now.
double heapInUse();

// Message boxes answered as an operator going on would: OK, and No to every
// question that would delete or change something.
void answerBoxesUnattended();

// The console table, then each goal's figures and ratio, from the runs' times (in
// milliseconds) and counters.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;
};
