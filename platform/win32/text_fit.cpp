// Texts longer than their control, made readable: a drop-down list opens as
// wide as its longest entry, and a tree item cut at the tree's edge shows its
// whole text in the tree's own info tip.
#include "text_fit.h"

#include <cstring>
#include <vector>

namespace qv::win32 {
namespace {

// The width of the text in the control's font.
int TextWidth(HWND control, const char* text, int length) {
    HDC dc = ::GetDC(control);
    if (!dc) return 0;
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageA(control, WM_GETFONT, 0, 0));
    HGDIOBJ previous = font ? ::SelectObject(dc, font) : nullptr;
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text, length, &size);
    if (previous) ::SelectObject(dc, previous);
    ::ReleaseDC(control, dc);
    return size.cx;
}

}  // namespace

void FitDroppedWidthTo(HWND list, const char* entryText) {
    if (!list || !entryText) return;
    // The entry's margins, the open list's frame and room for a scroll bar
    // (the combo box's window does not tell whether its list shows one).
    const int width = TextWidth(list, entryText, lstrlenA(entryText)) + 8 + 2 * ::GetSystemMetrics(SM_CXEDGE) +
                      ::GetSystemMetrics(SM_CXVSCROLL);
    if (width > int(::SendMessageA(list, CB_GETDROPPEDWIDTH, 0, 0)))
        ::SendMessageA(list, CB_SETDROPPEDWIDTH, WPARAM(width), 0);
}

void ResetDroppedWidth(HWND list) {
    if (list) ::SendMessageA(list, CB_SETDROPPEDWIDTH, 0, 0);  // the minimum: the control's width
}

bool AnswerTreeInfoTip(const NMHDR* header) {
    if (!header || (header->code != TVN_GETINFOTIPA && header->code != TVN_GETINFOTIPW)) return false;
    HWND tree = header->hwndFrom;
    const bool wide = header->code == TVN_GETINFOTIPW;
    HTREEITEM item = wide ? reinterpret_cast<const NMTVGETINFOTIPW*>(header)->hItem
                          : reinterpret_cast<const NMTVGETINFOTIPA*>(header)->hItem;
    char* textA = wide ? nullptr : reinterpret_cast<const NMTVGETINFOTIPA*>(header)->pszText;
    wchar_t* textW = wide ? reinterpret_cast<const NMTVGETINFOTIPW*>(header)->pszText : nullptr;
    const int capacity = wide ? reinterpret_cast<const NMTVGETINFOTIPW*>(header)->cchTextMax
                              : reinterpret_cast<const NMTVGETINFOTIPA*>(header)->cchTextMax;
    if (!tree || !item || capacity <= 0 || (!textA && !textW)) return true;
    if (textA) textA[0] = '\0';
    if (textW) textW[0] = L'\0';

    RECT itemRect{};
    std::memcpy(&itemRect, &item, sizeof item);  // TVM_GETITEMRECT reads the item from the rectangle
    RECT client{};
    if (!::SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&itemRect)) ||
        !::GetClientRect(tree, &client))
        return true;
    if (itemRect.left >= client.left && itemRect.right <= client.right) return true;  // it fits: no tip

    std::vector<char> buffer(1024, '\0');
    TVITEMA query{};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = buffer.data();
    query.cchTextMax = int(buffer.size());
    if (!::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query))) return true;
    if (textA) {
        lstrcpynA(textA, buffer.data(), capacity);
    } else {
        const int written = ::MultiByteToWideChar(CP_ACP, 0, buffer.data(), -1, textW, capacity);
        if (written <= 0) textW[capacity - 1] = L'\0';
    }
    return true;
}

}  // namespace qv::win32
