// Benchmarks of the gradient dialog on the headless backend (Google
// Benchmark), each against a bare baseline measured in the same run:
//   - opening: Q_DlgGetGradient until the dialog is idle (the modal driver
//     runs), against inserting the same 41 items into the tree of a bare
//     dialog that has nothing but a tree view;
//   - one preview repaint at the template's preview size, against one
//     FillRect of that area on a raster DC of the preview's size.
// Ends with a table of the medians and their ratios.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>

#include "bench_figures.h"
#include "common/preview_frame.h"
#include "gradient_bench_setup.h"
#include "qv/headless/headless.h"
#include "bare_dialog.h"

namespace {

using Clock = std::chrono::steady_clock;
using qvbench::kPreviewArea;

constexpr int kRepetitions = 21;
constexpr double kMinSecondsPerRepetition = 0.05;
constexpr double kWarmUpSeconds = 0.1;

// ---- the bare-tree dialog ---------------------------------------------------

constexpr int32_t kBareTreeDialog = 9800;
constexpr int32_t kBareTree = 9801;

// A tree view of the style tree's size and styles, alone in its dialog.
const qv::ControlTemplate kBareTreeControls[] = {
    {kBareTree, qv::ControlKind::TreeView, "Tree1", 2, 14, 146, 123,
     qv::kVisible | qv::kTabStop | qv::kTreeStandard | qv::kBorder | qv::kClientEdge},
};
const qv::DialogTemplate kBareTreeTemplate = {
    kBareTreeDialog, "Bare tree", 150, 140, "MS Sans Serif", 8, qv::kDialogCaption | qv::kDialogSysMenu,
    kBareTreeControls, std::size(kBareTreeControls)};
const qv::DialogTemplate* const kBenchTemplates[] = {&kBareTreeTemplate};
const qv::TemplateModule kBenchTemplateModule{"gradient_bench", nullptr, kBenchTemplates,
                                              std::size(kBenchTemplates)};

// ---- what the benchmarks share ---------------------------------------------

struct PreviewSize {
    int32_t width = 0;
    int32_t height = 0;
};

PreviewSize gPreviewSize;
std::vector<qvbench::StyleTreeItem> gStyleTreeItems;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

std::string SizeLabel(const PreviewSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height) + " px";
}

// The preview area's size as the dialog lays it out; 0 x 0 when it did not open.
PreviewSize MeasurePreviewSize() {
    qvbench::GradientRecord record;
    PreviewSize size;
    qv::testing::RunDialog(record.Params(), [&](qv::UserRobot& user) {
        const qv::Rect area = user.View().GetItemWindowRect(kPreviewArea);
        size = {area.Width(), area.Height()};
        user.Click(qv::kIdCancel);
    });
    return size;
}

// Inserts the items in order into the tree; false when one is refused.
bool InsertStyleTreeItems(qv::DialogView& view, int32_t tree, std::vector<qv::TreeItem>& inserted) {
    inserted.clear();
    for (const qvbench::StyleTreeItem& item : gStyleTreeItems) {
        const qv::TreeItem parent = item.parentIndex < 0 ? qv::kTreeRoot : inserted[size_t(item.parentIndex)];
        const qv::TreeItem added = view.TreeInsertItem(tree, parent, item.text, item.data);
        if (added == 0) return false;
        inserted.push_back(added);
    }
    return true;
}

// ---- the benchmarks -------------------------------------------------------

// From the call to the moment the driver runs: the dialog has initialised
// (tree filled, rows laid out) and been shown and painted. The close is not
// counted.
void BM_OpenGradientDialog(benchmark::State& state) {
    qvbench::GradientRecord record;
    if (!record.HasImage()) return state.SkipWithError("the 320x240 image could not be made");
    for (auto _ : state) {
        Clock::time_point idle{};
        qv::SetModalDriver([&](qv::UserRobot& user) {
            idle = Clock::now();
            user.Click(qv::kIdCancel);
        });
        const Clock::time_point start = Clock::now();
        const int32_t status = Q_DlgGetGradient(nullptr, &record.Params());
        qv::SetModalDriver(nullptr);
        if (status != DLG_STATUS_CANCEL) return state.SkipWithError("the gradient dialog did not open and cancel");
        state.SetIterationTime(Seconds(idle - start));
    }
}

