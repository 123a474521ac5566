// The paint effect preview against a recording stand-in for the effects
// library's bitmap painter: the pass protocol, stops and restarts, and what
// the painter is handed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../support/dialog_runner.h"
#include "../../support/test_bitmap.h"
#include "effect/paint_effect_dlg.h"
#include "frame/module.h"
#include "res/templates.h"
#include "qv/headless/headless.h"
#include "qv/platform/robot.h"

namespace {

using Dlg = CQVPaintEffectDlg;

// What the recording painter notes about one call. A call is one pass, so an animation of three
// passes leaves three of these.
struct PainterCall {
    uint32_t effect, pass, passes;
    qv::ColorRef underneath;  // what the viewer showed at the destination's centre
    int depth;
    // Counted before the status callback is asked, so a pass stopped at its first question has 1
    // step, and a pass whose result is a failure has 0.
    int steps = 0;  // painting steps made before the pass ended or was stopped
};

// The recording painter: a few steps per pass, the current status callback
// asked between them, and a result chosen by the test.
struct Painter {
    std::vector<PainterCall> calls;
    // Returning 1 lets the pass go on through its steps. Another value skips them and goes back to
    // the dialog as the outcome.
    std::function<int32_t(uint32_t pass)> result = [](uint32_t) { return 1; };
    // Runs before the result is asked for and before the first step, so a message posted here is
    // already waiting when the status callback is first called.
    std::function<void(uint32_t pass)> duringPass;
    int steps = 3;
    int depth = 0;
    // The deepest nesting seen. It would reach 2 if the dialog started an animation while a
    // painter call had not yet returned.
    int maxDepth = 0;
};
// Global because the painter is a plain function called through a pointer and has no other way to
// reach the test's settings.
Painter gPainter;

// Takes the place of the library's painter and has to match its signature, since it is registered
// as an untyped pointer. It draws nothing itself: it records the call, runs the test's hook, then
// plays its steps and asks the status callback after each one.
int32_t QVDLG_API RecordingPaintBitmap(QV_HDC dc, const QVBITMAPHANDLE*, const void*, const void*,
                                        const QV_RECT* dest, const void*, uint32_t effect, uint32_t, uint32_t,
                                        int32_t, int32_t, uint32_t pass, uint32_t passes, int32_t, QVDLG_COLORREF,
                                        uint32_t, QVDLG_COLORREF, uint32_t) {
    Painter& p = gPainter;
    p.maxDepth = std::max(p.maxDepth, ++p.depth);
    qv::AttachedDC attached(dc);
    // Read before anything else happens in the pass, so the colour is what the dialog had put in
    // the viewer beforehand. Without an attached context it is recorded as 0.
    const qv::ColorRef under =
        attached ? attached->GetPixel((dest->left + dest->right) / 2, (dest->top + dest->bottom) / 2) : 0;
    // The index is kept rather than a reference: a nested call would append to the vector and
    // could move its elements.
    const size_t call = p.calls.size();
    p.calls.push_back({effect, pass, passes, under, p.depth});
    if (p.duringPass) p.duringPass(pass);
    int32_t outcome = p.result(pass);
    for (int step = 0; step < p.steps && outcome == 1; ++step) {
        ++p.calls[call].steps;
        QV_STATUSCALLBACK callback = nullptr;
        void* userData = nullptr;
        // Reading the callback takes two calls. The first takes it out and hands back the old
        // pair, the second puts that pair back, so the dialog finds its callback as it left it.
        Q_SetStatusCallback(nullptr, nullptr, &callback, &userData);
        Q_SetStatusCallback(callback, userData, nullptr, nullptr);
        // An answer other than 1 stops the pass: outcome becomes 0, which ends the loop and is
        // also what the dialog receives.
        if (callback && callback(0, userData) != 1) outcome = 0;
    }
    --p.depth;
    return outcome;
}

class PaintEffectPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder outlives a test, so calls, hooks and depths from the previous one are
        // dropped here.
        gPainter = Painter{};
        Q_DlgInit();
        QvDialogLibraryAttach(nullptr);
        // The recording painter is registered under the module and export name of the effects
        // library, so a lookup by those names reaches it.
        qv::headless::RegisterModule("QVEFX14N.DLL",
                                     {{"Q_EfxPaintBitmap", reinterpret_cast<void*>(&RecordingPaintBitmap)}});
        ASSERT_EQ(image.Allocate(qv::testing::BitmapSettings::Size(60, 40).Fill(kImageColor)), QV_SUCCESS);
        params.structSize = sizeof params;
        params.bitmap = image.get();
        params.effect = 3000;
        params.grain = 4;
        params.delay = 0;
        params.passes = 3;
        // PEF_AUTOPREVIEW is left out, so nothing plays until a test presses Preview or adds the
        // flag itself.
        params.flags = PEF_ALLCATEGORIES | PEF_SHOWPREVIEW | PEF_SHOWDELAY | PEF_SHOWGRAIN | PEF_SHOWPASSES |
                       PEF_SHOWTRANSPARENT | PEF_SHOWWAND;
    }
    void TearDown() override {
        // Removed first, because a driver may hold references to local variables of a test body
        // that has already returned.
        qv::SetModalDriver(nullptr);
        qv::headless::UnregisterModule("QVEFX14N.DLL");
        QvDialogLibraryDetach();
        Q_DlgFree();
    }
    // Runs the dialog modally with the given user actions and returns its status. The dialog works
    // on params, so a test can read the values it left there afterwards.
    int32_t Run(qv::ModalDriver user) { return qv::testing::RunDialog(params, std::move(user)); }
    static constexpr qv::ColorRef kImageColor = 0x2060A0;
    qv::testing::TestBitmap image;
    PAINTEFFECTPARAMS params{};
};

