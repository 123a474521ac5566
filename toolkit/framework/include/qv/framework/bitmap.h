// CQVBitmap: a toolkit bitmap owned by the object; its image is freed with it.
#pragma once
#include <cstdint>

#include "qvdlgefx14n.h"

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
