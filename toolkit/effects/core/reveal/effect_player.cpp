#include "core/reveal/effect_player.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/reveal/effect_variant.h"
#include "core/reveal/image_transforms.h"
#include "core/reveal/reveal_map.h"
#include "core/reveal/reveal_shapes.h"

namespace qv::effects {

// ---- passes and steps ------------------------------------------------------------

ProgressRange PassShare(uint32_t units, uint32_t pass, uint32_t passes) {
    if (passes == 0 || pass == 0 || pass > passes) return {0, 0};
    return {uint32_t(uint64_t(units) * (pass - 1) / passes), uint32_t(uint64_t(units) * pass / passes)};
}

StepSchedule::StepSchedule(ProgressRange range, uint32_t grain) : range_(range) {
    const uint64_t length = range.to > range.from ? range.to - range.from : 0;
    uint64_t stepSize = std::max<uint32_t>(grain, 1);
    if ((length + stepSize - 1) / stepSize > kMaxStepsPerPass) stepSize = (length + kMaxStepsPerPass - 1) / kMaxStepsPerPass;
    stepSize_ = uint32_t(stepSize);
    count_ = uint32_t(std::max<uint64_t>(1, (length + stepSize - 1) / stepSize));
}

uint32_t StepSchedule::EndOf(uint32_t step) const {
    const uint64_t end = uint64_t(range_.from) + (uint64_t(step) + 1) * stepSize_;
    return uint32_t(std::min<uint64_t>(end, std::max(range_.from, range_.to)));
}

// ---- players ---------------------------------------------------------------------

namespace {

Rect WholeOf(const PixelImage& image) { return {0, 0, image.Width(), image.Height()}; }

void AppendCopies(DrawSource from, const std::vector<Rect>& rects, std::vector<DrawOp>& ops) {
    for (const Rect& rect : rects) ops.push_back({from, rect, rect});
}

// Families that uncover the image in a fixed order, each pixel painted once
// at its final place. A wand trails behind the moving edge: the last
// wandSize units of progress show the wand colour until the edge has moved
// on, and the final step paints the image over what remains of it.
//
// Where the keys rise or fall smoothly along the rows, a step is found as
// a span of each row segment (RevealSpans). Otherwise a pass of a few steps
// scans the map of keys at each step (its tiles skip what lies outside the
// step), and a pass of many steps first groups the pixels into runs by key,
// so that each step visits only what it paints, and the map goes.
class RevealPlayer final : public EffectPlayer {
public:
    RevealPlayer(const EffectVariant& variant, PixelImage image, const PlayOptions& options, uint32_t wandSize)
        : EffectPlayer(std::move(image)), map_(image_.Width(), image_.Height()), wandSize_(wandSize) {
        FillRevealKeys(variant, map_);
        map_.Seal(&image_, options.transparentColor);
        units_ = map_.Units();
        spans_ = RevealSpans::Make(map_, kShortestSpans);
    }

    // Spans for a pass whose steps visit fewer segments than the image has
    // pixels (each step visits every segment its keys reach); runs, made
    // once, for one of many steps over short segments.
    void ExpectSteps(uint32_t steps) override {
        const uint64_t pixels = uint64_t(image_.Width()) * uint64_t(image_.Height());
        const uint64_t visitCost = spans_ ? spans_->Segments() * kSegmentVisitCost +
                                                spans_->UnevenSegments() * (kUnevenSegmentVisitCost - kSegmentVisitCost)
                                          : 0;
        useSpans_ = spans_ && uint64_t(steps) * visitCost <= pixels;
        if (useSpans_ || steps <= kStepsScanned || runs_) return;
        runs_.emplace(map_);
        if (!spans_) map_ = RevealMap(0, 0);
    }

    bool CopiesShortPieces() const override { return !useSpans_ && runs_; }

    void Advance(uint32_t from, uint32_t to, std::vector<DrawOp>& ops) override {
        if (wandSize_ == 0) return Copy(from, to, ops);
        const bool last = to >= units_;
        Copy(BehindWand(from), last ? units_ : BehindWand(to), ops);  // where the wand was and the edge passed
        if (last) return;
        rects_.clear();
        CollectRects(BehindWand(to), to);
        for (const Rect& rect : rects_) ops.push_back({DrawSource::Wand, rect, rect});
    }

