// Support for scenario tests, which run unchanged on the headless backend
// (natively) and on Win32 (under Wine): start-up of the library and the
// toolkit, and helpers to open a dialog with a driver acting as the user.
#pragma once
#include <functional>

#include "qv/platform/robot.h"
#include "qvdlgefx14n.h"
#include "qvtoolkit.h"

#include "../support/test_bitmap.h"

// Called once by the test program's main before the tests run.
void ScenarioStartUp();
void ScenarioShutDown();

// Opens the gradient dialog on the record with the driver as the user and
// returns the run's status.
int32_t RunGradientScenario(GRADIENTPARAMS& params, std::function<void(qv::UserRobot&)> user);

// Opens the paint effect dialog likewise.
int32_t RunEffectScenario(PAINTEFFECTPARAMS& params, std::function<void(qv::UserRobot&)> user);

// Opens the shape dialog likewise.
int32_t RunShapeScenario(SHAPEPARAMS& params, std::function<void(qv::UserRobot&)> user);

// Opens the text dialog likewise.
int32_t RunTextScenario(TEXTPARAMS& params, std::function<void(qv::UserRobot&)> user);
// Opens the transition dialog likewise.
int32_t RunTransitionScenario(TRANSITIONPARAMS& params, std::function<void(qv::UserRobot&)> user);
