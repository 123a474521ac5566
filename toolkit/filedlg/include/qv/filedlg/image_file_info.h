// Releasing what Q_DlgOpenImageFile hands back, as every caller must: the
// bitmap's image if it is still held, then each global memory block of the
// information block (the bitmap handle, the two texts) and the block.
#pragma once
#include "qv/platform/system.h"
#include "qvtoolkit.h"

namespace qv {

inline void ReleaseImageFileInfo(QVIMAGEFILEINFO* info) {
    if (!info) return;
    if (info->bitmap) {
        if (info->bitmap->flags & QVBITMAP_FLAG_ALLOCATED) Q_FreeBitmap(info->bitmap);
        GlobalFreeBlock(info->bitmap);
    }
    GlobalFreeBlock(info->formatName);
    GlobalFreeBlock(info->description);
    GlobalFreeBlock(info);
}

}  // namespace qv
