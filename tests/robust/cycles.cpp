// Open/close cycles of every dialog, counting what a process holds before
// and after: a host that opens dialogs all day must not grow.
//
// Under Wine the program is a client of the built DLLs, which it loads by
// name, and counts kernel handles (GetHandleInformation over the handle
// range: this Wine's GetProcessHandleCount answers 0), GDI objects
// (GetObjectType over the GDI handle table: GetGuiResources answers 0),
// windows, TLS slots and committed memory (summed with VirtualQuery:
// PrivateUsage is 0 here). Before it holds any DLL itself, it also loads,
// calls and frees each DLL of the family R times (the dialog library also
// with its dialog opened on a long-lived second thread): nothing may grow,
// memory by less than B KB. Natively it runs the dialog table on the
// headless backend and counts its GDI objects, device contexts, fonts and
// loads of the effects library.
//
//   robust_cycles [--cycles N] [--warmup W] [--max-growth-kb K] [--only NAME]
//                 [--reloads R] [--reload-growth-below-kb B]
//   robust_cycles --full          1000 cycles of each dialog, 300 reloads
//
// Prints one line per dialog and DLL; exit code 1 when a count grew after
// the warm-up (memory: by more than K KB, reloads: by B KB or more), 0
// otherwise. With QV_CYCLES_TRACE set
// in the environment, each cycle is named on stderr before it starts.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "qvdlgefx14n.h"
#include "qvtoolkit.h"

#include "../support/flag_sets.h"
#include "../support/sample_records.h"

#if defined(QV_WIN32_BACKEND)
#include <windows.h>
#include <winternl.h>

#include "../support/gdi_objects.h"
#include "dialog_closer.h"
#include "qvefx14n.h"
#else
#include "qv/headless/headless.h"
#include "qv/platform/font.h"
#include "qv/platform/robot.h"
#include "qvefx14n_module.h"
#endif

