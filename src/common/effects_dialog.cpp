/*
 * Runs a modal loop between a set-up and its matching clean-up. RunBoundSequence binds the effects
 * library's entry points into members of the derived class, suspends the toolkit's status callback
 * and neutralises a bitmap's paint settings; after DoModal it undoes this and turns the loop's
 * result into a status. Its early returns come before the callback and the settings are touched,
 * so they need at most an unload.
 */
#include "effects_dialog.h"

const char kEffectsLibraryName[] = "QVEFX14N.DLL";

namespace {

// The neutral paint settings for the time of a dialog.
constexpr int32_t kNeutralSetting1 = 100;
constexpr int32_t kNeutralSetting2 = 0;
constexpr int32_t kNeutralSetting3 = 0;

struct SavedPaintSettings {
    QVBITMAPHANDLE* bitmap = nullptr;
    int32_t values[3] = {0, 0, 0};

    // Reads each setting and sets it to its neutral value right after.
    void Neutralise(QVBITMAPHANDLE* target) {
        // Kept even when null, so that Restore then does nothing either.
        bitmap = target;
        if (!bitmap) return;
        values[0] = Q_GetPaintSetting1(bitmap);
        Q_SetPaintSetting1(bitmap, kNeutralSetting1);
        values[1] = Q_GetPaintSetting2(bitmap);
        Q_SetPaintSetting2(bitmap, kNeutralSetting2);
        values[2] = Q_GetPaintSetting3(bitmap);
        Q_SetPaintSetting3(bitmap, kNeutralSetting3);
    }

    void Restore() const {
        if (!bitmap) return;
        Q_SetPaintSetting1(bitmap, values[0]);
        Q_SetPaintSetting2(bitmap, values[1]);
        Q_SetPaintSetting3(bitmap, values[2]);
    }
};

}  // namespace

CQVEffectsDialog::CQVEffectsDialog(uint32_t templateId, qv::ParentWindow parent, uint32_t kind)
    : CQVBaseDialog(templateId, parent, kind) {}

CQVEffectsDialog::~CQVEffectsDialog() { UnloadEffectsLibrary(); }

bool CQVEffectsDialog::LoadEffectsLibrary() {
    m_hEffectsLib = qv::LoadToolkitLibrary(kEffectsLibraryName);
    if (!m_hEffectsLib) return false;
    for (const EntryPointSlot& slot : EntryPoints()) {
        void* entry = qv::FindLibraryEntry(m_hEffectsLib, slot.name);
        if (!entry) {
            // Slots bound before the missing one keep their addresses, so after false no bound
            // member may be called.
            UnloadEffectsLibrary();
            return false;
        }
        slot.assign(slot.member, entry);
    }
    return true;
}

void CQVEffectsDialog::UnloadEffectsLibrary() {
    // The null handle makes a second call harmless, such as the destructor's after a finished run.
    if (!m_hEffectsLib) return;
    qv::FreeToolkitLibrary(m_hEffectsLib);
    m_hEffectsLib = nullptr;
}

int32_t CQVEffectsDialog::MapResult(int32_t loopResult) const {
    // After OK, m_nResult decides: any value but kModalEndedByOk is itself the status returned.
    if (loopResult == qv::kModalEndedByOk) return m_nResult == qv::kModalEndedByOk ? DLG_STATUS_OK : m_nResult;
    // A loop that the application's request to quit ended is no OK.
    if (loopResult == qv::kModalEndedByCancel || loopResult == qv::kModalLoopQuit) return DLG_STATUS_CANCEL;
    return DLG_STATUS_DIALOG_FAILED;
}

int32_t CQVEffectsDialog::RunBoundSequence() {
    SetHelpCallback(RecordHelpCallback());
    SetHelpCallBackUserData(RecordHelpUserData());

    if (int32_t status = CheckBeforeLoad()) return status;
    if (!LoadEffectsLibrary()) return DLG_STATUS_EFFECTS_UNAVAILABLE;
    if (int32_t status = CheckAfterLoad()) {
        UnloadEffectsLibrary();
        return status;
    }

    QV_STATUSCALLBACK previousCallback = nullptr;
    void* previousUserData = nullptr;
    Q_SetStatusCallback(nullptr, nullptr, &previousCallback, &previousUserData);
    SavedPaintSettings paintSettings;
    paintSettings.Neutralise(NeutralisedBitmap());
    PrepareRun();

    const int32_t loopResult = DoModal();

    Q_SetStatusCallback(previousCallback, previousUserData, nullptr, nullptr);
    paintSettings.Restore();
    // Must come before the unload, so that a dialog's clean-up can still call the bound entry
    // points.
    CleanUpRun();
    UnloadEffectsLibrary();
    return MapResult(loopResult);
}
