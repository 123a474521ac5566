// Test hooks of the headless backend (native builds only).
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "qv/platform/draw.h"
#include "qv/platform/system.h"

namespace qv::headless {

// In-process stand-ins for loadable libraries: LoadToolkitLibrary(name)
// finds a registered module by file name (case-insensitive) and
// FindLibraryEntry finds its entries by name.
using EntryTable = std::map<std::string, void*>;
void RegisterModule(const std::string& fileName, EntryTable entries);
void UnregisterModule(const std::string& fileName);
int LoadCount(const std::string& fileName);  // loads not yet freed

// Dialog base units in pixels used to turn dialog units into pixels.
void SetDialogBaseUnits(int x, int y);  // default 6, 13

// The virtual clock behind timers (milliseconds since start).
uint64_t Now();

// A software device context over its own 32-bit pixel buffer, as a memory DC
// with a bitmap selected. Pixels start as white.
DrawContext* CreateRasterDC(int32_t width, int32_t height);
// A software device context drawing straight into an image's memory: rows
// bottom-up with the given stride, 24 or 32 bits per pixel in B, G, R order.
DrawContext* CreateRasterDCOverImage(int32_t width, int32_t height, int32_t bitsPerPixel,
                                     int32_t stride, uint8_t* bits);
void DestroyRasterDC(DrawContext* dc);

}  // namespace qv::headless
