// Benchmarks of the paint effect dialog, the same program on both backends
// (headless natively, Win32 under Wine), each figure against a bare
// baseline measured in the same run:
//   - opening: Q_DlgGetEffect with every category and row, without and with
//     the (not automatic) preview, until the dialog is idle (the modal
//     driver runs), against inserting the same 2034 items into a bare tree
//     view; and, for the platform's own share, against the same template
//     shown by a dialog that does nothing;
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
#include "gradient_bench_setup.h"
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

// The items the dialog inserts for PEF_ALLCATEGORIES, in its order: 16
// category roots with their 2018 effects, 2034 items.
std::vector<qvbench::EffectTreeItem> FullEffectTreeItems() {
    std::vector<qvbench::EffectTreeItem> items;
    for (const EffectCategory& category : kEffectCategories) {
        if (!IsCategoryOffered(category, PEF_ALLCATEGORIES)) continue;
        const int rootIndex = int(items.size());
        items.push_back({-1, category.stringId, kEffectCategoryNode});
        for (size_t i = 0; i < category.itemCount; ++i)
            items.push_back({rootIndex, category.items[i].stringId, intptr_t(category.items[i].code)});
    }
    return items;
}

// ---- opening ------------------------------------------------------------------

// From the call to the moment the driver runs: the dialog has initialised
// (tree filled and its selection made, rows laid out, strings set) and been
// shown. The close is not counted. Nothing when the dialog did not open and
// cancel, or its tree does not hold every item of the baseline.
std::optional<double> TimeOpening(EffectRecord& record, size_t expectedItems) {
    if (!record.HasImage()) return std::nullopt;
    Clock::time_point idle{};
    size_t itemCount = 0;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        idle = Clock::now();
        itemCount = user.View().TreeGetCount(kEffectTree);
        user.Click(qv::kIdCancel);
    });
    const Clock::time_point start = Clock::now();
    const int32_t status = Q_DlgGetEffect(nullptr, &record.Params());
    qv::SetModalDriver(nullptr);
    if (status != DLG_STATUS_CANCEL || itemCount != expectedItems) return std::nullopt;
    return qvbench::MicrosecondsBetween(start, idle);
}

// The effect tree's window size as the dialog lays it out; 0 x 0 when it
// did not open.
qvbench::TreeSize MeasureEffectTreeSize() {
    EffectRecord record(kOpeningFlags);
    qvbench::TreeSize size;
    RunEffectDialog(record.Params(), [&](qv::UserRobot& user) {
        const qv::Rect tree = user.View().GetItemWindowRect(kEffectTree);
        size = {tree.Width(), tree.Height()};
        user.Click(qv::kIdCancel);
    });
    return size;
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

using qvbench::OrNotMeasured;

int NoteMissing(const std::optional<double>& figure, const std::string& name) {
    return qvbench::NoteMissing("effect_bench", figure, name);
}

// The opening's aim as figures (not a check): well under 100 ms, and at
// most 1.2 times the bare tree.
void PrintOpeningAim(const char* which, const std::optional<double>& opening, const std::optional<double>& bareTree) {
    if (!opening || !bareTree || *bareTree <= 0) return;
    std::printf("  opening %s: %.1f ms (aim: well under 100 ms), %.2fx the bare tree (aim: at most 1.2x)\n", which,
                *opening / 1000.0, *opening / *bareTree);
    std::fflush(stdout);
}

}  // namespace

int main() {
    qvbench::StartLibrary();
    qvbench::StartBackend();
    int failures = 0;
    {
        const std::vector<qvbench::EffectTreeItem> items = FullEffectTreeItems();
        const std::string itemsLabel = std::to_string(items.size()) + " items";

        const qvbench::TreeSize treeSize = MeasureEffectTreeSize();
        EffectRecord plain(kOpeningFlags);
        EffectRecord withPreview(kOpeningFlags | PEF_SHOWPREVIEW);
        const std::vector<std::optional<double>> openings = qvbench::MediansOfRunsInTurn(
            {[&] { return TimeOpening(plain, items.size()); },
             [&] { return TimeOpening(withPreview, items.size()); },
             [&]() -> std::optional<double> {
                 if (treeSize.width <= 0) return std::nullopt;
                 return qvbench::TimeBareTreeInsertion(items, treeSize);
             },
             [] { return qvbench::TimeTemplateAlone(int32_t(CQVPaintEffectDlg::kTemplateId)); }},
            kWarmUpRuns, kRuns);
        const std::optional<double>& opening = openings[0];
        const std::optional<double>& openingWithPreview = openings[1];
        const std::optional<double>& bareTree = openings[2];
        const std::optional<double>& templateAlone = openings[3];
        const RoundFigures round = MeasureStatusRound();

        failures += NoteMissing(opening, "the opening") +
                    NoteMissing(openingWithPreview, "the opening with the preview") +
                    NoteMissing(bareTree, "the bare-tree baseline") +
                    NoteMissing(templateAlone, "the do-nothing dialog of template 4600") +
                    NoteMissing(round.round, "the status round inside an animation") +
                    NoteMissing(round.noOpCallback, "the no-op callback baseline");
        if (round.reached && !round.insideAnimation)
            std::fputs("effect_bench: the Help click was handled outside the animation\n", stderr);

        const std::string bare = "insert " + itemsLabel + ", " + qvbench::BareTreeName();
        qvbench::PrintFigureTable(
            std::string("Paint effect dialog, opening, ") + qvbench::BackendTitle(), kRuns,
            {{"open: Q_DlgGetEffect to idle, no preview", OrNotMeasured(opening), bare, OrNotMeasured(bareTree)},
             {"open: the same with the preview", OrNotMeasured(openingWithPreview), bare, OrNotMeasured(bareTree)},
             {"open: Q_DlgGetEffect to idle, no preview", OrNotMeasured(opening),
              "template 4600 alone, to idle", OrNotMeasured(templateAlone)}});
        PrintOpeningAim("without the preview", opening, bareTree);
        PrintOpeningAim("with the preview", openingWithPreview, bareTree);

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
