// The test hooks of headless.h over the open dialog, the clock and the
// feedback state.
#include "dialog_units.h"
#include "dialog_window.h"
#include "qv/headless/headless.h"
#include "ui_thread.h"

namespace qv::headless {
namespace {

DialogWindow* Innermost() { return UiThread::Current().Innermost(); }

// Null stands both for no open dialog and for an id the dialog does not have, so the hooks below
// give the same default answer in either case.
Control* CurrentControl(int32_t id) {
    DialogWindow* dialog = Innermost();
    return dialog ? dialog->Find(id) : nullptr;
}

}  // namespace

void SetDialogBaseUnits(int x, int y) { SetBaseUnits(x, y); }

uint64_t Now() { return ClockNow(); }

// Read from the thread rather than from a dialog, so the total can be asked for with no dialog
// open.
int TotalBeepCount() { return UiThread::Current().beepTotal; }

int TotalMessageBoxCount() { return UiThread::Current().messageBoxTotal; }

MessageBoxTexts LastMessageBox() {
    const UiThread& thread = UiThread::Current();
    return {thread.lastMessageBoxText, thread.lastMessageBoxCaption};
}

FontChooserRecord LastFontChooserRequest() {
    const UiThread& thread = UiThread::Current();
    return {thread.fontChooserTotal, thread.lastFontRequest.structSize, thread.lastFontRequest.flags,
            thread.lastFontRequest.color, thread.lastFontRequestStart};
}
int TotalColorChooserCount() { return UiThread::Current().colorChooserTotal; }

CursorToken CurrentCursor() { return UiThread::Current().cursor; }

DialogView* CurrentDialog() { return Innermost(); }

// The control keeps ownership of the surface; the pointer must not be deleted or used after the
// control has let go of it.
DrawContext* ItemSurface(int32_t id) {
    Control* control = CurrentControl(id);
    return control ? control->surface.get() : nullptr;
}

size_t UnreleasedItemDCCount() { return UiThread::Current().unreleasedItemDCs; }

// 0 can mean that the control is missing or is no child window, not just that it has not painted
// yet.
int ChildWindowPaintCount(int32_t id) {
    const Control* control = CurrentControl(id);
    return control && control->IsChildWindow() ? control->paints : 0;
}

ScrollRange GetScrollRange(int32_t id) {
    const Control* control = CurrentControl(id);
    if (!control || !control->IsScrollBar()) return {};
    return {control->scrollMinimum, control->scrollMaximum};
}

void InvalidateItem(int32_t id) {
    if (DialogWindow* dialog = Innermost()) dialog->InvalidateItem(id);
}

// Takes the same Decode and Deliver path as the robot's Scroll, but does not settle the thread
// afterwards. The 0 for no open dialog looks the same as a handler's own 0.
intptr_t SendDialogMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    DialogWindow* dialog = Innermost();
    return dialog ? dialog->Deliver(dialog->Decode(message, wParam, lParam)) : 0;
}

std::string DialogCaption() {
    const DialogWindow* dialog = Innermost();
    return dialog ? dialog->Caption() : std::string();
}

bool HasContextHelpButton() {
    const DialogWindow* dialog = Innermost();
    return dialog && dialog->HasContextHelpButton();
}

bool IsDialogVisible() {
    const DialogWindow* dialog = Innermost();
    return dialog && dialog->IsVisible();
}

// The end is exclusive: in "abcd", start 1 and end 3 select "bc", and equal values are a bare
// caret. A control that is no edit gives the default value.
TextSelection EditSelection(int32_t id) {
    const Control* control = CurrentControl(id);
    if (!control || !control->IsEdit()) return {};
    return {control->selectionStart, control->selectionEnd};
}

// Good for one run: RunModalDialog clears the flag as it reads it and returns kModalNoWindow
// before it touches the controller. It also returns before taking the pending driver, which
// therefore stays installed for the next run.
void FailNextDialogCreation() { UiThread::Current().failNextCreation = true; }

}  // namespace qv::headless
