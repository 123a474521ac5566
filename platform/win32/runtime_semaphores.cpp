// Closes, when the DLL is unloaded, the semaphores that its static runtime
// made.
//
// The DLLs link the Win32 threads variant of the runtime. Its locks are
// semaphores made on first use and never closed: the unwinder's frame table
// lock (made when the module's unwind tables are registered at load), the
// lock of guarded static initialisation (made at the first function-local
// static), the lock of emulated thread-local storage. Each load and unload
// would leave them behind. The link redirects this module's import of
// CreateSemaphoreW (see the CMake target), so every semaphore the module
// makes is noted and closed at unload. The module's own code makes none:
// its locks are slim reader/writer locks (qv::Lock).
#include <windows.h>

// The wrapped import's symbols (the CMake target wraps the same import):
// i686 decorates with a leading underscore and the stdcall argument bytes,
// x86-64 not at all.
#ifdef _WIN64
#define QV_REAL_SEMAPHORE_IMPORT "__real___imp_CreateSemaphoreW"
#define QV_WRAP_SEMAPHORE_IMPORT "__wrap___imp_CreateSemaphoreW"
#else
#define QV_REAL_SEMAPHORE_IMPORT "___real__imp__CreateSemaphoreW@16"
#define QV_WRAP_SEMAPHORE_IMPORT "___wrap__imp__CreateSemaphoreW@16"
#endif

extern "C" {
extern decltype(&CreateSemaphoreW) realCreateSemaphoreW __asm__(QV_REAL_SEMAPHORE_IMPORT);
}

namespace {

// More than the runtime ever makes in one module; any beyond are left open.
constexpr int kMaxNoted = 32;
HANDLE g_semaphores[kMaxNoted];
volatile LONG g_noted = 0;

HANDLE WINAPI NotingCreateSemaphoreW(LPSECURITY_ATTRIBUTES attributes, LONG initial, LONG maximum, LPCWSTR name) {
    const HANDLE semaphore = realCreateSemaphoreW(attributes, initial, maximum, name);
    if (semaphore) {
        const LONG slot = InterlockedIncrement(&g_noted) - 1;
        if (slot < kMaxNoted) g_semaphores[slot] = semaphore;
    }
    return semaphore;
}

// Runs on an unload (reserved null; at process exit nothing needs closing)
// before the module's static destructors and the deregistration of its
// unwind tables. The unloading thread is then the only user of the
// runtime's locks, and an uncontended lock never touches its semaphore.
void NTAPI CloseRuntimeSemaphores(PVOID, DWORD reason, PVOID reserved) {
    if (reason != DLL_PROCESS_DETACH || reserved != nullptr) return;
    const LONG noted = g_noted < kMaxNoted ? g_noted : kMaxNoted;
    for (LONG i = 0; i < noted; ++i) {
        CloseHandle(g_semaphores[i]);
        g_semaphores[i] = nullptr;
    }
    g_noted = 0;
}

}  // namespace

extern "C" {

// What the module's calls through its import of CreateSemaphoreW reach.
decltype(&CreateSemaphoreW) wrappedCreateSemaphoreW __asm__(QV_WRAP_SEMAPHORE_IMPORT) =
    NotingCreateSemaphoreW;

__attribute__((section(".CRT$XLD"), used)) const PIMAGE_TLS_CALLBACK qvCloseRuntimeSemaphores = CloseRuntimeSemaphores;
}
