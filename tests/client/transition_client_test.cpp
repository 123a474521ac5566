// The transition dialog as an application drives it under Wine, with the real
// painters: it opens the dialog, opens both nested dialogs from it and
// confirms them, and finds its status callback and its bitmap's paint
// settings as they were before the call, after OK and after Cancel.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "qvdlgefx14n.h"

#include "../support/flag_sets.h"

namespace {

// Plays the user from a thread timer while the test sits inside the blocking dialog call. Each
// tick of Act looks up the dialogs by caption and moves gScript on one step at most, once the
// window that step needs is shown or gone. The fixture loads the DLLs, allocates the bitmap and
// resolves exports by name through Find, using the function types declared here. The test plants a
// callback and three paint settings, resets gScript, starts the timer, makes the call and then
// compares what it finds.
typedef int32_t(__stdcall* StatusCallback)(int32_t, void*);
typedef int32_t(__stdcall* SetStatusCallbackFn)(StatusCallback, void*, StatusCallback*, void**);
typedef int32_t(__stdcall* GetStatusCallbackFn)(StatusCallback*, void**);
typedef int32_t(__stdcall* AllocateBitmapFn)(QVBITMAPHANDLE*, uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                             const void*, int32_t, void*, uint32_t);
typedef int32_t(__stdcall* BitmapFn)(QVBITMAPHANDLE*);
typedef int32_t(__stdcall* GetSettingFn)(const QVBITMAPHANDLE*);
typedef int32_t(__stdcall* SetSettingFn)(QVBITMAPHANDLE*, int32_t);
typedef int32_t(__stdcall* KernelFn)();

// Serves mainly as an address the test can recognise when it reads the callback back.
int32_t __stdcall ClientStatus(int32_t, void*) { return 1; }

// ---- the user, driven by a thread timer that every modal loop dispatches ----

struct DialogSearch {
    const char* caption;
    HWND found;
};

BOOL CALLBACK MatchCaption(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<DialogSearch*>(data);
    char text[64] = {};
    GetWindowTextA(window, text, sizeof text);
    // The whole caption must match, and a window not yet visible is passed over, so a step never
    // clicks a dialog still being set up.
    if (IsWindowVisible(window) && std::string(text) == search->caption) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The thread's shown dialog with this caption, or null.
HWND FindDialog(const char* caption) {
    DialogSearch search{caption, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), MatchCaption, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void Click(HWND dialog, int id) {
    // Posted, not sent: a sent click would open the nested modal dialog inside Act, before the
    // caller had advanced its step, and the script would stall there.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

struct Script {
    int step = 0;
    int ticks = 0;
    bool finishWithOk = true;
    bool gaveUp = false;
};
Script gScript;

void CALLBACK Act(HWND, UINT, UINT_PTR, DWORD) {
    Script& s = gScript;
    HWND transition = FindDialog("Transition Options");
    HWND effect = FindDialog("Paint Effect Options");
    HWND gradient = FindDialog("Gradient Options");
    if (++s.ticks > 300) {  // 30 s: something did not open; close everything
        // The step stays as it is, so the failure message can name it. Later ticks come back here
        // and post Cancel again to whatever is still open, nested dialogs first.
        s.gaveUp = true;
        for (HWND w : {effect, gradient, transition})
            if (w) PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    switch (s.step) {
    case 0:
        if (transition && !effect && !gradient) { Click(transition, 12515); s.step = 1; }
        break;
    case 1:
        if (effect) {
            // The text is set at once while the click is only queued, so the field holds 33 by the
            // time OK is handled.
            SetDlgItemTextA(effect, 4609, "33");  // grain
            Click(effect, IDOK);
            s.step = 2;
        }
        break;
    case 2:
        // Waits for the nested dialog to be gone, since only then is the transition dialog ready
        // for its next click.
        if (transition && !effect) { Click(transition, 12502); s.step = 3; }
        break;
    case 3:
        if (gradient) {
            SetDlgItemTextA(gradient, 6810, "77");  // steps
            Click(gradient, IDOK);
            s.step = 4;
        }
        break;
    case 4:
        if (transition && !gradient) {
            Click(transition, s.finishWithOk ? IDOK : IDCANCEL);
            s.step = 5;
        }
        break;
    // After step 5 the ticks still count, so a transition dialog that fails to close is also
    // cancelled at the limit.
    default: break;
    }
}

class TransitionClientTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        dialogs = LoadLibraryA("QVDLGEFX14N.DLL");
        kernel = LoadLibraryA("QVKRN14N.DLL");
        display = LoadLibraryA("QVDIS14N.DLL");
        dlgKernel = LoadLibraryA("QVDLGKRN14N.DLL");
        ASSERT_TRUE(dialogs && kernel && display && dlgKernel);
        ASSERT_EQ(Find<KernelFn>(dlgKernel, "Q_DlgInit")(), 1);
        ASSERT_EQ(Find<AllocateBitmapFn>(kernel, "Q_AllocateBitmap")(&bitmap, uint32_t(sizeof bitmap), 1, 80, 60, 24, 1, nullptr, 1,
                                                                       nullptr, 0),
                  1);
    }
    void TearDown() override {
        // The handle goes back before the DLLs are unloaded, because the freeing code lives in
        // them. TearDown also runs after a failed assertion in SetUp, hence the null checks.
        if (kernel) Find<BitmapFn>(kernel, "Q_FreeBitmap")(&bitmap);
        if (dlgKernel) Find<KernelFn>(dlgKernel, "Q_DlgFree")();
        for (HMODULE m : {dialogs, kernel, display, dlgKernel})
            if (m) FreeLibrary(m);
    }
    template <class Fn>
    static Fn Find(HMODULE module, const char* name) {
        // The detour through void (*)() keeps GCC from warning about a cast between unlike
        // function types.
        return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    }

    HMODULE dialogs = nullptr, kernel = nullptr, display = nullptr, dlgKernel = nullptr;
    QVBITMAPHANDLE bitmap{};
};

TEST_P(TransitionClientTest, BothNestedDialogsConfirmedAndTheCallersStateGivenBack) {
    const bool ok = GetParam();
    int marker = 0;
    auto setStatus = Find<SetStatusCallbackFn>(kernel, "Q_SetStatusCallback");
    auto getStatus = Find<GetStatusCallbackFn>(kernel, "Q_GetStatusCallback");
    ASSERT_TRUE(setStatus && getStatus);
    setStatus(&ClientStatus, &marker, nullptr, nullptr);
    const char* setters[] = {"Q_SetPaintSetting1", "Q_SetPaintSetting2", "Q_SetPaintSetting3"};
    const char* getters[] = {"Q_GetPaintSetting1", "Q_GetPaintSetting2", "Q_GetPaintSetting3"};
    // Three different values, so settings restored in the wrong order would show up.
    const int32_t settings[] = {55, 7, 9};
    for (int i = 0; i < 3; ++i) Find<SetSettingFn>(display, setters[i])(&bitmap, settings[i]);

    TRANSITIONPARAMS params{};
    params.structSize = sizeof params;
    params.bitmap = &bitmap;
    params.fillStyle = 1000;
    params.backColor = 0x800000;
    params.foreColor = 0x00C0FF;
    params.gradientSteps = 16;
    params.effect = 2004;
    params.grain = 8;
    params.delay = 0;
    params.passes = 1;
    params.flags = qv::testing::kTransitionPreviewOnRequest;

    // The script is global: without the reset the second parameter's run would begin at step 5 and
    // click nothing.
    gScript = Script{};
    gScript.finishWithOk = ok;
    // Must start before the call, which returns only when the dialog closes. With no window the
    // system picks the timer's id, so the returned one is kept for KillTimer.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, Act);
    const int32_t status = reinterpret_cast<PFN_Q_DLGGETTRANSITION>(reinterpret_cast<void (*)()>(GetProcAddress(dialogs, "Q_DlgGetTransition")))(
        nullptr, &params);
    KillTimer(nullptr, timer);

    EXPECT_FALSE(gScript.gaveUp) << "stopped at step " << gScript.step;
    EXPECT_EQ(gScript.step, 5);
    EXPECT_EQ(status, ok ? DLG_STATUS_OK : DLG_STATUS_CANCEL);
    // Expected after Cancel too: values confirmed in a nested dialog stay in the record even when
    // the outer dialog is cancelled. The record started with 8 and 16, so 33 and 77 can only come
    // from the script.
    EXPECT_EQ(params.grain, 33u) << "the nested paint effect dialog's confirmed grain";
    EXPECT_EQ(params.gradientSteps, 77u) << "the nested gradient dialog's confirmed steps";
    StatusCallback callback = nullptr;
    void* userData = nullptr;
    getStatus(&callback, &userData);
    EXPECT_EQ(callback, &ClientStatus);
    EXPECT_EQ(userData, &marker);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Find<GetSettingFn>(display, getters[i])(&bitmap), settings[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(OkAndCancel, TransitionClientTest, ::testing::Bool());

}  // namespace
