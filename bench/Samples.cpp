/*
 * Runs each member of a registered group as a child process of this same program, started with
 * "--sample NAME ARG", reads back the figures line the child prints, and reports medians to Google
 * Benchmark as manual time. registerGroup shares one Group among its members' benchmarks. The
 * first of those benchmarks to run calls take, which prepares every member in this process,
 * samples all members round by round with a rotating start, and warns when members end with
 * different line counts or digests. In the child, runSample looks up the measurement, runs it
 * under a SampleClock and prints the clock's figures for sampleInChild to parse.
 */
#include "Samples.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr char kSampleFlag[] = "--sample";
// First field of the figures line, so sampleInChild can pick that line out from anything else the
// child prints.
constexpr char kFiguresTag[] = "kx41-sample";

// Read only when take runs, so setRounds has to be called before the first group benchmark runs.
int g_rounds = 5;

// A function-local static, so defineMeasurement calls made during static initialisation of other
// files find the map already built.
std::map<std::string, Measurement>& measurements() {
    static std::map<std::string, Measurement> all;
    return all;
}

// Milliseconds since the first call, which starts the clock; only differences between two calls
// mean anything.
double nowMs() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return double(clock.nsecsElapsed()) / 1e6;
}

// Takes the vector by value so sorting leaves the caller's order intact; {3,1,2} gives 2,
// {4,1,3,2} gives (2+3)/2 = 2.5, and an empty list gives 0.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Figures {
    // The numeric fields of the child's figures line; digest stays as the raw sixth field, where
    // "0" means the member listed no lines.
    double ms = 0, held = 0, peak = 0, lines = 0;
    QByteArray digest;
};

struct Taken {
    // One entry per successful round; error holds the first failure, after which the member is not
    // sampled again.
    std::vector<Figures> runs;
    std::string error;
};

// A group's samples by member ("name/arg"), once taken.
struct Group {
    std::vector<GroupMember> members;
    // Set at the very start of take, so only the first member's benchmark triggers sampling for
    // the whole group.
    bool taken = false;
    std::map<std::string, Taken> samples;
};

// {"BM_X", 3} gives "BM_X/3", which is both the registered benchmark name and the key into
// Group::samples.
std::string memberName(const GroupMember& m) {
    return std::string(m.name) + '/' + std::to_string(m.arg);
}

// One measurement in a fresh process of this program.
Figures sampleInChild(const GroupMember& m, std::string& error) {
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kSampleFlag), QString::fromLatin1(m.name), QString::number(m.arg)});
    // A million checks take seconds; the slowest anchor well under a minute.
    if (!child.waitForFinished(15 * 60 * 1000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
        // Keeps only the last 400 bytes of stderr. The default Figures returned here are ignored,
        // because callers test error rather than the figures.
        error = "the sample process failed: " + child.readAllStandardError().right(400).toStdString();
        return {};
    }
    // The first stdout line with exactly six space-separated fields and the tag wins; any field
    // that is not a number parses as 0.
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 6 && parts[0] == kFiguresTag)
            return {parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble(), parts[4].toDouble(),
                    parts[5]};
    }
    error = "the sample process printed no figures";
    return {};
}

void take(Group& g) {
    g.taken = true;
    // Preparation runs once in this parent process, before any child starts; a member that is
    // missing or fails to prepare gets an error and is skipped in every round.
    for (const GroupMember& m : g.members) {
        const auto it = measurements().find(m.name);
        if (it == measurements().end())
            g.samples[memberName(m)].error = "no such measurement";
        else if (it->second.prepare && !it->second.prepare(m.arg))
            g.samples[memberName(m)].error = "could not be prepared";
    }
    const size_t n = g.members.size();
    for (int round = 0; round < g_rounds; ++round) {
        for (size_t k = 0; k < n; ++k) {
            // Rotates the start each round: with members A, B, C, round 0 runs A,B,C, round 1 runs
            // B,C,A and round 2 runs C,A,B, so each member takes each place in turn.
            const GroupMember& m = g.members[(size_t(round) + k) % n];
            Taken& t = g.samples[memberName(m)];
            // A member that failed once is not run again; the runs it already has stay, but
            // reportMember reports its error instead.
            if (!t.error.empty()) continue;
            std::string error;
            const Figures f = sampleInChild(m, error);
            if (error.empty())
                t.runs.push_back(f);
            else
                t.error = error;
        }
    }
    // Members of a group compare like with like: the same lines at the end, and where
    // they list them, the same lines in the same order.
    double lines = -1;
    QByteArray digest;
    for (const GroupMember& m : g.members) {
        const Taken& t = g.samples[memberName(m)];
        // Only the first run of each member is compared, and only against the last earlier member
        // that has runs.
        if (t.runs.empty()) continue;
        const double l = t.runs.front().lines;
        if (lines >= 0 && l != lines)
            std::fprintf(stderr, "warning: %s ends with %.0f lines, another of its group with %.0f\n",
                         memberName(m).c_str(), l, lines);
        lines = l;
        const QByteArray d = t.runs.front().digest;
        // "0" means the member never called setListing; setListing's digest is always odd, so a
        // real listing never prints 0.
        if (d == "0") continue;
        if (!digest.isEmpty() && d != digest)
            std::fprintf(stderr,
                         "warning: %s lists other lines, or in another order, than another of its group\n",
                         memberName(m).c_str());
        digest = d;
    }
}

