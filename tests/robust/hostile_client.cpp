// A hostile client of QVDLGEFX14N.DLL under Wine: it uses only the public
// header and the built DLLs, as an application would, and calls the five
// exported functions with random records. Records are null, garbage, freed,
// read-only, too short before a no-access page, ending against a no-access
// page or lying between guard bytes; their fields, sizes and flags are
// random, their bitmaps null, valid, freed, stale, forged, garbage or inside
// a no-access page. A driver thread acts on every dialog that opens: it
// clicks, types, scrolls, selects tree items, sends commands from any
// control, shown or not, and finally closes the dialog and whatever it
// opened.
//
// The calls run in a child process; the parent watches it through shared
// memory. A fault (caught by a vectored handler, which ends the child at
// once, before any handler of Wine's can swallow it) or a call that does
// not return in time is counted, and the child is started again after the
// offending call. Every call k is made from the seed and k alone, so
// `--only k` makes it again. The figures go to stdout; the exit code is 0
// only when nothing crashed, hung or broke a check.
//
//   hostile_client [--calls N] [--seed S] [--timeout-ms T] [--actions A] [--no-unreadable-bitmaps]
//                  [--from K] [--only K] [--trace]
// --from starts at call K, --only makes call K alone, --trace prints the
// driver's actions.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "qvdlgefx14n.h"
#include "record_table.h"

namespace {

using robust::Chooser;
using robust::Field;
using robust::FieldKind;
using robust::RecordKind;
using robust::SeededChooser;

constexpr int kExportCount = 5;

// ---- what the parent and the child share --------------------------------------

const int32_t kStatuses[] = {DLG_STATUS_OK,
                             DLG_STATUS_CANCEL,
                             DLG_STATUS_NO_BITMAP,
                             DLG_STATUS_INVALID_PARAMETER,
                             DLG_STATUS_EFFECTS_UNAVAILABLE,
                             DLG_STATUS_DIALOG_FAILED,
                             DLG_STATUS_NOT_INITIALIZED,
                             DLG_STATUS_BAD_STRUCT_SIZE};
constexpr int kStatusSlots = int(sizeof kStatuses / sizeof kStatuses[0]) + 1;  // last: any other

struct ExportFigures {
    uint32_t calls;
    uint32_t statuses[kStatusSlots];
    uint32_t dialogs;        // calls in which the driver found a dialog
    uint32_t actions;        // driver actions on open windows
    uint32_t wrongStatuses;  // a status the record's placement or size rules out
    uint32_t guardBytes;     // bytes around the record changed
    uint32_t recordWrites;   // a field written that the dialog may not write
    uint32_t bitmapChanges;  // the caller's bitmap record left changed
    uint32_t callbackLost;   // the caller's status callback not restored
};

constexpr int kMaxFaults = 32;
struct FaultNote {
    uint32_t call;
    uint32_t kind;  // 1 crash, 2 hang
    uint32_t code;
    uint32_t address;
    uint32_t target;  // the address read or written
    uint32_t guardPage;
    char module[64];
    char what[96];  // the call's record and bitmap placements
};

struct Shared {
    volatile LONG nextCall;   // the call the child makes next
    volatile LONG inCall;     // 1 while an exported function runs
    volatile DWORD callStart;  // GetTickCount at its start
    volatile LONG childDone;
    char currentWhat[96];
    ExportFigures figures[kExportCount];
    uint32_t crashes, hangs, guardPageFaults, checkFailures, restarts;
    uint32_t faultCount;
    FaultNote faults[kMaxFaults];
    // Written by the child's exception handler just before it ends.
    FaultNote pendingFault;
};

Shared* g_shared = nullptr;

// ---- the DLLs -----------------------------------------------------------------------

typedef int32_t(__stdcall* DialogFunction)(HWND, void*);
typedef int32_t(__stdcall* VoidFunction)();
typedef int32_t(__stdcall* AllocateFunction)(QVBITMAPHANDLE*, uint32_t, int32_t, int32_t, int32_t, int32_t,
                                              int32_t, const void*, int32_t, void*, uint32_t);
typedef int32_t(__stdcall* BitmapFunction)(QVBITMAPHANDLE*);
typedef int32_t(__stdcall* FillFunction)(QVBITMAPHANDLE*, COLORREF);
typedef int32_t(__stdcall* SetCallbackFunction)(QV_STATUSCALLBACK, void*, QV_STATUSCALLBACK*, void**);
typedef int32_t(__stdcall* GetCallbackFunction)(QV_STATUSCALLBACK*, void**);

struct Library {
    DialogFunction exports[kExportCount] = {};
    VoidFunction dlgInit = nullptr, dlgFree = nullptr;
    AllocateFunction allocate = nullptr;
    BitmapFunction freeBitmap = nullptr;
    FillFunction fill = nullptr;
    SetCallbackFunction setCallback = nullptr;
    GetCallbackFunction getCallback = nullptr;

