// The gradient dialog's identifiers: its template and the template's controls. The
// template table (src/res) and CQVGradientDlg, which derives from this struct,
// both take them from here.
#pragma once
#include <cstdint>

struct GradientDialogIds {
    static constexpr uint32_t kTemplateId = 6800;

    static constexpr int32_t kPreviewArea = 6801;
    static constexpr int32_t kPreviewButton = 6802;
    static constexpr int32_t kStyleTree = 6803;
    static constexpr int32_t kStyleLabel = 6804;
    static constexpr int32_t kStartColorLabel = 6805;
    static constexpr int32_t kStartColorPicker = 6806;
    static constexpr int32_t kEndColorLabel = 6807;
    static constexpr int32_t kEndColorPicker = 6808;
    static constexpr int32_t kStepsLabel = 6809;
    static constexpr int32_t kStepsEdit = 6810;
};
