// The check that the toolkit's other libraries make before reading a
// record's pixels. HoldsImage tells that the record is consistent, but a
// stale copy of a freed record still is, and its memory may be gone from
// the address space (on Windows a freed image's DIB section, or a large
// heap block), so there the pixels are read only where memory is mapped.
#pragma once
#include "qv/kernel/bitmap_record.h"
#include "qv/platform/system.h"

namespace qv::bitmap {

inline bool HoldsReadableImage(const QVBITMAPHANDLE* bitmap) {
#if defined(_WIN32)
    return HoldsImage(bitmap) && qv::IsReadWriteMemory(bitmap->image.bits, LayoutOf(*bitmap).ByteCount());
#else
    // Natively the check reads the process's memory map, which costs more
    // than a preview's paint: only the record is checked.
    return HoldsImage(bitmap);
#endif
}

}  // namespace qv::bitmap
