// Q_EfxPaintTransition: reveals the transition's fill (a pattern or a
// gradient, rendered at the destination's size) through the same reveal
// engine as Q_EfxPaintBitmap.
#include "core/fill/fill_raster.h"
#include "qvefx14n.h"
#include "reveal_painter.h"

// Reveals a generated pattern or gradient by giving PaintRevealCall a style check and a fill
// callback in place of a bitmap. The callback renders into an image already made at the
// destination's size, so nothing is stretched.
extern "C" int32_t QVDLG_API Q_EfxPaintTransition(QV_HDC dc, uint32_t fillStyle, QVDLG_COLORREF backColor,
                                                  QVDLG_COLORREF foreColor, uint32_t gradientSteps,
                                                  const QV_RECT* destination, uint32_t effect, uint32_t grain,
                                                  uint32_t delay, int32_t /*reserved10*/, int32_t /*reserved11*/,
                                                  uint32_t pass, uint32_t passes, int32_t transparent,
                                                  QVDLG_COLORREF transparentColor, uint32_t wandSize,
                                                  QVDLG_COLORREF wandColor, uint32_t rasterOperation) {
    // Initialised by position: the order must follow RevealArguments' fields, as swapped
    // neighbours of the same type would still compile.
    const qv::effects::RevealArguments arguments{effect,           grain,    delay,     pass,     passes, transparent,
                                                 transparentColor, wandSize, wandColor, rasterOperation};
    // The null row reader makes PlayRevealPass render the whole fill before the first step, even
    // where the context's pixels can be written directly.
    return qv::effects::PaintRevealCall(
        dc, destination, arguments,
        [fillStyle] { return qv::effects::IsTransitionFillStyle(fillStyle) ? QV_SUCCESS : QV_ERR_INVALID_ARG; },
        {[=](qv::effects::PixelImage& fill) {
             // Only the RGB parts go in, matching the masked transparentColor that the engine
             // compares with the fill's pixels.
             qv::effects::RenderTransitionFill(fill, fillStyle, backColor & qv::effects::kRgbPart,
                                               foreColor & qv::effects::kRgbPart, gradientSteps);
         },
         nullptr});
}
