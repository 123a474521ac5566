/*
 * Holds one toolkit bitmap, allocated and filled in one step and released on destruction or before
 * the next creation.
 */
#include "qv/framework/bitmap.h"

#include "qvtoolkit.h"

CQVBitmap::CQVBitmap() : m_bitmap{} {}

CQVBitmap::~CQVBitmap() { Free(); }

bool CQVBitmap::CreateEmptyBitmap(uint16_t bitsPerPixel, int32_t width, int32_t height, uint32_t colorOrder,
                                  uint32_t fillColor) {
    Free();
    if (Q_AllocateBitmap(&m_bitmap, sizeof m_bitmap, 1, width, height, bitsPerPixel, int32_t(colorOrder), nullptr, 1,
                         nullptr, 0) != QV_SUCCESS)
        return false;
    if (Q_FillBitmap(&m_bitmap, fillColor) != QV_SUCCESS) {
        // An allocated but unfilled bitmap is not kept when creation fails.
        Free();
        return false;
    }
    return true;
}

void CQVBitmap::Free() {
    // Creation and destructor call this even with nothing allocated.
    if (IsAllocated()) Q_FreeBitmap(&m_bitmap);
}
