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
#include <functional>
#include <new>
#include <optional>

#include "core/reveal/displayed_source.h"
#include "core/reveal/effect_catalogue.h"
#include "core/reveal/effect_player.h"
#include "core/image/pixel_image.h"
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

// The source of a pass at the destination's size: `fill` writes every
// pixel of the image it is given; `rows`, when there is one, gives the rows
// that image would be made of, so that a pass whose steps copy pixels onto
// the context's own converts just the pixels it paints.
struct PassSource {
    std::function<void(PixelImage& image)> fill;
    std::function<SourceRows(int32_t width, int32_t height)> rows;
};

// Plays pass `pass` of `passes` of `effect` over `area` of `dc`, revealing
// the source. The set-up of the effect is kept for the next pass
// (reveal_setups.h). QV_SUCCESS, QV_EFX_STOPPED when the status callback
// asked to stop; may throw std::bad_alloc.
int32_t PlayRevealPass(qv::DrawContext& dc, const qv::Rect& area, const EffectRef& effect,
                       const PassSource& source, const PlayOptions& options, qv::ColorRef wandColor,
                       uint32_t grain, uint32_t delay, uint32_t pass, uint32_t passes);

// What both reveal painters take besides the context, their source and the
// destination, in the order of their argument lists.
struct RevealArguments {
    uint32_t effect;
    uint32_t grain;
    uint32_t delay;
    uint32_t pass;
    uint32_t passes;
    int32_t transparent;
    qv::ColorRef transparentColor;
    uint32_t wandSize;
    qv::ColorRef wandColor;
    uint32_t rasterOperation;
};

// One call of a reveal painter: checks the arguments in the painters' order
// (context and destination, raster operation, effect, pass, then the
// painter's own checkSource, then the destination's size), makes the source
// at the destination's size and plays the pass on the context. Returns what
// the painters return; nothing is painted when a check fails.
int32_t PaintRevealCall(QV_HDC dc, const QV_RECT* destination, const RevealArguments& arguments,
                        const std::function<int32_t()>& checkSource, const PassSource& source);

}  // namespace qv::effects
