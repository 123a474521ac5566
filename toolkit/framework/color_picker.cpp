#include "qv/framework/color_picker.h"

#include <algorithm>

#include "qv/framework/base_dialog.h"
#include "qv/platform/draw_scope.h"
#include "qv/platform/system.h"

namespace {

// Insets from the button's edge at 96 pixels per inch; they and the lines
// grow with the display's setting.
constexpr int32_t kFocusInset = 2;
constexpr int32_t kSwatchInset = 4;
constexpr uint32_t kStateSelected = 0x0001;  // ODS_SELECTED
constexpr uint32_t kStateDisabled = 0x0004;  // ODS_DISABLED
constexpr uint32_t kStateFocus = 0x0010;     // ODS_FOCUS
constexpr uint32_t kStateNoFocusRect = 0x0200;  // ODS_NOFOCUSRECT: focus cues hidden until the keyboard is used

// Fills exactly the pixels of rect.
void Fill(qv::DrawContext& dc, const qv::Rect& rect, qv::ColorRef color) {
    const qv::OwnedObject brush(dc, dc.CreateSolidBrush(color));
    dc.FillRect(rect, brush.get());
}

// An outline of the given width along the inside of rect.
void Outline(qv::DrawContext& dc, const qv::Rect& rect, qv::ColorRef color, int32_t width) {
    Fill(dc, {rect.left, rect.top, rect.right, rect.top + width}, color);
    Fill(dc, {rect.left, rect.bottom - width, rect.right, rect.bottom}, color);
    Fill(dc, {rect.left, rect.top, rect.left + width, rect.bottom}, color);
    Fill(dc, {rect.right - width, rect.top, rect.right, rect.bottom}, color);
}

// Pixels for a length given at 96 pixels per inch, rounded.
int32_t Scaled(int32_t length, int32_t pixelsPerInch) {
    if (pixelsPerInch <= 0) return length;
    return (length * pixelsPerInch + 48) / 96;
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
    const int32_t pixelsPerInch = dc.PixelsPerInch();
    const int32_t line = std::max(1, Scaled(1, pixelsPerInch));
    const qv::ColorRef frame = qv::GetSystemColor(enabled ? qv::SystemColor::ButtonText : qv::SystemColor::GrayText);
    Fill(dc, item, qv::GetSystemColor(qv::SystemColor::ButtonFace));
    Outline(dc, item, frame, line);
    qv::Rect swatch = item;
    const int32_t swatchInset = Scaled(kSwatchInset, pixelsPerInch);
    swatch.Inflate(-swatchInset, -swatchInset);
    if (request.state & kStateSelected) swatch.Offset(line, line);
    if (!swatch.IsEmpty()) {
        // Disabled, the swatch is an empty grey frame.
        if (enabled) Fill(dc, swatch, m_color);
        Outline(dc, swatch, frame, line);
    }
    // The system's focus rectangle, as thick as the lines, between the frame
    // and the swatch.
    if ((request.state & kStateFocus) && !(request.state & kStateNoFocusRect) && enabled) {
        qv::Rect focus = item;
        const int32_t focusInset = Scaled(kFocusInset, pixelsPerInch);
        focus.Inflate(-focusInset, -focusInset);
        for (int32_t i = 0; i < line && !focus.IsEmpty(); ++i) {
            dc.DrawFocusRect(focus);
            focus.Inflate(-1, -1);
        }
    }
}
