/*
 * Times a modal dialog that does nothing by reading the clock just before the run and again inside
 * the modal driver, which then presses Escape so that the blocking call returns.
 */
#include "bare_dialog.h"

#include "bench_figures.h"
#include "qv/platform/robot.h"

namespace qvbench {

std::optional<double> TimeTemplateAlone(int32_t templateId) {
    const qv::DialogTemplate* dialogTemplate = qv::FindDialogTemplate(templateId);
    if (!dialogTemplate) return std::nullopt;
    DoNothingDialog controller;
    Clock::time_point idle{};
    bool reached = false;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        idle = Clock::now();
        reached = true;
        user.PressEscape();
    });
    const Clock::time_point start = Clock::now();
    const int32_t result = qv::RunModalDialog(*dialogTemplate, nullptr, controller);
    // The driver refers to locals of this function, so it is removed before they go.
    qv::SetModalDriver(nullptr);
    if (result != qv::kIdCancel || !reached) return std::nullopt;
    return MicrosecondsBetween(start, idle);
}

}  // namespace qvbench
