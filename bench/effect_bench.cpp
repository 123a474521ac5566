// Benchmarks of the paint effect dialog, the same program on both backends
// (headless natively, Win32 under Wine), each figure against a bare
// baseline measured in the same run:
//   - opening: Q_DlgGetEffect with every category and row, without and with
//     the (not automatic) preview, until the dialog is idle (the modal
//     driver runs), against inserting the same 2034 items into a bare tree
//     view;
//   - one status round per painter step: the toolkit's current status
//     callback, read and called as the painter calls it, while an animation
//     runs (the dialog's PreviewStatusCallback draining an empty queue),
//     against a no-op callback called the same way and the backend's own
//     baselines (an empty PeekMessage loop on Win32).
// Ends with tables of the medians and their ratios. The figures are
// printed, never checked: a program that could not measure exits with 1.
#include "effect_bench.h"

#include <cstdio>
#include <utility>

#include "bench_figures.h"
#include "effect/effect_catalogue.h"
#include "effect/paint_effect_dlg.h"
#include "qv/framework/base_dialog.h"
#include "qv/platform/robot.h"
#include "qvdlgefx14n.h"
#include "qvtoolkit.h"

namespace {

using qvbench::Clock;
using qvbench::kRuns;
using qvbench::kWarmUpRuns;

constexpr uint32_t kEffectRows =
    PEF_SHOWDELAY | PEF_SHOWGRAIN | PEF_SHOWPASSES | PEF_SHOWTRANSPARENT | PEF_SHOWWAND;
// Every category and every row: the tree's 2034 items and the rows' layout
// are the opening's work.
constexpr uint32_t kOpeningFlags = PEF_ALLCATEGORIES | kEffectRows;
constexpr int32_t kEffectTree = CQVPaintEffectDlg::kEffectTree;
constexpr int32_t kPreviewButton = CQVPaintEffectDlg::kPreviewButton;

// A paint effect record over its own 320x240 24-bit image, freed with it.
class EffectRecord {
public:
    explicit EffectRecord(uint32_t flags) {
        hasImage_ = Q_AllocateBitmap(&bitmap_, sizeof bitmap_, QV_MEMORY_CONVENTIONAL, qvbench::kImageWidth,
                                     qvbench::kImageHeight, 24, QV_COLORORDER_BGR, nullptr, QV_VIEW_TOPLEFT, nullptr,
                                     0) == QV_SUCCESS &&
                    Q_FillBitmap(&bitmap_, 0x3080C0) == QV_SUCCESS;
        params_.structSize = sizeof params_;
        params_.bitmap = &bitmap_;
        params_.effect = 2000;
        params_.grain = 1;
        params_.delay = 0;
        params_.passes = 1;
        params_.wandSize = 4;
        params_.wandColor = 0x00FFFF;
        params_.transparentColor = 0xFFFFFF;
        params_.flags = flags;
    }
    ~EffectRecord() { Q_FreeBitmap(&bitmap_); }
    EffectRecord(const EffectRecord&) = delete;
    EffectRecord& operator=(const EffectRecord&) = delete;