namespace {

// ---- the library's functions ---------------------------------------------------

// On Win32 found by name in the DLLs, which the program loads itself, as an
// application that loads the library on demand does (so that the DLLs can
// also be loaded and freed over and over, see the reload cycles); natively
// the functions themselves.
struct Api {
    decltype(&Q_DlgGetGradient) getGradient = nullptr;
    decltype(&Q_DlgGetEffect) getEffect = nullptr;
    decltype(&Q_DlgGetTransition) getTransition = nullptr;
    decltype(&Q_DlgGetShape) getShape = nullptr;
    decltype(&Q_DlgGetText) getText = nullptr;
    decltype(&Q_DlgInit) dlgInit = nullptr;
    decltype(&Q_DlgFree) dlgFree = nullptr;
    decltype(&Q_AllocateBitmap) allocate = nullptr;
    decltype(&Q_FillBitmap) fill = nullptr;
    decltype(&Q_FreeBitmap) freeBitmap = nullptr;
};
Api gApi;

#if defined(QV_WIN32_BACKEND)
template <class Fn>
void Find(HMODULE module, const char* name, Fn& function) {
    function = module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

bool LoadApi() {
    HMODULE dialogs = LoadLibraryA("QVDLGEFX14N.DLL");
    HMODULE dialogKernel = GetModuleHandleA("QVDLGKRN14N.DLL");  // loaded with the dialog library
    HMODULE kernel = GetModuleHandleA("QVKRN14N.DLL");
    Find(dialogs, "Q_DlgGetGradient", gApi.getGradient);
    Find(dialogs, "Q_DlgGetEffect", gApi.getEffect);
    Find(dialogs, "Q_DlgGetTransition", gApi.getTransition);
    Find(dialogs, "Q_DlgGetShape", gApi.getShape);
    Find(dialogs, "Q_DlgGetText", gApi.getText);
    Find(dialogKernel, "Q_DlgInit", gApi.dlgInit);
    Find(dialogKernel, "Q_DlgFree", gApi.dlgFree);
    Find(kernel, "Q_AllocateBitmap", gApi.allocate);
    Find(kernel, "Q_FillBitmap", gApi.fill);
    Find(kernel, "Q_FreeBitmap", gApi.freeBitmap);
    return gApi.getGradient && gApi.getEffect && gApi.getTransition && gApi.getShape && gApi.getText &&
           gApi.dlgInit && gApi.dlgFree && gApi.allocate && gApi.fill && gApi.freeBitmap;
}
#else
bool LoadApi() {
    gApi = Api{&Q_DlgGetGradient, &Q_DlgGetEffect, &Q_DlgGetTransition, &Q_DlgGetShape, &Q_DlgGetText,
               &Q_DlgInit,        &Q_DlgFree,      &Q_AllocateBitmap,   &Q_FillBitmap,  &Q_FreeBitmap};
    return true;
}
#endif

// ---- the dialogs -------------------------------------------------------------

// One entry per exported dialog: its record filled so that the dialog opens
// with a preview of image. An export whose dialog is not built yet opens no
// dialog and is reported as skipped.
struct CycledDialog {
    const char* name;
    int32_t (*open)(QVBITMAPHANDLE* image);
};

void DeleteFont(QVDLG_HFONT font) {
    if (!font) return;
#if defined(QV_WIN32_BACKEND)
    DeleteObject(static_cast<HGDIOBJ>(font));
#else
    qv::DeleteFontObject(font);
#endif
}

const CycledDialog kDialogs[] = {
    {"gradient",
     [](QVBITMAPHANDLE* image) {
         GRADIENTPARAMS p = qv::testing::SampleGradient(image);
         return gApi.getGradient(nullptr, &p);
     }},
    {"paint effect",
     [](QVBITMAPHANDLE* image) {
         PAINTEFFECTPARAMS p = qv::testing::NewRecord<PAINTEFFECTPARAMS>(image);
         p.effect = 2000;
         p.grain = 4;
         p.passes = 1;
         p.flags = PEF_ALLCATEGORIES | PEF_SHOWPREVIEW | PEF_SHOWGRAIN | PEF_SHOWPASSES | PEF_SHOWDELAY;
         return gApi.getEffect(nullptr, &p);
     }},
    {"transition",
     [](QVBITMAPHANDLE* image) {
         TRANSITIONPARAMS p = qv::testing::SampleTransition(image);
         return gApi.getTransition(nullptr, &p);
     }},
    {"shape",
     [](QVBITMAPHANDLE* image) {
         // Every row and category, the automatic preview, and an image back
         // style: each paint makes and releases the placeholder's context.
         static QVBITMAPHANDLE back{};
         SHAPEPARAMS p = qv::testing::SampleShape(image, &back);
         p.fillStyle = 7;
         p.outerStyle = 1;
         p.outerWidth = 4;
         p.flags = qv::testing::kShapeFull;
         const int32_t status = gApi.getShape(nullptr, &p);
         gApi.freeBitmap(&back);  // OK hands the placeholder over: the caller's to free
         return status;
     }},
    {"text",
     [](QVBITMAPHANDLE* image) {
         static char text[64] = "Cycles";
         TEXTPARAMS p = qv::testing::SampleText(image, image, text, sizeof text);
         const int32_t status = gApi.getText(nullptr, &p);
         DeleteFont(p.font);  // with the Font button shown, the default font is the caller's
         return status;
     }},
};

// ---- what the process holds ------------------------------------------------------

struct Census {
    std::map<std::string, long> counts;    // grow by nothing in a sound run
    std::map<std::string, long> memoryKb;  // may move by a small bound
    std::string detail;                    // what grew, where the platform can tell
};

#if defined(QV_WIN32_BACKEND)

// Handle values are multiples of 4; probing far beyond the highest one seen
// in practice costs a fraction of a second.
constexpr uintptr_t kHandleProbeLimit = 0x40000;

std::vector<uintptr_t> OpenHandles() {
    std::vector<uintptr_t> handles;
    for (uintptr_t value = 4; value < kHandleProbeLimit; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) handles.push_back(value);
    }
    return handles;
}

std::string HandleType(uintptr_t value) {
    using QueryObject = NTSTATUS(NTAPI*)(HANDLE, OBJECT_INFORMATION_CLASS, PVOID, ULONG, PULONG);
    static auto query =
        reinterpret_cast<QueryObject>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryObject")));
    alignas(8) unsigned char buffer[512] = {};
    if (!query || query(reinterpret_cast<HANDLE>(value), ObjectTypeInformation, buffer, sizeof buffer, nullptr) != 0)
        return "?";
    const auto* type = reinterpret_cast<const UNICODE_STRING*>(buffer);
    std::string name;
    for (USHORT i = 0; i < type->Length / 2; ++i) name += char(type->Buffer[i]);
    return name;
}

BOOL CALLBACK CountChild(HWND, LPARAM count) {
    ++*reinterpret_cast<long*>(count);
    return TRUE;
}

BOOL CALLBACK CountWindow(HWND window, LPARAM count) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId()) return TRUE;
    ++*reinterpret_cast<long*>(count);
    EnumChildWindows(window, CountChild, count);
    return TRUE;
}

