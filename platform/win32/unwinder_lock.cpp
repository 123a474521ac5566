// Closes, when the DLL is unloaded, the semaphore of the unwinder's frame
// table lock.
//
// A DLL linked with the Win32 threads variant of the runtime (the effects
// library) has no winpthreads, but libgcc's unwinder makes one lock when the
// module's unwind tables are registered at load and never closes its
// semaphore: each load and unload would leave one kernel handle. The link
// wraps the registration and this module's import of CreateSemaphoreW
// (see the CMake target), so the semaphore made during the registration is
// noted and closed at unload.
#include <windows.h>

extern "C" {
void __real___register_frame_info(const void* begin, void* object);
extern decltype(&CreateSemaphoreW) realCreateSemaphoreW __asm__("___real__imp__CreateSemaphoreW@16");
}

namespace {

bool g_registering = false;
HANDLE g_frameLock = nullptr;

HANDLE WINAPI NotingCreateSemaphoreW(LPSECURITY_ATTRIBUTES attributes, LONG initial, LONG maximum, LPCWSTR name) {
    const HANDLE semaphore = realCreateSemaphoreW(attributes, initial, maximum, name);
    if (g_registering && g_frameLock == nullptr) g_frameLock = semaphore;
    return semaphore;
}

// Runs on an unload (reserved null) before the tables are deregistered; the
// unloading thread is then the lock's only user, and an uncontended lock
// never touches its semaphore.
void NTAPI CloseFrameLock(PVOID, DWORD reason, PVOID reserved) {
    if (reason != DLL_PROCESS_DETACH || reserved != nullptr || g_frameLock == nullptr) return;
    CloseHandle(g_frameLock);
    g_frameLock = nullptr;
}

}  // namespace

extern "C" {

void __wrap___register_frame_info(const void* begin, void* object) {
    g_registering = true;
    __real___register_frame_info(begin, object);
    g_registering = false;
}

// What the module's calls through its import of CreateSemaphoreW reach.
decltype(&CreateSemaphoreW) wrappedCreateSemaphoreW __asm__("___wrap__imp__CreateSemaphoreW@16") =
    NotingCreateSemaphoreW;

__attribute__((section(".CRT$XLD"), used)) const PIMAGE_TLS_CALLBACK qvCloseFrameLock = CloseFrameLock;
}
