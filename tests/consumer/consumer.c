/* An application of the package: opens the gradient dialog over a small
 * image, closes it with Cancel as a user would as soon as it is shown, and
 * checks that the call returns 101 and leaves the image's paint settings as
 * they were. One service of each linked toolkit library is called too, so
 * that every import library is used. Exits with 0 when all holds. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "qvdlgefx14n.h"
#include "qvtoolkit.h"

static int dialogsSeen = 0;

/* Once a dialog has handled WM_INITDIALOG, a click on its Cancel button is
 * posted to it, which its own modal loop delivers. */
static LRESULT CALLBACK CloseWithCancel(int code, WPARAM wParam, LPARAM lParam) {
    const CWPRETSTRUCT* message = (const CWPRETSTRUCT*)lParam;
    if (code == HC_ACTION && message->message == WM_INITDIALOG) {
        ++dialogsSeen;
        PostMessageA(message->hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     (LPARAM)GetDlgItem(message->hwnd, IDCANCEL));
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

static int failures = 0;

static void Check(int holds, const char* what) {
    printf("%s: %s\n", holds ? "ok" : "FAILED", what);
    if (!holds) ++failures;
}

int main(void) {
    QVBITMAPHANDLE image;
    GRADIENTPARAMS params;
    HHOOK hook;
    int32_t status;

    Check(Q_DlgInit() == 1 && Q_DlgKernelReady() == 1, "Q_DlgInit makes the dialogs ready");

    memset(&image, 0, sizeof image);
    Check(Q_AllocateBitmap(&image, QV_BITMAPHANDLE_SIZE, QV_MEMORY_CONVENTIONAL, 96, 64, 24,
                           QV_COLORORDER_BGR, NULL, QV_VIEW_TOPLEFT, NULL, 0) == QV_SUCCESS &&
          Q_FillBitmap(&image, RGB(40, 160, 90)) == QV_SUCCESS,
          "Q_AllocateBitmap and Q_FillBitmap make the sample image");
    Check(Q_SetPaintSetting2(&image, 7) == QV_SUCCESS, "Q_SetPaintSetting2 sets a paint setting");
    Check(Q_DlgOpenImageFile(NULL, NULL, NULL) == QV_ERR_INVALID_ARG,
          "Q_DlgOpenImageFile refuses null arguments");

    memset(&params, 0, sizeof params);
    params.structSize = sizeof params;
    params.bitmap = &image;
    params.gradientStyle = 1000;
    params.startColor = RGB(255, 0, 0);
    params.endColor = RGB(0, 0, 255);
    params.steps = 64;
    params.flags = GRF_ALLCATEGORIES | GRF_SHOWPREVIEW | GRF_AUTOPREVIEW | GRF_SHOWSTARTCOLOR |
                   GRF_SHOWENDCOLOR | GRF_SHOWSTEPS;

    hook = SetWindowsHookExA(WH_CALLWNDPROCRET, CloseWithCancel, NULL, GetCurrentThreadId());
    Check(hook != NULL, "the hook that closes dialogs is installed");
    status = Q_DlgGetGradient(NULL, &params);
    if (hook) UnhookWindowsHookEx(hook);
    printf("Q_DlgGetGradient: status %d, dialogs shown %d\n", (int)status, dialogsSeen);
    Check(status == DLG_STATUS_CANCEL, "Cancel gives 101");
    Check(dialogsSeen == 1, "one dialog was shown");
    Check(Q_GetPaintSetting1(&image) == 100 && Q_GetPaintSetting2(&image) == 7,
          "the image's paint settings are as before the call");

    params.structSize = sizeof params + 1;
    Check(Q_DlgGetGradient(NULL, &params) == DLG_STATUS_BAD_STRUCT_SIZE, "a wrong structSize gives -789");

    Q_FreeBitmap(&image);
    Q_DlgFree();
    printf("%s\n", failures ? "consumer: FAILED" : "consumer: passed");
    return failures ? 1 : 0;
}
