// CQVBaseDialog: the toolkit's base class of every effects dialog. It runs
// the modal loop over the platform's view, routes messages through the
// derived classes' message maps, and owns the help callback.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "qv/framework/control.h"
#include "qv/framework/message_map.h"
#include "qv/platform/dialog.h"
#include "qvdlgefx14n.h"

class CQVBaseDialog : public qv::DialogController {
public:
    CQVBaseDialog(uint32_t templateId, qv::ParentWindow parent, uint32_t kind);
    ~CQVBaseDialog() override;
    CQVBaseDialog(const CQVBaseDialog&) = delete;
    CQVBaseDialog& operator=(const CQVBaseDialog&) = delete;

    // Runs the dialog modally; returns the EndDialog result, or
    // qv::kModalNoWindow when the template is missing or the window could
    // not be created.
    int32_t DoModal();
    void EndDialog(int32_t result);

    // DoDataExchange, then SetDialogStrings; then trees and colour pickers
    // without a name of their own are named after their labels.
    virtual bool OnInitDialog() override;
    virtual void OnOK();                   // ends the loop with qv::kModalEndedByOk
    virtual void OnCancel();               // ends the loop with qv::kModalEndedByCancel
    virtual void SetDialogStrings();
    virtual void DoDataExchange();

    // The string service: display text of a string identifier ("" if unknown).
    static std::string GetDlgString(uint32_t stringId);

    void SetHelpCallback(QVDLG_HELPCALLBACK callback) { m_pfnHelpCallback = callback; }
    QVDLG_HELPCALLBACK GetHelpCallback() const { return m_pfnHelpCallback; }
    void SetHelpCallBackUserData(void* userData) { m_pHelpUserData = userData; }
    void* GetHelpCallBackUserData() const { return m_pHelpUserData; }

    // Shows the wait cursor for its lifetime, putting the previous one back.
    class WaitCursor {
    public:
        explicit WaitCursor(qv::DialogView& view) : m_view(view), m_previous(view.SetWaitCursor()) {}
        ~WaitCursor() { m_view.RestoreCursor(m_previous); }
        WaitCursor(const WaitCursor&) = delete;
        WaitCursor& operator=(const WaitCursor&) = delete;

    private:
        qv::DialogView& m_view;
        qv::CursorToken m_previous;
    };

    // Marks the time a handler plays an animation that drains the message
    // queue between its painting steps: the wait cursor shows throughout,
    // also when the mouse moves, and no modal chooser opens (its own modal
    // loop would run inside the animation, with the dialog half disabled).
    class AnimationScope {
    public:
        explicit AnimationScope(CQVBaseDialog& dialog);
        ~AnimationScope();
        AnimationScope(const AnimationScope&) = delete;
        AnimationScope& operator=(const AnimationScope&) = delete;

    private:
        friend class CQVBaseDialog;
        CQVBaseDialog& m_dialog;
        WaitCursor m_cursor;
        AnimationScope* m_pOuter;  // the calling thread's scope it is nested in
    };
    bool IsAnimating() const { return m_nAnimations > 0; }
    // The dialog whose animation the calling thread is playing and whose
    // status user data (StatusUserData) is userData, or null: a status
    // callback reached with the user data of a dialog of another thread, or
    // of one that has closed, finds nothing and leaves it alone.
    static CQVBaseDialog* AnimatingDialogOfThisThread(void* userData);
    void* StatusUserData() { return this; }
    // EndDialog has been called: the dialog is closing.
    bool IsClosing() const { return m_bClosingDown; }
    // Whether a modal chooser or a nested dialog may open from a handler now:
    // not inside an animation, nor while the dialog closes.
    bool MayOpenModal() const { return !IsAnimating() && !IsClosing(); }

    // What an animation's status callback does at each painting step: takes
    // the waiting messages of the thread's queue, dispatching them, so that
    // the dialog stays responsive. kStopAnimation on an Escape key (which is
    // not dispatched), on the application's request to quit (left pending
    // for the modal loop), right after a handler has set abortRequest (cleared
    // then), or when the dialog is closing or gone; else kGoOnAnimating. At
    // most kMessagesPerStep messages are handled per call: a handler or a
    // window that keeps posting cannot hold the painter for ever.
    static constexpr int32_t kGoOnAnimating = 1;
    static constexpr int32_t kStopAnimation = -100;
    static constexpr int kMessagesPerStep = 64;
    int32_t DrainQueueDuringAnimation(bool& abortRequest);

    uint32_t TemplateId() const { return m_nTemplateId; }
    uint32_t Kind() const { return m_nKind; }
    qv::ParentWindow Parent() const { return m_parent; }
    bool IsOpen() const { return m_pView != nullptr; }

    static const qv::MessageMap* StaticMessageMap() { return nullptr; }

protected:
    // The view of the open dialog; only valid while the modal loop runs.
    qv::DialogView& View() { return *m_pView; }
    virtual const qv::MessageMap* GetMessageMap() const { return nullptr; }
    // The dialog's window has gone: objects that kept the view let go of it.
    virtual void OnDialogClosed() {}

    // Binds a framework control object to a template control for the time
    // the dialog is open (its commands are reflected to it, and forwarded
    // owner-draw requests reach it).
    void DDX_Control(int32_t id, CQVControl& control);

    // Data exchange from an edit box holding an unsigned number, and its
    // range check. On a refusal the user is told in a message box and the
    // focus goes back to the box with its text selected; false then.
    bool DDX_TextUnsigned(int32_t id, uint32_t& value);
    bool DDV_MinMaxUInt(int32_t id, uint32_t value, uint32_t minimum, uint32_t maximum);

    // Calls the help callback, if any, with the kind number, the control
    // identifier and the user data.
    void CallHelp(int32_t controlId);

    // Refuses what was typed into an edit box: the default beep, the focus
    // back into the box and its whole text selected; with a replacement,
    // the box's text becomes it first (which notifies again). A dialog that
    // closes, or that the user is leaving with Cancel, does not complain
    // and leaves the box as it is.
    void ReportInvalidEntry(int32_t editId, const char* replacement = nullptr);

private:
    void AttachView(qv::DialogView* view) override;
    intptr_t OnMessage(const qv::DialogMessage& message) override;
    CQVControl* BoundControl(int32_t id) const;
    void NameControlsAfterTheirLabels();
    bool IsFromUnreachableControl(const qv::DialogMessage& message);
    bool FailDataExchange(int32_t id, const std::string& message);

    uint32_t m_nTemplateId;
    qv::ParentWindow m_parent;
    uint32_t m_nKind;
    QVDLG_HELPCALLBACK m_pfnHelpCallback = nullptr;
    void* m_pHelpUserData = nullptr;
    qv::DialogView* m_pView = nullptr;
    std::vector<CQVControl*> m_boundControls;
    int m_nAnimations = 0;
    bool m_bClosingDown = false;
};
