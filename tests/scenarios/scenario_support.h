// Support for scenario tests, which run unchanged on the headless backend
// (natively) and on Win32 (under Wine): start-up of the library and the
// toolkit, and helpers to open a dialog with a driver acting as the user.
#pragma once
#include "qv/platform/robot.h"
#include "qvdlgefx14n.h"
#include "qvtoolkit.h"

#include "../support/dialog_runner.h"
#include "../support/flag_sets.h"
#include "../support/test_bitmap.h"

// Called once by the test program's main before the tests run.
void ScenarioStartUp();
void ScenarioShutDown();

// Opens the dialog of the record's type with the driver as the user and
// returns the run's status.
using qv::testing::RunDialog;