    bool Load() {
        HMODULE dialogs = LoadLibraryA("QVDLGEFX14N.DLL");
        HMODULE dialogKernel = LoadLibraryA("QVDLGKRN14N.DLL");
        HMODULE kernel = LoadLibraryA("QVKRN14N.DLL");
        if (!dialogs || !dialogKernel || !kernel) return false;
        for (int i = 0; i < kExportCount; ++i)
            exports[i] = reinterpret_cast<DialogFunction>(reinterpret_cast<void (*)()>(GetProcAddress(dialogs, robust::kAllRecords[i]->exportName)));
        dlgInit = reinterpret_cast<VoidFunction>(reinterpret_cast<void (*)()>(GetProcAddress(dialogKernel, "Q_DlgInit")));
        dlgFree = reinterpret_cast<VoidFunction>(reinterpret_cast<void (*)()>(GetProcAddress(dialogKernel, "Q_DlgFree")));
        allocate = reinterpret_cast<AllocateFunction>(reinterpret_cast<void (*)()>(GetProcAddress(kernel, "Q_AllocateBitmap")));
        freeBitmap = reinterpret_cast<BitmapFunction>(reinterpret_cast<void (*)()>(GetProcAddress(kernel, "Q_FreeBitmap")));
        fill = reinterpret_cast<FillFunction>(reinterpret_cast<void (*)()>(GetProcAddress(kernel, "Q_FillBitmap")));
        setCallback = reinterpret_cast<SetCallbackFunction>(reinterpret_cast<void (*)()>(GetProcAddress(kernel, "Q_SetStatusCallback")));
        getCallback = reinterpret_cast<GetCallbackFunction>(reinterpret_cast<void (*)()>(GetProcAddress(kernel, "Q_GetStatusCallback")));
        for (DialogFunction f : exports)
            if (!f) return false;
        return dlgInit && dlgFree && allocate && freeBitmap && fill && setCallback && getCallback;
    }
};
Library g_lib;

// ---- memory the record and bitmaps are placed in ----------------------------------------

DWORD PageSize() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
}

// Three pages: no access, read-write, no access. A fault in either outer
// page is a guard-page fault.
struct GuardPages {
    uint8_t* base = nullptr;
    DWORD page = PageSize();
    GuardPages() {
        base = static_cast<uint8_t*>(VirtualAlloc(nullptr, 3 * page, MEM_RESERVE, PAGE_NOACCESS));
        if (base) VirtualAlloc(base + page, page, MEM_COMMIT, PAGE_READWRITE);
    }
    ~GuardPages() {
        if (base) VirtualFree(base, 0, MEM_RELEASE);
    }
    uint8_t* Middle() const { return base + page; }
    uint8_t* End() const { return base + 2 * page; }  // first byte of the no-access page after
    bool Holds(uintptr_t address) const {
        return (address >= uintptr_t(base) && address < uintptr_t(base + page)) ||
               (address >= uintptr_t(base + 2 * page) && address < uintptr_t(base + 3 * page));
    }
    void MakeReadOnly() {
        DWORD old;
        VirtualProtect(Middle(), page, PAGE_READONLY, &old);
    }
};

constexpr int kMaxGuards = 4;
GuardPages* volatile g_guards[kMaxGuards];  // the current call's, for the exception handler

// Addresses that hold no committed memory in this process (checked before use).
uintptr_t UncommittedAddress(Chooser& choose, const GuardPages& fallback) {
    static const uintptr_t kGarbage[] = {0x1, 0x10, 0xFFFF, 0xDEADBEEF, 0xC0000000, 0xFFFFFFF0, 0x80000000,
                                         0x7FFE0000 + 0x1000, 0xBAADF00D};
    const uintptr_t address = kGarbage[choose.Below(sizeof kGarbage / sizeof kGarbage[0])];
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(reinterpret_cast<void*>(address), &info, sizeof info) == sizeof info && info.State == MEM_COMMIT &&
        !(info.Protect & (PAGE_NOACCESS | PAGE_GUARD)))
        return uintptr_t(fallback.End());
    return address;
}

// ---- the caller's side of one call --------------------------------------------------------

int32_t __stdcall ClientStatusCallback(int32_t, void*) { return 1; }
int g_statusData;
volatile LONG g_helpCalls;
void __stdcall ClientHelp(uint32_t, int32_t, void*) { InterlockedIncrement(&g_helpCalls); }

enum class RecordPlace { Guarded, AtPageEnd, AtPageStart, Null, Garbage, TooShort, ReadOnly, Freed, Count };
const char* const kRecordPlaceNames[] = {"guarded", "page-end", "page-start", "null", "garbage",
                                         "too-short", "read-only", "freed"};
bool IsUsable(RecordPlace place) {
    return place == RecordPlace::Guarded || place == RecordPlace::AtPageEnd || place == RecordPlace::AtPageStart;
}

enum class BitmapPlace { Null, Valid, Freed, Stale, Forged, Garbage, NoAccess, TooShort, Count };
const char* const kBitmapPlaceNames[] = {"null", "valid", "freed", "stale", "forged", "garbage", "no-access",
                                         "too-short"};
