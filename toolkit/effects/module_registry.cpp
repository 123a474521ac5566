// Native builds: registers the painters with the headless backend's module
// registry under the DLL's file name, as the Win32 build exports them.
#include "qv/headless/headless.h"
#include "qvefx14n.h"
#include "qvefx14n_module.h"

void QvRegisterEffectsModule() {
    qv::headless::RegisterModule("QVEFX14N.DLL", {
        {"Q_EfxGradientFillRect", reinterpret_cast<void*>(&Q_EfxGradientFillRect)},
        {"Q_EfxPaintBitmap", reinterpret_cast<void*>(&Q_EfxPaintBitmap)},
        {"Q_EfxDraw3dShape", reinterpret_cast<void*>(&Q_EfxDraw3dShape)},
        {"Q_EfxDrawRotated3dText", reinterpret_cast<void*>(&Q_EfxDrawRotated3dText)},
        {"Q_EfxPaintTransition", reinterpret_cast<void*>(&Q_EfxPaintTransition)},
        {"Q_EfxPatternFillRect", reinterpret_cast<void*>(&Q_EfxPatternFillRect)},
    });
}
