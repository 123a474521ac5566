// Test hooks of the headless backend (native builds only).
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "qv/platform/dialog.h"
#include "qv/platform/draw.h"
#include "qv/platform/system.h"

namespace qv::headless {

// ---- loadable libraries ------------------------------------------------------

// In-process stand-ins for loadable libraries: LoadToolkitLibrary(name)
// finds a registered module by file name (case-insensitive) and
// FindLibraryEntry finds its entries by name (case-sensitive, as
// GetProcAddress). Registering a name again replaces its entries and keeps
// its loads; unregistering it makes the handles given out so far find
// nothing.
using EntryTable = std::map<std::string, void*>;
void RegisterModule(const std::string& fileName, EntryTable entries);
void UnregisterModule(const std::string& fileName);
int LoadCount(const std::string& fileName);  // loads not yet freed

// ---- dialog geometry ---------------------------------------------------------

// Dialog base units in pixels used to turn dialog units into pixels, as
// MapDialogRect: x * baseX / 4 and y * baseY / 8 with MulDiv rounding
// (positions and sizes each mapped). Values below 1 are ignored.
// The default is what the templates' font gives (kTemplateFontBaseUnitX/Y).
void SetDialogBaseUnits(int x, int y);

// Every dialog opens with its window's top-left corner at this screen
// point. Its non-client frame is fixed: kFrameThickness pixels on each side
// for templates with a caption or a modal frame (none for a bare pop-up)
// and, with a caption, kCaptionHeight more at the top. The client area
// (where the template's controls sit) is the window rectangle less the
// frame; MoveWindow keeps the frame and moves the client area with it.
constexpr Point kDialogScreenOrigin{100, 100};
constexpr int32_t kFrameThickness = 3;
constexpr int32_t kCaptionHeight = 19;

// The screen, which is all work area (no task bar). CenterWindow centres a
// dialog opened with a parent from inside another dialog's loop over that
// dialog, any other over the screen, and then keeps it on the screen.
constexpr Rect kScreenRect{0, 0, 1280, 1024};

// ---- system colours ----------------------------------------------------------

// SystemButtonFaceColor(): COLOR_BTNFACE of Windows' and Wine's default scheme.
constexpr ColorRef kButtonFaceColor = 0xF0F0F0;
// GetSystemColor's other colours, of the same scheme.
constexpr ColorRef kButtonTextColor = 0x000000;
constexpr ColorRef kGrayTextColor = 0x6D6D6D;

// The screen's pixels per logical inch (DrawContext::PixelsPerInch).
constexpr int32_t kScreenPixelsPerInch = 96;

// ---- time and feedback -------------------------------------------------------

// The virtual clock behind timers (milliseconds since start). It moves only
// while a robot waits.
uint64_t Now();

int TotalBeepCount();  // MessageBeep calls of every dialog since the process started

// Message boxes are never shown: each is answered with OK at once. These
// count them on this thread and keep the last one's texts.
int TotalMessageBoxCount();
struct MessageBoxTexts {
    std::string text;
    std::string caption;
};
MessageBoxTexts LastMessageBox();

// The font chooser is never shown either: a robot answers it
// (UserRobot::ChooseFontWith), and without an answer it counts as cancelled.
// The last request of this thread as the dialog filled it.
struct FontChooserRecord {
    int count = 0;  // requests on this thread so far
    uint32_t structSize = 0;
    uint32_t flags = 0;
    ColorRef color = 0;  // the initial colour
    LogFont start{};     // the description the chooser started from
};
FontChooserRecord LastFontChooserRequest();
// Colour choosers opened (ChooseColor) on this thread.
int TotalColorChooserCount();

constexpr CursorToken kArrowCursor = 1;
constexpr CursorToken kWaitCursor = 2;
CursorToken CurrentCursor();  // kArrowCursor until a dialog shows the wait cursor

// ---- the platform's open-file dialog -------------------------------------------
//
// The open-file dialog (GetOpenFileName) is never shown: each one is answered
// at once with the oldest answer queued on this thread, and cancelled when
// none is queued. The robot's ChooseFile and CancelFileChoice queue one.
void AnswerNextOpenFile(const std::string& path);
void CancelNextOpenFile();
void ClearOpenFileAnswers();
int TotalOpenFileDialogCount();  // open-file dialogs shown on this thread
struct OpenFileDialogSeen {
    void* owner = nullptr;
    std::string title;
    uint32_t bufferSize = 0;
};
OpenFileDialogSeen LastOpenFileDialog();

// What the file dialog stand-in calls in native builds in place of
// GetOpenFileName. Chosen: the path is in fileBuffer (bufferSize characters
// with the terminating zero). A path that does not fit leaves the buffer
// untouched and gives TooLong, as GetOpenFileName fails with
// FNERR_BUFFERTOOSMALL.
enum class OpenFileOutcome { Chosen, Cancelled, TooLong };
OpenFileOutcome RunOpenFileDialog(void* owner, const char* title, char* fileBuffer, uint32_t bufferSize);

// ---- global memory -----------------------------------------------------------

size_t LiveGlobalBlockCount();  // GlobalAllocBlock blocks not yet freed, all threads
// GlobalFreeBlock calls with a pointer that is no live block (a double free).
size_t ForeignGlobalFreeCount();

// ---- device contexts ---------------------------------------------------------

// A software device context over its own 32-bit pixel buffer, as a memory DC
// with a bitmap selected. Pixels start as white. Null for a negative or
// unreasonably large size.
DrawContext* CreateRasterDC(int32_t width, int32_t height);
// A software device context drawing straight into an image's memory: rows
// bottom-up with the given stride, 24 or 32 bits per pixel in B, G, R order.
// Null for null bits, another depth or a stride shorter than a row.
DrawContext* CreateRasterDCOverImage(int32_t width, int32_t height, int32_t bitsPerPixel,
                                     int32_t stride, uint8_t* bits);
// Destroys a context made by one of the two above (others are left alone).
// Objects still selected into it are deselected; objects it made live on,
// as GDI objects outlive the DC they were made through.
void DestroyRasterDC(DrawContext* dc);
size_t LiveRasterDCCount();  // including the owner-draw surfaces of open dialogs

// What GetPixel returns outside the surface or the clipping (CLR_INVALID).
constexpr ColorRef kInvalidColor = 0xFFFFFFFF;

// GDI objects made and not yet deleted (stock objects never count).
// DeleteObject of an object still selected into a context is deferred, as
// GDI does on NT: the object stays in use there and is freed, and stops
// counting, when it is deselected or the context is destroyed.
size_t LiveGdiObjectCount();
size_t LiveGdiObjectCount(DrawContext* dc);  // those made through dc

// Font objects made with CreateFontObject and not yet deleted.
size_t LiveFontCount();

// Palettes: contexts are true colour unless made palette-based here.
void SetNeedsPalette(DrawContext* dc, bool needsPalette);
GdiObject SelectedPalette(DrawContext* dc);  // the default palette is a stock object
int RealizeCount(DrawContext* dc);           // RealizePalette calls so far

// ---- the open dialog ---------------------------------------------------------
//
// These act on the innermost open modal dialog of the calling thread (the
// one a robot drives, or a nested one while it runs) and do nothing, or
// return null, 0 or empty, when no dialog is open or it has no such control.

DialogView* CurrentDialog();

// The pixels of a control's client area, white at first, keeping what was
// painted: what owner-draw requests of an owner-drawn button and the paints
// of a child window (CreateChildWindow) draw on, and what GetItemDC draws on
// for any control (other controls get theirs with their first GetItemDC).
// A child window's client area is its rectangle less a one-pixel static
// edge when it has one. An item DC draws there also while the control is
// hidden (Win32 would show none of it). Valid until the control is resized
// or the dialog closes.
DrawContext* ItemSurface(int32_t id);

// Contexts given out by GetItemDC on this thread and not given back with
// ReleaseItemDC. Those still out when their dialog closes are freed with it
// and stay counted, so that a test sees every one that was never released.
size_t UnreleasedItemDCCount();

// How often a child window made with CreateChildWindow has been painted
// (its handler's OnPaint).
int ChildWindowPaintCount(int32_t id);

// A scroll bar's range (both 0 until SetScrollRange, and for other controls).
struct ScrollRange {
    int32_t minimum = 0;
    int32_t maximum = 0;
};
ScrollRange GetScrollRange(int32_t id);

// Marks an owner-drawn control or a child window as needing a paint, as when
// the window system uncovers it: the owner-draw request (or the child's
// paint) comes at the next idle moment of the modal loop (after a robot
// action), or at the next PumpOneMessage that finds the queue empty, when
// the dialog and the control are visible.
void InvalidateItem(int32_t id);

// Sends a message to the dialog at once, as SendMessage would, and returns
// the controller's result. The values are unpacked as Win32 messages are:
// Msg::Command takes the control from the low word of wParam and the code
// from the high word; Msg::Notify reads the NotifyHeader that lParam points
// to; Msg::Timer takes the timer from wParam; Msg::Help takes the control
// from wParam (Win32 passes it in a HELPINFO).
intptr_t SendDialogMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

std::string DialogCaption();
bool HasContextHelpButton();  // AddContextHelpButton called, or the template asks for it
bool IsDialogVisible();

// An edit's selection; its end is the caret.
struct TextSelection {
    int32_t start = 0;
    int32_t end = 0;
};
TextSelection EditSelection(int32_t id);

// The next RunModalDialog of this thread fails as if its window could not be
// created: it returns -1 without calling the controller.
void FailNextDialogCreation();

}  // namespace qv::headless
