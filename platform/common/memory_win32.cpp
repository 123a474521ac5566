// IsReadWriteMemory on Windows, for both backends: the headless one built
// for Windows checks the caller's memory as the Win32 one does.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>

#include "qv/platform/system.h"

namespace qv {
namespace {

constexpr DWORD kWritable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

bool IsReadWriteRegion(const MEMORY_BASIC_INFORMATION& region) {
    return region.State == MEM_COMMIT && (region.Protect & kWritable) != 0 &&
           (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) == 0;
}

}  // namespace

// Region by region: VirtualQuery describes the run of pages from the queried
// address that share state and protection, so each region is checked once.
bool IsReadWriteMemory(const void* address, size_t size) {
    if (!address) return false;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(address);
    if (size > UINTPTR_MAX - begin) return false;  // the range wraps around
    const uintptr_t end = begin + size;
    for (uintptr_t at = begin; at < end;) {
        MEMORY_BASIC_INFORMATION region{};
        if (::VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof region) != sizeof region) return false;
        if (!IsReadWriteRegion(region)) return false;
        const uintptr_t regionEnd = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
        if (regionEnd <= at) return false;  // no progress: the top of the address space
        at = regionEnd;
    }
    return true;
}

}  // namespace qv
