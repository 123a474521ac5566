// The status callback: one pair of callback and user data per thread, which
// the dialogs suspend and replace and the painters report to. A painter and
// the callback it reports to always run on the caller's thread, so dialogs
// animating on two threads at once each see only their own pair.
#include "qv/platform/threads.h"
#include "qvtoolkit.h"

namespace {

qv::ThreadValue& InstalledCallback() {
    static qv::ThreadValue value;
    return value;
}

qv::ThreadValue& InstalledUserData() {
    static qv::ThreadValue value;
    return value;
}

}  // namespace

extern "C" int32_t QVDLG_API Q_SetStatusCallback(QV_STATUSCALLBACK callback, void* userData,
                                                 QV_STATUSCALLBACK* previousCallback, void** previousUserData) {
    const auto previous = reinterpret_cast<QV_STATUSCALLBACK>(InstalledCallback().Get());
    void* const previousData = InstalledUserData().Get();
    InstalledCallback().Set(reinterpret_cast<void*>(callback));
    InstalledUserData().Set(userData);
    if (previousCallback) *previousCallback = previous;
    if (previousUserData) *previousUserData = previousData;
    return QV_SUCCESS;
}

extern "C" int32_t QVDLG_API Q_GetStatusCallback(QV_STATUSCALLBACK* callback, void** userData) {
    if (callback) *callback = reinterpret_cast<QV_STATUSCALLBACK>(InstalledCallback().Get());
    if (userData) *userData = InstalledUserData().Get();
    return QV_SUCCESS;
}
