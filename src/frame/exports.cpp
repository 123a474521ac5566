// The five exported functions. Each makes the library's resources current,
// checks its arguments in a fixed order (dialogs kernel, record memory,
// record size), then runs its dialog with the caller's window as parent.
#include <cstdint>
#include <cstring>

#include "../res/templates.h"
#include "effect/paint_effect_dlg.h"
#include "gradient/gradient_dlg.h"
#include "shape/shape_dlg.h"
#include "text/text_dlg.h"
#include "qv/platform/system.h"
#include "transition/transition_dlg.h"
#include "qvdlgefx14n.h"
#include "qvtoolkit.h"

namespace {

// Checks of an exported function before any dialog exists; 0 to go on.
// structSize is read only once the whole record is known to be readable
// and writable.
int32_t CheckCall(const void* record, uint32_t recordSize) {
    if (Q_DlgKernelReady() != 1) return DLG_STATUS_NOT_INITIALIZED;
    if (!record || !qv::IsReadWriteMemory(record, recordSize)) return DLG_STATUS_INVALID_PARAMETER;
    uint32_t structSize = 0;
    std::memcpy(&structSize, record, sizeof structSize);
    if (structSize != recordSize) return DLG_STATUS_BAD_STRUCT_SIZE;
    return 0;
}

// The bitmap fields of each record.
template <class Record>
struct BitmapFields;
template <>
struct BitmapFields<GRADIENTPARAMS> {
    static constexpr QVBITMAPHANDLE* GRADIENTPARAMS::*list[] = {&GRADIENTPARAMS::bitmap};
};
template <>
struct BitmapFields<PAINTEFFECTPARAMS> {
    static constexpr QVBITMAPHANDLE* PAINTEFFECTPARAMS::*list[] = {&PAINTEFFECTPARAMS::bitmap};
};
template <>
struct BitmapFields<TRANSITIONPARAMS> {
    static constexpr QVBITMAPHANDLE* TRANSITIONPARAMS::*list[] = {&TRANSITIONPARAMS::bitmap};
};
template <>
struct BitmapFields<SHAPEPARAMS> {
    static constexpr QVBITMAPHANDLE* SHAPEPARAMS::*list[] = {&SHAPEPARAMS::bitmap, &SHAPEPARAMS::backBitmap};
};
template <>
struct BitmapFields<TEXTPARAMS> {
    static constexpr QVBITMAPHANDLE* TEXTPARAMS::*list[] = {&TEXTPARAMS::bitmap, &TEXTPARAMS::foreBitmap};
};

// The record as the dialog sees it. A bitmap pointer that does not lead to a
// whole readable and writable bitmap record counts as no image, so that
// nothing (the paint settings, the allocated-image check, the preview) ever
// reads through it. The caller's record keeps its pointer: the dialog then
// works on a copy whose results go back to the caller at the end.
template <class Record>
class CheckedRecord {
public:
    explicit CheckedRecord(Record* caller) : m_caller(caller), m_copy(*caller) {
        for (QVBITMAPHANDLE* Record::*field : BitmapFields<Record>::list) {
            const QVBITMAPHANDLE* bitmap = m_copy.*field;
            if (bitmap && !qv::IsReadWriteMemory(bitmap, sizeof *bitmap)) {
                m_copy.*field = nullptr;
                m_copied = true;
            }
        }
    }
    CheckedRecord(const CheckedRecord&) = delete;
    CheckedRecord& operator=(const CheckedRecord&) = delete;

    Record* Get() { return m_copied ? &m_copy : m_caller; }

    // What the dialog wrote, with the caller's own bitmap pointers; the
    // caller's record is written only when the dialog changed something.
    void ReturnResults() {
        if (!m_copied) return;
        Record result = m_copy;
        for (QVBITMAPHANDLE* Record::*field : BitmapFields<Record>::list) result.*field = m_caller->*field;
        if (std::memcmp(&result, m_caller, sizeof result) != 0) *m_caller = result;
    }

private:
    Record* m_caller;
    Record m_copy;
    bool m_copied = false;
};

// The caller's window as the dialog's parent for the time of one call; the
// caller's window itself is never destroyed.
class ParentWindowWrapper {
public:
    explicit ParentWindowWrapper(QVDLG_HWND window) : m_window(window) {}
    ~ParentWindowWrapper() { Detach(); }
    qv::ParentWindow Window() const { return m_window; }
    void Detach() { m_window = nullptr; }

private:
    qv::ParentWindow m_window;
};

// The road of every call: checks, the record's bitmap pointers, parent
// wrapper, the dialog as a local object, its run, then the wrapper detached,
// the dialog destroyed and its results in the caller's record.
template <class Dialog, class Record>
int32_t RunDialog(QVDLG_HWND parent, Record* record, int32_t (Dialog::*run)(Record*)) {
    qv::ScopedTemplateModule moduleState(&LibraryTemplateModule());
    if (int32_t status = CheckCall(record, sizeof(Record))) return status;
    CheckedRecord<Record> checked(record);
    ParentWindowWrapper wrapper(parent);
    int32_t status;
    {
        Dialog dialog(wrapper.Window());
        status = (dialog.*run)(checked.Get());
        wrapper.Detach();
    }
    checked.ReturnResults();
    return status;
}

}  // namespace

extern "C" {

int32_t QVDLG_API Q_DlgGetShape(QVDLG_HWND parent, SHAPEPARAMS* params) {
    return RunDialog(parent, params, &CQVShapeDlg::RunShapeDialog);
}

int32_t QVDLG_API Q_DlgGetEffect(QVDLG_HWND parent, PAINTEFFECTPARAMS* params) {
    return RunDialog(parent, params, &CQVPaintEffectDlg::RunPaintEffectDialog);
}

int32_t QVDLG_API Q_DlgGetTransition(QVDLG_HWND parent, TRANSITIONPARAMS* params) {
    return RunDialog(parent, params, &CQVTransitionDlg::RunTransitionDialog);
}

int32_t QVDLG_API Q_DlgGetGradient(QVDLG_HWND parent, GRADIENTPARAMS* params) {
    return RunDialog(parent, params, &CQVGradientDlg::RunGradientDialog);
}

int32_t QVDLG_API Q_DlgGetText(QVDLG_HWND parent, TEXTPARAMS* params) {
    return RunDialog(parent, params, &CQVTextDlg::RunTextDialog);
}

}  // extern "C"
