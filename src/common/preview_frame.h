// Drawing shared by the previews: a solid rectangle, and the caller's image
// fitted to a preview area with its aspect ratio kept and framed in grey.
#pragma once
#include <cstdint>

#include "qv/platform/draw.h"
#include "qvdlgefx14n.h"

namespace qv {

constexpr ColorRef kPreviewBackground = 0x808080;

// Fills exactly the pixels of rect (right and bottom exclusive).
void PaintSolidRect(DrawContext& dc, const Rect& rect, ColorRef color);

// Fits rect to numerator : denominator (displayed width : height) from its
// top-left corner: full height unless that is too wide, then full width.
// Returns the new right edge.
int32_t FitRectToAspect(Rect& rect, int32_t numerator, int32_t denominator);

// The rectangle the image occupies inside rect: fitted, then shrunk by 4.
Rect PreviewImageRect(const Rect& rect, const QVBITMAPHANDLE& bitmap);

// Paints the allocated bitmap fitted into rect, everything else of rect grey
// with a one-pixel black border.
void DrawPreviewFrame(DrawContext& dc, const Rect& rect, const QVBITMAPHANDLE& bitmap);

// True for a non-null bitmap that holds image data.
bool IsAllocated(const QVBITMAPHANDLE* bitmap);

}  // namespace qv
