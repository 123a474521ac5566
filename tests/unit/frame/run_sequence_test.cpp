// The run sequence around a dialog's modal loop, against a test dialog on the
// headless backend with an in-process stand-in for the effects library.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/effects_dialog.h"
#include "qv/headless/headless.h"
#include "qv/platform/robot.h"
#include "qvtoolkit.h"

#include "../../support/test_bitmap.h"

namespace {

constexpr int32_t kTestTemplateId = 700;

const qv::ControlTemplate kTestControls[] = {
    {1, qv::ControlKind::DefPushButton, "OK", 10, 10, 50, 14, qv::kVisible | qv::kTabStop},
    {2, qv::ControlKind::PushButton, "Cancel", 70, 10, 50, 14, qv::kVisible | qv::kTabStop},
};
const qv::DialogTemplate kTestTemplate = {
    kTestTemplateId, "Run sequence", 130, 40, "MS Sans Serif", 8,
    qv::kDialogCaption | qv::kDialogSysMenu, kTestControls, std::size(kTestControls)};
// The module below refers to this array by pointer and SetUp registers the module by address, so
// these objects need static lifetime.
const qv::DialogTemplate* const kTestTemplates[] = {&kTestTemplate};
const qv::TemplateModule kTestModule = {"frame_tests", nullptr, kTestTemplates, 1};

// The two fakes are told apart by address: the tests check which one landed in which member.
int32_t QVDLG_API FakePaint(int32_t) { return 1; }
int32_t QVDLG_API FakeOther(int32_t) { return 2; }

using FakeEntry = int32_t QVDLG_API(int32_t);

// Shared by the dialog's hooks and the tests. SetUp empties it, and a test that runs several
// dialogs has to clear it itself before looking at the next run's entries.
std::vector<std::string> gLog;

// The test dialog: records each hook of the sequence as it runs.
class CQVTestDlg : public CQVRecordDialog<GRADIENTPARAMS> {
public:
    explicit CQVTestDlg(uint32_t templateId = kTestTemplateId) : CQVRecordDialog(templateId, nullptr, 11) {}

    int32_t Run(GRADIENTPARAMS* params) { return RunSequence(params); }

    // What the two check hooks return. With 0 the sequence goes on; the tests put a status here
    // and expect Run to return it without entering the loop.
    int32_t checkBeforeLoad = 0;
    int32_t checkAfterLoad = 0;
    bool endInInit = false;
    // Copied to m_nResult when OK is pressed, so a test can choose the result that the run turns
    // into its status.
    int32_t resultOnOk = 1;
    FakeEntry* m_pfnPaint = nullptr;
    FakeEntry* m_pfnOther = nullptr;
    // The names looked up for m_pfnPaint and m_pfnOther, in that order. Replacing one by a name
    // the library lacks makes that lookup fail.
    std::vector<std::string> entryNames{"Q_EfxPaint", "Q_EfxOther"};

protected:
    void TakeWorkingCopy() override { gLog.push_back("bind"); }
    std::vector<EntryPointSlot> EntryPoints() override {
        std::vector<EntryPointSlot> slots;
        // Pairs a name with the member that receives its address; after a successful run the
        // members hold the two fakes.
        slots.push_back(BindEntryPoint(entryNames[0].c_str(), m_pfnPaint));
        slots.push_back(BindEntryPoint(entryNames[1].c_str(), m_pfnOther));
        return slots;
    }
    int32_t CheckBeforeLoad() override {
        // Logs the load count to show where in the sequence the hook runs: 0 here, 1 in
        // CheckAfterLoad.
        gLog.push_back("check-before:" + std::to_string(qv::headless::LoadCount("QVEFX14N.DLL")));
        return checkBeforeLoad;
    }
    int32_t CheckAfterLoad() override {
        gLog.push_back("check-after:" + std::to_string(qv::headless::LoadCount("QVEFX14N.DLL")));
        return checkAfterLoad;
    }
    void PrepareRun() override { gLog.push_back("prepare"); }
    void CleanUpRun() override {
        QV_STATUSCALLBACK callback = nullptr;
        void* userData = nullptr;
        // The function that reports the current callback also sets a new one, so reading it clears
        // it. The next call puts the same pair back, which leaves the state as it was found.
        Q_SetStatusCallback(nullptr, nullptr, &callback, &userData);
        Q_SetStatusCallback(callback, userData, nullptr, nullptr);
        const bool restored = callback != nullptr;
        // 100 is the neutral value seen inside the loop, while the fixture starts with 7, so
        // anything but 100 counts as restored. A null bitmap has nothing to restore and must not
        // be queried.
        const bool settingsRestored = !m_pParams->bitmap || Q_GetPaintSetting1(m_pParams->bitmap) != 100;
        // After a normal run this reads "cleanup:callback,settings,loaded=1": the caller's state
        // is already back while the library is still loaded.
        gLog.push_back(std::string("cleanup:") + (restored ? "callback" : "none") +
                       (settingsRestored ? ",settings" : ",neutral") + ",loaded=" +
                       std::to_string(qv::headless::LoadCount("QVEFX14N.DLL")));
    }

