// CQVBitmap: a toolkit bitmap owned by the object; its image is freed with it.
#pragma once
#include <cstdint>

#include "qvdlgefx14n.h"

// The size an image is displayed at: view perspectives 5 to 8 show it turned
// by 90 degrees, so its width and height are exchanged.
struct DisplayedSize {
    int32_t width;
    int32_t height;
};
inline DisplayedSize DisplayedSizeOf(const QVBITMAPHANDLE& bitmap) {
    const bool turned = bitmap.viewPerspective >= 5 && bitmap.viewPerspective <= 8;
    const int32_t width = int32_t(bitmap.width);
    const int32_t height = int32_t(bitmap.height);
    return turned ? DisplayedSize{height, width} : DisplayedSize{width, height};
}

class CQVBitmap {
public:
    CQVBitmap();
    ~CQVBitmap();
    CQVBitmap(const CQVBitmap&) = delete;
    CQVBitmap& operator=(const CQVBitmap&) = delete;

    // An image of width x height with every pixel in fillColor; any image
    // held before is freed. False (and no image) when it cannot be made.
    bool CreateEmptyBitmap(uint16_t bitsPerPixel, int32_t width, int32_t height, uint32_t colorOrder,
                           uint32_t fillColor);
    void Free();

    bool IsAllocated() const { return (m_bitmap.flags & QVBITMAP_FLAG_ALLOCATED) != 0; }
    QVBITMAPHANDLE* Handle() { return &m_bitmap; }
    const QVBITMAPHANDLE* Handle() const { return &m_bitmap; }

private:
    QVBITMAPHANDLE m_bitmap;
};
