// Hostile and careless hosts under Wine: what an application does around a
// dialog that it should not, or that it may. One row per scenario: what the
// host does, the statuses the call may return, and what the host must find
// restored afterwards (its own status callback on every thread, its record,
// its request to quit still pending).
//
// Each row runs in a child process of its own, so that a crash or a hang of
// one row is reported as such and the other rows still run. The host acts
// from timers of the calling thread, which fire inside the dialogs' modal
// loops and inside their animations, as a host's own timers would.
//
//   robust_hosts [--rounds N] [--only NAME] [--timeout-ms T]
//   robust_hosts --row NAME --rounds N     (the child: one row)
//
// Prints one line per row; the exit code is 0 only when every row passed.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "qvdlgefx14n.h"
#include "qvtoolkit.h"

#include "../support/flag_sets.h"
#include "../support/sample_records.h"
#include "../support/test_bitmap.h"

namespace {

// ---- what a row checks -----------------------------------------------------------

int gFailures = 0;

void Fail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::printf("  fault: ");
    std::vprintf(format, args);
    std::printf("\n");
    std::fflush(stdout);
    va_end(args);
    ++gFailures;
}

bool StatusAllowed(int32_t status, const std::set<int32_t>& allowed) { return allowed.count(status) != 0; }

std::string StatusList(const std::set<int32_t>& allowed) {
    std::string text;
    for (int32_t s : allowed) text += (text.empty() ? "" : " ") + std::to_string(s);
    return text;
}

void CheckStatus(const char* what, int32_t status, const std::set<int32_t>& allowed) {
    if (!StatusAllowed(status, allowed)) Fail("%s returned %d, allowed %s", what, int(status), StatusList(allowed).c_str());
}

// ---- the host's status callback --------------------------------------------------

// Every call of a host's callback: none may come while a dialog runs (the
// dialogs suspend it), and none from a thread that did not install it.
struct HostCallback {
    volatile LONG calls = 0;
    volatile LONG foreignCalls = 0;
    DWORD thread = 0;
};

int32_t QVDLG_API HostStatus(int32_t, void* userData) {
    auto* host = static_cast<HostCallback*>(userData);
    InterlockedIncrement(&host->calls);
    if (GetCurrentThreadId() != host->thread) InterlockedIncrement(&host->foreignCalls);
    return 1;
}

// Installs the host's callback on the calling thread for its lifetime and
// checks, when it ends, that the thread has it back and that it was never
// called.
class InstalledHostCallback {
public:
    explicit InstalledHostCallback(const char* who) : who_(who) {
        host_.thread = GetCurrentThreadId();
        Q_SetStatusCallback(&HostStatus, &host_, nullptr, nullptr);
    }
    void Check() {
        QV_STATUSCALLBACK callback = nullptr;
        void* userData = nullptr;
        Q_GetStatusCallback(&callback, &userData);
        if (callback != &HostStatus || userData != &host_)
            Fail("%s: the host's status callback is not back (%p, %p)", who_,
                 reinterpret_cast<void*>(callback), userData);
        if (host_.calls != 0) Fail("%s: the host's status callback was called %ld times during the dialog", who_, host_.calls);
        if (host_.foreignCalls != 0) Fail("%s: another thread called this thread's callback", who_);
        host_.calls = 0;
    }
    ~InstalledHostCallback() { Q_SetStatusCallback(nullptr, nullptr, nullptr, nullptr); }

private:
    const char* who_;
    HostCallback host_;
};

// ---- the host's window -------------------------------------------------------------

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);  // WM_CLOSE destroys it
}

HWND NewHostWindow(int showCommand, int x) {
    static const ATOM atom = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = HostWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "QvRobustHost";
        windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        return RegisterClassA(&windowClass);
    }();
    (void)atom;
    HWND window = CreateWindowExA(0, "QvRobustHost", "host", WS_OVERLAPPEDWINDOW, x, 40, 400, 300, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window && showCommand != SW_HIDE) {
        ShowWindow(window, showCommand);
        UpdateWindow(window);
    }
    return window;
}