    bool OnInitDialog() override {
        CQVEffectsDialog::OnInitDialog();
        gLog.push_back("init");
        // Ends the dialog before it is shown, so the driver does not run and the run reports
        // DLG_STATUS_DIALOG_FAILED.
        if (endInInit) EndDialog(qv::kModalSetUpFailed);
        return true;
    }
    void OnOK() override {
        // Stored before the base handler runs, so that the result is in place when the dialog
        // ends.
        m_nResult = resultOnOk;
        CQVEffectsDialog::OnOK();
    }
};

int32_t QVDLG_API CallerStatusCallback(int32_t, void*) { return 1; }
int gCallerData;
void QVDLG_API CallerHelp(uint32_t, int32_t, void*) {}

// What the driver saw inside the modal loop.
struct LoopObservation {
    // The defaults differ from what a neutral loop shows: a callback instead of null, -1 instead
    // of 100, 0 and 0. A field the driver did not fill in therefore fails the comparison.
    bool ran = false;
    QV_STATUSCALLBACK callback = CallerStatusCallback;
    void* userData = &gCallerData;
    int32_t settings[3] = {-1, -1, -1};
    int loads = -1;
};

class RunSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        qv::RegisterTemplateModule(&kTestModule);
        // Makes the library name resolve to the fakes inside the test process. Tests for a missing
        // library take this registration away again.
        qv::headless::RegisterModule("QVEFX14N.DLL", {{"Q_EfxPaint", reinterpret_cast<void*>(&FakePaint)},
                                                      {"Q_EfxOther", reinterpret_cast<void*>(&FakeOther)}});
        ASSERT_EQ(qv::testing::AllocateBitmap(&bitmap, qv::testing::BitmapSettings::Size(8, 4)), QV_SUCCESS);
        // 7, 8 and 9 differ from each other and from the neutral 100, 0 and 0, so both a forgotten
        // restore and two swapped settings show up.
        Q_SetPaintSetting1(&bitmap, 7);
        Q_SetPaintSetting2(&bitmap, 8);
        Q_SetPaintSetting3(&bitmap, 9);
        params.structSize = sizeof params;
        params.bitmap = &bitmap;
        params.helpCallback = CallerHelp;
        params.helpUserData = &gCallerData;
        Q_SetStatusCallback(CallerStatusCallback, &gCallerData, nullptr, nullptr);
    }
    void TearDown() override {
        // The driver holds a pointer to this fixture and must be removed before the fixture is
        // destroyed.
        qv::SetModalDriver(nullptr);
        Q_SetStatusCallback(nullptr, nullptr, nullptr, nullptr);
        Q_FreeBitmap(&bitmap);
        qv::headless::UnregisterModule("QVEFX14N.DLL");
        qv::UnregisterTemplateModule(&kTestModule);
    }

    // Installs a driver that records the state inside the loop, then acts.
    void DriveWith(std::function<void(qv::UserRobot&)> act) {
        // Keeps its own copy of act, since the driver runs later, inside Run, when the argument of
        // DriveWith is gone.
        qv::SetModalDriver([this, act](qv::UserRobot& user) {
            seen.ran = true;
            // Reads by clearing, then sets the same pair again, so that observing the loop does
            // not change what the rest of the run finds.
            Q_SetStatusCallback(nullptr, nullptr, &seen.callback, &seen.userData);
            Q_SetStatusCallback(seen.callback, seen.userData, nullptr, nullptr);
            seen.settings[0] = Q_GetPaintSetting1(&bitmap);
            seen.settings[1] = Q_GetPaintSetting2(&bitmap);
            seen.settings[2] = Q_GetPaintSetting3(&bitmap);
            seen.loads = qv::headless::LoadCount("QVEFX14N.DLL");
            // Comes last because the action may end the dialog, and the observations have to be
            // taken while the loop is still running.
            act(user);
        });
    }

    // Compares the global callback, the bitmap's settings and the load count with what SetUp left.
    // It puts the callback back after reading it, so it can be called repeatedly within a test.
    void ExpectRestored() {
        QV_STATUSCALLBACK callback = nullptr;
        void* userData = nullptr;
        Q_SetStatusCallback(nullptr, nullptr, &callback, &userData);
        Q_SetStatusCallback(callback, userData, nullptr, nullptr);
        EXPECT_EQ(callback, &CallerStatusCallback);
        EXPECT_EQ(userData, &gCallerData);
        EXPECT_EQ(Q_GetPaintSetting1(&bitmap), 7);
        EXPECT_EQ(Q_GetPaintSetting2(&bitmap), 8);
        EXPECT_EQ(Q_GetPaintSetting3(&bitmap), 9);
        EXPECT_EQ(qv::headless::LoadCount("QVEFX14N.DLL"), 0);
    }

    QVBITMAPHANDLE bitmap{};
    GRADIENTPARAMS params{};
    LoopObservation seen;
};

