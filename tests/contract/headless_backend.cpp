// The view contract's probes on the headless backend: the dialog runs from
// the template table itself, pixels are the controls' surfaces.
#include "qv/headless/headless.h"
#include "view_contract.h"

namespace view_contract {

const bool kSimulated = true;

int32_t RunContractDialog(ContractDialog& dialog, qv::ModalDriver driver) {
    qv::SetModalDriver(std::move(driver));
    return qv::RunModalDialog(test_templates::kAllKinds, nullptr, dialog);
}

Cursor CurrentCursor() {
    const qv::CursorToken cursor = qv::headless::CurrentCursor();
    if (cursor == qv::headless::kArrowCursor) return Cursor::Arrow;
    return cursor == qv::headless::kWaitCursor ? Cursor::Wait : Cursor::Other;
}

void ShowArrowCursor(qv::DialogView& view) { view.RestoreCursor(qv::headless::kArrowCursor); }

bool IsArrowCursor(qv::CursorToken token) { return token == qv::headless::kArrowCursor; }

int TotalBeeps() { return qv::headless::TotalBeepCount(); }

qv::ColorRef ItemPixel(qv::DialogView&, int32_t id, int32_t x, int32_t y) {
    qv::DrawContext* surface = qv::headless::ItemSurface(id);
    return surface ? surface->GetPixel(x, y) : qv::ColorRef(0xFFFFFFFF);
}

void SetItemPixel(qv::DialogView&, int32_t id, int32_t x, int32_t y, qv::ColorRef color) {
    if (qv::DrawContext* surface = qv::headless::ItemSurface(id)) surface->SetPixel(x, y, color);
}

Selection EditSelection(qv::DialogView&, int32_t id) {
    const qv::headless::TextSelection selection = qv::headless::EditSelection(id);
    return {selection.start, selection.end};
}

ScrollRange GetScrollRange(qv::DialogView&, int32_t id) {
    const qv::headless::ScrollRange range = qv::headless::GetScrollRange(id);
    return {range.minimum, range.maximum};
}

// The view holds the headless scroll bar itself.
int32_t ControlScrollPos(qv::DialogView& view, int32_t id) { return view.GetScrollPos(id); }

// The suite's pixel positions are worked out for base units 6 x 13, the
// template font's under Wine.
void ViewContract::SetUp() { qv::headless::SetDialogBaseUnits(6, 13); }

void ViewContract::TearDown() {
    qv::SetModalDriver(nullptr);
    qv::headless::SetDialogBaseUnits(qv::kTemplateFontBaseUnitX, qv::kTemplateFontBaseUnitY);
}

}  // namespace view_contract