long CommittedKb(DWORD type) {
    uint64_t bytes = 0;
    MEMORY_BASIC_INFORMATION info;
    for (const char* address = nullptr; VirtualQuery(address, &info, sizeof info) == sizeof info;
         address = static_cast<const char*>(info.BaseAddress) + info.RegionSize) {
        if (info.State == MEM_COMMIT && (type == 0 || info.Type == type)) bytes += info.RegionSize;
        if (static_cast<const char*>(info.BaseAddress) + info.RegionSize < address) break;  // wrapped
    }
    return long(bytes / 1024);
}

// TLS slots in use: those TlsAlloc cannot give out (a process has 1088).
long TlsSlotsInUse() {
    constexpr long kTlsSlots = TLS_MINIMUM_AVAILABLE + 1024;
    std::vector<DWORD> taken;
    for (DWORD slot; (slot = TlsAlloc()) != TLS_OUT_OF_INDEXES;) taken.push_back(slot);
    for (DWORD slot : taken) TlsFree(slot);
    return kTlsSlots - long(taken.size());
}

std::vector<uintptr_t> gHandlesBefore;

Census TakeCensus(bool keepHandles) {
    Census census;
    const std::vector<uintptr_t> handles = OpenHandles();
    census.counts["kernel handles"] = long(handles.size());
    long windows = 0;
    EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&windows));
    census.counts["windows"] = windows;
    census.counts["GDI objects"] = long(qv::testing::LiveGdiObjectCount());
    census.counts["TLS slots"] = TlsSlotsInUse();
    census.memoryKb["committed private"] = CommittedKb(MEM_PRIVATE);
    census.memoryKb["committed total"] = CommittedKb(0);
    if (keepHandles) {
        gHandlesBefore = handles;
    } else {
        std::map<std::string, int> newTypes;
        for (uintptr_t h : handles)
            if (!std::binary_search(gHandlesBefore.begin(), gHandlesBefore.end(), h)) ++newTypes[HandleType(h)];
        for (const auto& [type, count] : newTypes) census.detail += " " + type + " +" + std::to_string(count);
    }
    return census;
}

// Opens the dialog and closes it at once with OK or Cancel; false when no
// dialog opened.
bool OneCycle(const CycledDialog& dialog, QVBITMAPHANDLE* image, bool confirm, int32_t* status) {
    DialogCloser closer(confirm ? IDOK : IDCANCEL);
    *status = dialog.open(image);
    return closer.DialogsSeen() == 1;
}

// ---- loading and freeing each DLL -----------------------------------------------------