// Whether the host's loop would see a request to quit with this exit code.
bool TakeQuit(WPARAM expectedCode) {
    MSG message;
    bool found = false;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            found = message.wParam == expectedCode;
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return found;
}

// ---- the host's hands: a script run by a thread timer -------------------------------

bool IsDialogBox(HWND window) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    return std::strcmp(className, "#32770") == 0;
}

struct ThreadDialogList {
    std::vector<HWND> windows;
};

// Shown or not: a dialog over a minimised owner may stay hidden.
BOOL CALLBACK CollectDialog(HWND window, LPARAM out) {
    if (IsDialogBox(window)) reinterpret_cast<ThreadDialogList*>(out)->windows.push_back(window);
    return TRUE;
}

std::vector<HWND> ThreadDialogs() {
    ThreadDialogList dialogs;
    EnumThreadWindows(GetCurrentThreadId(), CollectDialog, reinterpret_cast<LPARAM>(&dialogs));
    return dialogs.windows;
}

// The library's dialog: a dialog box of the thread not owned by another one.
HWND OuterDialog() {
    for (HWND window : ThreadDialogs()) {
        HWND owner = GetWindow(window, GW_OWNER);
        if (!owner || !IsDialogBox(owner)) return window;
    }
    return nullptr;
}

// A dialog box that the library's dialog owns: a nested dialog, a chooser,
// the open-file dialog.
HWND NestedDialog() {
    HWND outer = OuterDialog();
    if (!outer) return nullptr;
    for (HWND window : ThreadDialogs())
        if (GetWindow(window, GW_OWNER) == outer) return window;
    return nullptr;
}

// A step waits for its window (and for its delay after the step before),
// then acts on it once.
struct Step {
    enum class Wait { Outer, Nested, Time } wait;
    DWORD delayMs;
    std::function<void(HWND window)> act;
};

void Click(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// How long a step waits for its window at most.
constexpr DWORD kStepPatienceMs = 8000;

// With QV_HOSTS_TRACE set, the scripts tell what they do.
bool Trace() {
    static const bool trace = std::getenv("QV_HOSTS_TRACE") != nullptr;
    return trace;
}

// The calling thread's script; the timer ends with the last step, or, with
// cancelAtEnd, then clicks Cancel on whatever dialog is still open (the
// innermost first) every 300 ms, as a patient user would.
class Script {
public:
    Script(std::vector<Step> steps, bool cancelAtEnd) : steps_(std::move(steps)), cancelAtEnd_(cancelAtEnd) {
        Current() = this;
        stepStart_ = GetTickCount();
        timer_ = SetTimer(nullptr, 0, 30, &Script::OnTimer);
    }
    ~Script() {
        if (timer_) KillTimer(nullptr, timer_);
        Current() = nullptr;
    }
    // When the script clicked Cancel at the end first (0: not yet).
    DWORD FirstCancelTick() const { return firstCancel_; }
    bool Finished() const { return next_ >= steps_.size(); }

private:
    static Script*& Current() {
        static thread_local Script* current = nullptr;
        return current;
    }

    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        if (Script* script = Current()) script->Tick();
    }

    void Tick() {
        const DWORD now = GetTickCount();
        if (next_ < steps_.size()) {
            const Step& step = steps_[next_];
            if (now - stepStart_ < step.delayMs) return;
            HWND window = step.wait == Step::Wait::Outer ? OuterDialog()
                          : step.wait == Step::Wait::Nested ? NestedDialog()
                                                             : nullptr;
            if (step.wait != Step::Wait::Time && !window) {
                if (now - stepStart_ < step.delayMs + kStepPatienceMs) return;
                Fail("step %u: its window did not appear", unsigned(next_));
                next_ = steps_.size();  // the dialogs left are cancelled
                return;
            }
            if (Trace()) std::printf("  step %u on %p\n", unsigned(next_), static_cast<void*>(window));
            ++next_;
            stepStart_ = now;
            step.act(window);
            return;
        }
        if (!cancelAtEnd_ || now - lastCancel_ < 300) return;
        HWND window = NestedDialog();
        if (!window) window = OuterDialog();
        if (!window) return;
        lastCancel_ = now;
        if (!firstCancel_) firstCancel_ = now;
        if (Trace()) std::printf("  Cancel on %p\n", static_cast<void*>(window));
        Click(window, IDCANCEL);
    }

    std::vector<Step> steps_;
    bool cancelAtEnd_;
    size_t next_ = 0;
    DWORD stepStart_ = 0;
    DWORD lastCancel_ = 0;
    DWORD firstCancel_ = 0;
    UINT_PTR timer_ = 0;
};