TEST_F(RunSequenceTest, OkRunsTheStepsInOrderWithNeutralStateInsideTheLoop) {
    CQVTestDlg dialog;
    DriveWith([](qv::UserRobot& user) { user.Click(qv::kIdOk); });
    EXPECT_EQ(dialog.Run(&params), DLG_STATUS_OK);

    // The load counts date the steps: nothing is loaded at the first check, the library is loaded
    // at the second, and it is still loaded at cleanup. ExpectRestored then finds the count back
    // at 0.
    const std::vector<std::string> expected = {"bind",    "check-before:0", "check-after:1",
                                               "prepare", "init",           "cleanup:callback,settings,loaded=1"};
    EXPECT_EQ(gLog, expected);
    ASSERT_TRUE(seen.ran);
    EXPECT_EQ(seen.callback, nullptr);
    EXPECT_EQ(seen.userData, nullptr);
    EXPECT_EQ(seen.settings[0], 100);
    EXPECT_EQ(seen.settings[1], 0);
    EXPECT_EQ(seen.settings[2], 0);
    EXPECT_EQ(seen.loads, 1);
    // The pointers are compared after the run and keep their values although the library has been
    // released by then.
    EXPECT_EQ(dialog.m_pfnPaint, &FakePaint);
    EXPECT_EQ(dialog.m_pfnOther, &FakeOther);
    EXPECT_EQ(dialog.GetHelpCallback(), &CallerHelp);
    EXPECT_EQ(dialog.GetHelpCallBackUserData(), &gCallerData);
    ExpectRestored();
}