bool IsUnreadable(BitmapPlace place) {
    return place == BitmapPlace::Garbage || place == BitmapPlace::NoAccess || place == BitmapPlace::TooShort;
}

// One bitmap pointer of a record and what it points to.
struct CallerBitmap {
    BitmapPlace place = BitmapPlace::Null;
    QVBITMAPHANDLE* pointer = nullptr;
    QVBITMAPHANDLE own{};     // valid, freed, forged
    QVBITMAPHANDLE stale{};   // a copy of a record whose image is freed
    QVBITMAPHANDLE before{};  // what *pointer held, for readable places
    bool allocated = false;

    bool Readable() const { return pointer && !IsUnreadable(place); }
    ~CallerBitmap() {
        if (allocated) g_lib.freeBitmap(&own);
    }
};

void MakeBitmap(CallerBitmap& bitmap, Chooser& choose, bool unreadableAllowed, GuardPages& pages) {
    do bitmap.place = BitmapPlace(choose.Below(uint32_t(BitmapPlace::Count)));
    while (!unreadableAllowed && IsUnreadable(bitmap.place));
    const bool needsImage = bitmap.place == BitmapPlace::Valid || bitmap.place == BitmapPlace::Freed ||
                            bitmap.place == BitmapPlace::Stale;
    if (needsImage) {
        const int width = 1 + int(choose.Below(64)), height = 1 + int(choose.Below(64));
        if (g_lib.allocate(&bitmap.own, sizeof bitmap.own, 1, width, height, choose.OneIn(2) ? 24 : 32, 1, nullptr,
                           1 + int(choose.Below(8)), nullptr, 0) == 1) {
            bitmap.allocated = true;
            g_lib.fill(&bitmap.own, choose.Next32() & 0xFFFFFF);
        }
    }
    switch (bitmap.place) {
    case BitmapPlace::Null: bitmap.pointer = nullptr; break;
    case BitmapPlace::Valid: bitmap.pointer = &bitmap.own; break;
    case BitmapPlace::Freed:
        g_lib.freeBitmap(&bitmap.own);
        bitmap.allocated = false;
        bitmap.pointer = &bitmap.own;
        break;
    case BitmapPlace::Stale:
        bitmap.stale = bitmap.own;
        g_lib.freeBitmap(&bitmap.own);
        bitmap.allocated = false;
        bitmap.pointer = &bitmap.stale;
        break;
    case BitmapPlace::Forged: {
        auto* bytes = reinterpret_cast<uint8_t*>(&bitmap.own);
        for (size_t i = 0; i < sizeof bitmap.own; ++i) bytes[i] = uint8_t(choose.Next32());
        bitmap.own.flags |= QVBITMAP_FLAG_ALLOCATED;
        bitmap.pointer = &bitmap.own;
        break;
    }
    case BitmapPlace::Garbage:
        bitmap.pointer = reinterpret_cast<QVBITMAPHANDLE*>(UncommittedAddress(choose, pages));
        break;
    case BitmapPlace::NoAccess: bitmap.pointer = reinterpret_cast<QVBITMAPHANDLE*>(pages.End() + choose.Below(64)); break;
    case BitmapPlace::TooShort: {
        // Fewer than the record's bytes (164, or 168 in a 64-bit process) before the no-access page.
        const uint32_t readable = 4 + choose.Below(uint32_t(sizeof(QVBITMAPHANDLE)) - 4);
        uint8_t* at = pages.End() - readable;
        std::memset(at, 0, readable);
        if (readable > 36) at[36] = QVBITMAP_FLAG_ALLOCATED;
        bitmap.pointer = reinterpret_cast<QVBITMAPHANDLE*>(at);
        break;
    }
    default: break;
    }
    if (bitmap.Readable()) bitmap.before = *bitmap.pointer;
}

// ---- the driver: a second thread acting on the dialogs of the calling thread ----------------

DWORD g_callerThread;
HANDLE g_callStarted, g_callEnded, g_driverIdle;
volatile LONG g_driverSeedLow;
volatile LONG g_driverActions, g_driverFoundDialog;
int g_maxActions = 30;
bool g_trace = false;  // --trace: every driver action on stdout

void Trace(const char* what, HWND dialog, int id, unsigned value) {
    if (!g_trace) return;
    char caption[64] = {};
    GetClassNameA(dialog, caption, sizeof caption);  // sends nothing to a busy dialog
    std::printf("  %6lu %-14s \"%s\" control %d value %u\n", GetTickCount() % 1000000, what, caption, id, value);
    std::fflush(stdout);
}

BOOL CALLBACK CollectDialog(HWND window, LPARAM list) {
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::strcmp(name, "#32770") == 0 && IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// The dialog the user would act on: the enabled one (a modal chooser or
// message box disables its owner).
HWND ActiveDialog() {
    std::vector<HWND> dialogs;
    EnumThreadWindows(g_callerThread, CollectDialog, LPARAM(&dialogs));
    for (HWND dialog : dialogs)
        if (IsWindowEnabled(dialog)) return dialog;
    return dialogs.empty() ? nullptr : dialogs.front();
}

struct Child {
    HWND window;
    int id;
    char kind[32];
};

BOOL CALLBACK CollectChild(HWND window, LPARAM list) {
    Child child{window, GetDlgCtrlID(window), {}};
    GetClassNameA(window, child.kind, sizeof child.kind);
    reinterpret_cast<std::vector<Child>*>(list)->push_back(child);
    return TRUE;
}

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 200, &result);
    return LRESULT(result);
}