// The paint effect dialog disables its effect tree while its preview plays.
constexpr int kEffectTree = 4603;
bool Animating(HWND effectDialog) { return !IsWindowEnabled(GetDlgItem(effectDialog, kEffectTree)); }

// ---- images and records ----------------------------------------------------------

struct Image : qv::testing::TestBitmap {
    Image(int width = 200, int height = 150, COLORREF color = 0x00336699)
        : TestBitmap(qv::testing::BitmapSettings::Size(width, height).Fill(color)) {
        if (!Made()) Fail("no image");
    }
};

// An effect that plays for several seconds unless it is stopped: 8 passes
// of a wand effect with a delay at every step.
PAINTEFFECTPARAMS AnimatingEffect(QVBITMAPHANDLE* image) {
    PAINTEFFECTPARAMS p{};
    p.structSize = sizeof p;
    p.bitmap = image;
    p.effect = 2111;
    p.grain = 2;
    p.delay = 25;
    p.passes = 8;
    p.wandSize = 4;
    p.flags = PEF_ALLCATEGORIES | PEF_SHOWPREVIEW | PEF_AUTOPREVIEW | PEF_SHOWGRAIN | PEF_SHOWPASSES | PEF_SHOWDELAY;
    return p;
}

// One record of each dialog, with a help callback and a preview; the call
// opens it with this parent.
struct DialogCall {
    const char* name;
    int32_t (*call)(HWND parent, QVDLG_HELPCALLBACK help, std::vector<uint8_t>* recordAfter);
};

HFONT HostFont() {
    static HFONT font = CreateFontA(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
    return font;
}

template <class Record>
std::vector<uint8_t> BytesOf(const Record& record) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(bytes, bytes + sizeof record);
}

Image& SharedImage() {
    static Image image;
    return image;
}