TEST_F(PaintEffectPreviewTest, EachPassIsPaintedInTurnAndAFailureStopsTheRest) {
    // Three passes are asked for and the second fails, so a third call would show that the failure
    // was ignored.
    gPainter.result = [](uint32_t pass) { return pass == 2 ? 0 : 1; };
    bool controlsBack = false;
    Run([&](qv::UserRobot& user) {
        user.Click(Dlg::kPreviewButton);
        // Click returns once the animation is over, so this sees the controls as they are after a
        // failed run, while the dialog is still open.
        controlsBack = user.View().IsItemEnabled(Dlg::kEffectTree) && user.View().IsItemEnabled(Dlg::kDelayEdit) &&
                       user.View().IsItemEnabled(Dlg::kPreviewButton);
        user.Click(qv::kIdOk);
    });
    ASSERT_EQ(gPainter.calls.size(), 2u);
    EXPECT_EQ(gPainter.calls[0].pass, 1u);
    EXPECT_EQ(gPainter.calls[1].pass, 2u);
    EXPECT_EQ(gPainter.calls[1].passes, 3u);
    EXPECT_TRUE(controlsBack);
}

TEST_F(PaintEffectPreviewTest, ControlsAreDisabledAndTheCallbackRestoredAroundEachPass) {
    // Both start at the opposite of what is expected, so the test also fails if the hook does not
    // run.
    bool treeEnabled = true, okFocused = false;
    QV_STATUSCALLBACK outside = nullptr;
    // Each pass overwrites the two values, so the checks below see the state during the last one.
    gPainter.duringPass = [&](uint32_t) {
        treeEnabled = qv::headless::CurrentDialog()->IsItemEnabled(Dlg::kEffectTree);
        okFocused = qv::headless::CurrentDialog()->GetFocusItem() == qv::kIdOk;
    };
    Run([&](qv::UserRobot& user) {
        user.Click(Dlg::kPreviewButton);
        // Takes out whatever callback is installed between animations. It must be null here, not
        // the one the dialog uses while a pass runs.
        Q_SetStatusCallback(nullptr, nullptr, &outside, nullptr);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(gPainter.calls.size(), 3u);
    EXPECT_FALSE(treeEnabled);
    EXPECT_TRUE(okFocused);
    EXPECT_EQ(outside, nullptr) << "the run's suspended callback is back between animations";
}

TEST_F(PaintEffectPreviewTest, SourceImageEffectsPaintOverTheImageOthersOverABlankArea) {
    // 5000 is the first source image effect and 4999 the number just below it, so the pair tests
    // the boundary.
    for (uint32_t effect : {5000u, 4999u}) {
        // The recorder is shared by both rounds; without this, calls[0] would still belong to the
        // first effect.
        gPainter.calls.clear();
        params.effect = effect;
        Run([&](qv::UserRobot& user) {
            user.Click(Dlg::kPreviewButton);
            user.Click(qv::kIdCancel);
        });
        ASSERT_FALSE(gPainter.calls.empty()) << effect;
        if (effect == 5000) EXPECT_EQ(gPainter.calls[0].underneath, kImageColor);
        else EXPECT_EQ(gPainter.calls[0].underneath, qv::SystemButtonFaceColor());
    }
}

TEST_F(PaintEffectPreviewTest, RestartDuringAnAnimationStartsANewOneAfterTheOldReturned) {
    params.flags |= PEF_AUTOPREVIEW;
    params.passes = 2;
    // The restart is posted once. Posting it from every pass would stop each new animation in turn
    // and the run would not end.
    bool posted = false;
    gPainter.duringPass = [&](uint32_t) {
        if (posted) return;
        posted = true;
        qv::headless::CurrentDialog()->PostMessage(Dlg::UM_RESTARTPREVIEW, 0, 0);
    };
    Run([&](qv::UserRobot& user) { user.Click(qv::kIdOk); });
    // The automatic start: pass 1 stopped by the restart at its first step,
    // then a new animation of two whole passes.
    ASSERT_EQ(gPainter.calls.size(), 3u);
    EXPECT_EQ(gPainter.calls[0].pass, 1u);
    EXPECT_EQ(gPainter.calls[0].steps, 1) << "of " << gPainter.steps;
    EXPECT_EQ(gPainter.calls[1].pass, 1u);
    EXPECT_EQ(gPainter.calls[2].pass, 2u);
    // Two passes of three steps each: 6 steps show that the second animation ran undisturbed.
    EXPECT_EQ(gPainter.calls[1].steps + gPainter.calls[2].steps, 2 * gPainter.steps);
    EXPECT_EQ(gPainter.maxDepth, 1) << "never an animation inside another";
}

// Cancel stops the animation and drops the restart queued behind it; the
// dialog stays open with nothing playing.
TEST_F(PaintEffectPreviewTest, CancelDropsARestartQueuedBehindIt) {
    params.flags |= PEF_AUTOPREVIEW;
    params.passes = 2;
    bool posted = false;
    gPainter.duringPass = [&](uint32_t) {
        if (posted) return;
        posted = true;
        qv::DialogView* dialog = qv::headless::CurrentDialog();
        // Cancel is queued ahead of the restart, so the restart is still waiting when the
        // animation is stopped.
        dialog->PostMessage(qv::Msg::Command, qv::kIdCancel, 0);
        dialog->PostMessage(Dlg::UM_RESTARTPREVIEW, 0, 0);
    };
    size_t callsBeforeSecondCancel = 0;
    // Starts as true so that the check below fails if the user actions never reach the assignment.
    bool ended = true;
    const int32_t status = Run([&](qv::UserRobot& user) {
        // Gives the queued restart time to be handled. If it were not dropped, a second painter
        // call would be counted after this.
        user.Wait(100);
        callsBeforeSecondCancel = gPainter.calls.size();
        ended = user.Ended();
        // With nothing playing any more, the same button now closes the dialog.
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(callsBeforeSecondCancel, 1u) << "the queued restart played no new animation";
    ASSERT_FALSE(gPainter.calls.empty());
    EXPECT_EQ(gPainter.calls[0].steps, 1);
    EXPECT_FALSE(ended);
    EXPECT_EQ(status, DLG_STATUS_CANCEL);
}

// Showing the blank image at the start and the caller's image at the end
// each paint the viewer once.
TEST_F(PaintEffectPreviewTest, EachImageSwitchPaintsTheViewerOnce) {
    int paints = -1;
    Run([&](qv::UserRobot& user) {
        // Taken before the click, so the painting done while the dialog opened does not count.
        const int before = qv::headless::ChildWindowPaintCount(Dlg::kPreviewArea);
        user.Click(Dlg::kPreviewButton);
        paints = qv::headless::ChildWindowPaintCount(Dlg::kPreviewArea) - before;
        user.Click(qv::kIdOk);
    });
    // Three passes but two paints: the passes themselves must not make the viewer repaint, which
    // would wipe what the painter has drawn.
    EXPECT_EQ(gPainter.calls.size(), 3u);
    EXPECT_EQ(paints, 2);
}

TEST_F(PaintEffectPreviewTest, WithoutAutomaticPreviewNothingPlaysUntilPreviewIsPressed) {
    Run([&](qv::UserRobot& user) {
        // A new effect and a typed number are both changes that would start a preview if it were
        // automatic.
        user.SelectTreeItemByData(Dlg::kEffectTree, 3001);
        user.FocusItem(Dlg::kGrainEdit);
        user.TypeChars("7");
        EXPECT_TRUE(gPainter.calls.empty());
        user.Click(Dlg::kPreviewButton);
        user.Click(qv::kIdOk);
    });
    ASSERT_EQ(gPainter.calls.size(), 3u);
    // The animation uses the effect chosen in the tree, not the 3000 the dialog was opened with.
    EXPECT_EQ(gPainter.calls[0].effect, 3001u);
}

TEST_F(PaintEffectPreviewTest, AutomaticPreviewStartsWhenShownAndAfterEveryChange) {
    params.flags |= PEF_AUTOPREVIEW;
    params.passes = 1;
    std::vector<size_t> counts;
    Run([&](qv::UserRobot& user) {
        // The user's actions begin after the animation that plays on showing, so the count is
        // already 1 here.
        counts.push_back(gPainter.calls.size());
        user.SelectTreeItemByData(Dlg::kEffectTree, 3004);
        counts.push_back(gPainter.calls.size());
        user.PickColor(Dlg::kTransparentColorPicker, 0x010203);  // Transparent not ticked: no replay
        counts.push_back(gPainter.calls.size());
        user.Click(qv::kIdOk);
    });
    // One play on showing, one more for the new effect, none for a colour that is not in use.
    EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 2}));
}

// A typed number plays the automatic preview once the typing pauses: each
// key restarts the wait. One still waiting when the dialog ends plays
// nothing, even if its timer's message comes after the end.
TEST_F(PaintEffectPreviewTest, ATypedNumberPlaysOnceTypingPausesAndNotAfterTheDialogEnds) {
    params.flags |= PEF_AUTOPREVIEW;
    params.passes = 1;
    std::vector<size_t> plays;
    Run([&](qv::UserRobot& user) {
        // One play has happened by now; subtracting it leaves the plays caused by typing.
        const size_t start = gPainter.calls.size();  // the animation as the dialog shows
        auto played = [&] { plays.push_back(gPainter.calls.size() - start); };
        user.FocusItem(Dlg::kGrainEdit);
        user.TypeChars("1");
        user.Wait(300);
        user.TypeChars("2");
        // 600 ms have passed since the first key but 300 since the second. No play yet means that
        // the wait is longer than 300 ms and began again at the second key.
        user.Wait(300);
        played();  // the second key restarted the wait
        // Now 450 ms after the second key, by which time the play must have happened.
        user.Wait(150);
        played();
        user.Wait(1000);
        played();  // once
        // Leaves a wait pending at the moment OK ends the dialog.
        user.TypeChars("3");
        user.Click(qv::kIdOk);
        // Delivers the timer message by hand after the end, as if it had been queued already. The
        // count must stay at 1.
        qv::headless::SendDialogMessage(qv::Msg::Timer, Dlg::kTypingTimer, 0);
        played();
    });
    EXPECT_EQ(plays, (std::vector<size_t>{0, 1, 1, 1}));
    // 123 and not 4123: the first key replaced the 4 the field started with. It also shows that
    // the last key counts although its preview was not played.
    EXPECT_EQ(params.grain, 123u);
}

TEST_F(PaintEffectPreviewTest, DeviceContextsAndObjectsAreReleasedAfterAnimations) {
    size_t before = 0, after = 0;
    Run([&](qv::UserRobot& user) {
        user.Click(Dlg::kPreviewButton);
        // Measured after a first animation, so objects that are created once and then kept do not
        // look like a leak.
        before = qv::headless::LiveGdiObjectCount();
        for (int i = 0; i < 20; ++i) user.Click(Dlg::kPreviewButton);
        after = qv::headless::LiveGdiObjectCount();
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(after, before);
    // One animation before the loop and twenty in it, three passes each. Without this, clicks that
    // played nothing would pass the comparison above.
    EXPECT_EQ(gPainter.calls.size(), 21u * 3u);
}

}  // namespace

// The labels read the string service's texts whether or not the template's
// defaults already do: here every default is another text.
TEST_F(PaintEffectPreviewTest, LabelsShowTheStringServiceTextsOverOtherTemplateDefaults) {
    using Dlg = CQVPaintEffectDlg;
    // Pairs each control with the number of the string it must show. OK, Cancel and Help use the
    // strings 0, 1 and 2.
    const struct {
        int32_t control;
        uint32_t stringId;
    } labels[] = {{Dlg::kPreviewButton, 1588}, {Dlg::kDelayLabel, 1589},       {Dlg::kGrainLabel, 1590},
                  {Dlg::kPassesLabel, 1591},   {Dlg::kWandLabel, 1592},        {Dlg::kTransparentCheck, 1593},
                  {Dlg::kTreeLabel, 1587},     {qv::kIdOk, 0},                 {qv::kIdCancel, 1},
                  {qv::kIdHelp, 2}};
    std::vector<qv::ControlTemplate> controls(kPaintEffectTemplate.controls,
                                              kPaintEffectTemplate.controls + kPaintEffectTemplate.controlCount);
    for (qv::ControlTemplate& control : controls)
        if (control.kind != qv::ControlKind::Edit) control.text = "?";
    // A copy of the template that points into the vector above, so the vector has to live until
    // the dialog is done.
    qv::DialogTemplate renamed = kPaintEffectTemplate;
    renamed.controls = controls.data();
    const qv::DialogTemplate* const templates[] = {&renamed};
    const qv::TemplateModule module = {"renamed", nullptr, templates, 1};

    // The first round goes through the public function with the template as it is, the second
    // builds the dialog itself with the replaced texts in force.
    for (bool ownDefaults : {true, false}) {
        SCOPED_TRACE(ownDefaults ? "the library's template" : "other defaults");
        std::vector<std::string> shown;
        // Installed anew in each round, because it refers to that round's list.
        qv::SetModalDriver([&](qv::UserRobot& user) {
            for (const auto& label : labels) shown.push_back(user.View().GetItemText(label.control));
            user.Click(qv::kIdCancel);
        });
        if (ownDefaults) {
            EXPECT_EQ(Q_DlgGetEffect(nullptr, &params), DLG_STATUS_CANCEL);
        } else {
            // Declared before the dialog so that the replacement covers both its construction and
            // its run, and is withdrawn after the dialog is gone.
            const qv::ScopedTemplateModule scope(&module);
            Dlg dialog(nullptr);
            EXPECT_EQ(dialog.RunPaintEffectDialog(&params), DLG_STATUS_CANCEL);
        }
        // An assertion, since the loop below indexes both lists together.
        ASSERT_EQ(shown.size(), std::size(labels));
        for (size_t i = 0; i < std::size(labels); ++i)
            EXPECT_EQ(shown[i], CQVBaseDialog::GetDlgString(labels[i].stringId)) << labels[i].control;
    }
}
