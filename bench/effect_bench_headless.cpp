// The paint effect benchmark's bare baselines on the headless backend: a
// trivial dialog that has nothing but a tree view of the effect tree's size
// and styles. The status round's baseline here is the no-op callback that
// both backends measure; the headless queue has no bare counterpart.
#include <iterator>

#include "bench_figures.h"
#include "effect_bench.h"
#include "qv/framework/base_dialog.h"
#include "qv/platform/dialog.h"
#include "qv/platform/robot.h"

namespace {

constexpr int32_t kBareTreeDialog = 9810;
constexpr int32_t kBareTree = 9811;

// The effect tree's rectangle and styles (template 4600), alone in its dialog.
const qv::ControlTemplate kBareTreeControls[] = {
    {kBareTree, qv::ControlKind::TreeView, "Tree1", 7, 16, 130, 236,
     qv::kVisible | qv::kTabStop | qv::kTreeStandard | qv::kTreeNoDragDrop | qv::kClientEdge},
};
const qv::DialogTemplate kBareTreeTemplate = {
    kBareTreeDialog, "Bare tree", 144, 259, "MS Sans Serif", 8, qv::kDialogCaption | qv::kDialogSysMenu,
    kBareTreeControls, std::size(kBareTreeControls)};
const qv::DialogTemplate* const kBenchTemplates[] = {&kBareTreeTemplate};
const qv::TemplateModule kBenchTemplateModule{"effect_bench", nullptr, kBenchTemplates, std::size(kBenchTemplates)};

// Inserts the items in order; false when the tree refuses one.
bool InsertItems(qv::DialogView& view, const std::vector<qvbench::EffectTreeItem>& items,
                 std::vector<qv::TreeItem>& inserted) {
    inserted.clear();
    for (const qvbench::EffectTreeItem& item : items) {
        const qv::TreeItem parent = item.parentIndex < 0 ? qv::kTreeRoot : inserted[size_t(item.parentIndex)];
        const qv::TreeItem added =
            view.TreeInsertItem(kBareTree, parent, CQVBaseDialog::GetDlgString(item.stringId), item.data);
        if (added == 0) return false;
        inserted.push_back(added);
    }
    return true;
}

}  // namespace

namespace qvbench {

const char* BackendTitle() { return "headless backend (native)"; }

void StartBackend() { qv::RegisterTemplateModule(&kBenchTemplateModule); }

void StopBackend() { qv::UnregisterTemplateModule(&kBenchTemplateModule); }

std::string BareTreeName() { return "bare tree"; }

// The template fixes the tree's size; the measured one is not needed here.
std::optional<double> TimeBareTreeInsertion(const std::vector<EffectTreeItem>& items, TreeSize) {
    const qv::DialogTemplate* bareTemplate = qv::FindDialogTemplate(kBareTreeDialog);
    if (!bareTemplate) return std::nullopt;
    std::vector<qv::TreeItem> inserted;
    inserted.reserve(items.size());
    DoNothingDialog controller;
    bool complete = false;
    double microseconds = 0;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        const Clock::time_point start = Clock::now();
        const bool allInserted = InsertItems(user.View(), items, inserted);
        microseconds = MicrosecondsBetween(start, Clock::now());
        complete = allInserted && user.View().TreeGetCount(kBareTree) == items.size();
        user.PressEscape();
    });
    const int32_t result = qv::RunModalDialog(*bareTemplate, nullptr, controller);
    qv::SetModalDriver(nullptr);
    if (result != qv::kIdCancel || !complete) return std::nullopt;
    return microseconds;
}

bool BackendDrawsFrames() { return false; }

void DrainUntilDrawn() {}

std::optional<double> TimeBareDialogToFirstFrame(const std::vector<EffectTreeItem>&, TreeSize, size_t) {
    return std::nullopt;
}

std::vector<RoundBaseline> MeasurePlatformRoundBaselines() { return {}; }

}  // namespace qvbench
