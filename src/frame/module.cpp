/*
 * Registers the library's dialog templates when the DLL is loaded and removes them when it is
 * unloaded.
 */
#include "module.h"

#include "../res/templates.h"

void QvDialogLibraryAttach(void* nativeModule) {
    // The handle is stored first, so the module is complete by the time it is registered.
    LibraryTemplateModule().nativeModule = nativeModule;
    qv::RegisterTemplateModule(&LibraryTemplateModule());
}

void QvDialogLibraryDetach() { qv::UnregisterTemplateModule(&LibraryTemplateModule()); }

#if defined(_WIN32)
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        DisableThreadLibraryCalls(instance);
        QvDialogLibraryAttach(instance);
        break;
    case DLL_PROCESS_DETACH:
        QvDialogLibraryDetach();
        break;
    default:
        break;
    }
    return TRUE;
}
#endif
