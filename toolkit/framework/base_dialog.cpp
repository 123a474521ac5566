#include "qv/framework/base_dialog.h"

#include "qv/platform/dialog_template.h"

CQVBaseDialog::CQVBaseDialog(uint32_t templateId, qv::ParentWindow parent, uint32_t kind)
    : m_nTemplateId(templateId), m_parent(parent), m_nKind(kind) {}

CQVBaseDialog::~CQVBaseDialog() = default;

int32_t CQVBaseDialog::DoModal() {
    const qv::DialogTemplate* dialogTemplate = qv::FindDialogTemplate(int32_t(m_nTemplateId));
    if (!dialogTemplate) return -1;
    return qv::RunModalDialog(*dialogTemplate, m_parent, *this);
}

void CQVBaseDialog::EndDialog(int32_t result) {
    if (m_pView) m_pView->EndDialog(result);
}

bool CQVBaseDialog::OnInitDialog() {
    DoDataExchange();
    SetDialogStrings();
    return true;
}

void CQVBaseDialog::OnOK() { EndDialog(1); }

void CQVBaseDialog::OnCancel() { EndDialog(2); }

void CQVBaseDialog::SetDialogStrings() {}

void CQVBaseDialog::DoDataExchange() {}

void CQVBaseDialog::CallHelp(int32_t controlId) {
    if (m_pfnHelpCallback) m_pfnHelpCallback(m_nKind, controlId, m_pHelpUserData);
}

void CQVBaseDialog::DDX_Control(int32_t id, CQVControl& control) {
    if (!m_pView) return;
    control.Bind(this, m_pView, id);
    m_pView->AttachItemHandler(id, &control);
    m_boundControls.push_back(&control);
}

void CQVBaseDialog::AttachView(qv::DialogView* view) {
    if (!view) {
        if (m_pView) OnDialogClosed();
        for (CQVControl* control : m_boundControls) {
            if (m_pView) m_pView->AttachItemHandler(control->ControlId(), nullptr);
            control->Bind(nullptr, nullptr, control->ControlId());
        }
        m_boundControls.clear();
    }
    m_pView = view;
}

CQVControl* CQVBaseDialog::BoundControl(int32_t id) const {
    for (CQVControl* control : m_boundControls)
        if (control->ControlId() == id) return control;
    return nullptr;
}

intptr_t CQVBaseDialog::OnMessage(const qv::DialogMessage& message) {
    // A bound control sees its own commands and context help first.
    if (message.message == qv::Msg::Command || message.message == qv::Msg::Help) {
        if (CQVControl* control = BoundControl(message.control)) {
            if (message.message == qv::Msg::Command && control->OnReflectedCommand(message.code)) return 0;
            if (message.message == qv::Msg::Help && control->OnContextHelp()) return 1;
        }
    }
    for (const qv::MessageMap* map = GetMessageMap(); map; map = map->base)
        for (size_t i = 0; i < map->count; ++i)
            if (map->entries[i].Matches(message)) return (this->*(map->entries[i].handler))(message);

    if (message.message == qv::Msg::Command && message.code == qv::Notify::ButtonClicked) {
        switch (message.control) {
        case qv::kIdOk: OnOK(); return 0;
        case qv::kIdCancel: OnCancel(); return 0;
        case qv::kIdHelp: CallHelp(qv::kIdHelp); return 0;
        default: break;
        }
    }
    if (message.message == qv::Msg::Help) {
        CallHelp(message.control);
        return 1;
    }
    return 0;
}

