// The GDI objects a Windows process holds, counted in a way that also works
// under Wine, whose GetGuiResources always answers 0: every index of the
// process's GDI handle table is asked for its object type. Wine takes a
// handle value by its table index alone (the upper word 0); Windows wants
// the upper word too, but keeps the count that GetGuiResources reports.
#pragma once
#if defined(_WIN32)
#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace qv::testing {

// Live GDI objects whose type GetObjectType gives (OBJ_FONT, ...), or of
// every type for 0, found by probing the handle table's 65536 indices.
inline size_t ProbedGdiObjectCount(DWORD type = 0) {
    size_t count = 0;
    for (uintptr_t index = 1; index <= 0xFFFF; ++index) {
        const DWORD found = ::GetObjectType(reinterpret_cast<HGDIOBJ>(index));
        if (found != 0 && (type == 0 || found == type)) ++count;
    }
    return count;
}

// The process's GDI objects: the system's own count where it keeps one,
// else the probed count.
inline size_t LiveGdiObjectCount() {
    const DWORD reported = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    return reported != 0 ? size_t(reported) : ProbedGdiObjectCount();
}

}  // namespace qv::testing
#endif