TEST_F(RunSequenceTest, EveryEndingRestoresCallbackSettingsAndLibrary) {
    struct Case {
        const char* name;
        std::function<void(qv::UserRobot&)> act;
        bool endInInit;
        int32_t status;
    };
    // The four user actions and the failed initialisation should differ in status alone; what is
    // restored afterwards is the same. Enter counts as OK because the OK button is the default
    // one.
    const Case cases[] = {
        {"cancel button", [](qv::UserRobot& u) { u.Click(qv::kIdCancel); }, false, DLG_STATUS_CANCEL},
        {"escape", [](qv::UserRobot& u) { u.PressEscape(); }, false, DLG_STATUS_CANCEL},
        {"close box", [](qv::UserRobot& u) { u.ClickCloseBox(); }, false, DLG_STATUS_CANCEL},
        {"enter", [](qv::UserRobot& u) { u.PressEnter(); }, false, DLG_STATUS_OK},
        {"failed initialisation", [](qv::UserRobot&) {}, true, DLG_STATUS_DIALOG_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so without this reset the last case would still see ran set
        // by the ones before it.
        seen = LoopObservation{};
        CQVTestDlg dialog;
        dialog.endInInit = c.endInInit;
        DriveWith(c.act);
        EXPECT_EQ(dialog.Run(&params), c.status);
        EXPECT_EQ(seen.ran, !c.endInInit) << "the driver runs only when the dialog was shown";
        ExpectRestored();
    }
}

TEST_F(RunSequenceTest, OkResultIsMappedThroughTheStoredResult) {
    // A stored 1 becomes DLG_STATUS_OK; 101, -150 and 7 come back unchanged.
    const std::pair<int32_t, int32_t> cases[] = {{1, DLG_STATUS_OK}, {101, 101}, {-150, -150}, {7, 7}};
    for (const auto& [stored, status] : cases) {
        CQVTestDlg dialog;
        dialog.resultOnOk = stored;
        DriveWith([](qv::UserRobot& user) { user.Click(qv::kIdOk); });
        EXPECT_EQ(dialog.Run(&params), status) << "m_nResult " << stored;
    }
}

TEST_F(RunSequenceTest, MissingTemplateGivesDialogFailedAndRestores) {
    // 701 is not in the registered module, so creating the dialog fails after the state has been
    // made neutral, and the run still has to undo that.
    CQVTestDlg dialog(kTestTemplateId + 1);
    EXPECT_EQ(dialog.Run(&params), DLG_STATUS_DIALOG_FAILED);
    ExpectRestored();
}

TEST_F(RunSequenceTest, MissingLibraryOrEntryGivesMinus16BeforeAnythingChanges) {
    // A copy to prove that a refused run leaves the caller's record unchanged, byte for byte.
    const GRADIENTPARAMS before = params;
    {
        SCOPED_TRACE("library missing");
        qv::headless::UnregisterModule("QVEFX14N.DLL");
        CQVTestDlg dialog;
        DriveWith([](qv::UserRobot& user) { user.Click(qv::kIdOk); });
        EXPECT_EQ(dialog.Run(&params), DLG_STATUS_EFFECTS_UNAVAILABLE);
        EXPECT_FALSE(seen.ran);
    }
    for (int missing = 0; missing < 2; ++missing) {
        SCOPED_TRACE("entry missing: " + std::to_string(missing));
        // Needed in the first pass because the block above removed the module; otherwise the
        // missing library would hide the missing entry.
        qv::headless::RegisterModule("QVEFX14N.DLL", {{"Q_EfxPaint", reinterpret_cast<void*>(&FakePaint)},
                                                      {"Q_EfxOther", reinterpret_cast<void*>(&FakeOther)}});
        CQVTestDlg dialog;
        // Pass 0 spoils the first name and pass 1 the second, so a lookup that succeeds before the
        // failing one is covered too.
        dialog.entryNames[missing] = "Q_EfxAbsent";
        DriveWith([](qv::UserRobot& user) { user.Click(qv::kIdOk); });
        EXPECT_EQ(dialog.Run(&params), DLG_STATUS_EFFECTS_UNAVAILABLE);
        EXPECT_FALSE(seen.ran);
        // Here the library itself could be loaded, so the count shows that the failed lookup
        // released it again.
        EXPECT_EQ(qv::headless::LoadCount("QVEFX14N.DLL"), 0);
    }
    EXPECT_EQ(std::memcmp(&before, &params, sizeof params), 0);
    ExpectRestored();
}

TEST_F(RunSequenceTest, FailedOwnChecksReturnTheirStatusWithTheLibraryUnloaded) {
    {
        CQVTestDlg dialog;
        dialog.checkBeforeLoad = DLG_STATUS_INVALID_PARAMETER;
        EXPECT_EQ(dialog.Run(&params), DLG_STATUS_INVALID_PARAMETER);
        // The last entry is the failing check itself, so no later hook ran, CleanUpRun included.
        EXPECT_EQ(gLog.back(), "check-before:0");
    }
    gLog.clear();
    {
        CQVTestDlg dialog;
        dialog.checkAfterLoad = DLG_STATUS_NO_BITMAP;
        DriveWith([](qv::UserRobot& user) { user.Click(qv::kIdOk); });
        EXPECT_EQ(dialog.Run(&params), DLG_STATUS_NO_BITMAP);
        // The library was loaded when this check refused; ExpectRestored below confirms that it
        // was released although the loop was not reached.
        EXPECT_EQ(gLog.back(), "check-after:1");
        EXPECT_FALSE(seen.ran);
    }
    ExpectRestored();
}

TEST_F(RunSequenceTest, NullRecordIsRefusedAndNullBitmapLeavesSettingsAlone) {
    CQVTestDlg refused;
    EXPECT_EQ(refused.Run(nullptr), DLG_STATUS_INVALID_PARAMETER);
    // Not even "bind" was logged, so the null record is refused before the first hook.
    EXPECT_TRUE(gLog.empty());

    // The fixture's bitmap still exists but the record no longer points to it, so the run has no
    // bitmap to make neutral.
    params.bitmap = nullptr;
    CQVTestDlg dialog;
    DriveWith([](qv::UserRobot& user) { user.Click(qv::kIdCancel); });
    EXPECT_EQ(dialog.Run(&params), DLG_STATUS_CANCEL);
    // The record's bitmap was null: the caller's other bitmap keeps its settings.
    EXPECT_EQ(seen.settings[0], 7);
    ExpectRestored();
}

TEST_F(RunSequenceTest, RecordHelpCallbackReplacesOneSetBefore) {
    CQVTestDlg dialog;
    // Set before the run and expected to be gone after it: the record's null callback wins and is
    // not taken as "keep the old one".
    dialog.SetHelpCallback(CallerHelp);
    params.helpCallback = nullptr;
    params.helpUserData = nullptr;
    DriveWith([](qv::UserRobot& user) { user.Click(qv::kIdCancel); });
    EXPECT_EQ(dialog.Run(&params), DLG_STATUS_CANCEL);
    EXPECT_EQ(dialog.GetHelpCallback(), nullptr);
    EXPECT_EQ(dialog.GetHelpCallBackUserData(), nullptr);
}

// A dialog over any record type, with no hooks of its own.
template <class Record>
class CQVPlainRecordDlg : public CQVRecordDialog<Record> {
public:
    CQVPlainRecordDlg() : CQVRecordDialog<Record>(kTestTemplateId, nullptr, 11) {}
    // The base class depends on Record, so RunSequence is found only through this->.
    int32_t Run(Record* record) { return this->RunSequence(record); }

protected:
    // With no names to look up, no entry can be missing and a run depends on the record type
    // alone.
    std::vector<EntryPointSlot> EntryPoints() override { return {}; }
};

// Runs a plain dialog over a record of the type that points to the test's
// bitmap; the settings the driver saw inside the loop.
template <class Record>
std::vector<int32_t> SettingsInsideTheLoop(QVBITMAPHANDLE& bitmap, LoopObservation& seen) {
    // Starts zeroed; the fields set below are the ones this template requires of a record type, by
    // these exact names.
    Record record{};
    record.structSize = sizeof record;
    record.bitmap = &bitmap;
    record.helpCallback = CallerHelp;
    record.helpUserData = &gCallerData;
    seen = LoopObservation{};
    CQVPlainRecordDlg<Record> dialog;
    // The driver stays installed after this function returns. It uses only bitmap and seen, which
    // belong to the fixture; capturing the local record or dialog would leave it with dangling
    // references.
    qv::SetModalDriver([&](qv::UserRobot& user) {
        seen.ran = true;
        seen.settings[0] = Q_GetPaintSetting1(&bitmap);
        seen.settings[1] = Q_GetPaintSetting2(&bitmap);
        seen.settings[2] = Q_GetPaintSetting3(&bitmap);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(dialog.Run(&record), DLG_STATUS_OK);
    EXPECT_TRUE(seen.ran);
    EXPECT_EQ(dialog.GetHelpCallback(), &CallerHelp);
    EXPECT_EQ(dialog.GetHelpCallBackUserData(), &gCallerData);
    return {seen.settings[0], seen.settings[1], seen.settings[2]};
}

TEST_F(RunSequenceTest, EveryRecordButTheShapesHasItsBitmapNeutralised) {
    // The settings in order 1, 2, 3: what the loop shows for a neutralised bitmap, and what SetUp
    // stored.
    const std::vector<int32_t> neutral = {100, 0, 0}, untouched = {7, 8, 9};
    EXPECT_EQ(SettingsInsideTheLoop<GRADIENTPARAMS>(bitmap, seen), neutral);
    EXPECT_EQ(SettingsInsideTheLoop<PAINTEFFECTPARAMS>(bitmap, seen), neutral);
    EXPECT_EQ(SettingsInsideTheLoop<TRANSITIONPARAMS>(bitmap, seen), neutral);
    EXPECT_EQ(SettingsInsideTheLoop<TEXTPARAMS>(bitmap, seen), neutral);
    // The shape record points to the same bitmap as the others, so the difference comes from its
    // type and not from a null pointer. Seeing 7, 8 and 9 here also shows that the four runs
    // before it restored them.
    EXPECT_EQ(SettingsInsideTheLoop<SHAPEPARAMS>(bitmap, seen), untouched);
    ExpectRestored();
}

}  // namespace
