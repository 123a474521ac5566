// Texts longer than their control, made readable (text_fit.cpp).
#pragma once
#include "qv/win32/windows_api.h"

namespace qv::win32 {

// Widens the open part of a drop-down list so that the entry fits in it
// (it never narrows: the widest entry so far decides).
void FitDroppedWidthTo(HWND list, const char* entryText);
// Back to the control's own width, for an emptied list.
void ResetDroppedWidth(HWND list);

// Answers a tree's request for an item's info tip (TVN_GETINFOTIP, ANSI or
// wide) with the item's text when the item does not fit in the tree's
// client area, and with nothing when it does. False for other notifications.
bool AnswerTreeInfoTip(const NMHDR* header);

}  // namespace qv::win32
