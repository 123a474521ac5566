// Plays one pass of a reveal effect on a device context: the engine shared by
// the painters that reveal a source (Q_EfxPaintBitmap reveals the caller's
// image, the transition painter a fill). The source is prepared by the caller
// at the destination's size; the core says, per step, which parts of it (or of
// a transformed frame, or of the wand) to draw, visiting only what the step
// reveals. On a context whose pixels may be written (a 32-bit DIB section)
// they are written there; elsewhere they are copied 1:1 or filled through the
// context, a few blits of what changed. Between steps the painter waits and
// reports to the kernel's status callback, which may stop it; the callback
// must leave the context's bitmap, clipping and mapping as they are.
#pragma once
#include <cstdint>

#include "core/effect_catalogue.h"
#include "core/effect_player.h"
#include "core/pixel_image.h"
#include "qv/platform/draw.h"
#include "qvefx14n.h"

namespace qv::effects {

// Destinations larger than this are refused: the painter keeps two or three
// buffers of about four bytes per destination pixel (the source, the reveal
// order and, while it is made, the map of keys, or a transformed frame),
// 64 MB each at this limit.
bool IsPaintableSize(int64_t width, int64_t height);

// A COLORREF's colour without its palette flags.
constexpr qv::ColorRef kRgbPart = 0x00FFFFFF;

// Plays pass `pass` of `passes` of `effect` over `area` of `dc`, revealing
// `source` (already area-sized). QV_SUCCESS, QV_EFX_STOPPED when the status
// callback asked to stop; may throw std::bad_alloc.
int32_t PlayRevealPass(qv::DrawContext& dc, const qv::Rect& area, const EffectRef& effect, PixelImage source,
                       const PlayOptions& options, qv::ColorRef wandColor, uint32_t grain, uint32_t delay,
                       uint32_t pass, uint32_t passes);

}  // namespace qv::effects
