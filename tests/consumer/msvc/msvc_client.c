/* A client in Microsoft's ABI (clang-cl for i686-pc-windows-msvc, linked by
 * lld-link against the package's .lib files, without a C runtime): opens the
 * gradient dialog, closes it with Cancel from a hook as soon as it is shown,
 * and exits with 0 when the call returned 101 and one dialog was seen, and
 * when each of the five exports, called with a null record, returned -13
 * (a stdcall mismatch between caller and library would break the stack).
 *
 * Without the platform SDK's headers it declares itself the little it uses:
 * the gradient record as the public header lays it out, the exports, and a
 * few USER and KERNEL functions. */
typedef unsigned int UINT32;
typedef void* HANDLE;
typedef long LRESULT;
typedef unsigned int WPARAM;
typedef long LPARAM;
typedef LRESULT(__stdcall* HOOKPROC)(int, WPARAM, LPARAM);

typedef struct GRADIENTPARAMS {
    UINT32 structSize;
    void* bitmap;
    UINT32 gradientStyle;
    UINT32 startColor;
    UINT32 endColor;
    UINT32 steps;
    UINT32 flags;
    void* helpCallback;
    void* helpUserData;
} GRADIENTPARAMS;
typedef char gradient_record_size[sizeof(GRADIENTPARAMS) == 36 ? 1 : -1];

int __stdcall Q_DlgInit(void);
int __stdcall Q_DlgFree(void);
int __stdcall Q_DlgGetGradient(HANDLE parent, GRADIENTPARAMS* params);
int __stdcall Q_DlgGetShape(HANDLE parent, void* params);
int __stdcall Q_DlgGetEffect(HANDLE parent, void* params);
int __stdcall Q_DlgGetTransition(HANDLE parent, void* params);
int __stdcall Q_DlgGetText(HANDLE parent, void* params);

typedef struct CWPRETSTRUCT {
    LRESULT lResult;
    LPARAM lParam;
    WPARAM wParam;
    UINT32 message;
    HANDLE hwnd;
} CWPRETSTRUCT;

HANDLE __stdcall SetWindowsHookExA(int kind, HOOKPROC hook, HANDLE module, UINT32 threadId);
int __stdcall UnhookWindowsHookEx(HANDLE hook);
LRESULT __stdcall CallNextHookEx(HANDLE hook, int code, WPARAM wParam, LPARAM lParam);
int __stdcall PostMessageA(HANDLE window, UINT32 message, WPARAM wParam, LPARAM lParam);
HANDLE __stdcall GetDlgItem(HANDLE dialog, int id);
UINT32 __stdcall GetCurrentThreadId(void);
HANDLE __stdcall GetStdHandle(UINT32 which);
int __stdcall WriteFile(HANDLE file, const void* data, UINT32 size, UINT32* written, void* overlapped);
void __stdcall ExitProcess(UINT32 code);

enum { WH_CALLWNDPROCRET = 12, HC_ACTION = 0, WM_INITDIALOG = 0x0110, WM_COMMAND = 0x0111, IDCANCEL = 2 };
#define STD_OUTPUT_HANDLE ((UINT32)-11)

static int dialogsSeen = 0;

static LRESULT __stdcall CloseWithCancel(int code, WPARAM wParam, LPARAM lParam) {
    const CWPRETSTRUCT* message = (const CWPRETSTRUCT*)lParam;
    if (code == HC_ACTION && message->message == WM_INITDIALOG) {
        ++dialogsSeen;
        PostMessageA(message->hwnd, WM_COMMAND, IDCANCEL, (LPARAM)GetDlgItem(message->hwnd, IDCANCEL));
    }
    return CallNextHookEx(0, code, wParam, lParam);
}

static void Print(const char* text) {
    UINT32 length = 0, written = 0;
    while (text[length]) ++length;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, length, &written, 0);
}

static void PrintNumber(int value) {
    char digits[16];
    int i = 15;
    unsigned magnitude = value < 0 ? 0u - (unsigned)value : (unsigned)value;
    digits[i] = 0;
    do {
        digits[--i] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) digits[--i] = '-';
    Print(digits + i);
}

void __cdecl Start(void) {
    GRADIENTPARAMS params;
    HANDLE hook;
    int status, refused;

    Q_DlgInit();
    refused = (Q_DlgGetShape(0, 0) == -13) + (Q_DlgGetEffect(0, 0) == -13) +
              (Q_DlgGetTransition(0, 0) == -13) + (Q_DlgGetGradient(0, 0) == -13) +
              (Q_DlgGetText(0, 0) == -13);
    params.structSize = sizeof params;
    params.bitmap = 0;
    params.gradientStyle = 1000;
    params.startColor = 0x0000FF;
    params.endColor = 0xFF0000;
    params.steps = 32;
    params.flags = 0x00000FBE; /* every row, the preview and all categories */
    params.helpCallback = 0;
    params.helpUserData = 0;

    hook = SetWindowsHookExA(WH_CALLWNDPROCRET, CloseWithCancel, 0, GetCurrentThreadId());
    status = Q_DlgGetGradient(0, &params);
    if (hook) UnhookWindowsHookEx(hook);
    Q_DlgFree();

    Print("msvc client: Q_DlgGetGradient status ");
    PrintNumber(status);
    Print(", dialogs shown ");
    PrintNumber(dialogsSeen);
    Print(", exports refusing a null record ");
    PrintNumber(refused);
    Print(" of 5\n");
    ExitProcess(hook && status == 101 && dialogsSeen == 1 && refused == 5 ? 0 : 1);
}
