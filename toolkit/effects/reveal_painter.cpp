// The reveal engine shared by the painters that reveal a source.
#include "reveal_painter.h"

#include <cstring>
#include <memory>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <chrono>
#include <thread>
#endif

#include "qvtoolkit.h"
#include "reveal_setups.h"

namespace {

using qv::effects::DrawOp;
using qv::effects::DrawSource;
using qv::effects::EffectPlayer;
using qv::effects::SourceRows;

constexpr int64_t kMaxPaintExtent = 8192;
constexpr int64_t kMaxPaintPixels = int64_t(1) << 24;

void WaitMilliseconds(uint32_t delay) {
    if (delay == 0) return;
#if defined(_WIN32)
    Sleep(delay);
#else
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
#endif
}

// Calls the kernel's current status callback; true to go on.
bool ReportProgress(int32_t percent) {
    QV_STATUSCALLBACK callback = nullptr;
    void* userData = nullptr;
    Q_GetStatusCallback(&callback, &userData);
    return callback == nullptr || callback(percent, userData) == 1;
}

// A COLORREF as a 32-bit B, G, R, 0 pixel.
uint32_t PixelOf(qv::ColorRef color) {
    return uint32_t(qv::BlueOf(color)) | uint32_t(qv::GreenOf(color)) << 8 | uint32_t(qv::RedOf(color)) << 16;
}

// Draws the steps on the context at the destination's position: straight
// into its pixels where the context allows it (a player then writes its
// own step, or the pieces are copied row by row), through the drawing
// operations elsewhere. The wand brush is made on first use and deleted
// with the painter.
class StepPainter {
public:
    StepPainter(qv::DrawContext& dc, const qv::Rect& destination, EffectPlayer& player, qv::ColorRef wandColor)
        : dc_(dc), destination_(destination), player_(player), wandColor_(wandColor) {
        qv::SurfacePixels surface;
        if (dc_.DirectPixels(destination_, surface)) surface_ = qv::effects::PixelRows{surface.first, surface.stride};
    }
    ~StepPainter() {
        if (wandBrush_) dc_.DeleteObject(wandBrush_);
    }
    StepPainter(const StepPainter&) = delete;
    StepPainter& operator=(const StepPainter&) = delete;

    // True when the steps write the context's pixels: then the image's
    // pixels may come from `source` instead (Play), unless the player needs
    // its whole image.
    bool WritesPixels() const { return surface_.has_value(); }

    // Takes the destination from progress `from` to `to`, the image's
    // pixels read from `source`.
    void Step(uint32_t from, uint32_t to, const SourceRows& source) {
        if (surface_ && player_.AdvanceOnto(from, to, *surface_, source, PixelOf(wandColor_))) return;
        ops_.clear();
        player_.Advance(from, to, ops_);
        if (surface_)
            Write(ops_, source);
        else
            Draw(ops_);
    }

private:
    const qv::effects::PixelImage& ImageOf(const DrawOp& op) const {
        return op.from == DrawSource::Frame ? player_.Frame() : player_.Image();
    }

    void Draw(const std::vector<DrawOp>& ops) {
        for (const DrawOp& op : ops) {
            qv::Rect target = op.target;
            target.Offset(destination_.left, destination_.top);
            if (op.from == DrawSource::Wand) {
                dc_.FillRect(target, WandBrush());
                continue;
            }
            const qv::effects::PixelImage& image = ImageOf(op);
            dc_.StretchImagePart(target, op.source, image.Width(), image.Height(),
                                 qv::effects::PixelImage::kBitsPerPixel, image.Stride(), image.Bits());
        }
    }

    // The pieces copied 1:1 onto the surface; a piece that does not lie
    // within the destination and its image is skipped rather than written
    // out of bounds.
    void Write(const std::vector<DrawOp>& ops, const SourceRows& source) {
        const qv::Rect area{0, 0, destination_.right - destination_.left, destination_.bottom - destination_.top};
        const uint32_t wand = PixelOf(wandColor_);
        for (const DrawOp& op : ops) {
            const qv::Rect& t = op.target;
            if (t.IsEmpty() || t.left < 0 || t.top < 0 || t.right > area.right || t.bottom > area.bottom) continue;
            const size_t rowBytes = size_t(t.right - t.left) * 4;
            if (op.from == DrawSource::Wand) {
                for (int32_t y = t.top; y < t.bottom; ++y) {
                    uint8_t* out = surface_->Row(y) + 4 * ptrdiff_t(t.left);
                    for (int32_t x = t.left; x < t.right; ++x, out += 4) std::memcpy(out, &wand, 4);
                }
                continue;
            }
            const qv::effects::PixelImage& image = ImageOf(op);
            const qv::Rect& s = op.source;
            if (s.right - s.left != t.right - t.left || s.bottom - s.top != t.bottom - t.top || s.left < 0 ||
                s.top < 0 || s.right > image.Width() || s.bottom > image.Height())
                continue;
            if (op.from == DrawSource::Image) {
                for (int32_t y = t.top; y < t.bottom; ++y)
                    source.CopySpan(s.top + (y - t.top), s.left, s.right, surface_->Row(y) + 4 * ptrdiff_t(t.left));
                continue;
            }
            for (int32_t y = t.top; y < t.bottom; ++y)
                std::memcpy(surface_->Row(y) + 4 * ptrdiff_t(t.left), image.Row(s.top + (y - t.top)) + 4 * s.left,
                            rowBytes);
        }
    }

    qv::GdiObject WandBrush() {
        if (!wandBrush_) wandBrush_ = dc_.CreateSolidBrush(wandColor_);
        return wandBrush_;
    }

