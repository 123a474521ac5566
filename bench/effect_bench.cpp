// Benchmarks of the paint effect dialog, the same program on both backends
// (headless natively, Win32 under Wine), each figure against a bare
// baseline measured in the same run:
//   - opening: Q_DlgGetEffect with every category and row, without and with
//     the (not automatic) preview, to its first drawn frame, against
//     inserting the same 2034 items into a bare tree view, against the same
//     template shown by a dialog that does nothing (the platform's own
//     share), and on Win32 against a bare dialog with one tree view made,
//     filled, selected and shown, and against the dialog's own template
//     4600 shown by a dialog that shows every control and fills, selects
//     and focuses the same tree (the opening's floor), with 2034 items and
//     with 3;
//   - the time of one animation step inside the dialog (a wipe and a
//     dissolve at grain 1);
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
#include "common/effects_dialog.h"
#include "qv/platform/system.h"
#include "gradient_bench_setup.h"
#include "qv/platform/robot.h"
#include "qvdlgefx14n.h"
#include "qvtoolkit.h"

#include "../tests/support/test_bitmap.h"

namespace {

using qvbench::Clock;
using qvbench::kRuns;
using qvbench::kWarmUpRuns;

using qv::testing::kEffectRows;
// Every category and every row: the tree's 2034 items and the rows' layout
// are the opening's work.
constexpr uint32_t kOpeningFlags = PEF_ALLCATEGORIES | kEffectRows;
constexpr int32_t kEffectTree = CQVPaintEffectDlg::kEffectTree;
constexpr int32_t kPreviewButton = CQVPaintEffectDlg::kPreviewButton;

// A paint effect record over its own image, freed with it.
class EffectRecord : public qv::testing::RecordOverImage<PAINTEFFECTPARAMS> {
public:
    explicit EffectRecord(uint32_t flags) : RecordOverImage(qvbench::BenchImage()) {
        params_.effect = 2000;
        params_.grain = 1;
        params_.delay = 0;
        params_.passes = 1;
        params_.wandSize = 4;
        params_.wandColor = 0x00FFFF;
        params_.transparentColor = 0xFFFFFF;
        params_.flags = flags;
    }
};

// The items the dialog inserts for the categories of `flags`, in its order:
// for PEF_ALLCATEGORIES 16 category roots with their 2018 effects, 2034
// items; for PEF_CATEGORY1 one root and its 2 effects.
std::vector<qvbench::EffectTreeItem> EffectTreeItems(uint32_t flags) {
    std::vector<qvbench::EffectTreeItem> items;
    for (const EffectCategory& category : kEffectCategories) {
        if (!IsCategoryOffered(category, flags)) continue;
        const int rootIndex = int(items.size());
        items.push_back({-1, category.stringId, kEffectCategoryNode});
        for (size_t i = 0; i < category.itemCount; ++i)
            items.push_back({rootIndex, category.items[i].stringId, intptr_t(category.items[i].code)});
    }
    return items;
}

// ---- opening ------------------------------------------------------------------

// From the call to the first drawn frame: the dialog has initialised (tree
// filled and its selection made, rows laid out, strings set), been shown,
// and handled everything queued, paints included (the robot pumps the queue
// before the driver runs; DrainUntilDrawn makes sure of it). The close is
// not counted. Nothing when the dialog did not open and cancel, or its tree
// does not hold every item of the baseline.
std::optional<double> TimeOpening(EffectRecord& record, size_t expectedItems) {
    if (!record.HasImage()) return std::nullopt;
    Clock::time_point drawn{};
    size_t itemCount = 0;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        qvbench::DrainUntilDrawn();
        drawn = Clock::now();
        itemCount = user.View().TreeGetCount(kEffectTree);
        user.Click(qv::kIdCancel);
    });
    const Clock::time_point start = Clock::now();
    const int32_t status = Q_DlgGetEffect(nullptr, &record.Params());
    qv::SetModalDriver(nullptr);
    if (status != DLG_STATUS_CANCEL || itemCount != expectedItems) return std::nullopt;
    return qvbench::MicrosecondsBetween(start, drawn);
}

