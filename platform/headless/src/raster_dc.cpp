/*
 * Draws in software on a bottom-up pixel buffer that a context owns, borrows from an image or
 * shares with another context. Drawing calls look up the selected pen or brush in the GDI object
 * table, cut their area down to the surface and the clipping, and end in Store, the one place that
 * writes surface pixels. Reading goes through Load in the same way. Neither checks bounds, so
 * callers must do so first. A set of live contexts, guarded by a mutex, lets pointers from outside
 * be checked before use.
 */
#include "raster_dc.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <unordered_set>

namespace qv::headless {
namespace {

// Own buffers larger than this are refused rather than allocated.
constexpr int64_t kMaxOwnPixels = int64_t(1) << 25;

// The constructor adds each context and the destructor removes it. Only addresses are held, so the
// set keeps nothing alive.
struct LiveContexts {
    std::mutex mutex;
    std::unordered_set<const DrawContext*> contexts;
};

LiveContexts& Live() {
    static LiveContexts live;
    return live;
}

std::atomic<uint64_t> gNextSerial{1};

bool IsSupportedDepth(int32_t bitsPerPixel) { return bitsPerPixel == 24 || bitsPerPixel == 32; }

// The sum is done in 64 bits so that a large width cannot wrap before it is compared with a
// stride. Five pixels at 24 bits need 15 bytes, without row padding.
int64_t RowBytes(int32_t width, int32_t bitsPerPixel) { return int64_t(width) * (bitsPerPixel / 8); }

// GDI's 8 x 8 hatch patterns, one byte per row from the top, the high bit
// leftmost; set bits are drawn in the brush's colour, the others in the
// background colour.
constexpr int kHatchStyleCount = 6;
constexpr uint8_t kHatchPatterns[kHatchStyleCount][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

// The interface has no SetBkColor: every context keeps GDI's default
// background colour.
constexpr ColorRef kBackgroundColor = 0xFFFFFF;

// The pattern is aligned to the context's origin (brush origin 0, 0).
ColorRef HatchColorAt(int32_t x, int32_t y, const GdiObjectInfo& brush) {
    // Masking with 7 repeats the pattern every 8 pixels, for negative coordinates too. In the
    // vertical pattern each row is 0x08, which equals 0x80 >> 4, so columns 4, 12, 20 and so on
    // take the brush's colour. The style must be a valid index: FillWithBrush sends negative ones
    // elsewhere.
    const uint8_t row = kHatchPatterns[brush.hatchStyle][y & 7];
    return (row & (0x80 >> (x & 7))) ? brush.color : kBackgroundColor;
}

// The span [c - lo, c + hi] that a pen of the given width covers around a
// path coordinate c.
struct PenSpan {
    int32_t lo;
    int32_t hi;
};
// The two sides and the path pixel add up to the width. Width 3 gives lo 1 and hi 1; width 2 gives
// lo 1 and hi 0, so the odd pixel of an even width falls to the left and above.
PenSpan SpanOf(int width) {
    const int32_t w = std::max(width, 1);
    return {w / 2, w - 1 - w / 2};
}

}  // namespace

std::unique_ptr<RasterDC> RasterDC::CreateOwn(int32_t width, int32_t height) {
    // The product is taken in 64 bits so that two large sides cannot wrap round to a small number
    // and pass. The limit of 2^25 pixels comes to 128 MiB at 4 bytes each.
    if (width < 0 || height < 0 || int64_t(width) * height > kMaxOwnPixels) return nullptr;
    const int32_t stride = width * 4;
    std::vector<uint8_t> pixels(size_t(stride) * size_t(height), 0);
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 0xFF;  // white
    // The address is taken before the vector is moved into the context. Moving a vector hands over
    // its buffer, so bits still points at the pixels afterwards.
    uint8_t* bits = pixels.data();
    return std::unique_ptr<RasterDC>(new RasterDC(width, height, 32, stride, bits, std::move(pixels)));
}

std::unique_ptr<RasterDC> RasterDC::CreateSharing(std::shared_ptr<RasterDC> surface) {
    if (!surface) return nullptr;
    std::unique_ptr<RasterDC> dc(new RasterDC(surface->width_, surface->height_, surface->bytesPerPixel_ * 8,
                                              surface->stride_, surface->bits_, {}));
    // The new context copies the size, layout and pixel address, but has its own selection,
    // clipping and position. Holding the surface here is what keeps that address valid.
    dc->sharedSurface_ = std::move(surface);
    return dc;
}

std::unique_ptr<RasterDC> RasterDC::CreateOver(int32_t width, int32_t height, int32_t bitsPerPixel,
                                               int32_t stride, uint8_t* bits) {
    if (!bits || width < 0 || height < 0 || !IsSupportedDepth(bitsPerPixel)) return nullptr;
    // A stride may exceed the row's bytes, as with padded rows: 5 pixels at 24 bits need 15, and
    // 16 is accepted. A negative stride is refused, so the buffer is taken as bottom-up
    // throughout.
    if (stride < RowBytes(width, bitsPerPixel)) return nullptr;
    return std::unique_ptr<RasterDC>(new RasterDC(width, height, bitsPerPixel, stride, bits, {}));
}

RasterDC::RasterDC(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t stride, uint8_t* bits,
                   std::vector<uint8_t> ownPixels)
    : width_(width),
      height_(height),
      bytesPerPixel_(bitsPerPixel / 8),
      stride_(stride),
      bits_(bits),
      ownPixels_(std::move(ownPixels)),
      serial_(gNextSerial++) {
    std::lock_guard<std::mutex> lock(Live().mutex);
    Live().contexts.insert(this);
}

// The context leaves the live set first, so FromContext stops finding it before its state is taken
// apart. The inner block releases the lock before the object table is called.
RasterDC::~RasterDC() {
    {
        std::lock_guard<std::mutex> lock(Live().mutex);
        Live().contexts.erase(this);
    }
    NoteDeselected(pen_);
    NoteDeselected(brush_);
    NoteDeselected(palette_);
}

// The pointer is only compared until it is found. The downcast is then valid because nothing but
// the RasterDC constructor adds to the set. The lock ends with the lookup, so the caller must see
// to it that the context is not destroyed while the result is in use.
RasterDC* RasterDC::FromContext(const DrawContext* dc) {
    std::lock_guard<std::mutex> lock(Live().mutex);
    if (!Live().contexts.count(dc)) return nullptr;
    return static_cast<RasterDC*>(const_cast<DrawContext*>(dc));
}

size_t RasterDC::LiveCount() {
    std::lock_guard<std::mutex> lock(Live().mutex);
    return Live().contexts.size();
}

// Going through Reselect, rather than assigning the fields, lets the object table know that the
// old objects are no longer selected here. The palette flag, realize count and backend ownership
// are not reset.
void RasterDC::ResetState() {
    Reselect(pen_, Stock::BlackPen);
    Reselect(brush_, Stock::WhiteBrush);
    Reselect(palette_, Stock::DefaultPalette);
    clip_.reset();
    position_ = {};
}

// ---- objects ---------------------------------------------------------------

GdiObject RasterDC::CreateSolidBrush(ColorRef color) {
    GdiObjectInfo info;
    info.kind = ObjectKind::Brush;
    // Only the three colour bytes are kept; whatever the top byte of a ColorRef carries is
    // dropped.
    info.color = color & 0xFFFFFF;
    info.maker = serial_;
    return CreateGdiObject(std::move(info));
}

GdiObject RasterDC::CreatePen(ColorRef color, int width) {
    GdiObjectInfo info;
    info.kind = ObjectKind::Pen;
    info.color = color & 0xFFFFFF;
    info.width = std::max(width, 1);  // GDI draws width 0 as one pixel
    info.maker = serial_;
    return CreateGdiObject(std::move(info));
}

GdiObject RasterDC::CreateHatchBrush(int hatchStyle, ColorRef color) {
    if (hatchStyle < 0 || hatchStyle >= kHatchStyleCount) return 0;  // no such style: no brush
    GdiObjectInfo info;
    info.kind = ObjectKind::Brush;
    info.color = color & 0xFFFFFF;
    info.hatchStyle = hatchStyle;
    info.maker = serial_;
    return CreateGdiObject(std::move(info));
}

// The new object is noted before the old one is released. If both are the same object, it is thus
// not left unselected in between, which matters because selection is what keeps an object in the
// table.
GdiObject RasterDC::Reselect(GdiObject& slot, GdiObject object) {
    const GdiObject previous = slot;
    NoteSelected(object);
    slot = object;
    NoteDeselected(previous);
    return previous;
}

GdiObject RasterDC::SelectObject(GdiObject object) {
    // An unknown object returns 0 and leaves the selection as it was. Otherwise the kind decides
    // which slot is changed, and the result is the object that was in that slot.
    const auto info = FindGdiObject(object);
    if (!info) return 0;
    switch (info->kind) {
    case ObjectKind::Brush: return Reselect(brush_, object);
    case ObjectKind::Pen: return Reselect(pen_, object);
    case ObjectKind::Region:
        // As GDI: selecting a region sets a copy of it as the clipping; no
        // object is replaced, so there is nothing to hand back.
        clip_ = info->region;
        return 0;
    case ObjectKind::Palette: return 0;  // palettes go through SelectPalette only
    }
    return 0;
}

GdiObjectInfo RasterDC::SelectedInfo(GdiObject object) const {
    // Selected objects stay in the table until deselected, so this finds them.
    return FindGdiObject(object).value_or(GdiObjectInfo{});
}

// ---- regions and palettes --------------------------------------------------

GdiObject RasterDC::CreateRectRegion(const Rect& rect) {
    GdiObjectInfo info;
    info.kind = ObjectKind::Region;
    info.region = Region(rect);
    info.maker = serial_;
    return CreateGdiObject(std::move(info));
}

void RasterDC::CombineRegionDiff(GdiObject dest, GdiObject a, GdiObject b) {
    // The difference is complete before dest is replaced, so dest may be the same region as a or
    // b. If either operand is missing or is not a region, dest stays unchanged.
    const auto first = FindGdiObject(a);
    const auto second = FindGdiObject(b);
    if (!first || !second || first->kind != ObjectKind::Region || second->kind != ObjectKind::Region) return;
    ReplaceRegion(dest, first->region.Minus(second->region));
}

void RasterDC::SelectClipRegion(GdiObject region) {
    // Zero lifts the clipping altogether. An empty region is different: clip_ is then set but
    // contains no point, so nothing can be drawn.
    if (region == 0) {
        clip_.reset();
        return;
    }
    // The context keeps a copy, so the caller may delete the region at once.
    const auto info = FindGdiObject(region);
    // An unknown object, or one of another kind, leaves the current clipping in place.
    if (info && info->kind == ObjectKind::Region) clip_ = info->region;
}

GdiObject RasterDC::CreateHalftonePalette() {
    GdiObjectInfo info;
    info.kind = ObjectKind::Palette;
    info.maker = serial_;
    return CreateGdiObject(std::move(info));
}

GdiObject RasterDC::SelectPalette(GdiObject palette, bool /*forceBackground*/) {
    if (!IsGdiObjectOfKind(palette, ObjectKind::Palette)) return 0;
    return Reselect(palette_, palette);
}

// ---- pixels ----------------------------------------------------------------

bool RasterDC::IsDrawable(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return !clip_ || clip_->Contains(x, y);
}

void RasterDC::Store(int32_t x, int32_t y, ColorRef color) {
    // Coordinates count rows from the top while the buffer starts with the bottom row, hence the
    // flip. With height 10, stride 40 and 4 bytes per pixel, pixel (2, 0) lies at 9 * 40 + 8 =
    // 368.
    uint8_t* pixel = bits_ + int64_t(height_ - 1 - y) * stride_ + int64_t(x) * bytesPerPixel_;
    pixel[0] = BlueOf(color);
    pixel[1] = GreenOf(color);
    pixel[2] = RedOf(color);
    // At 24 bits this byte would be the blue of the next pixel, so only 32-bit surfaces have it
    // cleared.
    if (bytesPerPixel_ == 4) pixel[3] = 0;
}

ColorRef RasterDC::Load(int32_t x, int32_t y) const {
    const uint8_t* pixel = bits_ + int64_t(height_ - 1 - y) * stride_ + int64_t(x) * bytesPerPixel_;
    return Rgb(pixel[2], pixel[1], pixel[0]);
}

// The rectangles returned are non-empty and lie wholly on the surface, so the fill loops can call
// Store without testing each pixel.
std::vector<Rect> RasterDC::DrawableParts(const Rect& area) const {
    const Rect inside = Intersect(area, Rect{0, 0, width_, height_});
    if (inside.IsEmpty()) return {};
    if (!clip_) return {inside};
    std::vector<Rect> parts;
    for (const Rect& part : clip_->Rects()) {
        const Rect target = Intersect(inside, part);
        if (!target.IsEmpty()) parts.push_back(target);
    }
    return parts;
}

void RasterDC::FillArea(const Rect& area, ColorRef color) {
    for (const Rect& part : DrawableParts(area))
        for (int32_t y = part.top; y < part.bottom; ++y)
            for (int32_t x = part.left; x < part.right; ++x) Store(x, y, color);
}

void RasterDC::FillWithBrush(const Rect& area, const GdiObjectInfo& brush) {
    // A negative style marks a solid brush; CreateHatchBrush stores only 0 to 5.
    if (brush.hatchStyle < 0) {
        FillArea(area, brush.color);
        return;
    }
    for (const Rect& part : DrawableParts(area))
        for (int32_t y = part.top; y < part.bottom; ++y)
            for (int32_t x = part.left; x < part.right; ++x) Store(x, y, HatchColorAt(x, y, brush));
}

bool RasterDC::ReadImageTopDown(const Rect& source, std::vector<uint8_t>& pixels) {
    if (source.IsEmpty()) return false;
    // The zero fill stands for the parts of source that lie off the surface, which the loops skip.
    // Clipping plays no part in reading.
    pixels.assign(size_t(source.Width()) * size_t(source.Height()) * 4, 0);
    for (int32_t y = std::max(source.top, 0); y < std::min(source.bottom, height_); ++y)
        for (int32_t x = std::max(source.left, 0); x < std::min(source.right, width_); ++x) {
            const ColorRef color = Load(x, y);
            // Output positions count from the corner of source, not of the surface. If source.left
            // is -2, surface column 0 lands in output column 2.
            uint8_t* out = &pixels[(size_t(y - source.top) * size_t(source.Width()) + size_t(x - source.left)) * 4];
            out[0] = BlueOf(color);
            out[1] = GreenOf(color);
            out[2] = RedOf(color);
        }
    return true;
}

bool RasterDC::SurfaceSize(int32_t& width, int32_t& height) {
    width = width_;
    height = height_;
    return true;
}

// Unlike the functions that read whole images, this respects the clipping: a pixel outside it
// gives kInvalidColor even when it is on the surface.
ColorRef RasterDC::GetPixel(int32_t x, int32_t y) { return IsDrawable(x, y) ? Load(x, y) : kInvalidColor; }

// The caller's buffer must hold width * height * 4 bytes, as rows are packed without padding.
// Pixels off the surface are written as zero rather than skipped, so the whole buffer gets defined
// content.
bool RasterDC::ReadImageBottomUp(const Rect& area, uint8_t* bits) {
    if (!bits || area.IsEmpty()) return false;
    const int64_t width = int64_t(area.right) - area.left, height = int64_t(area.bottom) - area.top;
    for (int64_t row = 0; row < height; ++row) {
        uint8_t* out = bits + (height - 1 - row) * width * 4;  // bottom-up
        const int64_t y = area.top + row;
        for (int64_t column = 0; column < width; ++column, out += 4) {
            const int64_t x = area.left + column;
            const bool onSurface = x >= 0 && y >= 0 && x < width_ && y < height_;
            const ColorRef color = onSurface ? Load(int32_t(x), int32_t(y)) : 0;
            out[0] = BlueOf(color);
            out[1] = GreenOf(color);
            out[2] = RedOf(color);
            out[3] = 0;
        }
    }
    return true;
}

void RasterDC::SetPixel(int32_t x, int32_t y, ColorRef color) {
    if (IsDrawable(x, y)) Store(x, y, color);
}

// A 32-bit surface without clipping: the rows are the context's own.
bool RasterDC::DirectPixels(const Rect& area, SurfacePixels& pixels) {
    // Writing through the raw pointer would bypass clip_, so a clipped context refuses, even if
    // the clipping covers the whole area.
    if (bytesPerPixel_ != 4 || clip_ || area.IsEmpty()) return false;
    if (area.left < 0 || area.top < 0 || area.right > width_ || area.bottom > height_) return false;
    // The first row handed out is the area's top one, and the negative stride leads down the
    // picture towards lower addresses. With height 10, stride 40 and an area starting at (1, 2),
    // first is bits + 7 * 40 + 4 = 284, and the next row starts at 244.
    pixels.first = bits_ + int64_t(height_ - 1 - area.top) * stride_ + int64_t(area.left) * 4;
    pixels.stride = -ptrdiff_t(stride_);
    return true;
}

// ---- drawing ---------------------------------------------------------------

void RasterDC::StampPen(int32_t x, int32_t y, const GdiObjectInfo& pen) {
    const PenSpan span = SpanOf(pen.width);
    // The span includes both ends while a Rect excludes right and bottom, hence the + 1. A pen of
    // width 3 at (5, 5) fills columns and rows 4 to 6.
    FillArea({x - span.lo, y - span.lo, x + span.hi + 1, y + span.hi + 1}, pen.color);
}

void RasterDC::DrawOutline(const Rect& rect, const GdiObjectInfo& pen) {
    // The path runs through the outermost pixels inside the rectangle:
    // columns left and right - 1, rows top and bottom - 1.
    const PenSpan span = SpanOf(pen.width);
    // For columns 10 to 19 (left 10, right 20) and width 3, this gives left 9, right 21 and
    // thickness 3. The side bands then cover columns 9 to 11 and 18 to 20, centred on 10 and 19.
    const int32_t left = rect.left - span.lo, right = rect.right - 1 + span.hi + 1;
    const int32_t top = rect.top - span.lo, bottom = rect.bottom - 1 + span.hi + 1;
    const int32_t thickness = span.lo + span.hi + 1;
    // The four bands overlap at the corners, which does no harm because they store the same plain
    // colour.
    FillArea({left, top, right, top + thickness}, pen.color);
    FillArea({left, bottom - thickness, right, bottom}, pen.color);
    FillArea({left, top, left + thickness, bottom}, pen.color);
    FillArea({right - thickness, top, right, bottom}, pen.color);
}

void RasterDC::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // The corners may come in either order, so they are sorted first; a rectangle without width or
    // height draws nothing.
    const Rect rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    if (rect.IsEmpty()) return;
    const GdiObjectInfo pen = SelectedInfo(pen_);
    const GdiObjectInfo brush = SelectedInfo(brush_);
    if (pen.nullPen) {
        // Without a pen GDI leaves out the last column and row.
        FillWithBrush({rect.left, rect.top, rect.right - 1, rect.bottom - 1}, brush);
        return;
    }
    // The fill comes first because it covers the outline's pixels too, and the pen must end up on
    // top.
    FillWithBrush(rect, brush);
    DrawOutline(rect, pen);
}

// As GDI: every other pixel along the outline inverted, on a checkerboard
// fixed to the surface.
void RasterDC::DrawFocusRect(const Rect& rect) {
    if (rect.IsEmpty()) return;
    const auto invert = [this](int32_t x, int32_t y) {
        // Inverting is its own undo: drawing the same rectangle a second time, under the same
        // clipping, brings the colours back.
        if ((x + y) % 2 == 0 && IsDrawable(x, y)) Store(x, y, Load(x, y) ^ 0xFFFFFF);
    };
    for (int32_t x = rect.left; x < rect.right; ++x) {
        invert(x, rect.top);
        // In a rectangle one row high, top and bottom are the same row, and a second inversion
        // would cancel the first. The test on the width below does the same for a single column.
        if (rect.bottom - 1 > rect.top) invert(x, rect.bottom - 1);
    }
    // The corners belong to the rows already done, so the sides start one row below the top and
    // stop one above the bottom.
    for (int32_t y = rect.top + 1; y < rect.bottom - 1; ++y) {
        invert(rect.left, y);
        if (rect.right - 1 > rect.left) invert(rect.right - 1, y);
    }
}

void RasterDC::FillRect(const Rect& rect, GdiObject brush) {
    const auto info = FindGdiObject(brush);
    // The brush is used directly and need not be selected; anything that is not a brush draws
    // nothing.
    if (!info || info->kind != ObjectKind::Brush) return;
    FillWithBrush(rect, *info);
}

void RasterDC::LineTo(int32_t x, int32_t y) {
    const Point from = position_;
    // The position moves even when the null pen draws nothing, so a following LineTo starts from
    // the right place.
    position_ = {x, y};
    const GdiObjectInfo pen = SelectedInfo(pen_);
    if (pen.nullPen) return;
    // Bresenham from the current position; the end point is left out, as GDI.
    const int64_t dx = std::llabs(int64_t(x) - from.x), dy = -std::llabs(int64_t(y) - from.y);
    const int32_t stepX = from.x < x ? 1 : -1, stepY = from.y < y ? 1 : -1;
    int64_t error = dx + dy;
    Point p = from;
    while (!(p.x == x && p.y == y)) {
        StampPen(p.x, p.y, pen);
        // Both tests must see the same value, taken before either step changes error; when both
        // hold, the line moves diagonally.
        const int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            p.y += stepY;
        }
    }
}

