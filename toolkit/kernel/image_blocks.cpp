#include "image_blocks.h"

#include <cstdlib>
#include <memory>
#include <unordered_map>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace qv::kernel {
namespace {

struct FreeMemory {
    void operator()(uint8_t* memory) const { std::free(memory); }
};

struct ImageBlock {
    std::unique_ptr<uint8_t, FreeMemory> memory;
    size_t byteCount = 0;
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

uint8_t* AllocateImageBlock(size_t byteCount) {
    // calloc: large images get zero pages from the system without a pass over them.
    auto* memory = static_cast<uint8_t*>(std::calloc(byteCount, 1));
    if (!memory) return nullptr;
    try {
        ImageBlock block;
        block.memory.reset(memory);
        block.byteCount = byteCount;
        Blocks().emplace(memory, std::move(block));
    } catch (const std::bad_alloc&) {
        return nullptr;  // the block's owner freed the memory on the way out
    }
    return memory;
}

bool IsLiveImageBlock(const uint8_t* block, size_t byteCount) {
    auto found = Blocks().find(block);
    return found != Blocks().end() && !found->second.released && found->second.byteCount >= byteCount;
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
