// What a drawing holds for the time of one scope, given back at its end on
// every path, in reverse order of declaration: a control's device context,
// the objects made on a context, and the objects selected into one. Both
// backends' users share them. Declare an object that is made before the
// selection that holds it, so that it is selected out before it is deleted.
#pragma once
#include "qv/platform/dialog.h"
#include "qv/platform/draw.h"

namespace qv {

// A control's device context for drawing outside a paint request, given
// back with ReleaseItemDC. Null when the view has none for the control.
class ItemDC {
public:
    ItemDC(DialogView& view, int32_t id) : view_(view), id_(id), dc_(view.GetItemDC(id)) {}
    ~ItemDC() {
        if (dc_) view_.ReleaseItemDC(id_, dc_);
    }
    ItemDC(const ItemDC&) = delete;
    ItemDC& operator=(const ItemDC&) = delete;

    DrawContext* get() const { return dc_; }
    DrawContext* operator->() const { return dc_; }
    DrawContext& operator*() const { return *dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    DialogView& view_;
    int32_t id_;
    DrawContext* dc_;
};

// A brush, pen, region or palette made on a context (0 when making it
// failed), deleted with DeleteObject.
class OwnedObject {
public:
    OwnedObject(DrawContext& dc, GdiObject object) : dc_(dc), object_(object) {}
    ~OwnedObject() {
        if (object_) dc_.DeleteObject(object_);
    }
    OwnedObject(const OwnedObject&) = delete;
    OwnedObject& operator=(const OwnedObject&) = delete;

    GdiObject get() const { return object_; }
    explicit operator bool() const { return object_ != 0; }

private:
    DrawContext& dc_;
    GdiObject object_;
};

// A pen or brush selected into a context; the one it replaced is selected
// again. Object 0 (one that could not be made) selects nothing.
class SelectedObject {
public:
    SelectedObject(DrawContext& dc, GdiObject object) : dc_(dc), previous_(object ? dc.SelectObject(object) : 0) {}
    ~SelectedObject() {
        if (previous_) dc_.SelectObject(previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    DrawContext& dc_;
    GdiObject previous_;
};

// A palette selected into a context as a foreground palette (realising it
// is the caller's); the one it replaced is selected again. Palette 0 (none
// made) selects nothing.
class ForegroundPalette {
public:
    ForegroundPalette(DrawContext& dc, GdiObject palette)
        : dc_(dc), previous_(palette ? dc.SelectPalette(palette, false) : 0) {}
    ~ForegroundPalette() {
        if (previous_) dc_.SelectPalette(previous_, false);
    }
    ForegroundPalette(const ForegroundPalette&) = delete;
    ForegroundPalette& operator=(const ForegroundPalette&) = delete;

private:
    DrawContext& dc_;
    GdiObject previous_;
};

}  // namespace qv
