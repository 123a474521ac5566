// Releases what the statically linked C++ and threads runtime of a DLL holds
// when the DLL is unloaded while the process goes on (the effects library is
// loaded and freed on every dialog run).
//
// Each of our DLLs carries its own copy of winpthreads and libstdc++. The
// first use of the threads runtime on a thread (a guarded static, a
// thread_local, the start-up of libstdc++) makes a per-thread record holding
// a duplicated thread handle and an event; winpthreads frees it only when
// the thread ends, its TLS slot is never freed, and libstdc++'s emergency
// exception pool is never freed either. Each FreeLibrary would leave them
// behind: two kernel handles, one of the process's TLS slots and about
// 19 KB, until no slot is left and the next load aborts.
#include <windows.h>

#include <cstdlib>

namespace __gnu_cxx {
void __freeres() noexcept;  // libstdc++: frees the emergency exception pool
}

// winpthreads' own TLS callback; for a thread that is not one of its own it
// frees the thread's record on DLL_THREAD_DETACH. Weak: a DLL linked with the
// Win32 threads runtime (the effects library) has no winpthreads and nothing
// to free.
extern "C" const PIMAGE_TLS_CALLBACK __xl_f __attribute__((weak));

namespace {

// Every TLS slot a process can have (TLS_MINIMUM_AVAILABLE and the
// expansion slots).
constexpr DWORD kTlsSlots = TLS_MINIMUM_AVAILABLE + 1024;

// The calling thread's values of every TLS slot.
void ReadTlsSlots(LPVOID* values) {
    const DWORD error = GetLastError();
    for (DWORD slot = 0; slot < kTlsSlots; ++slot) values[slot] = TlsGetValue(slot);
    SetLastError(error);
}

// TLS callbacks run in the order of their section names, for every reason:
// this one (.CRT$XLE) runs just before winpthreads' (.CRT$XLF). On an unload
// (reserved null; process exit needs nothing) it lets winpthreads free the
// calling thread's record as at the end of the thread, which clears
// winpthreads' TLS slot; that slot is then freed too, since winpthreads
// itself never frees it and the process has only 1088 of them.
void NTAPI ReleaseThreadRecordOnUnload(PVOID module, DWORD reason, PVOID reserved) {
    if (reason != DLL_PROCESS_DETACH || reserved != nullptr || &__xl_f == nullptr) return;
    static LPVOID before[kTlsSlots], after[kTlsSlots];
    ReadTlsSlots(before);
    __xl_f(module, DLL_THREAD_DETACH, nullptr);
    ReadTlsSlots(after);
    for (DWORD slot = 0; slot < kTlsSlots; ++slot)
        if (before[slot] != nullptr && after[slot] == nullptr) TlsFree(slot);
}

// Registered before any other static of the module, so that it runs after
// all of their destructors, as the module's last exit handler.
void FreeExceptionPool() { __gnu_cxx::__freeres(); }
__attribute__((constructor(101))) void RegisterPoolRelease() { std::atexit(FreeExceptionPool); }

}  // namespace

extern "C" __attribute__((section(".CRT$XLE"), used))
const PIMAGE_TLS_CALLBACK qvReleaseThreadRecordOnUnload = ReleaseThreadRecordOnUnload;
