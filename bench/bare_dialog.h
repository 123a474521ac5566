// The controller of the bare baseline dialogs.
#pragma once
#include <cstdint>
#include <optional>

#include "bench_figures.h"
#include "qv/platform/dialog.h"
#include "qv/platform/robot.h"

namespace qvbench {

// A dialog that does nothing but close on Cancel (Escape): the controller of
// the bare dialogs.
class DoNothingDialog final : public qv::DialogController {
public:
    void AttachView(qv::DialogView* view) override { view_ = view; }
    bool OnInitDialog() override { return true; }
    intptr_t OnMessage(const qv::DialogMessage& message) override {
        if (message.message == qv::Msg::Command && message.control == qv::kIdCancel) view_->EndDialog(qv::kIdCancel);
        return 0;
    }

private:
    qv::DialogView* view_ = nullptr;
};

// The platform's own share of an opening: the template shown by a dialog
// that does nothing, from the call to the moment the modal driver runs (the
// dialog initialised, shown and painted); nothing when it did not open.
std::optional<double> TimeTemplateAlone(int32_t templateId);

}  // namespace qvbench
