// The paint effect benchmark's bare baselines on the Win32 backend, run
// under Wine: a bare WC_TREEVIEW window made with CreateWindowEx, filled
// with TVM_INSERTITEM as the dialog fills its tree; and, for the status
// round, an empty PeekMessage loop on the same thread's queue.
#include "qv/win32/windows_api.h"

#include "bench_figures.h"
#include "effect_bench.h"
#include "qv/framework/base_dialog.h"

namespace {

// What the dialog's callback does with the queue, without the dialog: take
// every message for any window, translate and dispatch it. On an empty
// queue that is one PeekMessage.
bool DrainQueue() {
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    return true;
}

}  // namespace

namespace qvbench {

const char* BackendTitle() { return "Win32 backend (under Wine)"; }

// The bare tree needs the tree-view class, whether or not a dialog has
// registered it yet.
void StartBackend() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
}

void StopBackend() {}

std::string BareTreeName() { return "bare WC_TREEVIEW"; }

// A tree view with the effect tree's styles and size, hidden as the
// dialog's is while it fills; only the insertions are counted.
std::optional<double> TimeBareTreeInsertion(const std::vector<EffectTreeItem>& items, TreeSize size) {
    HWND tree = ::CreateWindowExA(WS_EX_CLIENTEDGE, WC_TREEVIEWA, "",
                                  WS_POPUP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                      TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP,
                                  0, 0, size.width, size.height, nullptr, nullptr, ::GetModuleHandleA(nullptr),
                                  nullptr);
    if (!tree) return std::nullopt;
    std::vector<HTREEITEM> inserted;
    inserted.reserve(items.size());
    bool complete = true;
    const Clock::time_point start = Clock::now();
    for (const EffectTreeItem& item : items) {
        const std::string text = CQVBaseDialog::GetDlgString(item.stringId);
        TVINSERTSTRUCTA insert{};
        insert.hParent = item.parentIndex < 0 ? TVI_ROOT : inserted[size_t(item.parentIndex)];
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = const_cast<char*>(text.c_str());
        insert.item.lParam = item.data;
        const auto added = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_INSERTITEMA, 0, LPARAM(&insert)));
        if (!added) {
            complete = false;
            break;
        }
        inserted.push_back(added);
    }
    const Clock::time_point end = Clock::now();
    complete = complete && ::SendMessageA(tree, TVM_GETCOUNT, 0, 0) == LRESULT(items.size());
    ::DestroyWindow(tree);
    if (!complete) return std::nullopt;
    return MicrosecondsBetween(start, end);
}

std::vector<RoundBaseline> MeasurePlatformRoundBaselines() {
    return {{"PeekMessage PM_REMOVE loop, empty queue", MedianPerOperation(DrainQueue, kWarmUpRuns, kRuns)}};
}

}  // namespace qvbench
