// Native builds: the effects library as an in-process module of the headless
// backend, so that code which loads "QVEFX14N.DLL" by name finds it.
#pragma once

// Registers every entry point of QVEFX14N under "QVEFX14N.DLL". Registering
// again replaces the earlier registration.
void QvRegisterEffectsModule();