bool IsClass(const Child& child, const char* name) { return lstrcmpiA(child.kind, name) == 0; }

// One random action on the dialog, as a user or an automation tool would.
void ActOn(HWND dialog, Chooser& choose) {
    std::vector<Child> children;
    EnumChildWindows(dialog, CollectChild, LPARAM(&children));
    if (children.empty()) return;
    const Child& child = children[choose.Below(uint32_t(children.size()))];
    RECT rect{};
    GetClientRect(child.window, &rect);
    const LPARAM point = MAKELPARAM(rect.right > 0 ? choose.Below(uint32_t(rect.right)) : 0,
                                    rect.bottom > 0 ? choose.Below(uint32_t(rect.bottom)) : 0);
    const uint32_t action = choose.Below(12);
    Trace("action", dialog, child.id, action);
    switch (action) {
    case 0: case 1:  // a mouse click: only what is shown and enabled takes it
        PostMessageA(child.window, WM_LBUTTONDOWN, MK_LBUTTON, point);
        PostMessageA(child.window, WM_LBUTTONUP, 0, point);
        break;
    case 2: case 3: {  // typing into an edit
        static const char kKeys[] = "0123456789019-+ x";
        if (!IsClass(child, "Edit")) break;
        for (uint32_t n = 1 + choose.Below(4); n; --n) PostMessageA(child.window, WM_CHAR, kKeys[choose.Below(sizeof kKeys - 1)], 1);
        if (choose.OneIn(3)) PostMessageA(child.window, WM_CHAR, VK_BACK, 1);
        break;
    }
    case 4: case 5:  // a scroll bar moved
        if (IsClass(child, "ScrollBar"))
            PostMessageA(dialog, WM_HSCROLL, MAKEWPARAM(choose.Below(9), choose.Below(1100)), LPARAM(child.window));
        break;
    case 6: {  // a tree item selected
        if (!IsClass(child, "SysTreeView32")) break;
        HTREEITEM item = HTREEITEM(Send(child.window, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        for (uint32_t steps = choose.Below(30); item && steps; --steps) {
            HTREEITEM next = HTREEITEM(Send(child.window, TVM_GETNEXTITEM, choose.OneIn(3) ? TVGN_CHILD : TVGN_NEXT, LPARAM(item)));
            if (!next) break;
            item = next;
        }
        if (item) Send(child.window, TVM_SELECTITEM, TVGN_CARET, LPARAM(item));
        break;
    }
    case 7:  // a command from any control, shown or not, as automation sends it
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(child.id, choose.OneIn(2) ? BN_CLICKED : EN_CHANGE), LPARAM(child.window));
        break;
    case 8:  // keys to the window with the focus
        PostMessageA(child.window, WM_KEYDOWN, choose.OneIn(2) ? VK_TAB : (choose.OneIn(2) ? VK_SPACE : VK_RIGHT), 1);
        break;
    case 9: Send(child.window, BM_CLICK, 0, 0); break;
    case 10: PostMessageA(dialog, WM_HELP, 0, 0); break;
    default: Sleep(choose.Below(60)); break;
    }
}

// Closes the innermost window first, Cancel more often than OK.
void CloseSomething(HWND dialog, Chooser& choose) {
    const uint32_t how = choose.Below(5);
    Trace("close", dialog, 0, how);
    switch (how) {
    case 0: PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); break;
    case 1: PostMessageA(dialog, WM_CLOSE, 0, 0); break;
    case 2: PostMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 1); break;
    default: PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); break;
    }
}

constexpr DWORD kActingMilliseconds = 3000;

DWORD WINAPI DriverThread(void*) {
    for (;;) {
        SetEvent(g_driverIdle);
        WaitForSingleObject(g_callStarted, INFINITE);
        ResetEvent(g_driverIdle);
        SeededChooser choose(uint64_t(g_driverSeedLow) * 7919u + 17u);
        const int actions = int(choose.Below(uint32_t(g_maxActions) + 1));
        int done = 0;
        DWORD lastClose = 0, firstAction = 0;
        while (WaitForSingleObject(g_callEnded, 0) == WAIT_TIMEOUT) {
            HWND dialog = ActiveDialog();
            if (!dialog) {
                Sleep(2);
                continue;
            }
            g_driverFoundDialog = 1;
            if (!firstAction) firstAction = GetTickCount();
            // A busy dialog (an animation between its steps) answers slowly:
            // the acting ends after a while however many actions are left.
            if (done < actions && GetTickCount() - firstAction < kActingMilliseconds) {
                ActOn(dialog, choose);
                ++done;
                InterlockedIncrement(&g_driverActions);
                Sleep(choose.Below(4));
            } else if (GetTickCount() - lastClose > 150) {
                CloseSomething(dialog, choose);
                lastClose = GetTickCount();
            } else {
                Sleep(5);
            }
        }
    }
}

