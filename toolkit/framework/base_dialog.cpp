#include "qv/framework/base_dialog.h"

#include "qv/platform/dialog_template.h"
#include "qv/platform/mnemonic.h"
#include "qv/platform/threads.h"

CQVBaseDialog::CQVBaseDialog(uint32_t templateId, qv::ParentWindow parent, uint32_t kind)
    : m_nTemplateId(templateId), m_parent(parent), m_nKind(kind) {}

CQVBaseDialog::~CQVBaseDialog() = default;

int32_t CQVBaseDialog::DoModal() {
    const qv::DialogTemplate* dialogTemplate = qv::FindDialogTemplate(int32_t(m_nTemplateId));
    if (!dialogTemplate) return qv::kModalNoWindow;
    return qv::RunModalDialog(*dialogTemplate, m_parent, *this);
}

void CQVBaseDialog::EndDialog(int32_t result) {
    m_bClosingDown = true;
    if (m_pView) m_pView->EndDialog(result);
}

namespace {

// The innermost animation the calling thread plays.
qv::ThreadValue& InnermostAnimation() {
    static qv::ThreadValue value;
    return value;
}

}  // namespace

CQVBaseDialog::AnimationScope::AnimationScope(CQVBaseDialog& dialog)
    : m_dialog(dialog), m_cursor(dialog.View()),
      m_pOuter(static_cast<AnimationScope*>(InnermostAnimation().Get())) {
    ++m_dialog.m_nAnimations;
    InnermostAnimation().Set(this);
}

CQVBaseDialog::AnimationScope::~AnimationScope() {
    --m_dialog.m_nAnimations;
    InnermostAnimation().Set(m_pOuter);
}

CQVBaseDialog* CQVBaseDialog::AnimatingDialogOfThisThread(void* userData) {
    for (auto* scope = static_cast<AnimationScope*>(InnermostAnimation().Get()); scope; scope = scope->m_pOuter)
        if (scope->m_dialog.StatusUserData() == userData) return &scope->m_dialog;
    return nullptr;
}

int32_t CQVBaseDialog::DrainQueueDuringAnimation(bool& abortRequest) {
    for (int handled = 0; handled < kMessagesPerStep; ++handled) {
        if (!m_pView || m_bClosingDown) return kStopAnimation;
        switch (m_pView->PumpOneMessage()) {
        case qv::PumpResult::Empty: return kGoOnAnimating;
        case qv::PumpResult::Escape:
        case qv::PumpResult::Quit: return kStopAnimation;
        case qv::PumpResult::Dispatched: break;
        }
        if (abortRequest) {
            abortRequest = false;
            return kStopAnimation;
        }
    }
    return m_pView && !m_bClosingDown ? kGoOnAnimating : kStopAnimation;
}

// Not while the dialog closes, nor once the user has pressed the mouse on
// Cancel (the focus is there already, and the box losing it is judged):
// the beep and the focus pulled back into the box would swallow the click.
void CQVBaseDialog::ReportInvalidEntry(int32_t editId, const char* replacement) {
    if (!m_pView || m_bClosingDown || m_pView->GetFocusItem() == qv::kIdCancel) return;
    m_pView->MessageBeep();
    m_pView->SetFocusItem(editId);
    if (replacement) m_pView->SetItemText(editId, replacement);
    m_pView->SelectAllText(editId);
}

bool CQVBaseDialog::OnInitDialog() {
    DoDataExchange();
    SetDialogStrings();
    NameControlsAfterTheirLabels();
    return true;
}

// A tree keeps its template's placeholder text and a colour picker has
// none, so that assistive technology would have no name to say: each takes
// the text of the label just before it in the template. A picker without a
// label there has its name from the dialog's strings.
void CQVBaseDialog::NameControlsAfterTheirLabels() {
    const qv::DialogTemplate* dialogTemplate = qv::FindDialogTemplate(int32_t(m_nTemplateId));
    if (!m_pView || !dialogTemplate) return;
    for (size_t i = 1; i < dialogTemplate->controlCount; ++i) {
        const qv::ControlTemplate& control = dialogTemplate->controls[i];
        const qv::ControlTemplate& before = dialogTemplate->controls[i - 1];
        const bool tree = control.kind == qv::ControlKind::TreeView;
        const bool unnamedPicker = BoundControl(control.id) && m_pView->GetItemText(control.id).empty();
        if ((tree || unnamedPicker) && before.kind == qv::ControlKind::Static)
            m_pView->SetItemText(control.id, qv::WithoutMnemonic(m_pView->GetItemText(before.id)));
    }
}

void CQVBaseDialog::OnOK() { EndDialog(qv::kModalEndedByOk); }

void CQVBaseDialog::OnCancel() { EndDialog(qv::kModalEndedByCancel); }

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
    } else {
        m_bClosingDown = false;
        m_nAnimations = 0;
    }
    m_pView = view;
}

CQVControl* CQVBaseDialog::BoundControl(int32_t id) const {
    for (CQVControl* control : m_boundControls)
        if (control->ControlId() == id) return control;
    return nullptr;
}

// A hidden or disabled control, or any control of a dialog that takes no
// input (a modal dialog it owns is open), cannot be clicked or scrolled by
// the user; automation, accessibility tools and posted messages can still
// send its commands, which then do nothing. Edit notifications pass: they report
// changes the program itself makes to a box's text or focus, hidden boxes
// included.
bool CQVBaseDialog::IsFromUnreachableControl(const qv::DialogMessage& message) {
    if (message.message == qv::Msg::Command) {
        if (qv::Notify::IsEditNotification(message.code)) return false;
    } else if (message.message != qv::Msg::HScroll) {
        return false;
    }
    if (message.control == 0 || !m_pView->HasItem(message.control)) return false;
    return !m_pView->TakesInput() || !m_pView->IsItemVisible(message.control) ||
           !m_pView->IsItemEnabled(message.control);
}

intptr_t CQVBaseDialog::OnMessage(const qv::DialogMessage& message) {
    if (m_pView && IsFromUnreachableControl(message)) return 0;
    // During an animation the wait cursor stays, wherever the mouse goes.
    if (message.message == qv::Msg::SetCursor) {
        if (!m_pView || !IsAnimating()) return 0;
        m_pView->SetWaitCursor();
        return 1;
    }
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

