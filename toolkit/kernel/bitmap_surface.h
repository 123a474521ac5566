// The platform part of a bitmap device context: a device context over a
// pixel buffer in the layout of the bitmap's image, bytes B, G, R.
#pragma once
#include <cstdint>
#include <memory>

#include "qv/kernel/bitmap_record.h"
#include "qvtoolkit.h"

namespace qv::kernel {

class BitmapSurface {
public:
    virtual ~BitmapSurface() = default;
    virtual QV_HDC Handle() const = 0;
    // The pixels the context draws into: the image memory passed to
    // CreateBitmapSurface, or a buffer of the surface's own.
    virtual uint8_t* Pixels() = 0;
    // Makes drawing still queued in the platform visible in Pixels().
    virtual void FinishDrawing() = 0;
};

// A surface for an image of the given layout. imageMemory, when not null,
// holds the image in B, G, R order, and the platform may draw into it
// directly; otherwise (or when it cannot) the surface makes its own buffer,
// which the caller fills and reads back. Null when the platform refuses.
std::unique_ptr<BitmapSurface> CreateBitmapSurface(const bitmap::ImageLayout& layout, uint8_t* imageMemory);

}  // namespace qv::kernel
