// CQVControl: a framework object bound to a template control (DDX_Control).
// The dialog reflects the control's own commands to it, and the control's
// window hands forwarded owner-draw requests to it.
#pragma once
#include <cstdint>

#include "qv/platform/dialog.h"

class CQVBaseDialog;

class CQVControl : public qv::ItemHandler {
public:
    CQVControl() = default;
    ~CQVControl() override = default;
    CQVControl(const CQVControl&) = delete;
    CQVControl& operator=(const CQVControl&) = delete;

    int32_t ControlId() const { return m_nId; }
    bool IsBound() const { return m_pView != nullptr; }

    // A command of this control (WM_COMMAND from it); true when handled here.
    virtual bool OnReflectedCommand(int32_t code) { (void)code; return false; }
    // Context help asked on this control; true when handled here.
    virtual bool OnContextHelp() { return false; }
    void OnDrawItem(const qv::DrawItemRequest& request) override { (void)request; }

protected:
    qv::DialogView* View() const { return m_pView; }
    CQVBaseDialog* Owner() const { return m_pOwner; }
    // Bound (or unbound, with nulls) by the dialog's data exchange.
    virtual void OnBound() {}

private:
    friend class CQVBaseDialog;
    void Bind(CQVBaseDialog* owner, qv::DialogView* view, int32_t id) {
        m_pOwner = owner;
        m_pView = view;
        m_nId = id;
        OnBound();
    }

    CQVBaseDialog* m_pOwner = nullptr;
    qv::DialogView* m_pView = nullptr;
    int32_t m_nId = 0;
};
