// Start-up and shut-down of the dialog library: it joins the resource chain
// so that its dialog templates are found.
#pragma once

void QvDialogLibraryAttach(void* nativeModule);
void QvDialogLibraryDetach();