// ---- faults --------------------------------------------------------------------------------

bool IsFatal(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_GUARD_PAGE:
        return true;
    default: return false;
    }
}

LONG CALLBACK FaultHandler(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    if (!IsFatal(record->ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
    FaultNote& note = g_shared->pendingFault;
    note.kind = 1;
    note.code = record->ExceptionCode;
    note.address = uint32_t(uintptr_t(record->ExceptionAddress));
    note.target = record->NumberParameters >= 2 ? uint32_t(record->ExceptionInformation[1]) : 0;
    note.guardPage = 0;
    for (GuardPages* pages : g_guards)
        if (pages && pages->Holds(note.target)) note.guardPage = 1;
    HMODULE module = nullptr;
    note.module[0] = 0;
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(record->ExceptionAddress), &module))
        GetModuleFileNameA(module, note.module, sizeof note.module);
    MemoryBarrier();
    TerminateProcess(GetCurrentProcess(), 0xC0DE0001);
    return EXCEPTION_CONTINUE_SEARCH;
}

// ---- one call ---------------------------------------------------------------------------------

uint32_t g_seed = 1;
bool g_unreadableBitmaps = true;

int StatusSlot(int32_t status) {
    for (int i = 0; i < kStatusSlots - 1; ++i)
        if (kStatuses[i] == status) return i;
    return kStatusSlots - 1;
}

void CheckFailed(const char* what, uint32_t call) {
    ++g_shared->checkFailures;
    std::printf("client check: call %u: %s (%s)\n", call, what, g_shared->currentWhat);
    std::fflush(stdout);
}

