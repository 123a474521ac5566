// Releases what the statically linked C++ runtime of a DLL holds when the
// DLL is unloaded while the process goes on: a host may load and free the
// library over and over, and the effects library is loaded and freed on
// every dialog run.
//
// Each of our DLLs carries its own copy of libstdc++, linked with the Win32
// threads runtime (see qv_dll_runtime): no winpthreads thread records or TLS
// slots of its own. libstdc++'s emergency exception pool is never freed by
// the runtime, though: each FreeLibrary would leave about 19 KB behind. The
// semaphores of the runtime's locks are closed by runtime_semaphores.cpp.
#include <windows.h>

#include <cstdlib>

namespace __gnu_cxx {
void __freeres() noexcept;  // libstdc++: frees the emergency exception pool
}

namespace {

// Registered before any other static of the module, so that it runs after
// all of their destructors, as the module's last exit handler.
void FreeExceptionPool() { __gnu_cxx::__freeres(); }
__attribute__((constructor(101))) void RegisterPoolRelease() { std::atexit(FreeExceptionPool); }

}  // namespace
