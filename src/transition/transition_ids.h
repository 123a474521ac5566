// The transition dialog's identifiers: its template and the template's controls. The
// template table (src/res) and CQVTransitionDlg, which derives from this struct,
// both take them from here.
#pragma once
#include <cstdint>

// Gives the template and the dialog code the same compile-time control numbers, whose order
// matters because the preview disables the controls from kPreviewButton (12503) to kWandBar
// (12524) as one range while it animates.
struct TransitionDialogIds {
    static constexpr uint32_t kTemplateId = 12500;

    static constexpr int32_t kPreviewArea = 12501;
    // Sits just below that range, so the preview reads this button's enabled state, disables it
    // and restores it in separate calls.
    static constexpr int32_t kGradientButton = 12502;
    static constexpr int32_t kPreviewButton = 12503;
    static constexpr int32_t kFillStyleList = 12504;
    static constexpr int32_t kForeColorLabel = 12505;
    static constexpr int32_t kForeColorPicker = 12506;
    static constexpr int32_t kBackColorLabel = 12507;
    static constexpr int32_t kBackColorPicker = 12508;
    static constexpr int32_t kDelayLabel = 12509;
    static constexpr int32_t kDelayEdit = 12510;
    static constexpr int32_t kDelayBar = 12511;
    static constexpr int32_t kGrainLabel = 12512;
    static constexpr int32_t kGrainEdit = 12513;
    static constexpr int32_t kGrainBar = 12514;
    static constexpr int32_t kEffectButton = 12515;
    static constexpr int32_t kTransparentCheck = 12516;
    static constexpr int32_t kTransparentColorPicker = 12517;
    static constexpr int32_t kPassesLabel = 12518;
    static constexpr int32_t kPassesEdit = 12519;
    static constexpr int32_t kPassesBar = 12520;
    static constexpr int32_t kWandLabel = 12521;
    static constexpr int32_t kWandEdit = 12522;
    static constexpr int32_t kWandColorPicker = 12523;
    static constexpr int32_t kWandBar = 12524;
    // Lies above the end of the range, so the label is not covered when the preview disables and
    // enables the controls.
    static constexpr int32_t kFillStyleLabel = 12525;
};
