// CQVTextDlg: the text dialog (template 6600). The user edits a sample
// text, its style, alignment, angle, font, colours, shadow and foreground
// image; every accepted change but the sample text goes straight into the
// caller's record, and the preview shows the text as the effects library
// draws it.
#pragma once
#include <cstdint>
#include <string>

#include "common/effects_dialog.h"
#include "qv/framework/color_picker.h"
#include "qv/platform/font.h"
#include "qvdlgefx14n.h"
#include "qvefx14n.h"
#include "qvtoolkit.h"
#include "text_ids.h"

class CQVTextDlg : public CQVRecordDialog<TEXTPARAMS>, public TextDialogIds {
public:
    static constexpr uint32_t kKind = 10;

    static constexpr int32_t kTextInset = 20;          // the inner rectangle of the preview
    static constexpr uint32_t kForeImageTitle = 4427;  // title of the file dialog
    // CHOOSEFONT's size: 60 bytes in a 32-bit process, 104 in a 64-bit one.
    static constexpr uint32_t kChooseFontSize = sizeof(void*) == 4 ? 60 : 104;
    static constexpr uint32_t kChooseFontFlags = 0x00040141;  // screen fonts, from the LOGFONT, effects, TrueType only

    explicit CQVTextDlg(qv::ParentWindow parent);
    ~CQVTextDlg() override;

    int32_t RunTextDialog(TEXTPARAMS* params);

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void SetDialogStrings() override;

    // Run sequence hooks.
    std::vector<EntryPointSlot> EntryPoints() override;
    int32_t CheckBeforeLoad() override;
    int32_t CheckAfterLoad() override;
    void CleanUpRun() override;

    // Has the preview drawn at once (an owner-draw request of its own).
    void RepaintPreview();

private:
    // Message handlers, in the order of the message map.
    intptr_t OnStyleSelChange(const qv::DialogMessage& message);
    intptr_t OnAlignment1SelChange(const qv::DialogMessage& message);
    intptr_t OnAlignment2SelChange(const qv::DialogMessage& message);
    intptr_t OnTextColorChanged(const qv::DialogMessage& message);
    intptr_t OnBorderColorChanged(const qv::DialogMessage& message);
    intptr_t OnShadowColorChanged(const qv::DialogMessage& message);
    intptr_t OnTextChange(const qv::DialogMessage& message);
    intptr_t OnAngleChange(const qv::DialogMessage& message);
    intptr_t OnShadowXChange(const qv::DialogMessage& message);
    intptr_t OnShadowYChange(const qv::DialogMessage& message);
    intptr_t OnWordWrapClicked(const qv::DialogMessage& message);
    intptr_t OnUseForeImageClicked(const qv::DialogMessage& message);
    intptr_t OnPreviewClicked(const qv::DialogMessage& message);
    intptr_t OnForeImageClicked(const qv::DialogMessage& message);
    intptr_t OnFontClicked(const qv::DialogMessage& message);
    intptr_t OnAngleKillFocus(const qv::DialogMessage& message);
    intptr_t OnDrawItem(const qv::DialogMessage& message);

    void InitControls();
    void LayoutRows();
    void UpdateStyleRows(uint32_t style);
    void DrawTextPreview(const qv::DrawItemRequest& request);
    // The angle edit's value in tenths (at most 15 characters read).
    int32_t ReadAngleEdit();
    void OnColorChanged(const qv::DialogMessage& message, QVDLG_COLORREF& field);
    void OnShadowOffsetChange(int32_t editId, int32_t& field);
    void OnAlignmentSelChange(int32_t listId, uint32_t& code);
    void FillList(int32_t listId, const struct AlignmentEntry* entries, size_t count);
    // Selects the first entry whose item data is code, or entry 0; returns its data.
    uint32_t SelectByCode(int32_t listId, uint32_t code);
    bool HasFlag(uint32_t flag) const { return (m_nFlags & flag) != 0; }
    // The characters of the sample text that OK keeps: textMax - 1, and none
    // for a buffer of size 0.
    size_t KeptTextLength() const { return m_pParams->textMax > 0 ? size_t(m_pParams->textMax) - 1 : 0; }

    char* m_pText = nullptr;  // the record's text buffer, or null when it cannot be used
    QV_EFX_DRAWROTATED3DTEXT m_pfnDrawRotated3dText = nullptr;
    bool m_bAutoPreview = false;
    qv::LogFont m_logFont{};
    bool m_bOwnFont = false;
    uint32_t m_nAlign1 = 0;
    uint32_t m_nAlign2 = 0;
    bool m_bClosing = false;
    uint32_t m_nFlags = 0;
    std::string m_strText;
    char m_szAngle[16] = {};
    qv::FontChooserRequest m_chooseFont;
    CQVColorPickerCtrl m_textColorPicker;
    CQVColorPickerCtrl m_borderColorPicker;
    CQVColorPickerCtrl m_shadowColorPicker;

    QV_DECLARE_MESSAGE_MAP()
};
