// What both gradient benchmarks (native and under Wine) work on: the
// library started as a client starts it, a record that opens the full
// dialog over a 320x240 image, and the style tree's items for the bare-tree
// baseline.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gradient/gradient_dlg.h"
#include "qv/platform/robot.h"
#include "qvdlgefx14n.h"

#include "../tests/support/dialog_runner.h"
#include "../tests/support/sample_records.h"
#include "../tests/support/flag_sets.h"
#include "../tests/support/test_bitmap.h"

namespace qvbench {

// Every row, the preview with automatic repaint, all five style categories.
constexpr uint32_t kFullDialogFlags = qv::testing::kGradientFull;
constexpr int32_t kImageWidth = 320;
constexpr int32_t kImageHeight = 240;
constexpr int32_t kPreviewArea = CQVGradientDlg::kPreviewArea;
constexpr int32_t kStyleTree = CQVGradientDlg::kStyleTree;

// Initialises the toolkit's dialogs and attaches the dialog library (on
// Win32 the program's own module holds the templates), as the scenario
// programs do; StopLibrary undoes it.
void StartLibrary();
void StopLibrary();

// The caller's image of the benchmarks: 320x240, 24 bits, one colour.
inline qv::testing::BitmapSettings BenchImage() {
    return qv::testing::BitmapSettings::Size(kImageWidth, kImageHeight).Fill(0x3080C0);
}

// A gradient record over its own image, freed with it.
class GradientRecord : public qv::testing::RecordOverImage<GRADIENTPARAMS> {
public:
    GradientRecord();
};

// One item of the style tree in insertion order: its parent is the item at
// parentIndex (-1 for a category root).
struct StyleTreeItem {
    int parentIndex;
    std::string text;
    intptr_t data;
};

// The items the dialog inserts for kFullDialogFlags, with the same texts:
// 5 category roots with 16 + 8 + 2 + 2 + 8 styles, 41 items.
std::vector<StyleTreeItem> FullStyleTreeItems();

}  // namespace qvbench
