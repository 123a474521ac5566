/*
 * Reduces timed runs to medians and prints them beside their baselines. Samples come from
 * callables that return microseconds or nothing; both runners drop the warm-up results, collect
 * the rest and hand them to Median. A missing figure is an empty optional while sampling but a
 * negative number in the table rows, which the formatters print as n/a.
 */
#include "bench_figures.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace qvbench {
namespace {

// A duration with a unit that keeps three or four significant digits.
std::string FormatDuration(double microseconds) {
    if (microseconds < 0) return "n/a";
    char text[32];
    // 0.25 prints as 250.0 ns, 12.5 as 12.50 us and 2500 as 2.500 ms.
    if (microseconds < 1.0)
        std::snprintf(text, sizeof text, "%.1f ns", microseconds * 1000.0);
    else if (microseconds < 1000.0)
        std::snprintf(text, sizeof text, "%.2f us", microseconds);
    else
        std::snprintf(text, sizeof text, "%.3f ms", microseconds / 1000.0);
    return text;
}

std::string FormatRatio(double measured, double baseline) {
    // A baseline of zero is refused too, because it is the divisor.
    if (measured < 0 || baseline <= 0) return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.1fx", measured / baseline);
    return text;
}

}  // namespace

double Median(std::vector<double> samples) {
    if (samples.empty()) return kNotMeasured;
    const size_t middle = samples.size() / 2;
    // A full sort is not needed: this puts the right value at the middle and leaves nothing
    // greater before it, which the even case below relies on.
    std::nth_element(samples.begin(), samples.begin() + middle, samples.end());
    const double upper = samples[middle];
    if (samples.size() % 2 == 1) return upper;
    // For 4, 1, 3, 2 upper is 3 and the largest value before it is 2, so the median is 2.5.
    const double lower = *std::max_element(samples.begin(), samples.begin() + middle);
    return (lower + upper) / 2.0;
}

std::optional<double> MedianOfRuns(const TimedRun& run, int warmUpRuns, int runs) {
    for (int i = 0; i < warmUpRuns; ++i)
        if (!run()) return std::nullopt;
    std::vector<double> samples;
    // A negative count cast to size_t would ask for a huge reservation.
    samples.reserve(size_t(runs > 0 ? runs : 0));
    for (int i = 0; i < runs; ++i) {
        const std::optional<double> microseconds = run();
        if (!microseconds) return std::nullopt;
        samples.push_back(*microseconds);
    }
    if (samples.empty()) return std::nullopt;
    return Median(std::move(samples));
}

std::vector<std::optional<double>> MediansOfRunsInTurn(const std::vector<TimedRun>& kinds, int warmUpRounds,
                                                       int rounds) {
    std::vector<std::vector<double>> samples(kinds.size());
    std::vector<bool> failed(kinds.size(), false);
    // With 1 warm-up round and 3 timed ones, round 0 is dropped and rounds 1 to 3 are kept.
    for (int round = 0; round < warmUpRounds + rounds; ++round) {
        for (size_t k = 0; k < kinds.size(); ++k) {
            // One failure, even in a warm-up round, ends that kind for good while the others go
            // on.
            if (failed[k]) continue;
            const std::optional<double> microseconds = kinds[k]();
            if (!microseconds)
                failed[k] = true;
            else if (round >= warmUpRounds)
                samples[k].push_back(*microseconds);
        }
    }
    std::vector<std::optional<double>> medians;
    // Results keep the order of kinds, failed ones included, so callers can index them by
    // position.
    for (size_t k = 0; k < kinds.size(); ++k) {
        if (failed[k] || samples[k].empty())
            medians.push_back(std::nullopt);
        else
            medians.push_back(Median(std::move(samples[k])));
    }
    return medians;
}

void PrintFigureTable(const std::string& title, int runs, const std::vector<FigureRow>& rows) {
    std::printf("\n%s (medians of %d runs after a warm-up)\n", title.c_str(), runs);
    std::printf("  %-42s %12s   %-36s %12s %9s\n", "measurement", "median", "bare baseline", "median", "ratio");
    for (const FigureRow& row : rows) {
        std::printf("  %-42s %12s   %-36s %12s %9s\n", row.measurement.c_str(),
                    FormatDuration(row.medianMicroseconds).c_str(), row.baseline.c_str(),
                    FormatDuration(row.baselineMicroseconds).c_str(),
                    FormatRatio(row.medianMicroseconds, row.baselineMicroseconds).c_str());
    }
    std::fflush(stdout);
}

void PrintFrameShare(double repaintMicroseconds) {
    if (repaintMicroseconds < 0) return;
    std::printf("  one preview repaint takes %.1f%% of a 16 ms frame\n",
                100.0 * repaintMicroseconds / kFrameMicroseconds);
    std::fflush(stdout);
}

int NoteMissing(const char* program, const std::optional<double>& figure, const std::string& name) {
    // Callers add up the returned values to count their failures.
    if (figure) return 0;
    std::fprintf(stderr, "%s: %s could not be measured\n", program, name.c_str());
    return 1;
}

}  // namespace qvbench
