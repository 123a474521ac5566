// The dialogs kernel: whether the toolkit's dialogs may be shown. Init and
// free are counted, so that independent clients in one process can each
// init and free without ending the other's session.
#include <atomic>

#include "qvtoolkit.h"

namespace {

std::atomic<int32_t> g_initCount{0};

}  // namespace

extern "C" {

int32_t QVDLG_API Q_DlgInit(void) {
    g_initCount.fetch_add(1);
    return 1;
}

int32_t QVDLG_API Q_DlgFree(void) {
    // Never below zero: an unmatched free must not swallow a later init.
    int32_t count = g_initCount.load();
    while (count > 0 && !g_initCount.compare_exchange_weak(count, count - 1)) {
    }
    return 1;
}

int32_t QVDLG_API Q_DlgKernelReady(void) { return g_initCount.load() > 0 ? 1 : 0; }

}  // extern "C"
