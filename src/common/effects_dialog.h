// CQVEffectsDialog: what every dialog of the library shares around its modal
// loop. The run sequence is written once here; each dialog class states its
// deviations through the hooks below (entry points and their lookup order,
// its own checks, its own preparation and clean-up). Dialogs derive from
// CQVRecordDialog, which keeps their record and answers the record's hooks.
#pragma once
#include <cstdint>
#include <vector>

#include "qv/framework/base_dialog.h"
#include "qv/platform/system.h"
#include "qvdlgefx14n.h"
#include "qvtoolkit.h"

// The effects library's file name.
extern const char kEffectsLibraryName[];

// One entry point of the effects library and the member that receives it.
struct EntryPointSlot {
    const char* name;
    void* member;
    void (*assign)(void* member, void* entry);
};

template <class Fn>
EntryPointSlot BindEntryPoint(const char* name, Fn*& member) {
    return EntryPointSlot{name, &member, [](void* target, void* entry) {
                              *static_cast<Fn**>(target) = reinterpret_cast<Fn*>(entry);
                          }};
}

template <class Record>
class CQVRecordDialog;

class CQVEffectsDialog : public CQVBaseDialog {
public:
    CQVEffectsDialog(uint32_t templateId, qv::ParentWindow parent, uint32_t kind);
    ~CQVEffectsDialog() override;

protected:
    // ---- The record's hooks (CQVRecordDialog) -------------------------------
    virtual QVDLG_HELPCALLBACK RecordHelpCallback() const = 0;
    virtual void* RecordHelpUserData() const = 0;
    // The caller's bitmap whose paint settings are neutralised, or null.
    virtual QVBITMAPHANDLE* NeutralisedBitmap() const = 0;

    // ---- Deviations of a dialog --------------------------------------------
    // The entry points to bind, in lookup order.
    virtual std::vector<EntryPointSlot> EntryPoints() = 0;
    // Checks made before the library is loaded; 0 to go on, else the status.
    virtual int32_t CheckBeforeLoad() { return 0; }
    // Checks and normalisations made once the library is bound.
    virtual int32_t CheckAfterLoad() { return 0; }
    virtual void PrepareRun() {}
    virtual void CleanUpRun() {}

    qv::ModuleHandle m_hEffectsLib = nullptr;
    // What an OK gives: kModalEndedByOk for DLG_STATUS_OK, else the status
    // itself.
    int32_t m_nResult = qv::kModalEndedByOk;

private:
    template <class Record>
    friend class CQVRecordDialog;

    // The run sequence once the record is kept: help installed, effects
    // library loaded and bound, own checks, status callback suspended, paint
    // settings neutralised, own preparation, modal loop, everything
    // restored, result mapped to a status.
    int32_t RunBoundSequence();
    bool LoadEffectsLibrary();
    void UnloadEffectsLibrary();
    int32_t MapResult(int32_t loopResult) const;
};

// The bitmap whose paint settings a run neutralises: the one that every
// record but the shape dialog's points to.
template <class Record>
QVBITMAPHANDLE* NeutralisedBitmapOf(const Record& record) {
    return record.bitmap;
}
inline QVBITMAPHANDLE* NeutralisedBitmapOf(const SHAPEPARAMS&) { return nullptr; }

// CQVRecordDialog: a dialog over one record type. It keeps the caller's
// record in m_pParams and answers the run sequence's record hooks from it,
// so that the record reaches the dialog with its type.
template <class Record>
class CQVRecordDialog : public CQVEffectsDialog {
protected:
    CQVRecordDialog(uint32_t templateId, qv::ParentWindow parent, uint32_t kind)
        : CQVEffectsDialog(templateId, parent, kind) {}

    // The run sequence over the caller's record: a null record is refused,
    // else the record is kept and the sequence runs.
    int32_t RunSequence(Record* record) {
        if (!record) return DLG_STATUS_INVALID_PARAMETER;
        m_pParams = record;
        TakeWorkingCopy();
        return RunBoundSequence();
    }

    // Called once the record is kept, before anything else reads it: a dialog
    // that edits a working copy of the record (and writes the caller's only
    // on OK) takes it here.
    virtual void TakeWorkingCopy() {}

    Record* m_pParams = nullptr;

private:
    QVDLG_HELPCALLBACK RecordHelpCallback() const final { return m_pParams->helpCallback; }
    void* RecordHelpUserData() const final { return m_pParams->helpUserData; }
    QVBITMAPHANDLE* NeutralisedBitmap() const final { return NeutralisedBitmapOf(*m_pParams); }
};