void MakeCall(uint32_t call) {
    SeededChooser choose(uint64_t(g_seed) << 32 | call);
    const int exportIndex = int(call % kExportCount);
    const RecordKind& kind = *robust::kAllRecords[exportIndex];
    ExportFigures& figures = g_shared->figures[exportIndex];

    GuardPages recordPages, bitmapPages;
    g_guards[0] = &recordPages;
    g_guards[1] = &bitmapPages;
    const auto place = RecordPlace(choose.Below(8) < 5 ? choose.Below(3) : choose.Below(uint32_t(RecordPlace::Count)));

    // The record's contents, made in a local copy first.
    std::vector<uint8_t> contents(kind.size, 0);
    robust::FillRecord(kind, contents.data(), choose);
    const uint32_t structSize = robust::ChooseStructSize(kind, choose);
    robust::WriteField(contents.data(), kind.fields[0], structSize);
    CallerBitmap bitmap, second;
    MakeBitmap(bitmap, choose, g_unreadableBitmaps, bitmapPages);
    std::memcpy(contents.data() + robust::FindField(kind, "bitmap")->offset, &bitmap.pointer, sizeof bitmap.pointer);
    const Field* secondField = robust::FindField(kind, "backBitmap");
    if (!secondField) secondField = robust::FindField(kind, "foreBitmap");
    if (secondField) {
        MakeBitmap(second, choose, g_unreadableBitmaps, bitmapPages);
        std::memcpy(contents.data() + secondField->offset, &second.pointer, sizeof second.pointer);
    }
    QVDLG_HELPCALLBACK help = choose.OneIn(2) ? ClientHelp : nullptr;
    std::memcpy(contents.data() + robust::FindField(kind, "helpCallback")->offset, &help, sizeof help);
    // The text record's buffer: between guard bytes, or into a no-access page.
    constexpr size_t kTextGuard = 16;
    std::vector<char> text(2 * kTextGuard + 8 + choose.Below(300), 'q');
    const uint32_t textRoom = uint32_t(text.size() - 2 * kTextGuard);
    if (const Field* textField = robust::FindField(kind, "text")) {
        const uint32_t choice = choose.Below(4);
        char* pointer = choice == 0 ? nullptr : choice == 1 ? reinterpret_cast<char*>(bitmapPages.End()) : text.data() + kTextGuard;
        const uint32_t textMax = choice >= 2 ? textRoom : choose.Below(600);
        text[kTextGuard + textRoom - 1] = 0;
        std::memcpy(contents.data() + textField->offset, &pointer, sizeof pointer);
        robust::WriteField(contents.data(), *robust::FindField(kind, "textMax"), textMax);
        HFONT font = choose.OneIn(3) ? HFONT(GetStockObject(DEFAULT_GUI_FONT)) : HFONT(uintptr_t(choose.OneIn(2) ? 0 : 0x1234567));
        std::memcpy(contents.data() + robust::FindField(kind, "font")->offset, &font, sizeof font);
    }
    const std::vector<char> textBefore = text;

    // Where the record lies.
    constexpr size_t kGuard = 64;
    std::vector<uint8_t> guarded(kGuard + kind.size + kGuard, 0x5A);
    uint8_t* record = nullptr;
    switch (place) {
    case RecordPlace::Guarded: record = guarded.data() + kGuard; break;
    case RecordPlace::AtPageEnd: record = recordPages.End() - kind.size; break;
    case RecordPlace::AtPageStart: record = recordPages.Middle(); break;
    case RecordPlace::Null: break;
    case RecordPlace::Garbage: record = reinterpret_cast<uint8_t*>(UncommittedAddress(choose, recordPages)); break;
    case RecordPlace::TooShort: record = recordPages.End() - (4 + choose.Below(uint32_t(kind.size) - 4)); break;
    case RecordPlace::ReadOnly: record = recordPages.End() - kind.size; break;
    case RecordPlace::Freed: record = recordPages.Middle(); break;
    default: break;
    }
    if (IsUsable(place)) std::memcpy(record, contents.data(), kind.size);
    if (place == RecordPlace::TooShort) std::memcpy(record, contents.data(), size_t(recordPages.End() - record));
    if (place == RecordPlace::ReadOnly) {
        std::memcpy(record, contents.data(), kind.size);
        recordPages.MakeReadOnly();
    }
    if (place == RecordPlace::Freed) VirtualFree(recordPages.Middle(), recordPages.page, MEM_DECOMMIT);

    const bool uninitialised = choose.OneIn(40);
    std::snprintf(g_shared->currentWhat, sizeof g_shared->currentWhat, "%s record %s size %u bitmap %s%s%s%s",
                  kind.name, kRecordPlaceNames[int(place)], structSize, kBitmapPlaceNames[int(bitmap.place)],
                  secondField ? " second " : "", secondField ? kBitmapPlaceNames[int(second.place)] : "",
                  uninitialised ? " uninitialised" : "");

    g_lib.setCallback(ClientStatusCallback, &g_statusData, nullptr, nullptr);
    if (uninitialised) g_lib.dlgFree();
    g_driverSeedLow = LONG(call ^ g_seed);
    g_driverFoundDialog = 0;
    const LONG actionsBefore = g_driverActions;
    WaitForSingleObject(g_driverIdle, INFINITE);
    ResetEvent(g_callEnded);
    SetEvent(g_callStarted);

    g_shared->callStart = GetTickCount();
    g_shared->inCall = 1;
    const int32_t status = g_lib.exports[exportIndex](nullptr, record);
    g_shared->inCall = 0;

    ResetEvent(g_callStarted);
    SetEvent(g_callEnded);
    WaitForSingleObject(g_driverIdle, INFINITE);
    if (uninitialised) g_lib.dlgInit();

    ++figures.calls;
    ++figures.statuses[StatusSlot(status)];
    if (g_driverFoundDialog) ++figures.dialogs;
    figures.actions += uint32_t(g_driverActions - actionsBefore);

    // The status the placement asks for: the checks come in a fixed order.
    int32_t expected = 0;
    if (uninitialised) expected = DLG_STATUS_NOT_INITIALIZED;
    else if (!IsUsable(place)) expected = DLG_STATUS_INVALID_PARAMETER;
    else if (structSize != kind.size) expected = DLG_STATUS_BAD_STRUCT_SIZE;
    const bool opened = status == DLG_STATUS_OK || status == DLG_STATUS_CANCEL;
    if ((expected && status != expected) || (!expected && StatusSlot(status) == kStatusSlots - 1)) {
        ++figures.wrongStatuses;
        char what[64];
        std::snprintf(what, sizeof what, "status %d, expected %d", status, expected);
        CheckFailed(what, call);
    }
    if (place == RecordPlace::Guarded) {
        for (size_t i = 0; i < kGuard; ++i)
            if (guarded[i] != 0x5A || guarded[kGuard + kind.size + i] != 0x5A) {
                ++figures.guardBytes;
                CheckFailed("bytes around the record changed", call);
                break;
            }
    }
    if (IsUsable(place) || place == RecordPlace::ReadOnly) {
        const std::string bad = robust::CheckWrittenRecord(kind, contents.data(), record);
        const bool untouched = std::memcmp(contents.data(), record, kind.size) == 0;
        if (!bad.empty() || (!opened && status != DLG_STATUS_DIALOG_FAILED && !untouched)) {
            ++figures.recordWrites;
            CheckFailed(bad.empty() ? "a refused call changed the record" : bad.c_str(), call);
        }
    }
    // The second bitmap receives an image from the dialog: the shape dialog
    // copies its background image into it on OK, the text dialog loads a
    // foreground image or makes a placeholder in it while it is open. The
    // image handed over is the caller's to free. The preview bitmap is never
    // written.
    const bool secondMayChange = opened && (status == DLG_STATUS_OK || std::strcmp(kind.name, "text") == 0);
    for (CallerBitmap* b : {&bitmap, &second}) {
        if (!b->Readable() || std::memcmp(&b->before, b->pointer, sizeof b->before) == 0) continue;
        if (b == &second && secondMayChange) {
            g_lib.freeBitmap(b->pointer);
            if (b->pointer == &b->own) b->allocated = false;
            continue;
        }
        ++figures.bitmapChanges;
        CheckFailed("the caller's bitmap record changed", call);
    }
    // The text buffer: written on OK only, and never outside its room.
    const bool textOutside = !std::equal(text.begin(), text.begin() + kTextGuard, textBefore.begin()) ||
                             !std::equal(text.end() - kTextGuard, text.end(), textBefore.end() - kTextGuard);
    if (textOutside || (text != textBefore && status != DLG_STATUS_OK)) CheckFailed("the text buffer changed", call);
    QV_STATUSCALLBACK callback = nullptr;
    void* data = nullptr;
    g_lib.getCallback(&callback, &data);
    if (callback != ClientStatusCallback || data != &g_statusData) {
        ++figures.callbackLost;
        CheckFailed("the status callback is not restored", call);
    }
    g_guards[0] = g_guards[1] = nullptr;
}