// A long-lived second thread that makes the calls handed to it, one at a time.
class CallThread {
public:
    CallThread()
        : ready_(CreateEventA(nullptr, FALSE, FALSE, nullptr)), done_(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
          thread_(CreateThread(nullptr, 0, &CallThread::Main, this, 0, nullptr)) {}
    ~CallThread() {
        Run(nullptr);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        CloseHandle(done_);
        CloseHandle(ready_);
    }
    CallThread(const CallThread&) = delete;
    CallThread& operator=(const CallThread&) = delete;

    // Makes the call on the thread and waits for it; null ends the thread.
    void Run(void (*call)(void*), void* argument = nullptr) {
        call_ = call;
        argument_ = argument;
        SetEvent(ready_);
        WaitForSingleObject(done_, INFINITE);
    }

private:
    static DWORD WINAPI Main(void* self) {
        auto* thread = static_cast<CallThread*>(self);
        for (;;) {
            WaitForSingleObject(thread->ready_, INFINITE);
            void (*call)(void*) = thread->call_;
            if (call) call(thread->argument_);
            SetEvent(thread->done_);
            if (!call) return 0;
        }
    }

    HANDLE ready_, done_, thread_;
    void (*call_)(void*) = nullptr;
    void* argument_ = nullptr;
};

// What one round does with a freshly loaded DLL: a call of each kind the
// DLL offers that makes it use its runtime (statics, locks, per-thread
// values, a dialog); false when a call failed.
struct ReloadedLibrary {
    const char* name;  // as --only selects it
    const char* file;
    bool onSecondThread;
    bool (*call)(HMODULE module);
};

template <class Fn>
Fn Entry(const char* file, const char* name) {
    Fn function = nullptr;
    Find(GetModuleHandleA(file), name, function);
    return function;
}

// A bitmap of the kernel, which it holds loaded for its lifetime.
struct KernelBitmap {
    HMODULE kernel = LoadLibraryA("QVKRN14N.DLL");
    QVBITMAPHANDLE bitmap{};
    bool made = false;
    KernelBitmap() {
        auto allocate = Entry<decltype(&Q_AllocateBitmap)>("QVKRN14N.DLL", "Q_AllocateBitmap");
        auto fill = Entry<decltype(&Q_FillBitmap)>("QVKRN14N.DLL", "Q_FillBitmap");
        made = allocate && fill &&
               allocate(&bitmap, sizeof bitmap, QV_MEMORY_CONVENTIONAL, 64, 48, 24, QV_COLORORDER_BGR, nullptr,
                        QV_VIEW_TOPLEFT, nullptr, 0) == QV_SUCCESS &&
               fill(&bitmap, 0x00407080) == QV_SUCCESS;
    }
    ~KernelBitmap() {
        if (auto release = Entry<decltype(&Q_FreeBitmap)>("QVKRN14N.DLL", "Q_FreeBitmap")) release(&bitmap);
        if (kernel) FreeLibrary(kernel);
    }
    KernelBitmap(const KernelBitmap&) = delete;
    KernelBitmap& operator=(const KernelBitmap&) = delete;
};

// A memory device context with a small bitmap selected, for the painters.
struct MemoryContext {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ previous;
    MemoryContext() : bitmap(CreateBitmap(64, 48, 1, 32, nullptr)), previous(SelectObject(dc, bitmap)) {}
    ~MemoryContext() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

int32_t QVDLG_API GoOn(int32_t, void*) { return 1; }

bool OpenOneDialog(HMODULE dialogs) {
    auto init = Entry<decltype(&Q_DlgInit)>("QVDLGKRN14N.DLL", "Q_DlgInit");
    auto release = Entry<decltype(&Q_DlgFree)>("QVDLGKRN14N.DLL", "Q_DlgFree");
    decltype(&Q_DlgGetGradient) getGradient = nullptr;
    Find(dialogs, "Q_DlgGetGradient", getGradient);
    KernelBitmap image;
    if (!init || !release || !getGradient || !image.made || init() != 1) return false;
    GRADIENTPARAMS p{};
    p.structSize = sizeof p;
    p.bitmap = &image.bitmap;
    p.gradientStyle = 1003;
    p.steps = 32;
    p.endColor = 0x00FF0000;
    p.flags = GRF_ALLCATEGORIES | GRF_SHOWPREVIEW | GRF_SHOWSTARTCOLOR | GRF_SHOWENDCOLOR | GRF_SHOWSTEPS;
    int32_t status = 0;
    {
        DialogCloser closer(IDCANCEL);
        status = getGradient(nullptr, &p);
    }
    release();
    return status == DLG_STATUS_CANCEL;
}

const ReloadedLibrary kReloadedLibraries[] = {
    {"reload kernel", "QVKRN14N.DLL", false,
     [](HMODULE) {
         KernelBitmap image;
         auto set = Entry<decltype(&Q_SetStatusCallback)>("QVKRN14N.DLL", "Q_SetStatusCallback");
         auto get = Entry<decltype(&Q_GetStatusCallback)>("QVKRN14N.DLL", "Q_GetStatusCallback");
         if (!image.made || !set || !get) return false;
         QV_STATUSCALLBACK callback = nullptr;
         set(&GoOn, &image, nullptr, nullptr);
         get(&callback, nullptr);
         set(nullptr, nullptr, nullptr, nullptr);
         return callback == &GoOn;
     }},
    {"reload display", "QVDIS14N.DLL", false,
     [](HMODULE) {
         KernelBitmap image;
         MemoryContext target;
         auto paint = Entry<decltype(&Q_PaintBitmap)>("QVDIS14N.DLL", "Q_PaintBitmap");
         auto setting = Entry<decltype(&Q_GetPaintSetting1)>("QVDIS14N.DLL", "Q_GetPaintSetting1");
         const QV_RECT rect = {0, 0, 64, 48};
         if (!image.made || !paint || !setting) return false;
         const int32_t painted = paint(target.dc, &image.bitmap, nullptr, nullptr, &rect, nullptr, QV_SRCCOPY);
         const int32_t value = setting(&image.bitmap);
         if (painted != QV_SUCCESS || value != 100) std::printf("display: painted %d, setting %d\n", int(painted), int(value));
         return painted == QV_SUCCESS && value == 100;
     }},
    {"reload dialogs kernel", "QVDLGKRN14N.DLL", false,
     [](HMODULE module) {
         decltype(&Q_DlgInit) init = nullptr;
         decltype(&Q_DlgFree) release = nullptr;
         decltype(&Q_DlgKernelReady) ready = nullptr;
         Find(module, "Q_DlgInit", init);
         Find(module, "Q_DlgFree", release);
         Find(module, "Q_DlgKernelReady", ready);
         if (!init || !release || !ready) return false;
         init();
         const bool wasReady = ready() == 1;
         release();
         return wasReady && ready() == 0;
     }},
    {"reload file dialog", "QVDLGFILE14N.DLL", false,
     [](HMODULE module) {
         decltype(&Q_DlgOpenImageFile) open = nullptr;
         Find(module, "Q_DlgOpenImageFile", open);
         if (!open) return false;
         char fileName[MAX_PATH] = {};
         QV_OPENFILENAME openFile{};
         openFile.lStructSize = sizeof openFile;
         openFile.lpstrFile = fileName;
         openFile.nMaxFile = sizeof fileName;
         QVOPENIMAGEOPTIONS options{};
         options.structSize = QVOPENIMAGEOPTIONS_SIZE;
         options.options = QVOPEN_LOADIMAGE;
         DialogCloser closer(IDCANCEL);
         return open(nullptr, &openFile, &options) == DLG_STATUS_CANCEL && closer.DialogsSeen() == 1;
     }},
    {"reload effects", "QVEFX14N.DLL", false,
     [](HMODULE module) {
         decltype(&Q_EfxGradientFillRect) fill = nullptr;
         Find(module, "Q_EfxGradientFillRect", fill);
         MemoryContext target;
         const QV_RECT rect = {0, 0, 64, 48};
         return fill && fill(target.dc, &rect, 1003, 0x000000FF, 0x00FF0000, 16) == QV_SUCCESS;
     }},
    {"reload dialogs", "QVDLGEFX14N.DLL", false, &OpenOneDialog},
    {"reload dialogs, 2nd thread", "QVDLGEFX14N.DLL", true, &OpenOneDialog},
};

const char* const kFamily[] = {"QVDLGEFX14N.DLL", "QVEFX14N.DLL",    "QVKRN14N.DLL",
                               "QVDIS14N.DLL",    "QVDLGKRN14N.DLL", "QVDLGFILE14N.DLL"};

// The DLL of the family still loaded after a round, or null.
const char* FamilyMemberLoaded() {
    for (const char* file : kFamily)
        if (GetModuleHandleA(file)) return file;
    return nullptr;
}

struct ReloadRound {
    const ReloadedLibrary* library;
    bool called;
};

void CallOnThread(void* argument) {
    auto* round = static_cast<ReloadRound*>(argument);
    round->called = round->library->call(GetModuleHandleA(round->library->file));
}

// Loads the DLL, makes its calls (on the calling thread or on the long-lived
// second one) and frees it; false when a call failed or a DLL of the family
// stayed loaded.
bool ReloadOnce(const ReloadedLibrary& library, CallThread& second, std::string* problem) {
    HMODULE module = LoadLibraryA(library.file);
    if (!module) {
        *problem = "not loaded";
        return false;
    }
    ReloadRound round{&library, false};
    if (library.onSecondThread)
        second.Run(&CallOnThread, &round);
    else
        CallOnThread(&round);
    FreeLibrary(module);
    if (!round.called) *problem = "a call failed";
    if (const char* loaded = FamilyMemberLoaded()) *problem = std::string(loaded) + " stayed loaded";
    return problem->empty();
}

#else

Census TakeCensus(bool) {
    Census census;
    census.counts["GDI objects"] = long(qv::headless::LiveGdiObjectCount());
    census.counts["fonts"] = long(qv::headless::LiveFontCount());
    census.counts["device contexts"] = long(qv::headless::LiveRasterDCCount());
    census.counts["effects library loads"] = qv::headless::LoadCount("QVEFX14N.DLL");
    census.counts["item DCs not released"] = long(qv::headless::UnreleasedItemDCCount());
    return census;
}

bool OneCycle(const CycledDialog& dialog, QVBITMAPHANDLE* image, bool confirm, int32_t* status) {
    bool opened = false;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        opened = true;
        user.Click(confirm ? qv::kIdOk : qv::kIdCancel);
    });
    *status = dialog.open(image);
    qv::SetModalDriver(nullptr);
    return opened;
}

