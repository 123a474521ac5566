// The platform part of the kernel's images: the memory of an image block,
// and a device context that draws into an image, bytes B, G, R.
#pragma once
#include <cstdint>
#include <memory>

#include "qv/kernel/bitmap_record.h"
#include "qvtoolkit.h"

namespace qv::kernel {

// The memory of one image block: zeroed pixels in the kernel's layout, and
// the platform's bitmap over exactly those pixels when it made one (on
// Win32 a DIB section, which a context selects to draw into the image).
struct ImageMemory {
    uint8_t* bits = nullptr;
    void* platformBitmap = nullptr;
};

// Memory for an image of the layout; bits null when out of memory.
ImageMemory AllocateImageMemory(const bitmap::ImageLayout& layout);
void FreeImageMemory(const ImageMemory& memory);

class BitmapSurface {
public:
    virtual ~BitmapSurface() = default;
    virtual QV_HDC Handle() const = 0;
    // True when the context draws straight into the image passed to
    // CreateBitmapSurface; otherwise it draws into Pixels(), a buffer of
    // the surface's own in the image's layout.
    virtual bool DrawsIntoImage() const = 0;
    virtual uint8_t* Pixels() = 0;
    // Makes drawing still queued in the platform visible in the pixels.
    virtual void FinishDrawing() = 0;
};

// A surface for an image of the given layout. image, when not null, is the
// image's memory in B, G, R order, and the platform may draw into it
// directly: the headless raster always, Win32 through the image's own DIB
// section while no other context holds it. Otherwise the surface makes a
// buffer of its own, which the caller fills and reads back. Null when the
// platform refuses.
std::unique_ptr<BitmapSurface> CreateBitmapSurface(const bitmap::ImageLayout& layout, const ImageMemory* image);

}  // namespace qv::kernel