int RunChild(const char* mappingName, uint32_t first, uint32_t total) {
    HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, mappingName);
    if (!mapping) return 3;
    g_shared = static_cast<Shared*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Shared)));
    if (!g_shared) return 3;
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    AddVectoredExceptionHandler(1, FaultHandler);
    if (!g_lib.Load()) {
        std::printf("client: the DLLs or their functions cannot be found\n");
        return 4;
    }
    g_lib.dlgInit();
    g_callerThread = GetCurrentThreadId();
    g_callStarted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_callEnded = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    g_driverIdle = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CreateThread(nullptr, 0, DriverThread, nullptr, 0, nullptr);
    for (uint32_t call = first; call < total; ++call) {
        g_shared->nextCall = LONG(call);
        MakeCall(call);
    }
    g_shared->nextCall = LONG(total);
    g_shared->childDone = 1;
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 0);  // the driver thread is parked; no need to unwind
    return 0;
}

// ---- the parent ----------------------------------------------------------------------------------

void NoteFault(Shared& shared, const FaultNote& note, uint32_t call) {
    if (shared.faultCount < kMaxFaults) {
        FaultNote& kept = shared.faults[shared.faultCount++];
        kept = note;
        kept.call = call;
        std::memcpy(kept.what, shared.currentWhat, sizeof kept.what);
    }
}

// What the child shows when it hangs: its top-level windows.
BOOL CALLBACK PrintWindowOf(HWND window, LPARAM processId) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != DWORD(processId)) return TRUE;
    char name[32] = {}, caption[64] = {};
    GetClassNameA(window, name, sizeof name);
    GetWindowTextA(window, caption, sizeof caption);
    std::printf("client hang: window %s \"%s\"%s%s\n", name, caption, IsWindowVisible(window) ? " visible" : "",
                IsWindowEnabled(window) ? " enabled" : "");
    return TRUE;
}

BOOL CALLBACK PostNullTo(HWND window, LPARAM processId) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == DWORD(processId)) PostMessageA(window, WM_NULL, 0, 0);
    return TRUE;
}

bool StartChild(const char* mappingName, uint32_t first, uint32_t total, PROCESS_INFORMATION& process) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    char line[MAX_PATH + 200];
    std::snprintf(line, sizeof line, "\"%s\" --child %s %u %u %u %u %d %d", self, mappingName, g_seed, first, total,
                  g_unreadableBitmaps ? 1 : 0, g_maxActions, g_trace ? 1 : 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    return CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process) != 0;
}

void PrintFigures(const Shared& shared, uint32_t seed, DWORD milliseconds) {
    for (int i = 0; i < kExportCount; ++i) {
        const ExportFigures& f = shared.figures[i];
        std::printf("client %-10s calls %u dialogs %u actions %u statuses", robust::kAllRecords[i]->name, f.calls,
                    f.dialogs, f.actions);
        for (int s = 0; s < kStatusSlots; ++s)
            if (f.statuses[s]) {
                if (s < kStatusSlots - 1) std::printf(" %d:%u", kStatuses[s], f.statuses[s]);
                else std::printf(" other:%u", f.statuses[s]);
            }
        std::printf(" | wrong-status %u guard-bytes %u record %u bitmap %u callback %u\n", f.wrongStatuses,
                    f.guardBytes, f.recordWrites, f.bitmapChanges, f.callbackLost);
    }
    std::printf("client seed %u: crashes %u hangs %u guard-page faults %u check failures %u restarts %u, %.1f s\n", seed,
                shared.crashes, shared.hangs, shared.guardPageFaults, shared.checkFailures, shared.restarts,
                milliseconds / 1000.0);
    for (uint32_t i = 0; i < shared.faultCount; ++i) {
        const FaultNote& n = shared.faults[i];
        if (n.kind == 1)
            std::printf("client crash: call %u (%s): code %08X at %08X in %s, address %08X%s\n", n.call, n.what, n.code,
                        n.address, n.module[0] ? n.module : "?", n.target, n.guardPage ? " (guard page)" : "");
        else
            std::printf("client hang: call %u (%s)\n", n.call, n.what);
    }
}

