#include "qv/win32/windows_api.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "qv/platform/system.h"

namespace qv {
namespace {

bool HasPathSeparator(const char* name) { return std::strpbrk(name, "\\/:") != nullptr; }

// The directory, with its trailing separator, of the module that holds this
// code (the DLL that links the platform, or the program).
std::string OwnModuleDirectory() {
    HMODULE self = nullptr;
    if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCSTR>(&OwnModuleDirectory), &self))
        return {};
    for (DWORD capacity = MAX_PATH; capacity <= 32768; capacity *= 2) {
        std::vector<char> path(capacity, '\0');
        const DWORD length = ::GetModuleFileNameA(self, path.data(), capacity);
        if (length == 0) return {};
        if (length < capacity) {  // otherwise truncated: try a larger buffer
            std::string full(path.data(), length);
            const size_t slash = full.find_last_of("\\/");
            return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
        }
    }
    return {};
}

bool IsExistingFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

ColorRef SystemButtonFaceColor() { return ColorRef(::GetSysColor(COLOR_BTNFACE)); }

int32_t ScreenPixelsPerInch() {
    HDC screen = ::GetDC(nullptr);
    const int32_t pixelsPerInch = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ::ReleaseDC(nullptr, screen);
    return pixelsPerInch > 0 ? pixelsPerInch : 96;
}

ColorRef GetSystemColor(SystemColor color) {
    switch (color) {
    case SystemColor::ButtonFace: return ColorRef(::GetSysColor(COLOR_BTNFACE));
    case SystemColor::ButtonText: return ColorRef(::GetSysColor(COLOR_BTNTEXT));
    case SystemColor::GrayText: return ColorRef(::GetSysColor(COLOR_GRAYTEXT));
    }
    return ColorRef(::GetSysColor(COLOR_BTNFACE));
}

// Only the directory of this module, then the application's and the system
// directories: never the current directory or PATH, where anybody may plant
// a library of the same name.
ModuleHandle LoadToolkitLibrary(const char* fileName) {
    if (!fileName || !*fileName || HasPathSeparator(fileName)) return nullptr;
    const std::string directory = OwnModuleDirectory();
    if (!directory.empty()) {
        const std::string besideUs = directory + fileName;
        if (IsExistingFile(besideUs))
            // Its own dependencies are then searched in its directory too.
            return ::LoadLibraryExA(besideUs.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    return ::LoadLibraryExA(fileName, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void* FindLibraryEntry(ModuleHandle module, const char* entryName) {
    if (!module || !entryName) return nullptr;
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(module), entryName));
}

void FreeToolkitLibrary(ModuleHandle module) {
    if (module) ::FreeLibrary(static_cast<HMODULE>(module));
}

void* GlobalAllocBlock(size_t size) { return ::GlobalAlloc(GPTR, size ? size : 1); }

void GlobalFreeBlock(void* block) {
    if (block) ::GlobalFree(block);
}

}  // namespace qv
