// Benchmarks of the transition dialog, the same program on both backends
// (headless natively, Win32 under Wine), each figure against a bare
// baseline measured in the same run:
//   - opening: Q_DlgGetTransition with every row and the preview, until the
//     dialog is idle (the modal driver runs), against template 12500 shown
//     by a dialog that does nothing;
//   - one pass of the transition painter (a mid-range effect, delay 0, no
//     status callback) over the preview area's size, against a bare solid
//     fill of the same area on the same device context;
//   - the nested paint effect dialog: from pressing Effect until the nested
//     dialog is idle, against opening the paint effect dialog directly on
//     the same record.
// Prints tables of the medians and their ratios and checks nothing; a
// program that could not measure exits with 1.
#include <cstdio>
#include <string>
#include <utility>

#include "bare_dialog.h"
#include "bench_figures.h"
#include "effect/paint_effect_dlg.h"
#include "gradient_bench_setup.h"
#include "qv/platform/robot.h"
#include "qv/platform/system.h"
#include "qvdlgefx14n.h"
#include "qvtoolkit.h"
#include "transition/transition_catalogue.h"
#include "transition/transition_dlg.h"

#include "../tests/support/flag_sets.h"
#include "../tests/support/test_bitmap.h"

namespace {

using qvbench::Clock;
constexpr int kWarmUpRuns = 3;
constexpr int kRuns = 21;

constexpr uint32_t kAllRows = qv::testing::kTransitionPreviewOnRequest;
// A mid-range effect: a wipe of the second family, at grain 8 without delay.
constexpr uint32_t kPassEffect = 2277;
constexpr uint32_t kPassGrain = 8;
// The preview area's size at the backends' base units (110 x 145 dialog units).
constexpr int32_t kAreaWidth = 165;
constexpr int32_t kAreaHeight = 218;

// A transition record over its own image, freed with it.
class TransitionRecord : public qv::testing::RecordOverImage<TRANSITIONPARAMS> {
public:
    TransitionRecord() : RecordOverImage(qvbench::BenchImage()) {
        params_.fillStyle = 1003;
        params_.backColor = 0x800000;
        params_.foreColor = 0x00C0FF;
        params_.gradientSteps = 32;
        params_.effect = kPassEffect;
        params_.grain = kPassGrain;
        params_.passes = 1;
        params_.flags = kAllRows;
    }
};

// ---- opening ------------------------------------------------------------------

std::optional<double> TimeOpening(TransitionRecord& record) {
    if (!record.HasImage()) return std::nullopt;
    Clock::time_point idle{};
    bool reached = false;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        idle = Clock::now();
        reached = user.View().ListGetCount(CQVTransitionDlg::kFillStyleList) == kFillStyleCount;
        user.Click(qv::kIdCancel);
    });
    const Clock::time_point start = Clock::now();
    const int32_t status = Q_DlgGetTransition(nullptr, &record.Params());
    qv::SetModalDriver(nullptr);
    if (status != DLG_STATUS_CANCEL || !reached) return std::nullopt;
    return qvbench::MicrosecondsBetween(start, idle);
}

// ---- one pass against a bare fill --------------------------------------------------

// A kernel bitmap of the preview area's size with a device context on it,
// and the transition painter bound by name as the dialog binds it.
class PassBench {
public:
    PassBench() : bitmap_(qv::testing::BitmapSettings::Size(kAreaWidth, kAreaHeight)) {
        if (bitmap_.Made()) dc_ = Q_CreateBitmapDC(bitmap_.get());
        library_ = qv::LoadToolkitLibrary("QVEFX14N.DLL");
        if (library_)
            paint_ = reinterpret_cast<QV_EFX_PAINTTRANSITION>(qv::FindLibraryEntry(library_, "Q_EfxPaintTransition"));
    }
    ~PassBench() {
        if (dc_) Q_DeleteBitmapDC(dc_);
        if (library_) qv::FreeToolkitLibrary(library_);
    }
    PassBench(const PassBench&) = delete;
    PassBench& operator=(const PassBench&) = delete;

    bool IsReady() const { return dc_ && paint_; }

    bool OnePass() {
        const QV_RECT area{0, 0, kAreaWidth, kAreaHeight};
        return paint_(dc_, 1003, 0x800000, 0x00C0FF, 32, &area, kPassEffect, kPassGrain, 0, 0, 0, 1, 1, 0, 0, 0, 0,
                      QV_SRCCOPY) == QV_SUCCESS;
    }

    bool BareFill() {
        qv::AttachedDC target(reinterpret_cast<qv::NativeDC>(dc_));
        if (!target) return false;
        const qv::GdiObject brush = target->CreateSolidBrush(0x00C0FF);
        target->FillRect(qv::Rect{0, 0, kAreaWidth, kAreaHeight}, brush);
        target->DeleteObject(brush);
        return true;
    }

private:
    qv::testing::TestBitmap bitmap_;
    QV_HDC dc_ = nullptr;
    qv::ModuleHandle library_ = nullptr;
    QV_EFX_PAINTTRANSITION paint_ = nullptr;
};

// ---- the nested paint effect dialog ---------------------------------------------------

