// The figures of a benchmark run as one short table: each measurement's
// median beside the median of its bare baseline from the same run, and how
// many times slower the measurement is; and the timing by hand of the
// programs that take their own samples.
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qvbench {

// A median in microseconds; negative when it could not be measured.
constexpr double kNotMeasured = -1.0;

struct FigureRow {
    std::string measurement;
    double medianMicroseconds = kNotMeasured;
    std::string baseline;
    double baselineMicroseconds = kNotMeasured;
};

// The middle sample (the mean of the two middle ones for an even count);
// kNotMeasured for no samples.
double Median(std::vector<double> samples);

// Prints the table to stdout. runs: how many timed runs each median is of.
void PrintFigureTable(const std::string& title, int runs, const std::vector<FigureRow>& rows);

// A figure for the table: its value, or kNotMeasured.
inline double OrNotMeasured(const std::optional<double>& value) { return value ? *value : kNotMeasured; }

// 1 (and a note on stderr, under the program's name) when the figure is
// missing, else 0.
int NoteMissing(const char* program, const std::optional<double>& figure, const std::string& name);

// One frame at 60 Hz, the budget of one preview repaint.
constexpr double kFrameMicroseconds = 16000.0;

// Prints which share of one frame the repaint takes (a figure, not a check).
void PrintFrameShare(double repaintMicroseconds);

// ---- timing by hand, for the programs that do not use Google Benchmark ------
// On both builds the steady clock is monotonic with sub-microsecond ticks
// (MinGW's posix runtime reads QueryPerformanceCounter).

using Clock = std::chrono::steady_clock;

inline double MicrosecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// One timed run in microseconds; nothing when the run failed.
using TimedRun = std::function<std::optional<double>()>;

// The median of `runs` timed runs after `warmUpRuns` untimed ones; nothing
// as soon as any run fails.
std::optional<double> MedianOfRuns(const TimedRun& run, int warmUpRuns, int runs);

// The medians of several kinds of timed run taken in turn, one of each per
// round, so that a change in the machine's load while they run weighs on
// every figure alike; each is nothing when any of its runs failed.
std::vector<std::optional<double>> MediansOfRunsInTurn(const std::vector<TimedRun>& kinds, int warmUpRounds,
                                                       int rounds);

// Operations shorter than this are timed in batches that last at least as
// long, so that the clock's resolution and cost do not dominate a sample.
constexpr double kMinBatchMicroseconds = 1000.0;
constexpr int kMaxBatch = 1 << 20;

// The time of one operation (bool(): false when it failed), from a batch of
// count calls; nothing when any call failed. A template, so that the call
// costs what the operation costs and no indirection of its own.
template <class Operation>
std::optional<double> TimeBatch(Operation& operation, int count) {
    bool succeeded = true;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < count; ++i) succeeded = operation() && succeeded;
    const Clock::time_point end = Clock::now();
    if (!succeeded) return std::nullopt;
    return MicrosecondsBetween(start, end) / count;
}

// The median time of one operation over timed batches of a size found first.
template <class Operation>
std::optional<double> MedianPerOperation(Operation operation, int warmUpRuns, int runs) {
    int count = 1;
    for (;;) {
        const std::optional<double> each = TimeBatch(operation, count);
        if (!each) return std::nullopt;
        if (*each * count >= kMinBatchMicroseconds || count >= kMaxBatch) break;
        count *= 2;
    }
    return MedianOfRuns([&] { return TimeBatch(operation, count); }, warmUpRuns, runs);
}

}  // namespace qvbench
