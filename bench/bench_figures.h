// The figures of a benchmark run as one short table: each measurement's
// median beside the median of its bare baseline from the same run, and how
// many times slower the measurement is.
#pragma once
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

// One frame at 60 Hz, the budget of one preview repaint.
constexpr double kFrameMicroseconds = 16000.0;

// Prints which share of one frame the repaint takes (a figure, not a check).
void PrintFrameShare(double repaintMicroseconds);

}  // namespace qvbench