#endif

std::string Signed(long value) { return (value >= 0 ? "+" : "") + std::to_string(value); }

struct Options {
    int cycles = 40;
    int warmup = 5;
    long maxGrowthKb = 192;  // three steps of 64 KB by which a heap grows
    int reloads = 40;         // load, call and free rounds of each DLL (Win32)
    long reloadGrowthBelowKb = 4;
    const char* only = nullptr;
};

Options ReadOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--full")) {
            options.cycles = 1000;
            options.warmup = 10;
            options.reloads = 300;
            continue;
        }
        if (i + 1 == argc) {
            std::fprintf(stderr, "robust_cycles: %s needs a value\n", argv[i]);
            break;
        }
        if (!std::strcmp(argv[i], "--cycles")) options.cycles = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--warmup")) options.warmup = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--max-growth-kb")) options.maxGrowthKb = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--only")) options.only = argv[++i];
        else if (!std::strcmp(argv[i], "--reloads")) options.reloads = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--reload-growth-below-kb")) options.reloadGrowthBelowKb = std::atol(argv[++i]);
        else std::fprintf(stderr, "robust_cycles: unknown option %s\n", argv[i]);
    }
    return options;
}

// What a census grew by, as "what +N" parts of a line; true when a count
// grew or memory grew by more than allowedKb.
bool Growth(const Census& before, const Census& after, long allowedKb, std::string* line) {
    bool grew = false;
    for (const auto& [what, count] : after.counts) {
        const long growth = count - before.counts.at(what);
        *line += ", " + what + " " + Signed(growth);
        if (growth > 0) grew = true;
    }
    for (const auto& [what, kb] : after.memoryKb) {
        const long growth = kb - before.memoryKb.at(what);
        *line += ", " + what + " " + Signed(growth) + " KB";
        if (growth > allowedKb) grew = true;
    }
    return grew;
}