    bool HasImage() const { return hasImage_; }
    PAINTEFFECTPARAMS& Params() { return params_; }

private:
    QVBITMAPHANDLE bitmap_{};
    PAINTEFFECTPARAMS params_{};
    bool hasImage_ = false;
};

int32_t RunEffectDialog(PAINTEFFECTPARAMS& params, qv::ModalDriver driver) {
    qv::SetModalDriver(std::move(driver));
    const int32_t status = Q_DlgGetEffect(nullptr, &params);
    qv::SetModalDriver(nullptr);
    return status;
}

// The items the dialog inserts for PEF_ALLCATEGORIES, in its order and with
// its texts from the string service: 16 category roots with their 2018
// effects, 2034 items.
std::vector<qvbench::StyleTreeItem> FullEffectTreeItems() {
    std::vector<qvbench::StyleTreeItem> items;
    for (const EffectCategory& category : kEffectCategories) {
        if (!IsCategoryOffered(category, PEF_ALLCATEGORIES)) continue;
        const int rootIndex = int(items.size());
        items.push_back({-1, CQVBaseDialog::GetDlgString(category.stringId), kEffectCategoryNode});
        for (size_t i = 0; i < category.itemCount; ++i)
            items.push_back({rootIndex, CQVBaseDialog::GetDlgString(category.items[i].stringId),
                             intptr_t(category.items[i].code)});
    }
    return items;
}

// ---- opening ------------------------------------------------------------------

struct OpenedTree {
    qvbench::TreeSize size;  // the effect tree's window size
    size_t itemCount = 0;
};

// From the call to the moment the driver runs: the dialog has initialised
// (tree filled and its selection made, rows laid out, strings set) and been
// shown. The close is not counted. Nothing when the dialog did not open and
// cancel, or its tree does not hold every item of the baseline.
std::optional<double> TimeOpening(EffectRecord& record, size_t expectedItems, OpenedTree& opened) {
    Clock::time_point idle{};
    bool reached = false;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        idle = Clock::now();
        reached = true;
        const qv::Rect tree = user.View().GetItemWindowRect(kEffectTree);
        opened.size = {tree.Width(), tree.Height()};
        opened.itemCount = user.View().TreeGetCount(kEffectTree);
        user.Click(qv::kIdCancel);
    });
    const Clock::time_point start = Clock::now();
    const int32_t status = Q_DlgGetEffect(nullptr, &record.Params());
    qv::SetModalDriver(nullptr);
    if (status != DLG_STATUS_CANCEL || !reached || opened.itemCount != expectedItems) return std::nullopt;
    return qvbench::MicrosecondsBetween(start, idle);
}

std::optional<double> MedianOpening(uint32_t flags, size_t expectedItems, OpenedTree& opened) {
    EffectRecord record(flags);
    if (!record.HasImage()) return std::nullopt;
    return qvbench::MedianOfRuns([&] { return TimeOpening(record, expectedItems, opened); }, kWarmUpRuns, kRuns);
}

// ---- one status round per painter step ------------------------------------------

// One report as the painter makes it between two steps: it reads the
// toolkit's current status callback and calls it; true when it says go on.
bool ReportAsThePainterDoes() {
    QV_STATUSCALLBACK callback = nullptr;
    void* userData = nullptr;
    Q_GetStatusCallback(&callback, &userData);
    return callback != nullptr && callback(50, userData) == 1;
}

int32_t QVDLG_API NoOpStatusCallback(int32_t, void*) { return 1; }

struct RoundFigures {
    qv::UserRobot* user = nullptr;
    bool reached = false;           // the help callback ran
    bool insideAnimation = false;   // ... while the animation ran
    std::optional<double> round;    // the dialog's callback, empty queue
    std::optional<double> noOpCallback;
    std::vector<qvbench::RoundBaseline> platform;
};

// The record's help callback, reached through a Help click that the
// animation's first status round dispatches: from here on the dialog's
// PreviewStatusCallback is the toolkit's current callback and the queue is
// empty, exactly as between two painter steps.
void QVDLG_API MeasureRoundsInsideTheAnimation(uint32_t, int32_t, void* userData) {
    RoundFigures& figures = *static_cast<RoundFigures*>(userData);
    if (figures.reached) return;
    figures.reached = true;

    QV_STATUSCALLBACK current = nullptr;
    void* currentUserData = nullptr;
    Q_GetStatusCallback(&current, &currentUserData);
    // Outside an animation the run has suspended the callback and the
    // Preview button is enabled.
    figures.insideAnimation = current != nullptr && !figures.user->View().IsItemEnabled(kPreviewButton);
    if (!figures.insideAnimation) return;

    figures.round = qvbench::MedianPerOperation(ReportAsThePainterDoes, kWarmUpRuns, kRuns);

    Q_SetStatusCallback(NoOpStatusCallback, nullptr, nullptr, nullptr);
    figures.noOpCallback = qvbench::MedianPerOperation(ReportAsThePainterDoes, kWarmUpRuns, kRuns);
    Q_SetStatusCallback(current, currentUserData, nullptr, nullptr);

    figures.platform = qvbench::MeasurePlatformRoundBaselines();
    // The animation's next round finds the key and stops it.
    figures.user->PostEscape();
}