    bool AdvanceOnto(uint32_t from, uint32_t to, PixelRows destination, const SourceRows& source,
                     uint32_t wandPixel) override {
        if (!runs_ && !useSpans_) return false;  // the rectangles of a scan are copied instead
        const bool last = to >= units_;
        const uint32_t copyFrom = wandSize_ == 0 ? from : BehindWand(from);
        const uint32_t copyTo = wandSize_ == 0 || last ? to : BehindWand(to);
        auto copy = [&](const RowRun& run) {
            source.CopySpan(run.y, run.left, run.right, destination.Row(run.y) + 4 * ptrdiff_t(run.left));
        };
        if (!useSpans_) {  // runs scattered over the image: their memory asked for ahead
            runs_->ForEach(copyFrom, copyTo, copy, [&](const RowRun& run) {
                source.Prefetch(run.y, run.left);
                __builtin_prefetch(destination.Row(run.y) + 4 * ptrdiff_t(run.left), 1);
            });
        } else {
            // A span a row: the next row's start asked for while one is copied.
            spans_->ForEach(map_, copyFrom, copyTo, [&](const RowRun& run) { spanRuns_.push_back(run); });
            for (size_t i = 0; i < spanRuns_.size(); ++i) {
                if (i + 1 < spanRuns_.size()) {
                    const RowRun& next = spanRuns_[i + 1];
                    source.Prefetch(next.y, next.left);
                    __builtin_prefetch(destination.Row(next.y) + 4 * ptrdiff_t(next.left), 1);
                }
                copy(spanRuns_[i]);
            }
            spanRuns_.clear();
        }
        if (wandSize_ == 0 || last) return true;
        ForEach(BehindWand(to), to, [&](const RowRun& run) {
            uint8_t* out = destination.Row(run.y) + 4 * ptrdiff_t(run.left);
            for (int32_t x = run.left; x < run.right; ++x, out += 4) std::memcpy(out, &wandPixel, 4);
        });
        return true;
    }

private:
    // Up to this many steps a pass scans the map; a scan costs about as much
    // as one of the passes that grouping the runs takes.
    static constexpr uint32_t kStepsScanned = 16;
    // Rows whose keys rise or fall over at least this many pixels on
    // average are painted by spans; rows of shorter ones by runs.
    static constexpr int32_t kShortestSpans = 16;
    // What a step's visit of a segment costs, in pixels copied (as measured
    // against runs): one whose keys change by a steady step is worked out,
    // the others are looked for.
    static constexpr uint64_t kSegmentVisitCost = 8;
    static constexpr uint64_t kUnevenSegmentVisitCost = 32;

    uint32_t BehindWand(uint32_t progress) const { return progress > wandSize_ ? progress - wandSize_ : 0; }

    template <typename Visit>
    void ForEach(uint32_t from, uint32_t to, Visit visit) const {
        if (useSpans_)
            spans_->ForEach(map_, from, to, visit);
        else
            runs_->ForEach(from, to, visit);
    }

    void CollectRects(uint32_t from, uint32_t to) {
        if (useSpans_)
            spans_->CollectRects(map_, from, to, rects_);
        else if (runs_)
            runs_->CollectRects(from, to, rects_);
        else
            map_.CollectRects(from, to, rects_);
    }

    void Copy(uint32_t from, uint32_t to, std::vector<DrawOp>& ops) {
        rects_.clear();
        CollectRects(from, to);
        AppendCopies(DrawSource::Image, rects_, ops);
    }

    RevealMap map_;
    std::optional<RevealSpans> spans_;  // kept with the map
    bool useSpans_ = false;             // for this pass
    std::optional<RevealRuns> runs_;    // made for a pass of many steps; the map then goes unless spans use it
    uint32_t wandSize_;
    std::vector<Rect> rects_;
    std::vector<RowRun> spanRuns_;
};

// The source-image effects: every step paints the whole frame of its moment
// (only the pixels that are not transparent).
class TransformPlayer final : public EffectPlayer {
public:
    TransformPlayer(const TransformVariant& variant, PixelImage image, const PlayOptions& options)
        : EffectPlayer(std::move(image)), variant_(variant), frame_(image_.Width(), image_.Height()) {
        units_ = uint32_t(std::max({image_.Width(), image_.Height(), 1}));
        if (options.transparentColor) {
            RevealMap opaque(image_.Width(), image_.Height());  // every key 0: the whole image at once
            opaque.Seal(&image_, options.transparentColor);
            opaque.CollectRects(0, 1, paintedRects_);
        } else {
            paintedRects_.push_back(WholeOf(image_));
        }
    }

