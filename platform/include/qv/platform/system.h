// System services the frame needs: memory checks and loading libraries.
#pragma once
#include <cstddef>
#include <cstdint>

#include "qv/platform/geometry.h"

namespace qv {

// The system's button-face colour (COLOR_BTNFACE).
ColorRef SystemButtonFaceColor();

// Colours of the system's scheme that controls drawn by the framework use,
// so that they look as the platform's own controls do.
enum class SystemColor {
    ButtonFace,  // COLOR_BTNFACE
    ButtonText,  // COLOR_BTNTEXT
    GrayText,    // COLOR_GRAYTEXT: what is disabled
};
ColorRef GetSystemColor(SystemColor color);

// The screen's pixels per logical inch (96 at 100 %, 144 at 150 %): what the
// dialogs' layout scales with, and what drawing in pixels scales with too.
int32_t ScreenPixelsPerInch();

// True when every byte of [address, address + size) lies in committed memory
// that is readable and writable (no guard or no-access pages). Reads nothing.
bool IsReadWriteMemory(const void* address, size_t size);

using ModuleHandle = void*;

// Loads a toolkit library by file name with the safe search order: the
// directory of the module that contains this code, then the application's
// directory, then the system directories; never the current directory or
// PATH. Null when it cannot be loaded.
ModuleHandle LoadToolkitLibrary(const char* fileName);
void* FindLibraryEntry(ModuleHandle module, const char* entryName);
void FreeToolkitLibrary(ModuleHandle module);

// Fixed, zero-filled global memory (GlobalAlloc with GPTR, GlobalFree): what
// the toolkit's services hand to their callers, who release it with
// GlobalFree whichever module made it. Null when there is not enough memory.
void* GlobalAllocBlock(size_t size);
void GlobalFreeBlock(void* block);  // null is ignored

}  // namespace qv
