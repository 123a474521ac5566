// Controls as assistive technology meets them (accessibility.cpp).
#pragma once
#include "qv/win32/windows_api.h"

#include <string>

namespace qv::win32 {

// WM_GETOBJECT for OBJID_CLIENT of a control whose value its framework
// handler gives: the standard object with that value, or 0 when it cannot be
// handed out (the window's own answer stands then).
LRESULT AnswerClientObject(HWND window, WPARAM wParam);
// The private request for a control's value that the object sends its
// window, and its answer: the value copied into (capacity, buffer).
bool AnswersAccessibleValue(UINT message);
LRESULT CopyAccessibleValue(const std::string& value, WPARAM capacity, LPARAM buffer);

// A control's accessible name and value as a screen reader reads them;
// false when the window gives no accessible object. COM must be initialised
// on the thread.
bool ReadAccessible(HWND window, std::string& name, std::string& value);

}  // namespace qv::win32
