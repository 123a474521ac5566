/*
 * Runs all tests between one start-up and one shut-down; the order is mirrored, so the toolkit is
 * initialised before the dialog library attaches and freed only after the library has detached
 * again.
 */
#include "scenario_support.h"

#include <gtest/gtest.h>

#include "frame/module.h"
#include "gradient/gradient_dlg.h"

#if defined(QV_WIN32_BACKEND)
#include <windows.h>
#else
#include "qvefx14n_module.h"
#endif

void ScenarioStartUp() {
    Q_DlgInit();
#if defined(QV_WIN32_BACKEND)
    QvDialogLibraryAttach(GetModuleHandleA(nullptr));
#else
    QvDialogLibraryAttach(nullptr);
    QvRegisterEffectsModule();
#endif
}

void ScenarioShutDown() {
    QvDialogLibraryDetach();
    Q_DlgFree();
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ScenarioStartUp();
    const int result = RUN_ALL_TESTS();
    ScenarioShutDown();
    return result;
}
