// Win32 access to an open dialog of this backend, for code that needs the
// real window (tests, platform services).
#pragma once
#include "qv/win32/windows_api.h"

#include "qv/platform/dialog.h"

namespace qv::win32 {

// The dialog window behind a view of this backend; null for any other view
// or once the dialog is closed.
HWND DialogWindow(DialogView& view);

// The window that the view's item operations address for the identifier (a
// framework child window once it has taken the identifier over); null when
// there is none.
HWND ItemWindow(DialogView& view, int32_t id);

}  // namespace qv::win32