void RasterDC::StretchImage(const Rect& dest, int32_t width, int32_t height, int32_t bitsPerPixel,
                            int32_t stride, const uint8_t* bits) {
    StretchImagePart(dest, Rect{0, 0, width, height}, width, height, bitsPerPixel, stride, bits);
}

void RasterDC::StretchImagePart(const Rect& dest, const Rect& sourceRect, int32_t width, int32_t height,
                                int32_t bitsPerPixel, int32_t stride, const uint8_t* bits) {
    if (!bits || width <= 0 || height <= 0 || !IsSupportedDepth(bitsPerPixel)) return;
    // Refusing an empty dest also keeps the divisions below from dividing by zero.
    if (stride < RowBytes(width, bitsPerPixel) || dest.IsEmpty() || sourceRect.IsEmpty()) return;
    const int32_t sourceBytes = bitsPerPixel / 8;
    // The loops run only over the part on the surface, but the scaling still counts from dest's
    // own corner, so an image hanging over the edge is cut off rather than squeezed.
    const Rect visible = Intersect(dest, Rect{0, 0, width_, height_});
    const int64_t destWidth = int64_t(dest.right) - dest.left, destHeight = int64_t(dest.bottom) - dest.top;
    const int64_t sourceWidth = int64_t(sourceRect.right) - sourceRect.left;
    const int64_t sourceHeight = int64_t(sourceRect.bottom) - sourceRect.top;
    // Nearest neighbour: destination pixel i takes source pixel
    // sourceStart + i * sourceSize / destSize. Destination pixels whose
    // source lies outside the image are left alone, as GDI clips the source
    // to the bitmap.
    for (int32_t y = visible.top; y < visible.bottom; ++y) {
        // A source 2 pixels high drawn 4 high takes rows 0, 0, 1 and 1. The product is formed in
        // 64 bits and before the division, since dividing first would lose the fraction.
        const int64_t sourceY = sourceRect.top + (int64_t(y) - dest.top) * sourceHeight / destHeight;
        if (sourceY < 0 || sourceY >= height) continue;
        const uint8_t* row = bits + (height - 1 - sourceY) * stride;  // bottom-up rows
        for (int32_t x = visible.left; x < visible.right; ++x) {
            // Clipping is tested for each pixel here, because Store does not look at it.
            if (clip_ && !clip_->Contains(x, y)) continue;
            const int64_t sourceX = sourceRect.left + (int64_t(x) - dest.left) * sourceWidth / destWidth;
            if (sourceX < 0 || sourceX >= width) continue;
            const uint8_t* pixel = row + sourceX * sourceBytes;
            Store(x, y, Rgb(pixel[2], pixel[1], pixel[0]));
        }
    }
}

}  // namespace qv::headless
