// The paint effect benchmark's bare baselines on the Win32 backend, run
// under Wine: a bare WC_TREEVIEW window made with CreateWindowEx, filled
// with TVM_INSERTITEM as the dialog fills its tree; and, for the status
// round, an empty PeekMessage loop on the same thread's queue.
#include "qv/win32/windows_api.h"

#include <string>
#include <vector>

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

// A dialog template in memory: one SysTreeView32 with the effect tree's
// styles, in the dialog font of the library's templates. DLGTEMPLATE and
// its items are WORD arrays, each item aligned on a DWORD.
class BareTreeTemplate {
public:
    static constexpr WORD kTreeId = 100;

    BareTreeTemplate() {
        PutDword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        PutDword(0);  // extended style
        words_.push_back(1);  // one control
        for (WORD value : {WORD(0), WORD(0), WORD(300), WORD(260)}) words_.push_back(value);
        words_.push_back(0);  // no menu
        words_.push_back(0);  // the dialog class
        PutString(L"Bare tree");
        words_.push_back(8);
        PutString(L"MS Sans Serif");
        while (words_.size() % 2 != 0) words_.push_back(0);
        PutDword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                 TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP);
        PutDword(WS_EX_CLIENTEDGE);
        for (WORD value : {WORD(7), WORD(16), WORD(130), WORD(236), kTreeId}) words_.push_back(value);
        PutString(L"SysTreeView32");
        words_.push_back(0);  // no title
        words_.push_back(0);  // no creation data
    }
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void PutDword(DWORD value) {
        words_.push_back(WORD(value & 0xFFFF));
        words_.push_back(WORD(value >> 16));
    }
    void PutString(const wchar_t* text) {
        for (; *text; ++text) words_.push_back(WORD(*text));
        words_.push_back(0);
    }
    std::vector<WORD> words_;
};

// Inserts the items in order with TVM_INSERTITEM, each text fetched from
// the string service as the dialog fetches it; false when one is refused.
bool InsertTreeItems(HWND tree, const std::vector<qvbench::EffectTreeItem>& items, std::vector<HTREEITEM>& inserted) {
    inserted.clear();
    inserted.reserve(items.size());
    for (const qvbench::EffectTreeItem& item : items) {
        const std::string text = CQVBaseDialog::GetDlgString(item.stringId);
        TVINSERTSTRUCTA insert{};
        insert.hParent = item.parentIndex < 0 ? TVI_ROOT : inserted[size_t(item.parentIndex)];
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = const_cast<char*>(text.c_str());
        insert.item.lParam = item.data;
        const auto added = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_INSERTITEMA, 0, LPARAM(&insert)));
        if (!added) return false;
        inserted.push_back(added);
    }
    return true;
}

INT_PTR CALLBACK BareDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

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
    const Clock::time_point start = Clock::now();
    bool complete = InsertTreeItems(tree, items, inserted);
    const Clock::time_point end = Clock::now();
    complete = complete && ::SendMessageA(tree, TVM_GETCOUNT, 0, 0) == LRESULT(items.size());
    ::DestroyWindow(tree);
    if (!complete) return std::nullopt;
    return MicrosecondsBetween(start, end);
}

bool BackendDrawsFrames() { return true; }

void DrainUntilDrawn() { DrainQueue(); }

std::optional<double> TimeBareDialogToFirstFrame(const std::vector<EffectTreeItem>& items, TreeSize size,
                                                 size_t selectedIndex) {
    static const BareTreeTemplate dialogTemplate;
    const Clock::time_point start = Clock::now();
    HWND dialog = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), dialogTemplate.get(), nullptr,
                                               BareDialogProc, 0);
    if (!dialog) return std::nullopt;
    HWND tree = ::GetDlgItem(dialog, BareTreeTemplate::kTreeId);
    bool complete = tree != nullptr;
    if (complete && size.width > 0) ::SetWindowPos(tree, nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER);
    std::vector<HTREEITEM> inserted;
    complete = complete && InsertTreeItems(tree, items, inserted);
    if (complete && selectedIndex < inserted.size()) {
        ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(inserted[selectedIndex]));
        ::SendMessageA(tree, TVM_ENSUREVISIBLE, 0, LPARAM(inserted[selectedIndex]));
    }
    ::ShowWindow(dialog, SW_SHOW);
    ::SetFocus(tree);
    DrainQueue();
    const Clock::time_point drawn = Clock::now();
    ::DestroyWindow(dialog);
    DrainQueue();
    if (!complete) return std::nullopt;
    return MicrosecondsBetween(start, drawn);
}

std::vector<RoundBaseline> MeasurePlatformRoundBaselines() {
    return {{"PeekMessage PM_REMOVE loop, empty queue", MedianPerOperation(DrainQueue, kWarmUpRuns, kRuns)}};
}

}  // namespace qvbench