const DialogCall kDialogCalls[] = {
    {"gradient",
     [](HWND parent, QVDLG_HELPCALLBACK help, std::vector<uint8_t>* after) {
         GRADIENTPARAMS p = qv::testing::SampleGradient(SharedImage().get());
         p.flags |= GRF_AUTOPREVIEW;
         p.helpCallback = help;
         const int32_t status = Q_DlgGetGradient(parent, &p);
         if (after) *after = BytesOf(p);
         return status;
     }},
    {"paint effect",
     [](HWND parent, QVDLG_HELPCALLBACK help, std::vector<uint8_t>* after) {
         PAINTEFFECTPARAMS p = AnimatingEffect(SharedImage().get());
         p.passes = 1;
         p.delay = 0;
         p.helpCallback = help;
         const int32_t status = Q_DlgGetEffect(parent, &p);
         if (after) *after = BytesOf(p);
         return status;
     }},
    {"transition",
     [](HWND parent, QVDLG_HELPCALLBACK help, std::vector<uint8_t>* after) {
         TRANSITIONPARAMS p = qv::testing::SampleTransition(SharedImage().get());
         p.fillStyle = 1003;  // a gradient: the Gradient... button is enabled
         p.flags |= TRF_AUTOPREVIEW;
         p.helpCallback = help;
         const int32_t status = Q_DlgGetTransition(parent, &p);
         if (after) *after = BytesOf(p);
         return status;
     }},
    {"shape",
     [](HWND parent, QVDLG_HELPCALLBACK help, std::vector<uint8_t>* after) {
         static QVBITMAPHANDLE back{};
         SHAPEPARAMS p = qv::testing::SampleShape(SharedImage().get(), &back);
         p.fillStyle = 2;
         p.flags = SHF_ALLCATEGORIES | SHF_SHOWPREVIEW | SHF_AUTOPREVIEW | SHF_SHOWBACKSTYLE | SHF_SHOWFILLSTYLE |
                   SHF_SHOWCOLORS | SHF_SHOWBORDERSTYLE | SHF_SHOWBORDERWIDTH | SHF_SHOWBACKIMAGE;
         p.helpCallback = help;
         const int32_t status = Q_DlgGetShape(parent, &p);
         if (after) *after = BytesOf(p);
         Q_FreeBitmap(&back);  // what an OK handed over
         return status;
     }},
    {"text",
     [](HWND parent, QVDLG_HELPCALLBACK help, std::vector<uint8_t>* after) {
         static Image fore(64, 48, 0x0000A0F0);
         static char text[64];
         std::strcpy(text, "Hosts");
         TEXTPARAMS p = qv::testing::SampleText(SharedImage().get(), fore.get(), text, sizeof text);
         p.font = HostFont();
         p.useForeImage = 1;  // the foreground image's "..." button is enabled
         p.flags = qv::testing::kTextFull;
         p.helpCallback = help;
         const int32_t status = Q_DlgGetText(parent, &p);
         if (after) {
             *after = BytesOf(p);
             after->insert(after->end(), text, text + sizeof text);
         }
         return status;
     }},
};

const DialogCall& CallOf(const char* name) {
    for (const DialogCall& call : kDialogCalls)
        if (!std::strcmp(call.name, name)) return call;
    std::printf("no dialog %s\n", name);
    std::exit(2);
}

// ---- rows: dialogs animating on several threads ---------------------------------------

// Each thread opens a paint effect dialog over its own top-level window, the
// threads started 400 ms apart; each lets its animation play a while, then
// clicks Cancel until the dialog has gone. The first Cancel must stop the
// animation at once: the call returns well before the 8 passes could end.
void AnimateOnThreads(int threads) {
    struct Outcome {
        int32_t status = 0;
        DWORD stopMs = 0;
        DWORD totalMs = 0;
    };
    std::vector<Outcome> outcomes(threads);
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([i, &outcomes] {
            Sleep(DWORD(400 * i));
            InstalledHostCallback host("thread");
            HWND parent = NewHostWindow(SW_SHOWNOACTIVATE, 40 + 60 * i);
            Image image(240, 180, 0x00204080 + 0x30 * i);
            PAINTEFFECTPARAMS p = AnimatingEffect(image.get());
            const DWORD start = GetTickCount();
            DWORD firstCancel = 0;
            bool animating = false;
            {
                Script script({{Step::Wait::Outer, 1200, [&animating](HWND dialog) { animating = Animating(dialog); }}},
                              true);
                outcomes[i].status = Q_DlgGetEffect(parent, &p);
                firstCancel = script.FirstCancelTick();
            }
            const DWORD end = GetTickCount();
            outcomes[i].totalMs = end - start;
            outcomes[i].stopMs = firstCancel ? end - firstCancel : 0;
            if (!animating) Fail("thread %d: the animation was not playing when Cancel came", i);
            host.Check();
            DestroyWindow(parent);
        });
    }
    for (std::thread& worker : workers) worker.join();
    for (int i = 0; i < threads; ++i) {
        CheckStatus("Q_DlgGetEffect", outcomes[i].status, {DLG_STATUS_CANCEL});
        // Cancel during the animation stops it; a second Cancel 300 ms later
        // closes the dialog. An animation that went on would take its 8
        // passes of many delayed steps.
        if (outcomes[i].stopMs == 0 || outcomes[i].stopMs > 3000)
            Fail("thread %d: the dialog took %lu ms after the first Cancel to return (%lu ms in all)", i,
                 outcomes[i].stopMs, outcomes[i].totalMs);
        std::printf("  thread %d: status %d, %lu ms in all, %lu ms after the first Cancel\n", i, int(outcomes[i].status),
                    outcomes[i].totalMs, outcomes[i].stopMs);
    }
}

