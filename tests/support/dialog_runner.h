// Opens the dialog of a record's type through its export, with a driver
// acting as the user: the one way the scenario, unit and benchmark
// programs run a whole dialog.
//
//   const int32_t status = qv::testing::RunDialog(params, [&](qv::UserRobot& user) { ... });
#pragma once
#include <cstdint>
#include <utility>

#include "qv/platform/robot.h"
#include "qvdlgefx14n.h"

namespace qv::testing {

// The export of each record type.
inline int32_t OpenDialog(GRADIENTPARAMS& params, QVDLG_HWND parent = nullptr) {
    return Q_DlgGetGradient(parent, &params);
}
inline int32_t OpenDialog(PAINTEFFECTPARAMS& params, QVDLG_HWND parent = nullptr) {
    return Q_DlgGetEffect(parent, &params);
}
inline int32_t OpenDialog(TRANSITIONPARAMS& params, QVDLG_HWND parent = nullptr) {
    return Q_DlgGetTransition(parent, &params);
}
inline int32_t OpenDialog(SHAPEPARAMS& params, QVDLG_HWND parent = nullptr) { return Q_DlgGetShape(parent, &params); }
inline int32_t OpenDialog(TEXTPARAMS& params, QVDLG_HWND parent = nullptr) { return Q_DlgGetText(parent, &params); }

// Opens the record's dialog with the driver as the user and gives the
// export's status; the driver is taken away again however the run ends.
template <class Record>
int32_t RunDialog(Record& params, ModalDriver user, QVDLG_HWND parent = nullptr) {
    struct DriverScope {
        explicit DriverScope(ModalDriver driver) { SetModalDriver(std::move(driver)); }
        ~DriverScope() { SetModalDriver(nullptr); }
        DriverScope(const DriverScope&) = delete;
        DriverScope& operator=(const DriverScope&) = delete;
    } scope(std::move(user));
    return OpenDialog(params, parent);
}

}  // namespace qv::testing
