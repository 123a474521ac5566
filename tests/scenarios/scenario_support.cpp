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

int32_t RunGradientScenario(GRADIENTPARAMS& params, std::function<void(qv::UserRobot&)> user) {
    qv::SetModalDriver(std::move(user));
    const int32_t status = Q_DlgGetGradient(nullptr, &params);
    qv::SetModalDriver(nullptr);
    return status;
}

int32_t RunEffectScenario(PAINTEFFECTPARAMS& params, std::function<void(qv::UserRobot&)> user) {
    qv::SetModalDriver(std::move(user));
    const int32_t status = Q_DlgGetEffect(nullptr, &params);
    qv::SetModalDriver(nullptr);
    return status;
}

int32_t RunShapeScenario(SHAPEPARAMS& params, std::function<void(qv::UserRobot&)> user) {
    qv::SetModalDriver(std::move(user));
    const int32_t status = Q_DlgGetShape(nullptr, &params);
    qv::SetModalDriver(nullptr);
    return status;
}

int32_t RunTransitionScenario(TRANSITIONPARAMS& params, std::function<void(qv::UserRobot&)> user) {
    qv::SetModalDriver(std::move(user));
    const int32_t status = Q_DlgGetTransition(nullptr, &params);
    qv::SetModalDriver(nullptr);
    return status;
}

int32_t RunTextScenario(TEXTPARAMS& params, std::function<void(qv::UserRobot&)> user) {
    qv::SetModalDriver(std::move(user));
    const int32_t status = Q_DlgGetText(nullptr, &params);
    qv::SetModalDriver(nullptr);
    return status;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ScenarioStartUp();
    const int result = RUN_ALL_TESTS();
    ScenarioShutDown();
    return result;
}