// Template 4600 with nothing of the dialog's own: every control shown, the
// same items inserted (each text from the string service), the same item
// selected and the focus on the tree; closes on Cancel.
class FilledTemplateDialog final : public qv::DialogController {
public:
    FilledTemplateDialog(const qv::DialogTemplate& dialogTemplate, const std::vector<qvbench::EffectTreeItem>& items,
                         size_t selectedIndex)
        : template_(dialogTemplate), items_(items), selectedIndex_(selectedIndex) {}
    void AttachView(qv::DialogView* view) override { view_ = view; }
    bool OnInitDialog() override {
        for (size_t i = 0; i < template_.controlCount; ++i) view_->ShowItem(template_.controls[i].id, true);
        std::vector<qv::TreeItem> inserted;
        inserted.reserve(items_.size());
        for (const qvbench::EffectTreeItem& item : items_) {
            const qv::TreeItem parent = item.parentIndex < 0 ? qv::kTreeRoot : inserted[size_t(item.parentIndex)];
            inserted.push_back(
                view_->TreeInsertItem(kEffectTree, parent, CQVBaseDialog::GetDlgString(item.stringId), item.data));
        }
        if (selectedIndex_ < inserted.size()) view_->TreeSelectItem(kEffectTree, inserted[selectedIndex_]);
        view_->SetFocusItem(kEffectTree);
        return false;
    }
    intptr_t OnMessage(const qv::DialogMessage& message) override {
        if (message.message == qv::Msg::Command && message.control == qv::kIdCancel) view_->EndDialog(qv::kIdCancel);
        return 0;
    }

private:
    const qv::DialogTemplate& template_;
    const std::vector<qvbench::EffectTreeItem>& items_;
    size_t selectedIndex_;
    qv::DialogView* view_ = nullptr;
};

// From the call to the first drawn frame, as TimeOpening; nothing when it
// did not open or its tree does not hold every item.
std::optional<double> TimeFilledTemplate(const std::vector<qvbench::EffectTreeItem>& items, size_t selectedIndex) {
    const qv::DialogTemplate* dialogTemplate = qv::FindDialogTemplate(int32_t(CQVPaintEffectDlg::kTemplateId));
    if (!dialogTemplate) return std::nullopt;
    FilledTemplateDialog controller(*dialogTemplate, items, selectedIndex);
    Clock::time_point drawn{};
    size_t itemCount = 0;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        qvbench::DrainUntilDrawn();
        drawn = Clock::now();
        itemCount = user.View().TreeGetCount(kEffectTree);
        user.PressEscape();
    });
    const Clock::time_point start = Clock::now();
    const int32_t result = qv::RunModalDialog(*dialogTemplate, nullptr, controller);
    qv::SetModalDriver(nullptr);
    if (result != qv::kIdCancel || itemCount != items.size()) return std::nullopt;
    return qvbench::MicrosecondsBetween(start, drawn);
}

// The part of every run that no template shows: loading the effects
// library and binding its entry point as the run does (its release after
// the dialog has closed is not counted).
std::optional<double> TimeEffectsLibraryLoad() {
    const Clock::time_point start = Clock::now();
    const qv::ModuleHandle module = qv::LoadToolkitLibrary(kEffectsLibraryName);
    const bool bound = module && qv::FindLibraryEntry(module, "Q_EfxPaintBitmap");
    const Clock::time_point end = Clock::now();
    if (module) qv::FreeToolkitLibrary(module);
    if (!bound) return std::nullopt;
    return qvbench::MicrosecondsBetween(start, end);
}

size_t IndexOfCode(const std::vector<qvbench::EffectTreeItem>& items, uint32_t code) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].parentIndex >= 0 && items[i].data == intptr_t(code)) return i;
    return items.size();
}