// ---- rows: the parent closed or destroyed under a nested window ------------------------

enum class HostAction { Close, Destroy, EscapeToOuter };

void Act(HostAction action, HWND parent) {
    switch (action) {
    case HostAction::Close: SendMessageA(parent, WM_CLOSE, 0, 0); break;
    case HostAction::Destroy: DestroyWindow(parent); break;
    case HostAction::EscapeToOuter:
        if (HWND outer = OuterDialog()) {
            PostMessageA(outer, WM_KEYDOWN, VK_ESCAPE, 1 | (1 << 16));
            PostMessageA(outer, WM_KEYUP, VK_ESCAPE, 1 | (1 << 16) | (3u << 30));
        }
        break;
    }
}

// Opens the dialog over a host window, clicks the button that opens a nested
// window (a nested dialog, a chooser, the open-file dialog) and, once that
// is up, acts on the host window or on the outer dialog; then Cancel closes
// whatever is left. With a record check, the record must read as before.
void ParentGoneUnderNested(const char* dialogName, int button, HostAction action, const std::set<int32_t>& allowed) {
    InstalledHostCallback host("host");
    HWND parent = NewHostWindow(SW_SHOW, 60);
    std::vector<uint8_t> before, after;
    {
        Script cancel({{Step::Wait::Outer, 100, [](HWND) {}}}, true);
        CallOf(dialogName).call(nullptr, nullptr, &before);  // the record as a Cancel leaves it, for comparison
    }
    int32_t status = 0;
    {
        Script script({{Step::Wait::Outer, 300, [button](HWND dialog) { Click(dialog, button); }},
                       {Step::Wait::Nested, 500, [action, parent](HWND) { Act(action, parent); }}},
                      true);
        status = CallOf(dialogName).call(parent, nullptr, &after);
        if (!script.Finished()) Fail("the nested window never opened");
    }
    CheckStatus(dialogName, status, allowed);
    host.Check();
    if (!std::strcmp(dialogName, "shape") && after != before) Fail("the shape record was written without OK");
    if (IsWindow(parent)) DestroyWindow(parent);
}

// ---- rows: the application's request to quit -------------------------------------------

constexpr WPARAM kQuitCode = 21;

void QVDLG_API QuitFromHelp(uint32_t, int32_t, void*) { PostQuitMessage(int(kQuitCode)); }

// The host quits from its help callback while the dialog is open (or while
// a dialog nested in it is): the call returns 101, leaves the record as
// Cancel does, and the host's own loop still sees the quit.
void QuitFromHelpCallback(const char* dialogName, int nestedButton) {
    InstalledHostCallback host("host");
    HWND parent = NewHostWindow(SW_SHOW, 60);
    std::vector<uint8_t> cancelled, quitted;
    {
        Script script({{Step::Wait::Outer, 200, [](HWND) {}}}, true);
        const int32_t status = CallOf(dialogName).call(parent, &QuitFromHelp, &cancelled);
        CheckStatus("Cancel", status, {DLG_STATUS_CANCEL});
    }
    int32_t status = 0;
    {
        std::vector<Step> steps;
        if (nestedButton) {
            steps.push_back({Step::Wait::Outer, 300, [nestedButton](HWND dialog) { Click(dialog, nestedButton); }});
            steps.push_back({Step::Wait::Nested, 300, [](HWND dialog) { Click(dialog, IDHELP); }});
        } else {
            steps.push_back({Step::Wait::Outer, 300, [](HWND dialog) { Click(dialog, IDHELP); }});
        }
        // A dialog that goes on after the quit is closed with Cancel, late.
        steps.push_back({Step::Wait::Time, 3000, [](HWND) {}});
        Script script(std::move(steps), true);
        status = CallOf(dialogName).call(parent, &QuitFromHelp, &quitted);
    }
    CheckStatus(dialogName, status, {DLG_STATUS_CANCEL});
    if (quitted != cancelled) Fail("the record after the quit differs from the record after Cancel");
    if (!TakeQuit(kQuitCode)) Fail("the host's loop does not see its request to quit");
    host.Check();
    DestroyWindow(parent);
}

