// The transition preview against recording stand-ins for the effects
// library's painters: the pass protocol, stops, what is disabled and given
// back around an animation, and the miniature for the nested paint effect
// dialog.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../../support/busy_dialog.h"
#include "../../support/dialog_runner.h"
#include "../../support/flag_sets.h"
#include "../../support/test_bitmap.h"
#include "effect/paint_effect_dlg.h"
#include "frame/module.h"
#include "res/templates.h"
#include "qv/headless/headless.h"
#include "qv/platform/robot.h"
#include "transition/transition_dlg.h"

namespace {

using Dlg = CQVTransitionDlg;

// One call to the transition painter: its arguments, plus the cursor and the status callback as
// they stood on entry. The rectangle is held by value because the painter receives only a pointer
// to it.
struct TransitionCall {
    uint32_t fillStyle, backColor, foreColor, steps;
    QV_RECT rect;
    uint32_t effect, grain, delay, pass, passes;
    int32_t transparent;
    uint32_t transparentColor, wandSize, wandColor, rop;
    bool waitCursor;
    bool callbackInstalled;
};

// One background fill. The gradient member tells which of the two fill painters was called, and
// steps is 0 for a pattern, which has none.
struct FillCall {
    bool gradient;
    uint32_t style, back, fore, steps;
    QV_RECT rect;
};

// What the recording painters log and how they are told to behave. A result of 1 means the pass
// succeeded; duringPass runs inside the pass, and steps is how many times a successful pass polls
// the status callback.
struct Painters {
    std::vector<TransitionCall> calls;
    std::vector<FillCall> fills;
    std::function<int32_t(uint32_t pass)> result = [](uint32_t) { return 1; };
    std::function<void(uint32_t pass)> duringPass;
    int steps = 3;
};
// The painters are plain functions without a context argument, so their state has to be global.
// SetUp replaces it, and tests that run several dialogs reset it between runs.
Painters gPainters;

// Acts as a painter that can be interrupted: it logs the call, runs the test's hook, then polls
// the status callback step by step. That polling is how a click or key posted by the hook gets to
// stop the pass.
int32_t QVDLG_API RecordingPaintTransition(QV_HDC, uint32_t fillStyle, QVDLG_COLORREF back, QVDLG_COLORREF fore,
                                            uint32_t steps, const QV_RECT* rect, uint32_t effect, uint32_t grain,
                                            uint32_t delay, int32_t, int32_t, uint32_t pass, uint32_t passes,
                                            int32_t transparent, QVDLG_COLORREF transparentColor, uint32_t wandSize,
                                            QVDLG_COLORREF wandColor, uint32_t rop) {
    Painters& p = gPainters;
    QV_STATUSCALLBACK callback = nullptr;
    void* userData = nullptr;
    Q_GetStatusCallback(&callback, &userData);
    p.calls.push_back({fillStyle, back, fore, steps, *rect, effect, grain, delay, pass, passes, transparent,
                       transparentColor, wandSize, wandColor, rop,
                       qv::headless::CurrentCursor() == qv::headless::kWaitCursor, callback != nullptr});
    // The hook comes before the polling, so input it posts in pass 1 can still stop pass 1.
    if (p.duringPass) p.duringPass(pass);
    int32_t outcome = p.result(pass);
    // An outcome other than 1 skips the polling altogether. Otherwise the first callback answer
    // other than 1 turns the outcome into -100 and ends the loop.
    for (int step = 0; step < p.steps && outcome == 1; ++step) {
        // The callback is looked up again at each step, so one replaced or removed during the
        // previous step is not called by a stale pointer.
        Q_GetStatusCallback(&callback, &userData);
        if (callback && callback(0, userData) != 1) outcome = -100;
    }
    return outcome;
}

int32_t QVDLG_API RecordingPatternFill(QV_HDC, const QV_RECT* rect, uint32_t pattern, QVDLG_COLORREF back,
                                        QVDLG_COLORREF fore) {
    gPainters.fills.push_back({false, pattern, back, fore, 0, *rect});
    return 1;
}

int32_t QVDLG_API RecordingGradientFill(QV_HDC, const QV_RECT* rect, uint32_t style, QVDLG_COLORREF start,
                                         QVDLG_COLORREF end, uint32_t steps) {
    gPainters.fills.push_back({true, style, start, end, steps, *rect});
    return 1;
}

int32_t QVDLG_API NoPaintBitmap(QV_HDC, const QVBITMAPHANDLE*, const void*, const void*, const QV_RECT*, const void*,
                                uint32_t, uint32_t, uint32_t, int32_t, int32_t, uint32_t, uint32_t, int32_t,
                                QVDLG_COLORREF, uint32_t, QVDLG_COLORREF, uint32_t) {
    return 1;
}

// Stands for a status callback that the calling program had installed. Its address is what the
// tests look for afterwards, and returning 1 lets painting continue.
int32_t QVDLG_API KeepStatus(int32_t, void*) { return 1; }

class TransitionPreviewTest : public ::testing::Test {
protected:
    // Gives each test fresh painter state and a registered effects module. The dialog needs the
    // transition painter and the two fill painters; the bitmap painter is an extra entry that
    // records nothing.
    void SetUp() override {
        gPainters = Painters{};
        Q_DlgInit();
        QvDialogLibraryAttach(nullptr);
        qv::headless::RegisterModule(
            "QVEFX14N.DLL", {{"Q_EfxPaintTransition", reinterpret_cast<void*>(&RecordingPaintTransition)},
                             {"Q_EfxPatternFillRect", reinterpret_cast<void*>(&RecordingPatternFill)},
                             {"Q_EfxGradientFillRect", reinterpret_cast<void*>(&RecordingGradientFill)},
                             {"Q_EfxPaintBitmap", reinterpret_cast<void*>(&NoPaintBitmap)}});
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_EQ(image.Allocate(qv::testing::BitmapSettings::Size(60, 40).Fill(0x2060A0)), QV_SUCCESS);
        params.structSize = sizeof params;
        params.bitmap = image.get();
        // With a gradient fill, effect 2000 and transparency on, the gradient button, the wand
        // controls and the colour picker all start enabled. Tests that click the gradient button
        // rely on this.
        params.fillStyle = 1005;
        params.backColor = 0x010203;
        params.foreColor = 0x040506;
        params.gradientSteps = 17;
        params.effect = 2000;
        params.grain = 4;
        params.delay = 0;
        params.passes = 3;
        params.transparent = 1;
        params.transparentColor = 0x070809;
        params.wandSize = 6;
        params.wandColor = 0x0A0B0C;
        params.flags = qv::testing::kTransitionPreviewOnRequest;
        // Passing the address of params as user data lets a test check that callback and data are
        // both restored.
        Q_SetStatusCallback(&KeepStatus, &params, nullptr, nullptr);
    }
    // The callback, modal driver and module are registered globally and would otherwise reach the
    // next test. The driver matters most, as it may hold references to locals of the test that set
    // it.
    void TearDown() override {
        Q_SetStatusCallback(nullptr, nullptr, nullptr, nullptr);
        qv::SetModalDriver(nullptr);
        qv::headless::UnregisterModule("QVEFX14N.DLL");
        QvDialogLibraryDetach();
        Q_DlgFree();
    }
    // The dialog works on the fixture's own record, so a test reads results from params after the
    // run, and a second run starts from whatever the first one left there.
    int32_t Run(qv::ModalDriver user) { return qv::testing::RunDialog(params, std::move(user)); }
    // Every animation begins with pass 1, so counting those calls counts the animations started,
    // including any that were stopped early.
    size_t Animations() const {
        size_t n = 0;
        for (const TransitionCall& c : gPainters.calls) n += c.pass == 1;
        return n;
    }
    qv::testing::TestBitmap image;
    TRANSITIONPARAMS params{};
};

TEST_F(TransitionPreviewTest, EveryPassIsPaintedWithTheRecordsValuesInsideTheArea) {
    qv::Rect area;
    int draws = 0;
    const size_t gdiObjectsBefore = qv::headless::LiveGdiObjectCount();
    // Starts as a non-null value so that finding nullptr later proves that the query inside the
    // dialog really wrote it.
    QV_STATUSCALLBACK betweenAnimations = &KeepStatus;
    Run([&](qv::UserRobot& user) {
        const qv::Rect screen = user.View().GetItemWindowRect(Dlg::kPreviewArea);
        // The item's window rectangle is in screen coordinates, but the painter draws relative to
        // the item, so only the width and height are kept.
        area = {0, 0, screen.Width(), screen.Height()};
        // Drawing done while the dialog opened is already in the count, so it is subtracted to
        // leave what the click caused.
        const int start = user.DrawItemCount(Dlg::kPreviewArea);
        user.Click(Dlg::kPreviewButton);
        draws = user.DrawItemCount(Dlg::kPreviewArea) - start;
        Q_GetStatusCallback(&betweenAnimations, nullptr);
        user.Click(qv::kIdOk);
    });
    ASSERT_EQ(gPainters.calls.size(), 3u);
    // Passes are numbered from 1, and each one receives the full set of values together with the
    // total of 3.
    for (uint32_t i = 0; i < 3; ++i) {
        const TransitionCall& c = gPainters.calls[i];
        EXPECT_EQ(c.pass, i + 1);
        EXPECT_EQ(c.passes, 3u);
        EXPECT_EQ(c.fillStyle, 1005u);
        EXPECT_EQ(c.backColor, 0x010203u);
        EXPECT_EQ(c.foreColor, 0x040506u);
        EXPECT_EQ(c.steps, 17u);
        EXPECT_EQ(c.effect, 2000u);
        EXPECT_EQ(c.grain, 4u);
        EXPECT_EQ(c.delay, 0u);
        EXPECT_EQ(c.transparent, 1);
        EXPECT_EQ(c.transparentColor, 0x070809u);
        EXPECT_EQ(c.wandSize, 6u);
        EXPECT_EQ(c.wandColor, 0x0A0B0Cu);
        EXPECT_EQ(c.rop, QV_SRCCOPY);
        EXPECT_EQ(c.rect.left, area.left);
        EXPECT_EQ(c.rect.right, area.right);
        EXPECT_EQ(c.rect.bottom, area.bottom);
        EXPECT_TRUE(c.waitCursor);
        EXPECT_TRUE(c.callbackInstalled);
    }
    EXPECT_EQ(draws, 1) << "a completed animation needs no plain redraw";
    EXPECT_EQ(betweenAnimations, nullptr) << "the run's suspended callback is put back after every pass";
    QV_STATUSCALLBACK callback = nullptr;
    void* userData = nullptr;
    Q_GetStatusCallback(&callback, &userData);
    EXPECT_EQ(callback, &KeepStatus) << "the caller's status callback is back after the run";
    EXPECT_EQ(userData, &params);
    EXPECT_EQ(qv::headless::CurrentCursor(), qv::headless::kArrowCursor);
    EXPECT_EQ(qv::headless::UnreleasedItemDCCount(), 0u);
    EXPECT_EQ(qv::headless::LiveGdiObjectCount(), gdiObjectsBefore) << "palettes, brushes and pens are deleted";
}

TEST_F(TransitionPreviewTest, APainterFailingOnPassTwoStopsPassThreeAndTheAreaIsDrawnPlainly) {
    // Pass 2 reports 0, so pass 3 is never requested and exactly two calls are logged.
    gPainters.result = [](uint32_t pass) { return pass == 2 ? 0 : 1; };
    int draws = 0;
    Run([&](qv::UserRobot& user) {
        const int start = user.DrawItemCount(Dlg::kPreviewArea);
        user.Click(Dlg::kPreviewButton);
        draws = user.DrawItemCount(Dlg::kPreviewArea) - start;
        user.Click(qv::kIdOk);
    });
    ASSERT_EQ(gPainters.calls.size(), 2u);
    EXPECT_EQ(gPainters.calls[1].pass, 2u);
    EXPECT_EQ(draws, 2) << "the animation, then the plain drawing";
}

TEST_F(TransitionPreviewTest, ControlsAreDisabledDuringAnAnimationAndGivenBackByTheirRules) {
    struct Case {
        uint32_t fillStyle;
        uint32_t effect;
        int32_t transparent;
    };
    // The first case satisfies all three enabling rules and the second breaks them all: fill style
    // 3 is no gradient, effect 3000 is not the 2000 that uses the wand, and transparency is off.
    // Controls must therefore return to the state their rule gives, not simply be enabled.
    const Case cases[] = {{1005, 2000, 1}, {3, 3000, 0}};
    for (const Case& c : cases) {
        gPainters = Painters{};
        params.fillStyle = c.fillStyle;
        params.effect = c.effect;
        params.transparent = c.transparent;
        bool disabledDuring = false;
        int32_t focusDuring = 0;
        bool gradient = false, wand = false, picker = false, list = false;
        int32_t focusAfter = 0;
        Run([&](qv::UserRobot& user) {
            qv::DialogView& view = user.View();
            // The hook runs in each of the three passes, so the values checked are those of the
            // last one. It refers to locals of this driver and must not be called once the run is
            // over; resetting gPainters discards it.
            gPainters.duringPass = [&](uint32_t) {
                disabledDuring = !view.IsItemEnabled(Dlg::kFillStyleList) &&
                                 !view.IsItemEnabled(Dlg::kGradientButton) &&
                                 !view.IsItemEnabled(Dlg::kTransparentColorPicker) &&
                                 !view.IsItemEnabled(Dlg::kDelayEdit) && !view.IsItemEnabled(Dlg::kPreviewButton) &&
                                 !view.IsItemEnabled(Dlg::kWandColorPicker) && view.IsItemEnabled(qv::kIdOk);
                // OK stays enabled and takes the focus, since the edit that held it has just been
                // disabled.
                focusDuring = view.GetFocusItem();
            };
            // Focus is put on an ordinary edit first, so that its return there after the animation
            // can be told apart from a default position.
            user.FocusItem(Dlg::kGrainEdit);
            user.Click(Dlg::kPreviewButton);
            gradient = view.IsItemEnabled(Dlg::kGradientButton);
            wand = view.IsItemEnabled(Dlg::kWandEdit) && view.IsItemEnabled(Dlg::kWandColorPicker);
            picker = view.IsItemEnabled(Dlg::kTransparentColorPicker);
            list = view.IsItemEnabled(Dlg::kFillStyleList) && view.IsItemEnabled(Dlg::kEffectButton);
            focusAfter = view.GetFocusItem();
            user.Click(qv::kIdOk);
        });
        SCOPED_TRACE(c.fillStyle);
        EXPECT_TRUE(disabledDuring);
        EXPECT_EQ(focusDuring, qv::kIdOk);
        EXPECT_EQ(gradient, c.fillStyle >= 1000);
        EXPECT_EQ(wand, c.effect == 2000);
        EXPECT_EQ(picker, c.transparent != 0);
        EXPECT_TRUE(list);
        EXPECT_EQ(focusAfter, Dlg::kGrainEdit);
    }
}

// The area uncovered in the middle of an animation (a plain drawing request
// while the queue is drained) is drawn plainly: the animation goes on, it is
// not played again inside itself, and Cancel still only stops it.
TEST_F(TransitionPreviewTest, APlainRedrawDuringAnAnimationLetsItGoOn) {
    // The value -1 would show that pass 2 was never reached.
    int drawsBeforePassTwo = -1;
    bool ended = true, previewEnabledAfter = false;
    Run([&](qv::UserRobot& user) {
        const int start = user.DrawItemCount(Dlg::kPreviewArea);
        gPainters.duringPass = [&](uint32_t pass) {
            if (pass == 1) qv::headless::InvalidateItem(Dlg::kPreviewArea);  // drawn at the next empty pump
            if (pass != 2) return;
            // By pass 2 the callback polls of pass 1 have let the invalidated area be drawn, which
            // gives the animation's own drawing plus one more.
            drawsBeforePassTwo = user.DrawItemCount(Dlg::kPreviewArea) - start;
            // The click is queued, not carried out inside the painter, and takes effect when the
            // callback is next polled in this same pass.
            user.PostClick(qv::kIdCancel);
        };
        user.Click(Dlg::kPreviewButton);
        // This has to be read before the OK click below, which ends the dialog in any case.
        ended = user.Ended();
        gPainters.duringPass = nullptr;
        previewEnabledAfter = user.View().IsItemEnabled(Dlg::kPreviewButton);
        user.Click(qv::kIdOk);
    });
    ASSERT_EQ(gPainters.calls.size(), 2u) << "pass 1 whole, pass 2 stopped by Cancel";
    EXPECT_EQ(gPainters.calls[1].pass, 2u);
    EXPECT_EQ(drawsBeforePassTwo, 2) << "the animation's own drawing and the plain one";
    EXPECT_FALSE(ended) << "Cancel after the plain drawing only stopped the animation";
    EXPECT_TRUE(previewEnabledAfter);
}

TEST_F(TransitionPreviewTest, EscapeAndCancelStopTheAnimationInItsFirstPass) {
    for (bool escape : {true, false}) {
        gPainters = Painters{};
        bool ended = true;
        Run([&](qv::UserRobot& user) {
            // Posting in every pass is enough, because the first pass already stops the animation
            // and no second one follows.
            gPainters.duringPass = [&](uint32_t) {
                if (escape) user.PostEscape();
                else user.PostClick(qv::kIdCancel);
            };
            user.Click(Dlg::kPreviewButton);
            ended = user.Ended();
            // Left in place, the hook would stop the second animation as well, and its three
            // passes would not be seen.
            gPainters.duringPass = nullptr;
            user.Click(Dlg::kPreviewButton);  // a later animation is not stopped by what came before
            user.Click(qv::kIdOk);
        });
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        EXPECT_FALSE(ended);
        ASSERT_EQ(gPainters.calls.size(), 4u) << "one pass of the first animation, three of the second";
        // The second call is pass 1 again, which shows it opens the new animation and does not
        // continue the stopped one as pass 2.
        EXPECT_EQ(gPainters.calls[1].pass, 1u);
    }
}

TEST_F(TransitionPreviewTest, TheMiniatureIsFilledByThePainterOfTheFillStyle) {
    struct Case {
        uint32_t fillStyle;
        bool gradient;
        uint32_t style;
    };
    // The cases follow ToPatternStyle: 0 stays 0, 1 becomes 2 and 6 becomes 7, all sent to the
    // pattern painter. Code 1005 goes unchanged to the gradient painter.
    const Case cases[] = {{0, false, 0}, {1, false, 2}, {6, false, 7}, {1005, true, 1005}};
    for (const Case& c : cases) {
        gPainters = Painters{};
        params.fillStyle = c.fillStyle;
        Run([&](qv::UserRobot& user) {
            // The driver is swapped while the outer dialog is already running, so it applies to
            // the nested dialog that the next click opens.
            qv::SetModalDriver([](qv::UserRobot& nested) { nested.Click(qv::kIdCancel); });
            user.Click(Dlg::kEffectButton);
            user.Click(qv::kIdOk);
        });
        SCOPED_TRACE(c.fillStyle);
        // Exactly one fill is expected, so neither the other painter nor a repeated drawing may
        // slip in.
        ASSERT_EQ(gPainters.fills.size(), 1u);
        const FillCall& f = gPainters.fills[0];
        EXPECT_EQ(f.gradient, c.gradient);
        EXPECT_EQ(f.style, c.style);
        EXPECT_EQ(f.back, 0x010203u);
        EXPECT_EQ(f.fore, 0x040506u);
        if (c.gradient) EXPECT_EQ(f.steps, 17u);
        EXPECT_EQ(f.rect.left, 0);
        EXPECT_EQ(f.rect.top, 0);
        // The miniature is 50 by 50 whatever the size of the caller's bitmap, which is 60 by 40
        // here.
        EXPECT_EQ(f.rect.right, 50);
        EXPECT_EQ(f.rect.bottom, 50);
    }
}

TEST_F(TransitionPreviewTest, OnlyANewEffectFromTheNestedDialogPlaysTheAutomaticPreview) {
    params.flags |= TRF_AUTOPREVIEW;
    size_t afterNewEffect = 0, afterNewGrain = 0, atStart = 0;
    Run([&](qv::UserRobot& user) {
        // The automatic preview may already have played as the dialog opened, so later counts are
        // taken relative to this one.
        atStart = Animations();
        qv::SetModalDriver([](qv::UserRobot& nested) {
            nested.SelectTreeItemByData(CQVPaintEffectDlg::kEffectTree, 2061);
            nested.Click(qv::kIdOk);
        });
        user.Click(Dlg::kEffectButton);
        afterNewEffect = Animations() - atStart;
        // This second visit changes only the grain. The value is taken back into the record, but
        // it does not count as a new effect, so nothing plays.
        qv::SetModalDriver([](qv::UserRobot& nested) {
            nested.FocusItem(CQVPaintEffectDlg::kGrainEdit);
            nested.TypeChars("30");
            nested.Click(qv::kIdOk);
        });
        user.Click(Dlg::kEffectButton);
        // Both the starting count and the animation of the first visit are subtracted, leaving
        // what the second visit caused.
        afterNewGrain = Animations() - atStart - afterNewEffect;
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(afterNewEffect, 1u);
    EXPECT_EQ(afterNewGrain, 0u);
    EXPECT_EQ(params.effect, 2061u);
    EXPECT_EQ(params.grain, 30u);
}

// A typed number plays the automatic preview once the typing pauses: each
// key restarts the wait. None plays under a nested dialog opened meanwhile,
// nor once the dialog has ended, even if the timer's message comes then.
TEST_F(TransitionPreviewTest, ATypedNumberPlaysOnceTypingPausesAndNotUnderANestedDialogOrAfterTheEnd) {
    params.flags |= TRF_AUTOPREVIEW;
    std::vector<size_t> plays;
    Run([&](qv::UserRobot& user) {
        const size_t start = Animations();
        // Each call appends the number of animations so far, so the final vector reads as a
        // timeline of the five checkpoints.
        auto played = [&] { plays.push_back(Animations() - start); };
        user.FocusItem(Dlg::kGrainEdit);
        user.TypeChars("1");
        user.Wait(300);
        user.TypeChars("2");
        // At this point 600 ms have passed since the first key but only 300 since the second, so a
        // wait that was not restarted would already have played. The next 150 bring the pause to
        // 450, by when the preview must have run.
        user.Wait(300);
        played();  // the second key restarted the wait
        user.Wait(150);
        played();
        user.Wait(1000);
        played();  // once
        user.FocusItem(Dlg::kPassesEdit);
        user.TypeChars("2");
        qv::SetModalDriver([&](qv::UserRobot& nested) {
            // The number typed into the passes edit is still waiting when the nested dialog opens.
            // A full second passes inside it and the count must stay at 1.
            nested.Wait(1000);
            played();
            nested.Click(qv::kIdCancel);
        });
        user.Click(Dlg::kEffectButton);
        user.FocusItem(Dlg::kPassesEdit);
        user.TypeChars("3");
        // OK follows the key at once, so the dialog ends with a wait still pending.
        user.Click(qv::kIdOk);
        // The timer message is delivered by hand after the end, as one already queued would be,
        // and must not start an animation.
        qv::headless::SendDialogMessage(qv::Msg::Timer, Dlg::kTypingTimer, 0);
        played();
    });
    EXPECT_EQ(plays, (std::vector<size_t>{0, 1, 1, 1, 1}));
    // Typing into a newly focused edit replaces its contents: the grain of 4 becomes 12 from the
    // two keys, and the 2 typed into passes gives way to the later 3.
    EXPECT_EQ(params.grain, 12u);
    EXPECT_EQ(params.passes, 3u);
}

// A dialog whose miniature for the nested dialog cannot be made.
class NoMiniatureDlg : public CQVTransitionDlg {
public:
    using CQVTransitionDlg::CQVTransitionDlg;
    int nestedRuns = 0;

protected:
    int32_t MakeNestedPreviewBitmap(QVBITMAPHANDLE&) override { return QV_ERR_NO_MEMORY; }
    // Counts any attempt to open the nested dialog, which must not happen once the miniature has
    // failed.
    int32_t RunNestedPaintEffect(PAINTEFFECTPARAMS&) override {
        ++nestedRuns;
        return DLG_STATUS_OK;
    }
};

TEST_F(TransitionPreviewTest, AMiniatureThatCannotBeMadeEndsTheDialogAsCancelled) {
    qv::ScopedTemplateModule module(&LibraryTemplateModule());
    NoMiniatureDlg dialog(nullptr);
    // The driver never clicks OK or Cancel, so the cancelled status can only come from the failed
    // miniature.
    qv::SetModalDriver([](qv::UserRobot& user) { user.Click(Dlg::kEffectButton); });
    EXPECT_EQ(dialog.RunTransitionDialog(&params), DLG_STATUS_CANCEL);
    EXPECT_EQ(dialog.nestedRuns, 0);
}

TEST_F(TransitionPreviewTest, MissingEntryPointsAndAWindowThatCannotBeMadeGiveTheirStatuses) {
    // Each of the three entry points missing in turn: -16, and the library is not left loaded.
    const char* names[] = {"Q_EfxPaintTransition", "Q_EfxPatternFillRect", "Q_EfxGradientFillRect"};
    for (const char* missing : names) {
        qv::headless::EntryTable entries = {
            {"Q_EfxPaintTransition", reinterpret_cast<void*>(&RecordingPaintTransition)},
            {"Q_EfxPatternFillRect", reinterpret_cast<void*>(&RecordingPatternFill)},
            {"Q_EfxGradientFillRect", reinterpret_cast<void*>(&RecordingGradientFill)}};
        // Two of the three entries remain, which shows that each one is required by itself.
        entries.erase(missing);
        qv::headless::RegisterModule("QVEFX14N.DLL", entries);
        // Normalisation would turn 5000 into 20, so finding 5000 afterwards shows that the record
        // was left alone when the library could not be used.
        params.delay = 5000;
        EXPECT_EQ(Run([](qv::UserRobot& user) { user.Click(qv::kIdOk); }), DLG_STATUS_EFFECTS_UNAVAILABLE) << missing;
        EXPECT_EQ(qv::headless::LoadCount("QVEFX14N.DLL"), 0) << missing;
        EXPECT_EQ(params.delay, 5000u) << "not normalised without the library";
    }
    // With no module at all the status is the same as with an incomplete one.
    qv::headless::UnregisterModule("QVEFX14N.DLL");
    EXPECT_EQ(Run([](qv::UserRobot& user) { user.Click(qv::kIdOk); }), DLG_STATUS_EFFECTS_UNAVAILABLE);

    // The complete set is registered again so that the run gets past loading the library and
    // reaches the creation of the window.
    qv::headless::RegisterModule(
        "QVEFX14N.DLL", {{"Q_EfxPaintTransition", reinterpret_cast<void*>(&RecordingPaintTransition)},
                         {"Q_EfxPatternFillRect", reinterpret_cast<void*>(&RecordingPatternFill)},
                         {"Q_EfxGradientFillRect", reinterpret_cast<void*>(&RecordingGradientFill)}});
    qv::headless::FailNextDialogCreation();
    EXPECT_EQ(Run([](qv::UserRobot& user) { user.Click(qv::kIdOk); }), DLG_STATUS_DIALOG_FAILED);
    // The library had been loaded by then, so a count of 0 shows that the failure path releases
    // it.
    EXPECT_EQ(qv::headless::LoadCount("QVEFX14N.DLL"), 0);
    EXPECT_EQ(Q_DlgGetTransition(nullptr, nullptr), DLG_STATUS_INVALID_PARAMETER);
}

// A dialog that counts its nested runs instead of opening them.
class CountingNestedDlg : public CQVTransitionDlg {
public:
    using CQVTransitionDlg::CQVTransitionDlg;
    int nestedRuns = 0;

protected:
    // The comma operator counts the call and then returns the cancelled status, so the outer
    // dialog carries on as if the user had backed out.
    int32_t RunNestedPaintEffect(PAINTEFFECTPARAMS&) override { return ++nestedRuns, DLG_STATUS_CANCEL; }
    int32_t RunNestedGradient(GRADIENTPARAMS&) override { return ++nestedRuns, DLG_STATUS_CANCEL; }
};

TEST_F(TransitionPreviewTest, NoNestedDialogOpensInsideAnAnimationOrAsTheDialogCloses) {
    for (const qv::fixtures::BusyState& state : qv::fixtures::kBusyStates) {
        SCOPED_TRACE(state.what);
        // Each busy state gets its own dialog, so neither its counter nor its state carries over
        // to the next.
        CountingNestedDlg dialog(nullptr);
        qv::SetModalDriver([&](qv::UserRobot& user) {
            qv::fixtures::SendClicksWhileBusy(dialog, state, {Dlg::kEffectButton, Dlg::kGradientButton});
            user.Click(qv::kIdCancel);
        });
        EXPECT_EQ(dialog.RunTransitionDialog(&params), DLG_STATUS_CANCEL);
        EXPECT_EQ(dialog.nestedRuns, 0);
    }
    // This is the control run: without it, a count of 0 above could also mean that the clicks
    // never reach the buttons.
    CountingNestedDlg dialog(nullptr);
    qv::SetModalDriver([&](qv::UserRobot& user) {
        user.Click(Dlg::kEffectButton);
        user.Click(Dlg::kGradientButton);
        user.Click(qv::kIdCancel);
    });
    dialog.RunTransitionDialog(&params);
    EXPECT_EQ(dialog.nestedRuns, 2) << "the same clicks open them otherwise";
}

}  // namespace