    const PixelImage& Frame() const override { return frame_; }
    bool NeedsWholeImage() const override { return true; }

    void Advance(uint32_t from, uint32_t to, std::vector<DrawOp>& ops) override {
        if (to <= from) return;
        const uint32_t strength = TransformStrength(to, units_);
        if (strength > 0) RenderTransform(variant_, strength, image_, frame_);
        AppendCopies(strength > 0 ? DrawSource::Frame : DrawSource::Image, paintedRects_, ops);
    }

private:
    TransformVariant variant_;
    PixelImage frame_;
    std::vector<Rect> paintedRects_;
};

// Slides move the image in: at progress p each band shows the p pixels of
// the image nearest its far edge, next to the side it comes from.
class SlidePlayer final : public EffectPlayer {
public:
    SlidePlayer(const SlideVariant& variant, PixelImage image)
        : EffectPlayer(std::move(image)), variant_(variant) {
        units_ = uint32_t(std::max(Horizontal() ? image_.Width() : image_.Height(), 1));
    }

    void Advance(uint32_t from, uint32_t to, std::vector<DrawOp>& ops) override {
        if (to <= from) return;
        const int32_t travelled = int32_t(std::min(to, units_));
        const int32_t across = Horizontal() ? image_.Height() : image_.Width();
        const int64_t bands = std::max<uint32_t>(variant_.bandCount, 1);
        for (int64_t band = 0; band < bands; ++band) {
            const int32_t first = int32_t((band * across + bands - 1) / bands);
            const int32_t end = int32_t(((band + 1) * across + bands - 1) / bands);
            if (first >= end) continue;
            const bool fromStart = band % 2 == 0;  // odd bands come from the opposite side
            ops.push_back(BandOp(first, end, travelled, fromStart));
        }
    }

private:
    bool Horizontal() const {
        return variant_.direction == Sweep::LeftToRight || variant_.direction == Sweep::RightToLeft;
    }

    // The band's part of the image that has come in, and where it is now.
    DrawOp BandOp(int32_t first, int32_t end, int32_t travelled, bool fromStart) const {
        const int32_t extent = int32_t(units_);
        const bool fromLeftOrTop = (variant_.direction == Sweep::LeftToRight ||
                                    variant_.direction == Sweep::TopToBottom) == fromStart;
        // Along the motion: where the part lies on the destination and in the image.
        const int32_t targetStart = fromLeftOrTop ? 0 : extent - travelled;
        const int32_t sourceStart = fromLeftOrTop ? extent - travelled : 0;
        if (Horizontal())
            return {DrawSource::Image, {targetStart, first, targetStart + travelled, end},
                    {sourceStart, first, sourceStart + travelled, end}};
        return {DrawSource::Image, {first, targetStart, end, targetStart + travelled},
                {first, sourceStart, end, sourceStart + travelled}};
    }

    SlideVariant variant_;
};

}  // namespace

std::unique_ptr<EffectPlayer> CreateEffectPlayer(const EffectRef& effect, PixelImage image,
                                                 const PlayOptions& options) {
    const EffectVariant variant = DecodeVariant(effect);
    if (const auto* transform = std::get_if<TransformVariant>(&variant))
        return std::make_unique<TransformPlayer>(*transform, std::move(image), options);
    // A moving image would paint over the transparent pixels on its way, so
    // with transparency a slide reveals each pixel where the image comes to
    // rest instead.
    if (const auto* slide = std::get_if<SlideVariant>(&variant); slide && !options.transparentColor)
        return std::make_unique<SlidePlayer>(*slide, std::move(image));
    const uint32_t wandSize = IsWandEffectCode(effect.code) ? options.wandSize : 0;
    return std::make_unique<RevealPlayer>(variant, std::move(image), options, wandSize);
}

}  // namespace qv::effects