// The host asks to quit and then clicks Cancel or OK while the paint effect
// plays: both end the animation and remove its queued restarts, and the
// request to quit must survive that.
void QuitThenButtonDuringAnimation(int button) {
    InstalledHostCallback host("host");
    HWND parent = NewHostWindow(SW_SHOW, 60);
    Image image(240, 180);
    PAINTEFFECTPARAMS p = AnimatingEffect(image.get());
    int32_t status = 0;
    {
        Script script({{Step::Wait::Outer, 800,
                        [button](HWND dialog) {
                            if (!Animating(dialog)) Fail("the animation was not playing");
                            PostQuitMessage(int(kQuitCode));
                            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
                        }},
                       {Step::Wait::Time, 3000, [](HWND) {}}},
                      true);
        status = Q_DlgGetEffect(parent, &p);
    }
    CheckStatus("Q_DlgGetEffect", status, {DLG_STATUS_OK, DLG_STATUS_CANCEL});
    if (!TakeQuit(kQuitCode)) Fail("the request to quit was lost");
    host.Check();
    DestroyWindow(parent);
}

// ---- rows: parents of every kind ---------------------------------------------------------

void OddParent(const char* kind) {
    InstalledHostCallback host("host");
    HWND parent = nullptr;
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread owner;
    DWORD ownerThread = 0;
    if (!std::strcmp(kind, "invalid")) parent = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x4321));
    if (!std::strcmp(kind, "hidden")) parent = NewHostWindow(SW_HIDE, 60);
    if (!std::strcmp(kind, "minimised")) parent = NewHostWindow(SW_SHOWMINNOACTIVE, 60);
    if (!std::strcmp(kind, "foreign thread")) {
        owner = std::thread([&] {
            parent = NewHostWindow(SW_SHOW, 60);
            ownerThread = GetCurrentThreadId();
            SetEvent(ready);
            MSG message;
            while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
            DestroyWindow(parent);
        });
        WaitForSingleObject(ready, 10000);
    }
    for (const DialogCall& call : kDialogCalls) {
        Script script({{Step::Wait::Outer, 200, [](HWND) {}}}, true);
        const int32_t status = call.call(parent, nullptr, nullptr);
        CheckStatus(call.name, status,
                    !std::strcmp(kind, "invalid") ? std::set<int32_t>{DLG_STATUS_CANCEL, DLG_STATUS_DIALOG_FAILED}
                                                  : std::set<int32_t>{DLG_STATUS_CANCEL});
        host.Check();
    }
    if (owner.joinable()) {
        PostThreadMessageA(ownerThread, WM_QUIT, 0, 0);
        owner.join();
    } else if (parent && IsWindow(parent)) {
        DestroyWindow(parent);
    }
    CloseHandle(ready);
}

