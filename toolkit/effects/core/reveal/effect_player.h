// Plays an effect over a destination: which parts to draw, and from where,
// to take the destination from one progress value to another. Progress runs
// from 0 (nothing painted) to Units() (the image painted exactly); pass p of
// n covers its share of it, in steps whose size grain sets.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/reveal/displayed_source.h"
#include "core/reveal/effect_catalogue.h"
#include "core/image/pixel_image.h"
#include "qv/platform/geometry.h"

namespace qv::effects {

// ---- passes and steps ------------------------------------------------------------

// A pass never takes more steps than this, so that a huge image at grain 1
// still ends in bounded time; its steps then grow instead.
constexpr uint32_t kMaxStepsPerPass = 512;

struct ProgressRange {
    uint32_t from;
    uint32_t to;
};

// Pass `pass` (1 .. passes) of `passes` covers [units (pass - 1) / passes,
// units pass / passes): together the passes cover the effect once.
ProgressRange PassShare(uint32_t units, uint32_t pass, uint32_t passes);

// The steps of one pass: grain units of progress each (at least 1), the
// last one possibly shorter; at least one step, even for an empty share.
class StepSchedule {
public:
    StepSchedule(ProgressRange range, uint32_t grain);
    uint32_t Count() const { return count_; }
    // Progress reached at the end of step `step` (0 .. Count() - 1).
    uint32_t EndOf(uint32_t step) const;

private:
    ProgressRange range_;
    uint32_t stepSize_;
    uint32_t count_;
};

// ---- drawing ---------------------------------------------------------------------

enum class DrawSource {
    Image,  // the image at the destination's size
    Frame,  // the current frame of an image transformation
    Wand,   // a solid area in the wand colour
};

// One piece of drawing, in destination coordinates relative to its top left
// corner: copy `source` of the image or frame 1:1 to `target`, or fill
// `target` with the wand colour.
struct DrawOp {
    DrawSource from;
    Rect target;
    Rect source;
};

struct PlayOptions {
    std::optional<ColorRef> transparentColor;  // set: the image's pixels of this colour are never painted
    uint32_t wandSize = 0;                     // width of the wand in pixels; wand effects only
};

class EffectPlayer {
public:
    virtual ~EffectPlayer() = default;

    uint32_t Units() const { return units_; }
    const PixelImage& Image() const { return image_; }
    // The image, for a caller that plays the same effect again over a new
    // source of the same size: the order of painting does not depend on the
    // pixels, except that without a transparent colour none is hidden (the
    // caller starts a new player when the hidden pixels change).
    PixelImage& Source() { return image_; }
    // The frame that DrawSource::Frame copies from (the image if there is none).
    virtual const PixelImage& Frame() const { return image_; }

    // Appends the drawing that takes the destination from progress `from`
    // to progress `to` (from <= to <= Units()), given that it shows the state
    // of `from` as this player drew it.
    virtual void Advance(uint32_t from, uint32_t to, std::vector<DrawOp>& ops) = 0;

    // Told once before a pass of `steps` steps, so that a player can choose
    // how to find each step's pixels.
    virtual void ExpectSteps(uint32_t /*steps*/) {}

    // The same step written straight onto the destination's pixels (the
    // area's top left pixel first) by a player that can do it cheaper than
    // through drawing, its image's pixels read from `source` (the image, or
    // the rows it would be converted from); false, and nothing written, for
    // one that cannot (the caller then writes what Advance appends).
    // wandPixel: the wand colour as a B, G, R, 0 pixel.
    virtual bool AdvanceOnto(uint32_t /*from*/, uint32_t /*to*/, PixelRows /*destination*/,
                             const SourceRows& /*source*/, uint32_t /*wandPixel*/) {
        return false;
    }

    // True for a player that draws from the whole image at every step (an
    // image transformation): its image must hold the source's pixels. The
    // others only copy pixels of it, which may as well be read from the
    // rows the image would be made of.
    virtual bool NeedsWholeImage() const { return false; }

    // True for a player whose steps (after ExpectSteps) copy many short
    // pieces, for which a converted image is cheaper to read than the rows
    // it is made of.
    virtual bool CopiesShortPieces() const { return false; }

protected:
    explicit EffectPlayer(PixelImage image) : image_(std::move(image)) {}
    uint32_t units_ = 1;
    PixelImage image_;
};

// The player of `effect` over `image`, the displayed image already at the
// destination's size. May throw std::bad_alloc.
std::unique_ptr<EffectPlayer> CreateEffectPlayer(const EffectRef& effect, PixelImage image,
                                                 const PlayOptions& options);

}  // namespace qv::effects
