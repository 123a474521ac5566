#include "qv/framework/color_picker.h"

#include "qv/framework/base_dialog.h"

namespace {

constexpr qv::ColorRef kFace = 0xC0C0C0;
constexpr qv::ColorRef kFrameColor = 0x000000;
constexpr qv::ColorRef kDisabledFrame = 0x808080;
constexpr int32_t kSwatchInset = 4;
constexpr uint32_t kStateSelected = 0x0001;  // ODS_SELECTED
constexpr uint32_t kStateDisabled = 0x0004;  // ODS_DISABLED
constexpr uint32_t kStateFocus = 0x0010;     // ODS_FOCUS

// Fills exactly the pixels of rect.
void Fill(qv::DrawContext& dc, const qv::Rect& rect, qv::ColorRef color) {
    const qv::GdiObject brush = dc.CreateSolidBrush(color);
    dc.FillRect(rect, brush);
    dc.DeleteObject(brush);
}

// A one-pixel outline along the inside of rect.
void Outline(qv::DrawContext& dc, const qv::Rect& rect, qv::ColorRef color) {
    Fill(dc, {rect.left, rect.top, rect.right, rect.top + 1}, color);
    Fill(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
    Fill(dc, {rect.left, rect.top, rect.left + 1, rect.bottom}, color);
    Fill(dc, {rect.right - 1, rect.top, rect.right, rect.bottom}, color);
}

}  // namespace

CQVColorPickerCtrl::CQVColorPickerCtrl() = default;

CQVColorPickerCtrl::~CQVColorPickerCtrl() = default;

void CQVColorPickerCtrl::OnBound() {
    if (View()) View()->EnableItem(ControlId(), m_bEnabled);
}

void CQVColorPickerCtrl::SetRGB(uint32_t color) {
    m_color = color;
    Redraw();
}

void CQVColorPickerCtrl::SetHelp(bool contextHelp, QVDLG_HELPCALLBACK callback, void* userData) {
    m_bContextHelp = contextHelp;
    m_pfnHelp = callback;
    m_pHelpUserData = userData;
}

void CQVColorPickerCtrl::EnableWindow(bool enable) {
    m_bEnabled = enable;
    if (View()) View()->EnableItem(ControlId(), enable);
    Redraw();
}

bool CQVColorPickerCtrl::IsEnabled() const {
    return View() ? View()->IsItemEnabled(ControlId()) : m_bEnabled;
}

std::string CQVColorPickerCtrl::AccessibleValue() const {
    return "red " + std::to_string(m_color & 0xFF) + ", green " + std::to_string((m_color >> 8) & 0xFF) +
           ", blue " + std::to_string((m_color >> 16) & 0xFF);
}

void CQVColorPickerCtrl::Redraw() {
    if (View()) View()->RepaintItem(ControlId());
}

bool CQVColorPickerCtrl::OnReflectedCommand(int32_t code) {
    if (code != qv::Notify::ButtonClicked || !View() || !IsEnabled()) return false;
    // No colour chooser opens inside an animation (or as the dialog closes).
    if (Owner() && !Owner()->MayOpenModal()) return true;
    uint32_t chosen = m_color;
    if (!View()->ChooseColor(chosen)) return true;
    SetRGB(chosen);
    ColorPickerNotify notify{};
    notify.header.code = kColorChanged;
    notify.color = chosen;
    View()->SendNotify(ControlId(), notify.header);
    return true;
}

bool CQVColorPickerCtrl::OnContextHelp() {
    if (!m_bContextHelp || !m_pfnHelp) return false;
    m_pfnHelp(Owner() ? Owner()->Kind() : 0, ControlId(), m_pHelpUserData);
    return true;
}

void CQVColorPickerCtrl::OnDrawItem(const qv::DrawItemRequest& request) {
    if (!request.dc) return;
    qv::DrawContext& dc = *request.dc;
    const qv::Rect item = request.item;
    // Disabled by the object or through its window: the request's state
    // tells what the window is when it paints.
    const bool enabled = !(request.state & kStateDisabled) && IsEnabled();
    Fill(dc, item, kFace);
    Outline(dc, item, enabled ? kFrameColor : kDisabledFrame);
    qv::Rect swatch = item;
    swatch.Inflate(-kSwatchInset, -kSwatchInset);
    if (request.state & kStateSelected) swatch.Offset(1, 1);
    if (swatch.IsEmpty()) return;
    if (enabled) {
        Fill(dc, swatch, m_color);
        Outline(dc, swatch, kFrameColor);
    } else {
        // Disabled: the swatch is shown as an empty grey frame.
        Outline(dc, swatch, kDisabledFrame);
    }
    if ((request.state & kStateFocus) && enabled) {
        qv::Rect focus = item;
        focus.Inflate(-2, -2);
        Outline(dc, focus, kDisabledFrame);
    }
}