// Q_DlgInit and Q_DlgFree in any order: a free without an init changes
// nothing, the dialogs run while more inits than frees were made.
void InitFreeOrders() {
    struct Order {
        int inits, frees;
        int32_t expected;
    };
    const Order orders[] = {{0, 1, DLG_STATUS_NOT_INITIALIZED}, {1, 0, DLG_STATUS_CANCEL},
                            {2, 1, DLG_STATUS_CANCEL},          {1, 1, DLG_STATUS_NOT_INITIALIZED},
                            {1, 2, DLG_STATUS_NOT_INITIALIZED}};
    for (const Order& order : orders) {
        // Start from "not initialised": free whatever the row before left.
        while (Q_DlgKernelReady()) Q_DlgFree();
        for (int i = 0; i < order.frees && order.inits == 0; ++i) Q_DlgFree();
        for (int i = 0; i < order.inits; ++i) Q_DlgInit();
        for (int i = 0; i < order.frees && order.inits > 0; ++i) Q_DlgFree();
        Script script({{Step::Wait::Outer, 100, [](HWND) {}}}, true);
        const int32_t status = CallOf("gradient").call(nullptr, nullptr, nullptr);
        if (status != order.expected)
            Fail("%d inits, %d frees: status %d, expected %d", order.inits, order.frees, int(status), int(order.expected));
    }
    while (Q_DlgKernelReady()) Q_DlgFree();
    Q_DlgInit();
}

// ---- the table ----------------------------------------------------------------------------

struct Row {
    std::string name;
    const char* hostDoes;
    const char* allowed;
    const char* restored;
    std::function<void()> run;
};

constexpr int kShapeImageButton = 6503;
constexpr int kTextImageButton = 6619;
constexpr int kTextFontButton = 6617;
constexpr int kTransitionGradientButton = 12502;
constexpr int kTransitionEffectButton = 12515;

const std::set<int32_t> kGoneStatuses = {DLG_STATUS_CANCEL, DLG_STATUS_DIALOG_FAILED};

std::vector<Row> Rows() {
    std::vector<Row> rows = {
        {"threads 2", "two threads animate paint effects 400 ms apart, each Cancels its own", "101 each",
         "each thread's callback, never called", [] { AnimateOnThreads(2); }},
        {"threads 3", "three threads animate paint effects 400 ms apart, each Cancels its own", "101 each",
         "each thread's callback, never called", [] { AnimateOnThreads(3); }},
        {"quit then cancel", "posts WM_QUIT, then Cancel during the animation", "101 or 100", "WM_QUIT pending, callback",
         [] { QuitThenButtonDuringAnimation(IDCANCEL); }},
        {"quit then ok", "posts WM_QUIT, then OK during the animation", "101 or 100", "WM_QUIT pending, callback",
         [] { QuitThenButtonDuringAnimation(IDOK); }},
        {"quit in nested gradient", "posts WM_QUIT from help in the transition's nested gradient dialog", "101",
         "record as Cancel, WM_QUIT pending", [] { QuitFromHelpCallback("transition", kTransitionGradientButton); }},
        {"quit in nested effect", "posts WM_QUIT from help in the transition's nested paint effect dialog", "101",
         "record as Cancel, WM_QUIT pending", [] { QuitFromHelpCallback("transition", kTransitionEffectButton); }},
        {"init and free orders", "Q_DlgInit and Q_DlgFree in any order", "-152 or 101 as counted", "-",
         [] { InitFreeOrders(); }},
    };
    for (const DialogCall& call : kDialogCalls) {
        const std::string name = std::string("quit in ") + call.name;
        rows.push_back({name, "posts WM_QUIT from its help callback", "101",
                        "record as Cancel, WM_QUIT pending, callback",
                        [dialog = call.name] { QuitFromHelpCallback(dialog, 0); }});
    }
    for (const char* kind : {"invalid", "hidden", "minimised", "foreign thread"}) {
        const std::string name = std::string(kind) + " parent";
        rows.push_back({name, "opens every dialog over such a parent", "101 (invalid: or -150)",
                        "callback", [kind] { OddParent(kind); }});
    }
    struct Nested {
        const char* what;
        const char* dialog;
        int button;
    };
    const Nested nested[] = {{"shape file dialog", "shape", kShapeImageButton},
                             {"text file dialog", "text", kTextImageButton},
                             {"text font chooser", "text", kTextFontButton},
                             {"transition gradient", "transition", kTransitionGradientButton},
                             {"transition effect", "transition", kTransitionEffectButton}};
    struct Action {
        const char* what;
        HostAction action;
    };
    const Action actions[] = {{"close", HostAction::Close},
                              {"destroy", HostAction::Destroy},
                              {"escape", HostAction::EscapeToOuter}};
    for (const Nested& n : nested) {
        for (const Action& a : actions) {
            const std::string name = std::string(n.what) + ", " + a.what;
            const bool gone = a.action != HostAction::EscapeToOuter;
            rows.push_back({name,
                            gone ? "closes or destroys the parent while the nested window is up"
                                 : "posts Escape to the outer dialog while the nested window is up",
                            gone ? "101 or -150" : "101", "callback; shape record untouched",
                            [n, a, gone] {
                                ParentGoneUnderNested(n.dialog, n.button, a.action,
                                                      gone ? kGoneStatuses : std::set<int32_t>{DLG_STATUS_CANCEL});
                            }});
        }
    }
    return rows;
}

