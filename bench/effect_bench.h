// What the paint effect benchmark shares between its two backends (the
// measurements, in effect_bench.cpp) and what each backend supplies itself
// (the bare baselines, in effect_bench_headless.cpp and
// effect_bench_win32.cpp).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qv/platform/dialog.h"
#include "bare_dialog.h"

namespace qvbench {

// Samples per median and untimed runs before them, for every figure.
constexpr int kWarmUpRuns = 3;
constexpr int kRuns = 21;

// One item of the effect tree in the dialog's insertion order: its parent is
// the item at parentIndex (-1 for a category root). Its text is fetched from
// the string service as it is inserted, as the dialog fetches it.
struct EffectTreeItem {
    int parentIndex;
    uint32_t stringId;
    intptr_t data;
};

struct TreeSize {
    int32_t width = 0;
    int32_t height = 0;
};

// A bare baseline that one backend measures beside a round of the status
// callback; nothing when it could not be measured.
struct RoundBaseline {
    std::string name;
    std::optional<double> medianMicroseconds;
};

// ---- supplied by each backend ----------------------------------------------

const char* BackendTitle();
// Whatever the backend's baselines need before and after the measurements.
void StartBackend();
void StopBackend();

// What the bare tree is, for the table ("bare WC_TREEVIEW").
std::string BareTreeName();
// One timed run: the items inserted in order into a bare tree view of the
// effect tree's size and styles, each text fetched from the string service;
// only the insertions are counted. Nothing when the tree refused an item.
std::optional<double> TimeBareTreeInsertion(const std::vector<EffectTreeItem>& items, TreeSize size);

// Whether the backend draws frames at all (Win32 does, headless paints
// synchronously and has no first frame to wait for).
bool BackendDrawsFrames();
// Dispatches every message of the thread's queue, paints included, until
// none is left: the dialog has then drawn its first frame.
void DrainUntilDrawn();
// The fairer bare program: a dialog holding one tree view of `size`, the
// items inserted (each text from the string service), item `selectedIndex`
// selected and scrolled into view, the dialog shown, to its first drawn
// frame. Nothing when the backend draws no frames or a step failed.
std::optional<double> TimeBareDialogToFirstFrame(const std::vector<EffectTreeItem>& items, TreeSize size,
                                                 size_t selectedIndex);

// The backend's own baselines of one status round, measured where the round
// is measured: inside the running animation, on the same thread's queue.
std::vector<RoundBaseline> MeasurePlatformRoundBaselines();

}  // namespace qvbench
