// The paint effect dialog's identifiers: its template and the template's controls. The
// template table (src/res) and CQVPaintEffectDlg, which derives from this struct,
// both take them from here.
#pragma once
#include <cstdint>

struct PaintEffectDialogIds {
    static constexpr uint32_t kTemplateId = 4600;

    static constexpr int32_t kPreviewButton = 4601;
    static constexpr int32_t kPreviewArea = 4602;
    static constexpr int32_t kEffectTree = 4603;
    static constexpr int32_t kTreeLabel = 4604;
    static constexpr int32_t kDelayLabel = 4605;
    static constexpr int32_t kDelayEdit = 4606;
    static constexpr int32_t kDelayBar = 4607;
    static constexpr int32_t kGrainLabel = 4608;
    static constexpr int32_t kGrainEdit = 4609;
    static constexpr int32_t kGrainBar = 4610;
    static constexpr int32_t kPassesLabel = 4611;
    static constexpr int32_t kPassesEdit = 4612;
    static constexpr int32_t kPassesBar = 4613;
    static constexpr int32_t kWandLabel = 4614;
    static constexpr int32_t kWandEdit = 4615;
    static constexpr int32_t kWandBar = 4616;
    static constexpr int32_t kWandColorPicker = 4617;
    static constexpr int32_t kTransparentCheck = 4618;
    static constexpr int32_t kTransparentColorPicker = 4619;
};