// The animation: effect 2000 at grain 1 without delay, one pass over the
// 320x240 image; the Help click queued before Preview is pressed is the
// first message its status rounds dispatch.
RoundFigures MeasureStatusRound() {
    RoundFigures figures;
    EffectRecord record(kOpeningFlags | PEF_SHOWPREVIEW);
    if (!record.HasImage()) return figures;
    record.Params().helpCallback = MeasureRoundsInsideTheAnimation;
    record.Params().helpUserData = &figures;
    const int32_t status = RunEffectDialog(record.Params(), [&](qv::UserRobot& user) {
        figures.user = &user;
        user.PostClick(qv::kIdHelp);
        user.Click(kPreviewButton);
        user.Click(qv::kIdCancel);
    });
    if (status != DLG_STATUS_CANCEL) figures.round.reset();
    figures.user = nullptr;
    return figures;
}

// ---- the report ------------------------------------------------------------------

double OrNotMeasured(const std::optional<double>& value) { return value ? *value : qvbench::kNotMeasured; }

// 1 (and a note on stderr) when the figure is missing, else 0.
int NoteMissing(const std::optional<double>& figure, const std::string& name) {
    if (figure) return 0;
    std::fprintf(stderr, "effect_bench: %s could not be measured\n", name.c_str());
    return 1;
}

// The opening's aim as figures: at most 1.2 times the bare tree, and well
// under 100 ms.
void PrintOpeningAim(const std::optional<double>& opening, const std::optional<double>& bareTree) {
    if (!opening || !bareTree || *bareTree <= 0) return;
    std::printf("  opening is %.2fx the bare tree (aim: at most 1.2x) and %.1f%% of 100 ms\n", *opening / *bareTree,
                *opening / 1000.0);
    std::fflush(stdout);
}

}  // namespace

int main() {
    qvbench::StartLibrary();
    qvbench::StartBackend();
    int failures = 0;
    {
        const std::vector<qvbench::StyleTreeItem> items = FullEffectTreeItems();
        const std::string itemsLabel = std::to_string(items.size()) + " items";

        OpenedTree opened;
        const std::optional<double> opening = MedianOpening(kOpeningFlags, items.size(), opened);
        OpenedTree openedWithPreview;
        const std::optional<double> openingWithPreview =
            MedianOpening(kOpeningFlags | PEF_SHOWPREVIEW, items.size(), openedWithPreview);
        const std::optional<double> bareTree =
            opened.size.width > 0
                ? qvbench::MedianOfRuns([&] { return qvbench::TimeBareTreeInsertion(items, opened.size); },
                                        kWarmUpRuns, kRuns)
                : std::nullopt;
        const RoundFigures round = MeasureStatusRound();

        failures += NoteMissing(opening, "the opening") +
                    NoteMissing(openingWithPreview, "the opening with the preview") +
                    NoteMissing(bareTree, "the bare-tree baseline") +
                    NoteMissing(round.round, "the status round inside an animation") +
                    NoteMissing(round.noOpCallback, "the no-op callback baseline");
        if (round.reached && !round.insideAnimation)
            std::fputs("effect_bench: the Help click was handled outside the animation\n", stderr);

        const std::string bare = "insert " + itemsLabel + ", " + qvbench::BareTreeName();
        qvbench::PrintFigureTable(
            std::string("Paint effect dialog, opening, ") + qvbench::BackendTitle(), kRuns,
            {{"open: Q_DlgGetEffect to idle, no preview", OrNotMeasured(opening), bare, OrNotMeasured(bareTree)},
             {"open: the same with the preview", OrNotMeasured(openingWithPreview), bare, OrNotMeasured(bareTree)}});
        PrintOpeningAim(opening, bareTree);
        PrintOpeningAim(openingWithPreview, bareTree);

        const std::string measured = "status round: dialog callback, empty queue";
        std::vector<qvbench::FigureRow> roundRows = {
            {measured, OrNotMeasured(round.round), "no-op callback, called the same way",
             OrNotMeasured(round.noOpCallback)}};
        for (const qvbench::RoundBaseline& baseline : round.platform) {
            failures += NoteMissing(baseline.medianMicroseconds, baseline.name);
            roundRows.push_back(
                {measured, OrNotMeasured(round.round), baseline.name, OrNotMeasured(baseline.medianMicroseconds)});
        }
        qvbench::PrintFigureTable(
            std::string("Paint effect dialog, one status round per painter step, ") + qvbench::BackendTitle(), kRuns,
            roundRows);
    }
    qvbench::StopBackend();
    qvbench::StopLibrary();
    return failures == 0 ? 0 : 1;
}
