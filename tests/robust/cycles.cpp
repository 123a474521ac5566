// Open/close cycles of every dialog, counting what a process holds before
// and after: a host that opens dialogs all day must not grow.
//
// Under Wine the program is a client of the built DLLs and counts kernel
// handles (GetHandleInformation over the handle range: this Wine's
// GetProcessHandleCount answers 0), GDI objects (GetObjectType over the GDI
// handle table: GetGuiResources answers 0), windows, and committed memory
// (summed with VirtualQuery: PrivateUsage is 0 here). Natively it runs the same
// table on the headless backend and counts its GDI objects, device contexts,
// fonts and loads of the effects library.
//
//   robust_cycles [--cycles N] [--warmup W] [--max-growth-kb K] [--only NAME]
//   robust_cycles --full          1000 cycles of each dialog
//
// Prints one line per dialog; exit code 1 when a count grew after the
// warm-up (memory: by more than K KB), 0 otherwise. With QV_CYCLES_TRACE set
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

#if defined(QV_WIN32_BACKEND)
#include <windows.h>
#include <winternl.h>

#include "../support/gdi_objects.h"
#include "dialog_closer.h"
#else
#include "qv/headless/headless.h"
#include "qv/platform/font.h"
#include "qv/platform/robot.h"
#include "qvefx14n_module.h"
#endif

namespace {

// ---- the dialogs -------------------------------------------------------------

// One entry per exported dialog: its record filled so that the dialog opens
// with a preview of image. An export whose dialog is not built yet opens no
// dialog and is reported as skipped.
struct CycledDialog {
    const char* name;
    int32_t (*open)(QVBITMAPHANDLE* image);
};

template <class Record>
Record NewRecord(QVBITMAPHANDLE* image) {
    Record record{};
    record.structSize = sizeof record;
    record.bitmap = image;
    return record;
}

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
         GRADIENTPARAMS p = NewRecord<GRADIENTPARAMS>(image);
         p.gradientStyle = 1003;
         p.startColor = 0x000000FF;
         p.endColor = 0x00FF0000;
         p.steps = 32;
         p.flags = GRF_ALLCATEGORIES | GRF_SHOWPREVIEW | GRF_SHOWSTARTCOLOR | GRF_SHOWENDCOLOR | GRF_SHOWSTEPS;
         return Q_DlgGetGradient(nullptr, &p);
     }},
    {"paint effect",
     [](QVBITMAPHANDLE* image) {
         PAINTEFFECTPARAMS p = NewRecord<PAINTEFFECTPARAMS>(image);
         p.effect = 2000;
         p.grain = 4;
         p.passes = 1;
         p.flags = PEF_ALLCATEGORIES | PEF_SHOWPREVIEW | PEF_SHOWGRAIN | PEF_SHOWPASSES | PEF_SHOWDELAY;
         return Q_DlgGetEffect(nullptr, &p);
     }},
    {"transition",
     [](QVBITMAPHANDLE* image) {
         TRANSITIONPARAMS p = NewRecord<TRANSITIONPARAMS>(image);
         p.fillStyle = 3;
         p.backColor = 0x00000080;
         p.foreColor = 0x0000FFFF;
         p.gradientSteps = 32;
         p.effect = 2000;
         p.grain = 8;
         p.passes = 1;
         p.flags = TRF_SHOWPREVIEW | TRF_SHOWFORECOLOR | TRF_SHOWBACKCOLOR | TRF_SHOWEFFECT | TRF_SHOWGRAIN |
                   TRF_SHOWPASSES | TRF_SHOWGRADIENT;
         return Q_DlgGetTransition(nullptr, &p);
     }},
    {"shape",
     [](QVBITMAPHANDLE* image) {
         // Every row and category, the automatic preview, and an image back
         // style: each paint makes and releases the placeholder's context.
         static QVBITMAPHANDLE back{};
         SHAPEPARAMS p = NewRecord<SHAPEPARAMS>(image);
         p.backBitmap = &back;
         p.shape = 2000;
         p.backStyle = 3;
         p.fillStyle = 7;
         p.borderStyle = 2;
         p.borderWidth = 3;
         p.outerStyle = 1;
         p.outerWidth = 4;
         p.shadowX = 5;
         p.shadowY = 5;
         p.flags = 0x3FFBFFFE;
         const int32_t status = Q_DlgGetShape(nullptr, &p);
         Q_FreeBitmap(&back);  // OK hands the placeholder over: the caller's to free
         return status;
     }},
    {"text",
     [](QVBITMAPHANDLE* image) {
         static char text[64] = "Cycles";
         TEXTPARAMS p = NewRecord<TEXTPARAMS>(image);
         p.foreBitmap = image;
         p.text = text;
         p.textMax = sizeof text;
         p.style = 1;
         p.textColor = 0x000000FF;
         p.borderColor = 0x00FF0000;
         p.shadowColor = 0x0000FF00;
         p.shadowX = 3;
         p.shadowY = 4;
         p.flags = 0x7FF8u /* every row */ | TXF_SHOWPREVIEW;
         const int32_t status = Q_DlgGetText(nullptr, &p);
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
    const char* only = nullptr;
};

Options ReadOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--full")) {
            options.cycles = 1000;
            options.warmup = 10;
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
        else std::fprintf(stderr, "robust_cycles: unknown option %s\n", argv[i]);
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ReadOptions(argc, argv);
    const bool trace = std::getenv("QV_CYCLES_TRACE") != nullptr;
#if !defined(QV_WIN32_BACKEND)
    QvRegisterEffectsModule();  // what loading QVEFX14N.DLL by name finds on the headless backend
#endif
    if (Q_DlgInit() != 1) {
        std::printf("cycles: Q_DlgInit failed\n");
        return 1;
    }
    QVBITMAPHANDLE image{};
    if (Q_AllocateBitmap(&image, sizeof image, QV_MEMORY_CONVENTIONAL, 160, 120, 24, QV_COLORORDER_BGR, nullptr,
                         QV_VIEW_TOPLEFT, nullptr, 0) != QV_SUCCESS ||
        Q_FillBitmap(&image, 0x00336699) != QV_SUCCESS) {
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
        bool dialogGrew = closed != options.cycles;
        for (const auto& [what, count] : after.counts) {
            const long growth = count - before.counts.at(what);
            line += ", " + what + " " + Signed(growth);
            if (growth > 0) dialogGrew = true;
        }
        for (const auto& [what, kb] : after.memoryKb) {
            const long growth = kb - before.memoryKb.at(what);
            line += ", " + what + " " + Signed(growth) + " KB";
            if (growth > options.maxGrowthKb) dialogGrew = true;
        }
        std::string statusText;
        for (const auto& [code, count] : statuses) statusText += " " + std::to_string(code) + " x" + std::to_string(count);
        std::printf("%-13s %d cycles (%d dialogs), statuses%s%s%s%s%s\n", dialog.name, options.cycles, closed,
                    statusText.c_str(), line.c_str(), after.detail.empty() ? "" : ", new handles:",
                    after.detail.c_str(), dialogGrew ? "  GREW" : "");
        std::fflush(stdout);  // each line stands even if a later dialog takes the process down
        grew = grew || dialogGrew;
    }
    Q_FreeBitmap(&image);
    Q_DlgFree();
    if (trace) std::fprintf(stderr, "cycles: done\n");
    if (cycled == 0) {
        std::printf("cycles: no dialog opened\n");
        return 1;
    }
    return grew ? 1 : 0;
}
