// The Win32 headers as the backend uses them. Included before any other
// header, so that the A/W macros of <windows.h> rename the interface's
// PostMessage, MessageBox and ChooseColor consistently in every file that sees them;
// the macros that collide with interface names are removed and the backend
// calls the ANSI functions by their own names.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#undef PostMessage
#undef MessageBox
#undef ChooseColor
