// Q_EfxPaintBitmap: the bitmap painter's adapter onto a device context. The
// core prepares the displayed image at the destination's size and says, per
// step, which parts of it (or of a transformed frame, or of the wand) to
// draw; here they are copied 1:1 with StretchImagePart or filled with
// FillRect, so that a step costs a few blits of what changed, never a
// redraw pixel by pixel. Between steps the painter waits and reports to the
// kernel's status callback, which may stop it.
#include <memory>
#include <new>
#include <optional>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <chrono>
#include <thread>
#endif

#include "core/displayed_source.h"
#include "core/effect_player.h"
#include "qv/kernel/bitmap_record.h"
#include "qv/platform/draw.h"
#include "qvefx14n.h"

namespace {

using qv::effects::DrawOp;
using qv::effects::DrawSource;
using qv::effects::EffectPlayer;

// Larger destinations are refused: the painter keeps two or three buffers
// of four bytes per destination pixel (the image, the reveal order or a
// transformed frame), 64 MB each at this limit.
constexpr int64_t kMaxPaintExtent = 8192;
constexpr int64_t kMaxPaintPixels = int64_t(1) << 24;

constexpr qv::ColorRef kRgbPart = 0x00FFFFFF;  // a COLORREF's colour without its palette flags

bool IsPaintableSize(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPaintExtent && height <= kMaxPaintExtent &&
           width * height <= kMaxPaintPixels;
}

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

qv::effects::SourcePixels SourceOf(const QVBITMAPHANDLE& bitmap) {
    return {int32_t(bitmap.width),        int32_t(bitmap.height),        int32_t(bitmap.bitsPerPixel),
            int32_t(bitmap.bytesPerLine), bitmap.colorOrder == QV_COLORORDER_RGB, bitmap.viewPerspective,
            bitmap.image.bits};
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

extern "C" int32_t QVDLG_API Q_EfxPaintBitmap(QV_HDC dc, const QVBITMAPHANDLE* bitmap, const void* /*reserved3*/,
                                              const void* /*reserved4*/, const QV_RECT* destination,
                                              const void* /*reserved6*/, uint32_t effect, uint32_t grain,
                                              uint32_t delay, int32_t /*reserved10*/, int32_t /*reserved11*/,
                                              uint32_t pass, uint32_t passes, int32_t transparent,
                                              QVDLG_COLORREF transparentColor, uint32_t wandSize,
                                              QVDLG_COLORREF wandColor, uint32_t rasterOperation) {
    if (!dc || !bitmap || !destination) return QV_ERR_INVALID_ARG;
    if (rasterOperation != QV_SRCCOPY) return QV_ERR_INVALID_ARG;
    const std::optional<qv::effects::EffectRef> found = qv::effects::FindEffect(effect);
    if (!found) return QV_ERR_INVALID_ARG;
    if (pass < 1 || pass > passes) return QV_ERR_INVALID_ARG;
    if (!qv::bitmap::HoldsImage(bitmap)) return QV_ERR_NOT_ALLOCATED;
    if (!qv::bitmap::IsKnownViewPerspective(bitmap->viewPerspective) ||
        !qv::bitmap::IsKnownColorOrder(bitmap->colorOrder))
        return QV_ERR_INVALID_ARG;
    // 64-bit differences: a rectangle from INT32_MIN to INT32_MAX must not
    // wrap round to a small size.
    const int64_t width = int64_t(destination->right) - int64_t(destination->left);
    const int64_t height = int64_t(destination->bottom) - int64_t(destination->top);
    if (!IsPaintableSize(width, height)) return QV_ERR_BAD_SIZE;

    try {
        qv::AttachedDC target(reinterpret_cast<qv::NativeDC>(dc));
        if (!target) return QV_ERR_INVALID_ARG;
        qv::effects::PlayOptions options;
        if (transparent) options.transparentColor = transparentColor & kRgbPart;
        options.wandSize = wandSize;
        const std::unique_ptr<EffectPlayer> player = qv::effects::CreateEffectPlayer(
            *found, qv::effects::StretchToDestination(SourceOf(*bitmap), int32_t(width), int32_t(height)),
            options);
        const qv::Rect area{int32_t(destination->left), int32_t(destination->top), int32_t(destination->right),
                            int32_t(destination->bottom)};
        StepPainter painter(*target.get(), area, *player, wandColor & kRgbPart);
        return PlayPass(painter, *player, pass, passes, grain, delay);
    } catch (const std::bad_alloc&) {
        return QV_ERR_NO_MEMORY;
    }
}
