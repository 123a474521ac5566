// The process-wide status callback: one pair of callback and user data that
// the dialogs suspend and replace and the painters report to.
#include "image_blocks.h"
#include "qvtoolkit.h"

namespace {

struct StatusCallbackPair {
    QV_STATUSCALLBACK callback = nullptr;
    void* userData = nullptr;
};

StatusCallbackPair& InstalledPair() {
    static StatusCallbackPair pair;
    return pair;
}

}  // namespace

extern "C" int32_t QVDLG_API Q_SetStatusCallback(QV_STATUSCALLBACK callback, void* userData,
                                                 QV_STATUSCALLBACK* previousCallback, void** previousUserData) {
    StatusCallbackPair previous;
    {
        auto lock = qv::kernel::LockKernel();  // the pair changes as one
        previous = InstalledPair();
        InstalledPair() = {callback, userData};
    }
    if (previousCallback) *previousCallback = previous.callback;
    if (previousUserData) *previousUserData = previous.userData;
    return QV_SUCCESS;
}

extern "C" int32_t QVDLG_API Q_GetStatusCallback(QV_STATUSCALLBACK* callback, void** userData) {
    StatusCallbackPair installed;
    {
        auto lock = qv::kernel::LockKernel();  // read the pair as one
        installed = InstalledPair();
    }
    if (callback) *callback = installed.callback;
    if (userData) *userData = installed.userData;
    return QV_SUCCESS;
}
