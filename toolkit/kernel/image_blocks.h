// The image memory the kernel hands out, and the kernel's lock.
//
// Every block is registered, so that a record pointing at memory the kernel
// does not hold (garbage, a stale copy of a freed record) is refused rather
// than freed or followed. A block that a bitmap device context draws into
// outlives Q_FreeBitmap until the last such context is deleted.
#pragma once
#include <cstddef>
#include <cstdint>

#include "qv/platform/threads.h"

namespace qv::bitmap {
struct ImageLayout;
}

namespace qv::kernel {

// Serialises the kernel's process-wide state. The functions below expect it
// to be held.
qv::LockGuard LockKernel();

// A zeroed, registered block for an image of the layout; null when out of
// memory.
uint8_t* AllocateImageBlock(const qv::bitmap::ImageLayout& layout);
// True when block is registered, not yet released and at least byteCount long.
bool IsLiveImageBlock(const uint8_t* block, size_t byteCount);
// The platform's bitmap over a live block's pixels (bitmap_surface.h), when
// the block has one and was made for exactly this layout; else null.
void* ImageBlockBitmap(const uint8_t* block, const qv::bitmap::ImageLayout& layout);
// Releases a live block: frees it now, or when its last device context is
// detached. False when the block is not live (nothing is done).
bool ReleaseImageBlock(uint8_t* block);

// A device context starts or stops drawing into a live block.
void AttachDrawingContext(uint8_t* block);
void DetachDrawingContext(uint8_t* block);

// Blocks still registered (live or waiting for their contexts), for tests.
size_t RegisteredImageBlocks();

}  // namespace qv::kernel