// From the click on Effect until the nested dialog's driver runs.
std::optional<double> TimeNestedOpening(TransitionRecord& record) {
    if (!record.HasImage()) return std::nullopt;
    std::optional<double> figure;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        Clock::time_point nestedIdle{};
        bool nestedReached = false;
        qv::SetModalDriver([&](qv::UserRobot& nested) {
            nestedIdle = Clock::now();
            nestedReached = nested.View().TreeGetCount(CQVPaintEffectDlg::kEffectTree) > 2000;
            nested.Click(qv::kIdCancel);
        });
        const Clock::time_point start = Clock::now();
        user.Click(CQVTransitionDlg::kEffectButton);
        qv::SetModalDriver(nullptr);
        if (nestedReached) figure = qvbench::MicrosecondsBetween(start, nestedIdle);
        user.Click(qv::kIdCancel);
    });
    const int32_t status = Q_DlgGetTransition(nullptr, &record.Params());
    qv::SetModalDriver(nullptr);
    if (status != DLG_STATUS_CANCEL) return std::nullopt;
    return figure;
}

// The same record as the nested dialog gets, opened directly.
std::optional<double> TimeDirectOpening(TransitionRecord& record) {
    qv::testing::TestBitmap miniature(
        qv::testing::BitmapSettings::Size(CQVTransitionDlg::kMiniatureSize, CQVTransitionDlg::kMiniatureSize));
    if (!miniature.Made()) return std::nullopt;
    PAINTEFFECTPARAMS params = MakeNestedPaintEffectParams(record.Params(), miniature.get(), nullptr, nullptr);
    Clock::time_point idle{};
    bool reached = false;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        idle = Clock::now();
        reached = user.View().TreeGetCount(CQVPaintEffectDlg::kEffectTree) > 2000;
        user.Click(qv::kIdCancel);
    });
    const Clock::time_point start = Clock::now();
    const int32_t status = Q_DlgGetEffect(nullptr, &params);
    qv::SetModalDriver(nullptr);
    if (status != DLG_STATUS_CANCEL || !reached) return std::nullopt;
    return qvbench::MicrosecondsBetween(start, idle);
}

double OrNotMeasured(const std::optional<double>& value) { return value ? *value : qvbench::kNotMeasured; }

int NoteMissing(const std::optional<double>& figure, const std::string& name) {
    if (figure) return 0;
    std::fprintf(stderr, "transition_bench: %s could not be measured\n", name.c_str());
    return 1;
}

}  // namespace

int main() {
    qvbench::StartLibrary();
    int failures = 0;
#if defined(_WIN32)
    const char* backend = "Win32 backend (under Wine)";
#else
    const char* backend = "headless backend";
#endif
    {
        TransitionRecord record;
        const std::vector<std::optional<double>> openings = qvbench::MediansOfRunsInTurn(
            {[&] { return TimeOpening(record); },
             [] { return qvbench::TimeTemplateAlone(int32_t(CQVTransitionDlg::kTemplateId)); }},
            kWarmUpRuns, kRuns);

        // Painting with no status callback installed: the painter's own cost.
        QV_STATUSCALLBACK previous = nullptr;
        void* previousUserData = nullptr;
        Q_SetStatusCallback(nullptr, nullptr, &previous, &previousUserData);
        PassBench pass;
        std::optional<double> onePass, bareFill;
        if (pass.IsReady()) {
            onePass = qvbench::MedianPerOperation([&] { return pass.OnePass(); }, kWarmUpRuns, kRuns);
            bareFill = qvbench::MedianPerOperation([&] { return pass.BareFill(); }, kWarmUpRuns, kRuns);
        }
        Q_SetStatusCallback(previous, previousUserData, nullptr, nullptr);

        const std::vector<std::optional<double>> nested = qvbench::MediansOfRunsInTurn(
            {[&] { return TimeNestedOpening(record); }, [&] { return TimeDirectOpening(record); }}, kWarmUpRuns,
            kRuns);

        failures += NoteMissing(openings[0], "the opening") +
                    NoteMissing(openings[1], "the do-nothing dialog of template 12500") +
                    NoteMissing(onePass, "one transition pass") + NoteMissing(bareFill, "the bare fill") +
                    NoteMissing(nested[0], "the nested paint effect dialog") +
                    NoteMissing(nested[1], "the paint effect dialog opened directly");

        const std::string area = std::to_string(kAreaWidth) + "x" + std::to_string(kAreaHeight);
        qvbench::PrintFigureTable(
            std::string("Transition dialog, ") + backend, kRuns,
            {{"open: Q_DlgGetTransition to idle, every row, preview", OrNotMeasured(openings[0]),
              "template 12500 alone, to idle", OrNotMeasured(openings[1])},
             {"one pass of effect 2277, grain 8, delay 0, " + area, OrNotMeasured(onePass),
              "solid fill of " + area + ", same context", OrNotMeasured(bareFill)},
             {"Effect pressed to the nested dialog idle", OrNotMeasured(nested[0]),
              "Q_DlgGetEffect on the same record, to idle", OrNotMeasured(nested[1])}});
    }
    qvbench::StopLibrary();
    return failures == 0 ? 0 : 1;
}