int RunParent(uint32_t callsPerExport, DWORD timeout, uint32_t from) {
    char mappingName[64];
    std::snprintf(mappingName, sizeof mappingName, "qv_hostile_client_%lu", GetCurrentProcessId());
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Shared), mappingName);
    if (!mapping) return 3;
    auto* shared = static_cast<Shared*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Shared)));
    std::memset(shared, 0, sizeof *shared);
    const uint32_t total = callsPerExport * kExportCount;
    const DWORD started = GetTickCount();
    uint32_t first = from;
    while (first < total) {
        PROCESS_INFORMATION process{};
        shared->nextCall = LONG(first);
        shared->inCall = 0;
        shared->childDone = 0;
        std::memset(&shared->pendingFault, 0, sizeof shared->pendingFault);
        if (!StartChild(mappingName, first, total, process)) {
            std::printf("client: cannot start the child process\n");
            return 3;
        }
        for (;;) {
            if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) break;
            if (shared->inCall && GetTickCount() - shared->callStart > timeout) {
                std::printf("client hang: call %ld (%s)\n", shared->nextCall, shared->currentWhat);
                EnumWindows(PrintWindowOf, LPARAM(process.dwProcessId));
                // A modal loop that only waits for a message to notice its end
                // returns when one arrives: tell that apart from a busy loop.
                EnumWindows(PostNullTo, LPARAM(process.dwProcessId));
                Sleep(1000);
                std::printf("client hang: %s\n", shared->inCall ? "still in the call after a posted WM_NULL"
                                                                 : "the call returned after a posted WM_NULL");
                std::fflush(stdout);
                TerminateProcess(process.hProcess, 0xC0DE0002);
                WaitForSingleObject(process.hProcess, INFINITE);
                FaultNote note{};
                note.kind = 2;
                NoteFault(*shared, note, uint32_t(shared->nextCall));
                ++shared->hangs;
                break;
            }
        }
        DWORD exitCode = 0;
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        if (shared->childDone) break;
        const uint32_t failed = uint32_t(shared->nextCall);
        if (exitCode != 0xC0DE0002) {
            if (exitCode == 3 || exitCode == 4) return int(exitCode);
            FaultNote note = shared->pendingFault;
            if (note.kind != 1) {  // ended without our handler: note its exit code
                note.kind = 1;
                note.code = exitCode;
            }
            NoteFault(*shared, note, failed);
            ++shared->crashes;
            if (note.guardPage) ++shared->guardPageFaults;
        }
        ++shared->restarts;
        first = failed + 1;
    }
    PrintFigures(*shared, g_seed, GetTickCount() - started);
    const bool clean = !shared->crashes && !shared->hangs && !shared->checkFailures;
    return clean ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 8 && std::strcmp(argv[1], "--child") == 0) {
        g_seed = uint32_t(std::strtoul(argv[3], nullptr, 10));
        g_unreadableBitmaps = std::atoi(argv[6]) != 0;
        g_maxActions = std::atoi(argv[7]);
        g_trace = argc > 8 && std::atoi(argv[8]) != 0;
        return RunChild(argv[2], uint32_t(std::strtoul(argv[4], nullptr, 10)), uint32_t(std::strtoul(argv[5], nullptr, 10)));
    }
    uint32_t calls = 20;
    DWORD timeout = 20000;
    long only = -1;
    uint32_t from = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--calls" && i + 1 < argc) calls = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--seed" && i + 1 < argc) g_seed = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--timeout-ms" && i + 1 < argc) timeout = DWORD(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--from" && i + 1 < argc) from = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--only" && i + 1 < argc) only = std::strtol(argv[++i], nullptr, 10);
        else if (arg == "--actions" && i + 1 < argc) g_maxActions = std::atoi(argv[++i]);
        else if (arg == "--no-unreadable-bitmaps") g_unreadableBitmaps = false;
        else if (arg == "--trace") g_trace = true;
        else {
            std::printf("unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (only >= 0) {  // one call, in a child of its own, with its figures
        g_shared = nullptr;
        char mappingName[64];
        std::snprintf(mappingName, sizeof mappingName, "qv_hostile_client_%lu", GetCurrentProcessId());
        HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Shared), mappingName);
        auto* shared = static_cast<Shared*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Shared)));
        std::memset(shared, 0, sizeof *shared);
        PROCESS_INFORMATION process{};
        if (!StartChild(mappingName, uint32_t(only), uint32_t(only) + 1, process)) return 3;
        if (WaitForSingleObject(process.hProcess, timeout) != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 0xC0DE0002);
            WaitForSingleObject(process.hProcess, INFINITE);
        }
        DWORD exitCode = 0;
        GetExitCodeProcess(process.hProcess, &exitCode);
        std::printf("client call %ld (%s): exit %08lX\n", only, shared->currentWhat, exitCode);
        if (shared->pendingFault.kind) {
            NoteFault(*shared, shared->pendingFault, uint32_t(only));
            ++shared->crashes;
        }
        PrintFigures(*shared, g_seed, 0);
        return exitCode == 0 ? 0 : 1;
    }
    return RunParent(calls, timeout, from);
}
