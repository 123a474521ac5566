/* An application of the package (32-bit or 64-bit, as its DLLs): opens each
 * of the five dialogs over a small image, closes it with Cancel as a user
 * would as soon as it is shown, and checks that each call returns 101 and
 * leaves the image's paint settings as they were. One service of each linked
 * toolkit library is called too, so that every import library is used. Exits
 * with 0 when all holds. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "qvdlgefx14n.h"
#include "qvtoolkit.h"

/* Puts each dialog through CancelDialog, which hooks the thread, calls the export through a
   wrapper of one common type, and checks the status, the dialog count and the image's settings.
   The hook counts into dialogsSeen, which is reset for each run, while Check adds to failures,
   which decides the exit code. The order in main matters: Q_DlgInit comes first, the image and its
   paint setting must exist before the dialogs run, and both image and dialog kernel are released
   only after the last call. */
static int dialogsSeen = 0;

/* Once a dialog has handled WM_INITDIALOG, a click on its Cancel button is
 * posted to it, which its own modal loop delivers. */
static LRESULT CALLBACK CloseWithCancel(int code, WPARAM wParam, LPARAM lParam) {
    /* For a WH_CALLWNDPROCRET hook lParam points to this structure, and the window procedure has
       already returned. */
    const CWPRETSTRUCT* message = (const CWPRETSTRUCT*)lParam;
    if (code == HC_ACTION && message->message == WM_INITDIALOG) {
        /* Counted per dialog, so a second one opened during the same call makes the count 2 and
           fails the check. */
        ++dialogsSeen;
        PostMessageA(message->hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     (LPARAM)GetDlgItem(message->hwnd, IDCANCEL));
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

static int failures = 0;

static void Check(int holds, const char* what) {
    printf("%s: %s\n", holds ? "ok" : "FAILED", what);
    /* A failure is only counted, so one run reports all the checks it reaches. */
    if (!holds) ++failures;
}

/* Runs one dialog with the Cancel hook installed; 101 and one dialog seen. */
static void CancelDialog(const char* name, int32_t (QVDLG_API *run)(void* params), void* params,
                         const QVBITMAPHANDLE* image) {
    /* Room for the longest message: the 18 characters of Q_DlgGetTransition and the 51 that follow
       make 69, plus the terminator. */
    char what[96];
    HHOOK hook;
    int32_t status;
    dialogsSeen = 0;
    hook = SetWindowsHookExA(WH_CALLWNDPROCRET, CloseWithCancel, NULL, GetCurrentThreadId());
    Check(hook != NULL, "the hook that closes dialogs is installed");
    status = run(params);
    if (hook) UnhookWindowsHookEx(hook);
    printf("%s: status %d, dialogs shown %d\n", name, (int)status, dialogsSeen);
    sprintf(what, "%s: Cancel gives 101 after one dialog", name);
    Check(status == DLG_STATUS_CANCEL && dialogsSeen == 1, what);
    sprintf(what, "%s: the image's paint settings are as before the call", name);
    /* The 7 is what main sets beforehand. The 100 is set nowhere in this program, so it is the
       value the image has had since its allocation. */
    Check(Q_GetPaintSetting1(image) == 100 && Q_GetPaintSetting2(image) == 7, what);
}

/* These wrappers give the exports one signature that CancelDialog can call. Casting the export
   pointers themselves would call them through a type that does not match their parameters. */
static int32_t QVDLG_API RunGradient(void* p) { return Q_DlgGetGradient(NULL, (GRADIENTPARAMS*)p); }
static int32_t QVDLG_API RunEffect(void* p) { return Q_DlgGetEffect(NULL, (PAINTEFFECTPARAMS*)p); }
static int32_t QVDLG_API RunTransition(void* p) { return Q_DlgGetTransition(NULL, (TRANSITIONPARAMS*)p); }
static int32_t QVDLG_API RunShape(void* p) { return Q_DlgGetShape(NULL, (SHAPEPARAMS*)p); }
static int32_t QVDLG_API RunText(void* p) { return Q_DlgGetText(NULL, (TEXTPARAMS*)p); }

int main(void) {
    QVBITMAPHANDLE image;
    GRADIENTPARAMS params;
    PAINTEFFECTPARAMS effect;
    TRANSITIONPARAMS transition;
    SHAPEPARAMS shape;
    TEXTPARAMS text;
    char sample[32] = "Text";

    Check(Q_DlgInit() == 1 && Q_DlgKernelReady() == 1, "Q_DlgInit makes the dialogs ready");

    memset(&image, 0, sizeof image);
    /* The fill runs only if the allocation succeeded, and one check covers both. */
    Check(Q_AllocateBitmap(&image, QV_BITMAPHANDLE_SIZE, QV_MEMORY_CONVENTIONAL, 96, 64, 24,
                           QV_COLORORDER_BGR, NULL, QV_VIEW_TOPLEFT, NULL, 0) == QV_SUCCESS &&
          Q_FillBitmap(&image, RGB(40, 160, 90)) == QV_SUCCESS,
          "Q_AllocateBitmap and Q_FillBitmap make the sample image");
    /* CancelDialog compares against this same 7 after every dialog, so the two must change
       together. */
    Check(Q_SetPaintSetting2(&image, 7) == QV_SUCCESS, "Q_SetPaintSetting2 sets a paint setting");
    Check(Q_DlgOpenImageFile(NULL, NULL, NULL) == QV_ERR_INVALID_ARG,
          "Q_DlgOpenImageFile refuses null arguments");

    /* Clearing the record first leaves every field not named below at zero or null; the other
       records are prepared the same way. */
    memset(&params, 0, sizeof params);
    params.structSize = sizeof params;
    params.bitmap = &image;
    params.gradientStyle = 1000;
    params.startColor = RGB(255, 0, 0);
    params.endColor = RGB(0, 0, 255);
    params.steps = 64;
    params.flags = GRF_ALLCATEGORIES | GRF_SHOWPREVIEW | GRF_AUTOPREVIEW | GRF_SHOWSTARTCOLOR |
                   GRF_SHOWENDCOLOR | GRF_SHOWSTEPS;

    CancelDialog("Q_DlgGetGradient", RunGradient, &params, &image);

    memset(&effect, 0, sizeof effect);
    effect.structSize = sizeof effect;
    effect.bitmap = &image;
    effect.effect = 2000;
    effect.grain = 4;
    effect.delay = 5;
    effect.passes = 1;
    effect.wandSize = 8;
    effect.flags = PEF_ALLCATEGORIES | PEF_SHOWPREVIEW | PEF_SHOWDELAY | PEF_SHOWGRAIN | PEF_SHOWPASSES |
                   PEF_SHOWTRANSPARENT | PEF_SHOWWAND;
    CancelDialog("Q_DlgGetEffect", RunEffect, &effect, &image);

    memset(&transition, 0, sizeof transition);
    transition.structSize = sizeof transition;
    transition.bitmap = &image;
    transition.fillStyle = 1000;
    transition.backColor = RGB(32, 32, 128);
    transition.foreColor = RGB(255, 192, 64);
    transition.gradientSteps = 32;
    transition.effect = 2000;
    transition.grain = 4;
    transition.delay = 5;
    transition.passes = 1;
    transition.wandSize = 8;
    transition.flags = TRF_SHOWPREVIEW | TRF_SHOWFORECOLOR | TRF_SHOWBACKCOLOR | TRF_SHOWEFFECT |
                       TRF_SHOWGRADIENT;
    CancelDialog("Q_DlgGetTransition", RunTransition, &transition, &image);

    memset(&shape, 0, sizeof shape);
    shape.structSize = sizeof shape;
    shape.bitmap = &image;
    shape.shape = 1000;
    shape.foreColor = RGB(64, 192, 255);
    shape.borderWidth = 2;
    shape.borderStyle = 1;
    shape.flags = SHF_ALLCATEGORIES | SHF_SHOWPREVIEW | SHF_SHOWFILLSTYLE | SHF_SHOWCOLORS |
                  SHF_SHOWBORDERSTYLE | SHF_SHOWBORDERWIDTH;
    CancelDialog("Q_DlgGetShape", RunShape, &shape, &image);

    memset(&text, 0, sizeof text);
    text.structSize = sizeof text;
    text.bitmap = &image;
    /* The record points to a writable array rather than a literal, and textMax gives its full 32
       bytes, terminator included. */
    text.text = sample;
    text.textMax = sizeof sample;
    text.style = 4;
    text.alignment = 0x110;
    text.textColor = RGB(255, 255, 0);
    text.flags = TXF_SHOWPREVIEW | TXF_SHOWTEXT | TXF_SHOWSTYLE | TXF_SHOWTEXTCOLOR | TXF_SHOWANGLE;
    CancelDialog("Q_DlgGetText", RunText, &text, &image);

    /* Reuses the filled gradient record with a size one byte too large. No Cancel hook is
       installed here, because the call is expected to return before any dialog opens. */
    params.structSize = sizeof params + 1;
    Check(Q_DlgGetGradient(NULL, &params) == DLG_STATUS_BAD_STRUCT_SIZE, "a wrong structSize gives -789");

    /* Freed only now, since the records passed to the dialogs point to this image. */
    Q_FreeBitmap(&image);
    Q_DlgFree();
    printf("%s\n", failures ? "consumer: FAILED" : "consumer: passed");
    return failures ? 1 : 0;
}
