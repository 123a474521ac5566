// The reveal engine shared by the painters that reveal a source.
#include "reveal_painter.h"

#include <memory>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <chrono>
#include <thread>
#endif

#include "qvtoolkit.h"

namespace {

using qv::effects::DrawOp;
using qv::effects::DrawSource;
using qv::effects::EffectPlayer;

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

// Draws the steps' pieces on the context at the destination's position.
// The wand brush is made on first use and deleted with the painter.
class StepPainter {
public:
    StepPainter(qv::DrawContext& dc, const qv::Rect& destination, const EffectPlayer& player,
                qv::ColorRef wandColor)
        : dc_(dc), destination_(destination), player_(player), wandColor_(wandColor) {}
    ~StepPainter() {
        if (wandBrush_) dc_.DeleteObject(wandBrush_);
    }
    StepPainter(const StepPainter&) = delete;
    StepPainter& operator=(const StepPainter&) = delete;

    void Paint(const std::vector<DrawOp>& ops) {
        for (const DrawOp& op : ops) {
            qv::Rect target = op.target;
            target.Offset(destination_.left, destination_.top);
            if (op.from == DrawSource::Wand) {
                dc_.FillRect(target, WandBrush());
                continue;
            }
            const qv::effects::PixelImage& image = op.from == DrawSource::Frame ? player_.Frame() : player_.Image();
            dc_.StretchImagePart(target, op.source, image.Width(), image.Height(),
                                 qv::effects::PixelImage::kBitsPerPixel, image.Stride(), image.Bits());
        }
    }

private:
    qv::GdiObject WandBrush() {
        if (!wandBrush_) wandBrush_ = dc_.CreateSolidBrush(wandColor_);
        return wandBrush_;
    }

    qv::DrawContext& dc_;
    qv::Rect destination_;
    const EffectPlayer& player_;
    qv::ColorRef wandColor_;
    qv::GdiObject wandBrush_ = 0;
};

// Plays the pass's steps; QV_SUCCESS, or QV_EFX_STOPPED when the status
// callback asked to stop.
int32_t PlayPass(StepPainter& painter, EffectPlayer& player, uint32_t pass, uint32_t passes, uint32_t grain,
                 uint32_t delay) {
    const qv::effects::ProgressRange share = qv::effects::PassShare(player.Units(), pass, passes);
    const qv::effects::StepSchedule steps(share, grain);
    std::vector<DrawOp> ops;
    uint32_t reached = share.from;
    for (uint32_t step = 0; step < steps.Count(); ++step) {
        const uint32_t next = steps.EndOf(step);
        ops.clear();
        player.Advance(reached, next, ops);
        painter.Paint(ops);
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

int32_t PlayRevealPass(qv::DrawContext& dc, const qv::Rect& area, const EffectRef& effect, PixelImage source,
                       const PlayOptions& options, qv::ColorRef wandColor, uint32_t grain, uint32_t delay,
                       uint32_t pass, uint32_t passes) {
    const std::unique_ptr<EffectPlayer> player = CreateEffectPlayer(effect, std::move(source), options);
    StepPainter painter(dc, area, *player, wandColor);
    return PlayPass(painter, *player, pass, passes, grain, delay);
}

int32_t PaintRevealCall(QV_HDC dc, const QV_RECT* destination, const RevealArguments& arguments,
                        const std::function<int32_t()>& checkSource,
                        const std::function<PixelImage(int32_t width, int32_t height)>& makeSource) {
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
        return PlayRevealPass(*target.get(), area, *found, makeSource(int32_t(width), int32_t(height)), options,
                              arguments.wandColor & kRgbPart, arguments.grain, arguments.delay, arguments.pass,
                              arguments.passes);
    } catch (const std::bad_alloc&) {
        return QV_ERR_NO_MEMORY;
    }
}

}  // namespace qv::effects