// ---- parent and child -----------------------------------------------------------------------

int RunChild(const char* rowName, int rounds) {
    Q_DlgInit();
    for (const Row& row : Rows()) {
        if (row.name != rowName) continue;
        for (int round = 0; round < rounds && gFailures == 0; ++round) row.run();
        Q_DlgFree();
        return gFailures == 0 ? 0 : 1;
    }
    std::printf("no row %s\n", rowName);
    return 2;
}

// Runs one row in a child process; returns its exit code, or a note of its
// hang.
std::string RunRow(const Row& row, int rounds, DWORD timeoutMs, bool* passed) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string command = std::string("\"") + self + "\" --row \"" + row.name + "\" --rounds " + std::to_string(rounds);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::fflush(stdout);
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        *passed = false;
        return "could not start";
    }
    const DWORD start = GetTickCount();
    const DWORD wait = WaitForSingleObject(process.hProcess, timeoutMs);
    const DWORD elapsed = GetTickCount() - start;
    std::string result;
    if (wait == WAIT_TIMEOUT) {
        TerminateProcess(process.hProcess, 3);
        WaitForSingleObject(process.hProcess, 5000);
        result = "HUNG";
        *passed = false;
    } else {
        DWORD code = 1;
        GetExitCodeProcess(process.hProcess, &code);
        *passed = code == 0;
        char text[64];
        if (code == 0) std::snprintf(text, sizeof text, "passed");
        else if (code == 1) std::snprintf(text, sizeof text, "FAILED");
        else std::snprintf(text, sizeof text, "CRASHED (0x%08lX)", code);
        result = text;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result + " in " + std::to_string(elapsed) + " ms";
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 1;
    const char* only = nullptr;
    const char* row = nullptr;
    DWORD timeoutMs = 60000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rounds")) rounds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--only")) only = argv[i + 1];
        else if (!std::strcmp(argv[i], "--row")) row = argv[i + 1];
        else if (!std::strcmp(argv[i], "--timeout-ms")) timeoutMs = DWORD(std::atol(argv[i + 1]));
    }
    if (row) return RunChild(row, rounds);

    // A fault in a child ends it with its exception code instead of a dialog of Wine's.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    int failed = 0, ran = 0;
    for (const Row& r : Rows()) {
        if (only && r.name.find(only) == std::string::npos) continue;
        ++ran;
        std::printf("%-32s host: %s; allowed %s; restored: %s\n", r.name.c_str(), r.hostDoes, r.allowed, r.restored);
        bool passed = false;
        const std::string result = RunRow(r, rounds, timeoutMs * DWORD(rounds), &passed);
        std::printf("%-32s %s\n", r.name.c_str(), result.c_str());
        std::fflush(stdout);
        if (!passed) ++failed;
    }
    std::printf("hosts: %d rows, %d rounds each, %d failed\n", ran, rounds, failed);
    return ran > 0 && failed == 0 ? 0 : 1;
}
