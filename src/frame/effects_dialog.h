// CQVEffectsDialog: what every dialog of the library shares around its modal
// loop. The run sequence is written once here; each dialog class states its
// deviations through the hooks below (entry points and their lookup order,
// its own checks, its own preparation and clean-up).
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

class CQVEffectsDialog : public CQVBaseDialog {
public:
    CQVEffectsDialog(uint32_t templateId, qv::ParentWindow parent, uint32_t kind);
    ~CQVEffectsDialog() override;

protected:
    // The run sequence: record checked and bound, help installed, effects
    // library loaded and bound, own checks, status callback suspended, paint
    // settings neutralised, own preparation, modal loop, everything restored,
    // result mapped to a status.
    int32_t RunSequence(void* record);

    // ---- Deviations of a dialog --------------------------------------------
    // Keeps the record pointer (m_pParams of the dialog).
    virtual void BindRecord(void* record) = 0;
    virtual QVDLG_HELPCALLBACK RecordHelpCallback() const = 0;
    virtual void* RecordHelpUserData() const = 0;
    // The entry points to bind, in lookup order.
    virtual std::vector<EntryPointSlot> EntryPoints() = 0;
    // Checks made before the library is loaded; 0 to go on, else the status.
    virtual int32_t CheckBeforeLoad() { return 0; }
    // Checks and normalisations made once the library is bound.
    virtual int32_t CheckAfterLoad() { return 0; }
    // The caller's bitmap whose paint settings are neutralised, or null.
    virtual QVBITMAPHANDLE* NeutralisedBitmap() const { return nullptr; }
    virtual void PrepareRun() {}
    virtual void CleanUpRun() {}

    qv::ModuleHandle m_hEffectsLib = nullptr;
    // What an OK gives: kModalEndedByOk for DLG_STATUS_OK, else the status
    // itself.
    int32_t m_nResult = qv::kModalEndedByOk;

private:
    bool LoadEffectsLibrary();
    void UnloadEffectsLibrary();
    int32_t MapResult(int32_t loopResult) const;
};