#if defined(QV_WIN32_BACKEND)
// Each DLL of the family loaded, called and freed options.reloads times
// while the program holds none of them: nothing may be left behind (memory:
// less than reloadGrowthBelowKb). True when something grew or failed.
bool RunReloadCycles(const Options& options) {
    CallThread second;
    TakeCensus(true);  // what the census itself opens the first time is not counted
    bool failed = false;
    for (const ReloadedLibrary& library : kReloadedLibraries) {
        if (options.only && std::strcmp(options.only, library.name) != 0) continue;
        std::string problem;
        bool ok = true;
        for (int i = 0; i < std::max(options.warmup, 2) && ok; ++i) ok = ReloadOnce(library, second, &problem);
        const Census before = TakeCensus(true);
        for (int i = 0; i < options.reloads && ok; ++i) ok = ReloadOnce(library, second, &problem);
        const Census after = TakeCensus(false);
        std::string line;
        const bool grew = Growth(before, after, options.reloadGrowthBelowKb - 1, &line) || !ok;
        std::printf("%-27s %d rounds%s%s%s%s%s\n", library.name, options.reloads, line.c_str(),
                    after.detail.empty() ? "" : ", new handles:", after.detail.c_str(),
                    ok ? "" : (", " + problem).c_str(), grew ? "  GREW" : "");
        std::fflush(stdout);
        failed = failed || grew;
    }
    return failed;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const Options options = ReadOptions(argc, argv);
    const bool trace = std::getenv("QV_CYCLES_TRACE") != nullptr;
#if defined(QV_WIN32_BACKEND)
    const bool reloadsGrew = RunReloadCycles(options);  // before the program holds a DLL of its own
#else
    const bool reloadsGrew = false;
    QvRegisterEffectsModule();  // what loading QVEFX14N.DLL by name finds on the headless backend
#endif
    if (!LoadApi()) {
        std::printf("cycles: the library's functions were not found\n");
        return 1;
    }
    if (gApi.dlgInit() != 1) {
        std::printf("cycles: Q_DlgInit failed\n");
        return 1;
    }
    QVBITMAPHANDLE image{};
    if (gApi.allocate(&image, sizeof image, QV_MEMORY_CONVENTIONAL, 160, 120, 24, QV_COLORORDER_BGR, nullptr,
                         QV_VIEW_TOPLEFT, nullptr, 0) != QV_SUCCESS ||
        gApi.fill(&image, 0x00336699) != QV_SUCCESS) {
        std::printf("cycles: no image\n");
        return 1;
    }
    bool grew = false;
    int cycled = 0;
    for (const CycledDialog& dialog : kDialogs) {
        if (options.only && std::strcmp(options.only, dialog.name) != 0) continue;
        int32_t status = 0;
        bool opened = true;
        for (int i = 0; i < std::max(options.warmup, 1) && opened; ++i) opened = OneCycle(dialog, &image, i % 2 == 0, &status);
        if (!opened) {
            std::printf("%-13s skipped: no dialog opened (status %d)\n", dialog.name, int(status));
            std::fflush(stdout);
            continue;
        }
        const Census before = TakeCensus(true);
        std::map<int32_t, int> statuses;
        int closed = 0;
        for (int i = 0; i < options.cycles; ++i) {
            if (trace) std::fprintf(stderr, "%s %d\n", dialog.name, i);
            closed += OneCycle(dialog, &image, i % 2 == 0, &status) ? 1 : 0;
            ++statuses[status];
        }
        const Census after = TakeCensus(false);
        ++cycled;
        std::string line;
        const bool dialogGrew = Growth(before, after, options.maxGrowthKb, &line) || closed != options.cycles;
        std::string statusText;
        for (const auto& [code, count] : statuses) statusText += " " + std::to_string(code) + " x" + std::to_string(count);
        std::printf("%-13s %d cycles (%d dialogs), statuses%s%s%s%s%s\n", dialog.name, options.cycles, closed,
                    statusText.c_str(), line.c_str(), after.detail.empty() ? "" : ", new handles:",
                    after.detail.c_str(), dialogGrew ? "  GREW" : "");
        std::fflush(stdout);  // each line stands even if a later dialog takes the process down
        grew = grew || dialogGrew;
    }
    gApi.freeBitmap(&image);
    gApi.dlgFree();
    if (trace) std::fprintf(stderr, "cycles: done\n");
    if (reloadsGrew) grew = true;
    if (cycled == 0) {
        std::printf("cycles: no dialog opened\n");
        return 1;
    }
    return grew ? 1 : 0;
}