// The same 41 items into the tree of an open bare dialog; only the
// insertions are counted.
void BM_BareTreeInsertion(benchmark::State& state) {
    const qv::DialogTemplate* bareTemplate = qv::FindDialogTemplate(kBareTreeDialog);
    if (!bareTemplate) return state.SkipWithError("the bare-tree template is not registered");
    std::vector<qv::TreeItem> inserted;
    inserted.reserve(gStyleTreeItems.size());
    for (auto _ : state) {
        qvbench::DoNothingDialog controller;
        bool complete = false;
        Clock::duration elapsed{};
        qv::SetModalDriver([&](qv::UserRobot& user) {
            const Clock::time_point start = Clock::now();
            const bool allInserted = InsertStyleTreeItems(user.View(), kBareTree, inserted);
            elapsed = Clock::now() - start;
            complete = allInserted && user.View().TreeGetCount(kBareTree) == gStyleTreeItems.size();
            user.PressEscape();
        });
        const int32_t result = qv::RunModalDialog(*bareTemplate, nullptr, controller);
        qv::SetModalDriver(nullptr);
        if (result != qv::kIdCancel || !complete) return state.SkipWithError("the bare tree did not take every item");
        state.SetIterationTime(Seconds(elapsed));
    }
}

// Repeated repaints of the preview area inside one open dialog: each raises
// the owner-draw request at once and paints grey, the framed image and the
// gradient through the effects library.
void BM_PreviewRepaint(benchmark::State& state) {
    qvbench::GradientRecord record;
    if (!record.HasImage()) return state.SkipWithError("the 320x240 image could not be made");
    int64_t paints = -1;
    const int32_t status = qv::testing::RunDialog(record.Params(), [&](qv::UserRobot& user) {
        const int before = user.DrawItemCount(kPreviewArea);
        for (auto _ : state) user.View().RepaintItem(kPreviewArea);
        paints = user.DrawItemCount(kPreviewArea) - before;
        user.Click(qv::kIdCancel);
    });
    if (status != DLG_STATUS_CANCEL) return state.SkipWithError("the gradient dialog did not open and cancel");
    if (paints != int64_t(state.iterations())) return state.SkipWithError("a repaint did not reach the preview");
    state.SetLabel(SizeLabel(gPreviewSize));
}

// One FillRect of the preview's area with a ready brush.
void BM_PreviewFillRect(benchmark::State& state) {
    qv::DrawContext* dc = qv::headless::CreateRasterDC(gPreviewSize.width, gPreviewSize.height);
    if (!dc) return state.SkipWithError("no raster DC of the preview's size");
    const qv::GdiObject brush = dc->CreateSolidBrush(qv::kPreviewBackground);
    const qv::Rect area{0, 0, gPreviewSize.width, gPreviewSize.height};
    for (auto _ : state) {
        dc->FillRect(area, brush);
        benchmark::ClobberMemory();
    }
    dc->DeleteObject(brush);
    qv::headless::DestroyRasterDC(dc);
    state.SetLabel(SizeLabel(gPreviewSize));
}

void Configure(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMicrosecond)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true)
        ->MinTime(kMinSecondsPerRepetition)
        ->MinWarmUpTime(kWarmUpSeconds);
}

// Keeps the median of every benchmark (in microseconds) and notes failures,
// while the console shows the usual report.
class MedianCollector final : public benchmark::ConsoleReporter {
public:
    // Colours only for a terminal, as the library's own console report does.
    MedianCollector() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) failed_ = true;
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double Median(const std::string& name) const {
        const auto found = medians_.find(name);
        return found == medians_.end() ? qvbench::kNotMeasured : found->second;
    }
    bool Failed() const { return failed_; }

private:
    std::map<std::string, double> medians_;
    bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

    qvbench::StartLibrary();
    qv::RegisterTemplateModule(&kBenchTemplateModule);
    gPreviewSize = MeasurePreviewSize();
    gStyleTreeItems = qvbench::FullStyleTreeItems();

    Configure(benchmark::RegisterBenchmark("BM_OpenGradientDialog", BM_OpenGradientDialog)->UseManualTime());
    Configure(benchmark::RegisterBenchmark("BM_BareTreeInsertion", BM_BareTreeInsertion)->UseManualTime());
    Configure(benchmark::RegisterBenchmark("BM_PreviewRepaint", BM_PreviewRepaint));
    Configure(benchmark::RegisterBenchmark("BM_PreviewFillRect", BM_PreviewFillRect));

    MedianCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    const std::string size = SizeLabel(gPreviewSize);
    const std::string items = std::to_string(gStyleTreeItems.size()) + " items";
    qvbench::PrintFigureTable(
        "Gradient dialog, headless backend (native)", kRepetitions,
        {{"open: Q_DlgGetGradient to idle", collector.Median("BM_OpenGradientDialog"),
          "insert " + items + ", bare tree", collector.Median("BM_BareTreeInsertion")},
         {"preview repaint, " + size, collector.Median("BM_PreviewRepaint"), "FillRect " + size + ", raster DC",
          collector.Median("BM_PreviewFillRect")}});
    qvbench::PrintFrameShare(collector.Median("BM_PreviewRepaint"));

    qv::UnregisterTemplateModule(&kBenchTemplateModule);
    qvbench::StopLibrary();
    benchmark::Shutdown();
    return collector.Failed() ? 1 : 0;
}