    qv::DrawContext& dc_;
    qv::Rect destination_;
    EffectPlayer& player_;
    qv::ColorRef wandColor_;
    // The destination's pixels, when the context lets them be written: found
    // once per pass, the context being the pass's for its whole length.
    std::optional<qv::effects::PixelRows> surface_;
    std::vector<DrawOp> ops_;
    qv::GdiObject wandBrush_ = 0;
};

// Plays the pass's steps; QV_SUCCESS, or QV_EFX_STOPPED when the status
// callback asked to stop.
int32_t PlayPass(StepPainter& painter, EffectPlayer& player, const SourceRows& source,
                 qv::effects::ProgressRange share, const qv::effects::StepSchedule& steps, uint32_t delay) {
    uint32_t reached = share.from;
    for (uint32_t step = 0; step < steps.Count(); ++step) {
        const uint32_t next = steps.EndOf(step);
        painter.Step(reached, next, source);
        reached = next;
        WaitMilliseconds(delay);
        if (!ReportProgress(int32_t(uint64_t(reached) * 100 / player.Units()))) return QV_EFX_STOPPED;
    }
    return QV_SUCCESS;
}

}  // namespace

namespace qv::effects {

bool IsPaintableSize(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPaintExtent && height <= kMaxPaintExtent &&
           width * height <= kMaxPaintPixels;
}

int32_t PlayRevealPass(qv::DrawContext& dc, const qv::Rect& area, const EffectRef& effect,
                       const PassSource& source, const PlayOptions& options, qv::ColorRef wandColor,
                       uint32_t grain, uint32_t delay, uint32_t pass, uint32_t passes) {
    const SetupKey key{effect.code, area.right - area.left, area.bottom - area.top,
                       IsWandEffectCode(effect.code) ? options.wandSize : 0, options.transparentColor};
    std::unique_ptr<RevealSetup> setup = TakeRevealSetup(key);
    bool filled = false;
    auto fill = [&](PixelImage& image) {
        source.fill(image);
        filled = true;
    };
    auto setUp = [&](PixelImage image) {
        setup = std::make_unique<RevealSetup>(RevealSetup{key, CreateEffectPlayer(effect, std::move(image), options), {}});
        if (key.transparentColor) setup->hidden = HiddenPixels(setup->player->Image(), *key.transparentColor);
    };
    // The order skips the hidden pixels, so it is made from the pixels, and
    // new hidden pixels need a new order.
    if (setup && key.transparentColor) {
        fill(setup->player->Source());
        if (HiddenPixels(setup->player->Image(), *key.transparentColor) != setup->hidden)
            setUp(std::move(setup->player->Source()));
    }
    if (!setup) {
        PixelImage image(key.width, key.height, Uninitialised{});
        if (key.transparentColor) fill(image);
        setUp(std::move(image));
    }
    int32_t result;
    {
        EffectPlayer& player = *setup->player;
        const ProgressRange share = PassShare(player.Units(), pass, passes);
        const StepSchedule steps(share, grain);
        player.ExpectSteps(steps.Count());
        StepPainter painter(dc, area, player, wandColor);
        // Steps that copy spans onto the context's own pixels read them
        // straight from the caller's rows, converting only what they paint.
        std::optional<SourceRows> rows;
        if (!filled && source.rows && painter.WritesPixels() && !player.NeedsWholeImage() &&
            !player.CopiesShortPieces()) {
            rows.emplace(source.rows(key.width, key.height));
        } else {
            if (!filled) fill(setup->player->Source());
            rows.emplace(setup->player->Image());
        }
        result = PlayPass(painter, player, *rows, share, steps, delay);
    }
    KeepRevealSetup(std::move(setup));
    return result;
}

int32_t PaintRevealCall(QV_HDC dc, const QV_RECT* destination, const RevealArguments& arguments,
                        const std::function<int32_t()>& checkSource, const PassSource& source) {
    if (!dc || !destination) return QV_ERR_INVALID_ARG;
    if (arguments.rasterOperation != QV_SRCCOPY) return QV_ERR_INVALID_ARG;
    const std::optional<EffectRef> found = FindEffect(arguments.effect);
    if (!found) return QV_ERR_INVALID_ARG;
    if (arguments.pass < 1 || arguments.pass > arguments.passes) return QV_ERR_INVALID_ARG;
    if (const int32_t status = checkSource(); status != QV_SUCCESS) return status;
    // 64-bit differences: a rectangle from INT32_MIN to INT32_MAX must not
    // wrap round to a small size.
    const int64_t width = int64_t(destination->right) - int64_t(destination->left);
    const int64_t height = int64_t(destination->bottom) - int64_t(destination->top);
    if (!IsPaintableSize(width, height)) return QV_ERR_BAD_SIZE;

    try {
        qv::AttachedDC target(reinterpret_cast<qv::NativeDC>(dc));
        if (!target) return QV_ERR_INVALID_ARG;
        PlayOptions options;
        if (arguments.transparent) options.transparentColor = arguments.transparentColor & kRgbPart;
        options.wandSize = arguments.wandSize;
        const qv::Rect area{int32_t(destination->left), int32_t(destination->top), int32_t(destination->right),
                            int32_t(destination->bottom)};
        return PlayRevealPass(*target.get(), area, *found, source, options, arguments.wandColor & kRgbPart,
                              arguments.grain, arguments.delay, arguments.pass, arguments.passes);
    } catch (const std::bad_alloc&) {
        return QV_ERR_NO_MEMORY;
    }
}

}  // namespace qv::effects