void reportMember(benchmark::State& state, const std::shared_ptr<Group>& g, const GroupMember& m) {
    // The first member's benchmark to run measures the whole group; every later member only reads
    // the stored results.
    if (!g->taken) take(*g);
    const Taken& t = g->samples[memberName(m)];
    // An error wins over any runs taken before it.
    if (t.runs.empty() || !t.error.empty()) {
        state.SkipWithError(t.error.empty() ? "no sample" : t.error.c_str());
        // The state loop still has to be driven after SkipWithError; its body is empty.
        for (auto _ : state) {
        }
        return;
    }
    std::vector<double> ms, held, peak;
    for (const Figures& f : t.runs) {
        ms.push_back(f.ms);
        held.push_back(f.held);
        peak.push_back(f.peak);
    }
    const double time = median(ms);
    // Because the benchmark uses manual time, every iteration reports the median in seconds, so
    // the reported time is the median whatever the iteration count.
    for (auto _ : state)
        state.SetIterationTime(time / 1000.0);
    state.counters["heap"] = median(held);
    state.counters["peak"] = median(peak);
    state.counters["lines"] = t.runs.front().lines;
    // runs is non-empty here, so min_element and max_element point at a real element.
    state.counters["fastest_ms"] = *std::min_element(ms.begin(), ms.end());
    state.counters["slowest_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["runs"] = double(t.runs.size());
    // Per-round figures are kept under the member's name, with ":heap" and ":peak" suffixes for
    // the memory series.
    keepRounds(memberName(m), ms);
    keepRounds(memberName(m) + ":heap", held);
    keepRounds(memberName(m) + ":peak", peak);
}

} // namespace

// Only the first start counts. The heap baseline is taken and the peak reset before the clock
// reads, so allocations made before start are excluded from held and peak.
void SampleClock::start() {
    if (m_started) return;
    m_started = true;
    m_heapAtStart = heapInUse();
    resetHeapPeak();
    m_startMs = nowMs();
}

// Does nothing if start was never called or stop already ran, so only the first stop after a start
// sets the figures.
void SampleClock::stop() {
    if (!m_started || m_timed) return;
    m_timed = true;
    m_ms = nowMs() - m_startMs;
    // Can be negative when the work freed more than it allocated.
    m_held = heapInUse() - m_heapAtStart;
    m_peak = heapPeak();
}

void SampleClock::setListing(int count, const std::function<QString(int)>& line) {
    m_lines = count;
    // FNV-1a over the lines' units, each line ended: the same in every process (Qt's
    // own hashing is seeded per process), and the order counts.
    quint64 digest = 14695981039346656037ULL;
    // XORs each UTF-16 unit into the digest and multiplies by the FNV prime, wrapping modulo 2^64.
    auto add = [&digest](char16_t unit) { digest = (digest ^ unit) * 1099511628211ULL; };
    for (int i = 0; i < count; ++i) {
        const QString text = line(i);
        for (const QChar c : text)
            add(c.unicode());
        add(u'\n');
    }
    // Setting the low bit keeps any listing's digest from being 0, which the figures line reserves
    // for "no listing".
    m_digest = digest | 1;
}

// Six space-separated fields: the tag, ms to three decimals, then held, peak and lines with no
// decimals, then the digest as an unsigned decimal; this is the layout sampleInChild parses.
QString SampleClock::figures() const {
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(QString::fromLatin1(kFiguresTag))
        .arg(m_ms, 0, 'f', 3)
        .arg(m_held, 0, 'f', 0)
        .arg(m_peak, 0, 'f', 0)
        .arg(m_lines, 0, 'f', 0)
        .arg(m_digest);
}

// Defining a name a second time replaces the earlier measurement.
void defineMeasurement(const char* name, Measurement measurement) {
    measurements()[name] = std::move(measurement);
}

void registerGroup(std::initializer_list<GroupMember> members) {
    // Each registered lambda captures this shared_ptr, so the group lives as long as any of its
    // benchmarks.
    auto group = std::make_shared<Group>();
    group->members.assign(members.begin(), members.end());
    for (const GroupMember& m : members)
        benchmark::RegisterBenchmark(memberName(m).c_str(),
                                     [group, m](benchmark::State& state) { reportMember(state, group, m); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

void setRounds(int rounds) {
    // Values below 1 become 1, so every group takes at least one round.
    g_rounds = std::max(1, rounds);
}

bool isSampleRun(int argc, char** argv) {
    // Matches only the exact form "--sample NAME ARG", with nothing after ARG.
    return argc == 4 && qstrcmp(argv[1], kSampleFlag) == 0;
}

// Exit codes: 2 for a bad command line or an unknown name, 1 when the run fails or never stopped
// its clock, 0 once the figures are printed. prepare is not called here, because the parent
// already ran it.
int runSample(int argc, char** argv) {
    if (!isSampleRun(argc, argv)) return 2;
    const auto it = measurements().find(argv[2]);
    if (it == measurements().end()) {
        std::fprintf(stderr, "no measurement %s\n", argv[2]);
        return 2;
    }
    SampleClock clock;
    // A non-numeric ARG gives 0 through toInt.
    if (!it->second.run(QByteArray(argv[3]).toInt(), clock) || !clock.timed()) {
        std::fprintf(stderr, "%s could not run\n", argv[2]);
        return 1;
    }
    std::printf("%s\n", clock.figures().toLatin1().constData());
    // Flushed so the line reaches the parent's pipe before the process exits.
    std::fflush(stdout);
    return 0;
}
