// CQVColorPickerCtrl: an owner-drawn button that shows a colour swatch and
// opens the platform's colour chooser when clicked. A picked colour is sent
// to the parent as WM_NOTIFY code 1 with the colour after the header.
#pragma once
#include <cstdint>
#include <string>

#include "qv/framework/control.h"
#include "qvdlgefx14n.h"

// The colour-changed notification: a header followed by the new colour
// (at byte offset 12 in a 32-bit process).
struct ColorPickerNotify {
    qv::NotifyHeader header;
    uint32_t color;
};

class CQVColorPickerCtrl : public CQVControl {
public:
    static constexpr int32_t kColorChanged = 1;

    CQVColorPickerCtrl();
    ~CQVColorPickerCtrl() override;

    void SetRGB(uint32_t color);
    void GetRGB(uint32_t& color) const { color = m_color; }
    void SetHelp(bool contextHelp, QVDLG_HELPCALLBACK callback, void* userData);
    void EnableWindow(bool enable);

    bool OnReflectedCommand(int32_t code) override;
    bool OnContextHelp() override;
    void OnDrawItem(const qv::DrawItemRequest& request) override;
    // Enter opens the chooser, as Space and a click do.
    bool ClicksOnEnter() const override { return true; }
    // The colour as a screen reader says it: "red 255, green 0, blue 0".
    std::string AccessibleValue() const override;

private:
    void OnBound() override;
    void Redraw();
    // The window's state once bound (the dialog may enable or disable the
    // window itself), else the state set with EnableWindow.
    bool IsEnabled() const;

    uint32_t m_color = 0;
    bool m_bEnabled = true;
    bool m_bContextHelp = false;
    QVDLG_HELPCALLBACK m_pfnHelp = nullptr;
    void* m_pHelpUserData = nullptr;
};
