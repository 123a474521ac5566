#include "image_blocks.h"

#include <unordered_map>
#include <utility>

#include "bitmap_surface.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace qv::kernel {
namespace {

using qv::bitmap::ImageLayout;

// One block's memory, freed with it.
class BlockMemory {
public:
    explicit BlockMemory(const ImageMemory& memory) : memory_(memory) {}
    BlockMemory(BlockMemory&& other) noexcept : memory_(std::exchange(other.memory_, ImageMemory{})) {}
    BlockMemory(const BlockMemory&) = delete;
    BlockMemory& operator=(const BlockMemory&) = delete;
    BlockMemory& operator=(BlockMemory&&) = delete;
    ~BlockMemory() {
        if (memory_.bits) FreeImageMemory(memory_);
    }
    const ImageMemory& Get() const { return memory_; }

private:
    ImageMemory memory_;
};

struct ImageBlock {
    BlockMemory memory;
    ImageLayout layout;
    int drawingContexts = 0;
    bool released = false;  // the bitmap let go; freed with its last context
};

qv::Lock& KernelLock() {
    static qv::Lock lock;
    return lock;
}

using BlockMap = std::unordered_map<const uint8_t*, ImageBlock>;

// Made on first use and kept to the end of the process, for whatever still
// frees an image while the process ends; expects the kernel's lock held.
BlockMap* g_blocks = nullptr;

BlockMap& Blocks() {
    if (!g_blocks) g_blocks = new BlockMap;
    return *g_blocks;
}

#if defined(_WIN32)
// A host that frees the kernel DLL goes on without it: the registry goes
// with the DLL (an unload, reserved null), or every load would leave it.
void NTAPI ReleaseBlocksOnUnload(PVOID, DWORD reason, PVOID reserved) {
    if (reason != DLL_PROCESS_DETACH || reserved != nullptr) return;
    delete g_blocks;
    g_blocks = nullptr;
}
#endif

}  // namespace

#if defined(_WIN32)
extern "C" __attribute__((section(".CRT$XLC"), used))
const PIMAGE_TLS_CALLBACK qvReleaseBlocksOnUnload = ReleaseBlocksOnUnload;
#endif

qv::LockGuard LockKernel() { return qv::LockGuard(KernelLock()); }

uint8_t* AllocateImageBlock(const ImageLayout& layout) {
    const ImageMemory memory = AllocateImageMemory(layout);
    if (!memory.bits) return nullptr;
    try {
        Blocks().emplace(memory.bits, ImageBlock{BlockMemory(memory), layout});
    } catch (const std::bad_alloc&) {
        return nullptr;  // the block's owner freed the memory on the way out
    }
    return memory.bits;
}

bool IsLiveImageBlock(const uint8_t* block, size_t byteCount) {
    auto found = Blocks().find(block);
    return found != Blocks().end() && !found->second.released && found->second.layout.ByteCount() >= byteCount;
}

void* ImageBlockBitmap(const uint8_t* block, const ImageLayout& layout) {
    auto found = Blocks().find(block);
    if (found == Blocks().end() || found->second.released) return nullptr;
    const ImageLayout& own = found->second.layout;
    const bool sameLayout = own.width == layout.width && own.height == layout.height &&
                            own.bitsPerPixel == layout.bitsPerPixel && own.bytesPerLine == layout.bytesPerLine;
    return sameLayout ? found->second.memory.Get().platformBitmap : nullptr;
}

bool ReleaseImageBlock(uint8_t* block) {
    auto found = Blocks().find(block);
    if (found == Blocks().end() || found->second.released) return false;
    if (found->second.drawingContexts > 0)
        found->second.released = true;
    else
        Blocks().erase(found);
    return true;
}

void AttachDrawingContext(uint8_t* block) {
    auto found = Blocks().find(block);
    if (found != Blocks().end()) ++found->second.drawingContexts;
}

void DetachDrawingContext(uint8_t* block) {
    auto found = Blocks().find(block);
    if (found == Blocks().end()) return;
    ImageBlock& image = found->second;
    if (--image.drawingContexts == 0 && image.released) Blocks().erase(found);
}

size_t RegisteredImageBlocks() { return Blocks().size(); }

}  // namespace qv::kernel