// The effect tree's window size as the dialog lays it out; 0 x 0 when it
// did not open.
qvbench::TreeSize MeasureEffectTreeSize() {
    EffectRecord record(kOpeningFlags);
    qvbench::TreeSize size;
    qv::testing::RunDialog(record.Params(), [&](qv::UserRobot& user) {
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
    const int32_t status = qv::testing::RunDialog(record.Params(), [&](qv::UserRobot& user) {
        figures.user = &user;
        user.PostClick(qv::kIdHelp);
        user.Click(kPreviewButton);
        user.Click(qv::kIdCancel);
    });
    if (status != DLG_STATUS_CANCEL) figures.round.reset();
    figures.user = nullptr;
    return figures;
}

// ---- one animation step inside the dialog -------------------------------------------

// Installed from inside a running animation in place of the dialog's
// status callback, which it calls: the times between two calls are the
// painter's steps (paint, wait, report), measured where the dialog runs.
struct StepClock {
    bool installed = false;
    QV_STATUSCALLBACK dialogCallback = nullptr;
    void* dialogUserData = nullptr;
    std::vector<Clock::time_point> calls;
};

int32_t QVDLG_API TimedStatusCallback(int32_t percent, void* userData) {
    StepClock& clock = *static_cast<StepClock*>(userData);
    clock.calls.push_back(Clock::now());
    return clock.dialogCallback(percent, clock.dialogUserData);
}

void QVDLG_API InstallStepClock(uint32_t, int32_t, void* userData) {
    StepClock& clock = *static_cast<StepClock*>(userData);
    if (clock.installed) return;
    Q_GetStatusCallback(&clock.dialogCallback, &clock.dialogUserData);
    if (!clock.dialogCallback) return;
    Q_SetStatusCallback(&TimedStatusCallback, &clock, nullptr, nullptr);
    clock.installed = true;
}

struct StepFigures {
    std::optional<double> median;  // one step, microseconds
    size_t steps = 0;
};

// The preview of `effect` at grain 1 without delay over the 320x240 image;
// the Help click queued before Preview is dispatched by the first status
// round and installs the clock.
StepFigures MeasureAnimationStep(uint32_t effect) {
    StepFigures figures;
    StepClock clock;
    EffectRecord record(kOpeningFlags | PEF_SHOWPREVIEW);
    if (!record.HasImage()) return figures;
    record.Params().effect = effect;
    record.Params().helpCallback = InstallStepClock;
    record.Params().helpUserData = &clock;
    const int32_t status = qv::testing::RunDialog(record.Params(), [&](qv::UserRobot& user) {
        user.PostClick(qv::kIdHelp);
        user.Click(kPreviewButton);
        user.Click(qv::kIdCancel);
    });
    if (status != DLG_STATUS_CANCEL || clock.calls.size() < 3) return figures;
    std::vector<double> steps;
    for (size_t i = 1; i < clock.calls.size(); ++i)
        steps.push_back(qvbench::MicrosecondsBetween(clock.calls[i - 1], clock.calls[i]));
    figures.median = qvbench::Median(steps);
    figures.steps = clock.calls.size();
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
        const std::vector<qvbench::EffectTreeItem> items = EffectTreeItems(PEF_ALLCATEGORIES);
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
            {{"open: Q_DlgGetEffect to first frame", OrNotMeasured(opening), bare, OrNotMeasured(bareTree)},
             {"open: the same with the preview", OrNotMeasured(openingWithPreview), bare, OrNotMeasured(bareTree)},
             {"open: Q_DlgGetEffect to first frame", OrNotMeasured(opening),
              "template 4600 alone, to idle", OrNotMeasured(templateAlone)}});
        PrintOpeningAim("without the preview", opening, bareTree);
        PrintOpeningAim("with the preview", openingWithPreview, bareTree);

        // All 2034 items, and one category of 3.
        const std::vector<qvbench::EffectTreeItem> few = EffectTreeItems(PEF_CATEGORY1);
        EffectRecord oneCategory(PEF_CATEGORY1 | kEffectRows);
        oneCategory.Params().effect = 1000;
        const size_t selectedMany = IndexOfCode(items, 2000), selectedFew = IndexOfCode(few, 1000);
        {
            // To the first drawn frame, against the dialog's own template
            // with every control shown and the same tree filled.
            const std::vector<std::optional<double>> own = qvbench::MediansOfRunsInTurn(
                {[&] { return TimeOpening(plain, items.size()); },
                 [&] { return TimeFilledTemplate(items, selectedMany); },
                 [&] { return TimeOpening(oneCategory, few.size()); },
                 [&] { return TimeFilledTemplate(few, selectedFew); },
                 TimeEffectsLibraryLoad},
                kWarmUpRuns, kRuns);
            failures += NoteMissing(own[0], "the opening to the first frame") +
                        NoteMissing(own[1], "template 4600 with every control and the tree filled") +
                        NoteMissing(own[2], "the one-category opening to the first frame") +
                        NoteMissing(own[3], "template 4600 with every control and one category filled") +
                        NoteMissing(own[4], "loading the effects library");
            const std::string filled = "template 4600, every control, same tree, ";
            qvbench::PrintFigureTable(
                std::string("Paint effect dialog, opening against its own template filled, ") +
                    qvbench::BackendTitle(),
                kRuns,
                {{"open to first frame, " + itemsLabel, OrNotMeasured(own[0]), filled + itemsLabel,
                  OrNotMeasured(own[1])},
                 {"open to first frame, " + std::to_string(few.size()) + " items", OrNotMeasured(own[2]),
                  filled + std::to_string(few.size()) + " items", OrNotMeasured(own[3])}});
            if (own[0] && own[1] && own[2] && own[3] && own[4])
                std::printf("  %.2fx with %zu items, %.2fx with %zu (aim: at most 1.15x); of the dialog's own %.1f and "
                            "%.1f ms, loading the effects library takes %.1f ms\n",
                            *own[0] / *own[1], items.size(), *own[2] / *own[3], few.size(),
                            (*own[0] - *own[1]) / 1000.0, (*own[2] - *own[3]) / 1000.0, *own[4] / 1000.0);
        }

        if (qvbench::BackendDrawsFrames()) {
            // To the first drawn frame, against the bare program that makes,
            // fills, selects and shows a dialog with one tree.
            const std::vector<std::optional<double>> frames = qvbench::MediansOfRunsInTurn(
                {[&] { return TimeOpening(plain, items.size()); },
                 [&] { return qvbench::TimeBareDialogToFirstFrame(items, treeSize, selectedMany); },
                 [&] { return TimeOpening(oneCategory, few.size()); },
                 [&] { return qvbench::TimeBareDialogToFirstFrame(few, treeSize, selectedFew); }},
                kWarmUpRuns, kRuns);
            failures += NoteMissing(frames[0], "the opening to the first frame") +
                        NoteMissing(frames[1], "the bare dialog to the first frame") +
                        NoteMissing(frames[2], "the one-category opening to the first frame") +
                        NoteMissing(frames[3], "the one-category bare dialog to the first frame");
            qvbench::PrintFigureTable(
                std::string("Paint effect dialog, opening to the first drawn frame, ") + qvbench::BackendTitle(),
                kRuns,
                {{"open to first frame, " + itemsLabel, OrNotMeasured(frames[0]),
                  "bare dialog: tree made, filled, selected, shown", OrNotMeasured(frames[1])},
                 {"open to first frame, " + std::to_string(few.size()) + " items", OrNotMeasured(frames[2]),
                  "the same bare dialog, " + std::to_string(few.size()) + " items", OrNotMeasured(frames[3])}});
            std::printf("  aims: under 100 ms; within 1.5x the bare dialog with %zu items, 1.3x with %zu\n",
                        items.size(), few.size());
        }

        for (uint32_t effect : {2000u, 8000u}) {
            const StepFigures step = MeasureAnimationStep(effect);
            failures += NoteMissing(step.median, "the animation step of " + std::to_string(effect));
            if (step.median)
                std::printf("Preview animation of %u at grain 1, no delay: %.1f us a step (median of %zu steps), "
                            "%.1f %% of a 60 Hz frame\n",
                            effect, *step.median, step.steps - 1, 100.0 * *step.median / qvbench::kFrameMicroseconds);
        }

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
