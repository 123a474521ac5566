// The toolkit DLLs as a Windows client sees them: their export tables, and
// bitmap device contexts and painting on real GDI contexts. Runs under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "../../support/gdi_objects.h"
#include "../../support/test_bitmap.h"
#include "context_layouts.h"
#include "qvtoolkit.h"

namespace {

// One expected export. A stdcall argument takes four bytes here, so the seven arguments of
// Q_PaintBitmap give 28 and a function without arguments gives 0.
struct Export {
    const char* name;
    int argumentBytes;  // the @N of the stdcall decoration
};

struct ToolkitDll {
    const char* fileName;
    std::vector<Export> exports;
};

// The export test compares these lists for equality, so a function added to or removed from a DLL
// has to be changed here too. The order is free, because both sides are sorted.
const ToolkitDll kDlls[] = {
    {"QVDLGKRN14N.DLL", {{"Q_DlgInit", 0}, {"Q_DlgFree", 0}, {"Q_DlgKernelReady", 0}}},
    {"QVKRN14N.DLL",
     {{"Q_SetStatusCallback", 16}, {"Q_GetStatusCallback", 8}, {"Q_AllocateBitmap", 44}, {"Q_FillBitmap", 8},
      {"Q_CreateBitmapDC", 4}, {"Q_DeleteBitmapDC", 4}, {"Q_CopyBitmap", 12}, {"Q_FreeBitmap", 4}}},
    {"QVDIS14N.DLL",
     {{"Q_PaintBitmap", 28}, {"Q_CreatePaintPalette", 8}, {"Q_GetPaintSetting1", 4}, {"Q_GetPaintSetting2", 4},
      {"Q_GetPaintSetting3", 4}, {"Q_SetPaintSetting1", 8}, {"Q_SetPaintSetting2", 8},
      {"Q_SetPaintSetting3", 8}}},
};

// Every name in a loaded module's export directory; unnamed exports count as "".
std::vector<std::string> ExportedNames(HMODULE module) {
    // A module handle is the address at which the image is mapped, and the offsets in its headers
    // are relative to that address. Hence base is added to each of them below.
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::vector<std::string> names;
    // A module without exports has an empty directory entry, and its address must not be followed.
    if (directory.Size == 0) return names;
    const auto* table = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    // The name table is an array of 32-bit offsets to strings, not of pointers.
    const auto* nameOffsets = reinterpret_cast<const DWORD*>(base + table->AddressOfNames);
    for (DWORD i = 0; i < table->NumberOfNames; ++i)
        names.emplace_back(reinterpret_cast<const char*>(base + nameOffsets[i]));
    // An export by ordinal alone has a function entry but no name. With three functions and two
    // names one empty string is added, so the comparison with the expected names fails instead of
    // missing it.
    for (DWORD i = table->NumberOfNames; i < table->NumberOfFunctions; ++i) names.emplace_back();
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ExportTables, HoldExactlyTheUndecoratedNames) {
    for (const ToolkitDll& dll : kDlls) {
        // Raises the module's reference count; FreeLibrary at the end of the loop body gives it
        // back.
        HMODULE module = LoadLibraryA(dll.fileName);
        ASSERT_NE(module, nullptr) << dll.fileName << " error " << GetLastError();

        std::vector<std::string> expected;
        for (const Export& entry : dll.exports) expected.emplace_back(entry.name);
        std::sort(expected.begin(), expected.end());
        // Equality works in both directions: a missing name fails, and so does one that nobody
        // listed.
        EXPECT_EQ(ExportedNames(module), expected) << dll.fileName;

        for (const Export& entry : dll.exports) {
            EXPECT_NE(GetProcAddress(module, entry.name), nullptr) << entry.name;
            // For Q_PaintBitmap this is Q_PaintBitmap@28, and with the underscore below
            // _Q_PaintBitmap@28. Neither may be found, since clients look up the plain name.
            const std::string decorated = std::string(entry.name) + "@" + std::to_string(entry.argumentBytes);
            EXPECT_EQ(GetProcAddress(module, decorated.c_str()), nullptr) << decorated;
            EXPECT_EQ(GetProcAddress(module, ("_" + decorated).c_str()), nullptr) << "_" << decorated;
        }
        FreeLibrary(module);
    }
}

TEST(ExportTables, ServeTheSameModuleAsTheImportLibraries) {
    // This program calls Q_DlgInit through the import library, which binds
    // the decorated reference to the undecorated export; the state it
    // changes is seen through the name that GetProcAddress finds.
    HMODULE dialogs = GetModuleHandleA("QVDLGKRN14N.DLL");
    // GetModuleHandleA finds a module that is already loaded and adds no reference, so there is no
    // FreeLibrary to match it.
    ASSERT_NE(dialogs, nullptr) << "this program imports the DLL";
    using KernelReady = int32_t(__stdcall*)();
    // The detour through void (*)() keeps compilers from warning about a cast between unrelated
    // function types. The __stdcall in KernelReady has to match the export, or the call would use
    // the wrong convention.
    auto ready = reinterpret_cast<KernelReady>(reinterpret_cast<void (*)()>(GetProcAddress(dialogs, "Q_DlgKernelReady")));
    ASSERT_NE(ready, nullptr);
    // The state goes 0, 1, 0 around Q_DlgInit and Q_DlgFree. A second copy of the DLL behind the
    // import library would leave this at 0 after the init.
    EXPECT_EQ(ready(), 0);
    Q_DlgInit();
    EXPECT_EQ(ready(), 1);
    Q_DlgFree();
    EXPECT_EQ(ready(), 0);
}

// ---- Bitmap device contexts ---------------------------------------------------

using Bitmap = qv::testing::TestBitmap;

// The depth comes last here, after the colour order and the view, unlike in the Allocate of
// toolkit_test_support.h. All are int32_t, so the compiler does not notice a mix-up.
int32_t Allocate(QVBITMAPHANDLE* bitmap, int32_t width, int32_t height, int32_t colorOrder = QV_COLORORDER_BGR,
                 int32_t viewPerspective = QV_VIEW_TOPLEFT, int32_t bitsPerPixel = 24) {
    return qv::testing::AllocateBitmap(bitmap, qv::testing::BitmapSettings::Size(width, height)
                                                   .Depth(bitsPerPixel)
                                                   .Order(colorOrder)
                                                   .View(viewPerspective));
}

// The stored bytes of pixel (x, y), y counted from the top: rows are stored bottom-up.
const BYTE* PixelAt(const QVBITMAPHANDLE& bitmap, int x, int y) {
    // For 7 by 4 pixels at 24 bits a row takes 24 bytes, so pixel (2, 1) lies at (4 - 1 - 1) * 24
    // + 2 * 3 = 54. Using bytesPerLine rather than width times pixel size takes care of the
    // padding.
    return bitmap.image.bits + size_t(bitmap.height - 1 - y) * bitmap.bytesPerLine +
           size_t(x) * (bitmap.bitsPerPixel / 8);
}

COLORREF StoredColor(const QVBITMAPHANDLE& bitmap, int x, int y) {
    // Three bytes are read at either depth, so the fourth byte of a 32-bit pixel plays no part in
    // the comparisons.
    const BYTE* pixel = PixelAt(bitmap, x, y);
    return bitmap.colorOrder == QV_COLORORDER_BGR ? RGB(pixel[2], pixel[1], pixel[0])
                                                  : RGB(pixel[0], pixel[1], pixel[2]);
}

void GdiFill(HDC dc, RECT rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    // FillRect leaves out the right column and the bottom row of the rectangle, and it does not
    // take over the brush, which is why that is deleted here.
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The DIB section selected into a context.
DIBSECTION SelectedSection(HDC dc) {
    DIBSECTION section = {};
    // GDI fills the whole structure only when the bitmap is a DIB section. If the call fails, the
    // zeroes from the initialiser remain and the checks on them fail.
    GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof section, &section);
    return section;
}

// Kernel handles of the process, probed with GetHandleInformation (this
// Wine's GetProcessHandleCount answers 0).
size_t OpenHandleCount() {
    size_t count = 0;
    // Handle values are multiples of four, so this probes 65535 candidates. Handles from 0x40000
    // upwards are not counted, so the result is meant for comparing before and after, not as a
    // total.
    for (uintptr_t value = 4; value < 0x40000; value += 4) {
        DWORD flags = 0;
        // The call fails for a value that is not an open handle, and that failure is the test; the
        // flags are not used.
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
    }
    return count;
}

// One context made and deleted, so that what GDI sets up at a process's
// first memory DC is not counted as the kernel's.
void WarmUpContexts() {
    // The assertions return from this helper alone, so after a failure the calling test carries
    // on, already marked as failed. They also require the helper to return void.
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 1, 1), QV_SUCCESS);
    HDC dc = Q_CreateBitmapDC(bitmap.get());
    ASSERT_NE(dc, nullptr);
    ASSERT_EQ(Q_DeleteBitmapDC(dc), QV_SUCCESS);
}

using qv::toolkit_test::ContextLayout;

// The parameterised tests run under the name Layouts/BitmapDC. The plain TEST(BitmapDC, ...) cases
// further down form a suite of their own and have no parameter.
class BitmapDC : public ::testing::TestWithParam<ContextLayout> {};

// 7 pixels a row: 24-bit rows are padded (21 bytes stored in 24).
TEST_P(BitmapDC, GdiDrawingEndsUpInTheBitmapsPixels) {
    const ContextLayout c = GetParam();
    // Decides what is expected below: with B, G, R the context draws straight into the image,
    // otherwise into a copy that reaches the image when the context is deleted.
    const bool direct = c.colorOrder == QV_COLORORDER_BGR;
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 7, 4, c.colorOrder, c.viewPerspective, c.bitsPerPixel), QV_SUCCESS);
    // Gives the pixels a known value, so that those outside the drawing can be checked as well.
    ASSERT_EQ(Q_FillBitmap(bitmap.get(), RGB(255, 255, 255)), QV_SUCCESS);

    HDC dc = Q_CreateBitmapDC(bitmap.get());
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), DWORD(OBJ_MEMDC));
    const DIBSECTION section = SelectedSection(dc);
    EXPECT_EQ(section.dsBm.bmWidth, 7);
    EXPECT_EQ(section.dsBm.bmHeight, 4);
    EXPECT_EQ(section.dsBm.bmBitsPixel, c.bitsPerPixel);
    // The row sizes must agree, padding included: 24 bytes at 24 bits and 28 at 32 bits. Otherwise
    // GDI and the image would place rows at different addresses.
    EXPECT_EQ(section.dsBm.bmWidthBytes, LONG(bitmap->bytesPerLine));
    EXPECT_EQ(section.dsBm.bmBits == bitmap->image.bits, direct)
        << "B, G, R: the context's section is the image's memory; R, G, B: a converted copy";
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << "the context starts from the image";
    GdiFill(dc, {2, 1, 5, 3}, RGB(255, 0, 0));
    // The bottom right corner, which is the last pixel of the first stored row. A mistake in the
    // row order or the row padding would move it.
    SetPixel(dc, 6, 3, RGB(0, 0, 255));
    // GDI may hold drawing calls back in a batch. The checks below read the memory directly, so
    // the batch has to be carried out first.
    GdiFlush();

    // The expected positions do not depend on the view perspective: a context draws in the
    // coordinates of the stored image, not of the turned one. The argument says whether the
    // drawing should have arrived yet.
    const auto expectPixels = [&](bool drawn) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 7; ++x) {
                COLORREF expected = RGB(255, 255, 255);
                if (drawn && x >= 2 && x < 5 && y >= 1 && y < 3) expected = RGB(255, 0, 0);
                if (drawn && x == 6 && y == 3) expected = RGB(0, 0, 255);
                EXPECT_EQ(StoredColor(*bitmap, x, y), expected) << x << "," << y;
            }
    };
    {
        SCOPED_TRACE("while the context is open");
        // A converted copy has not been written back at this point, so an R, G, B image must still
        // be entirely white.
        expectPixels(direct);
    }
    // For the copy this is the step that converts the pixels back into the image, so its result
    // matters as much as that of the drawing.
    ASSERT_EQ(Q_DeleteBitmapDC(dc), QV_SUCCESS);
    SCOPED_TRACE("after Q_DeleteBitmapDC");
    expectPixels(true);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BitmapDC, ::testing::ValuesIn(qv::toolkit_test::kContextLayouts),
                         qv::toolkit_test::ContextLayoutName());

TEST(BitmapDC, DeleteReleasesTheContextAndWhatItMade) {
    WarmUpContexts();
    for (const int32_t order : {QV_COLORORDER_BGR, QV_COLORORDER_RGB}) {
        SCOPED_TRACE(order == QV_COLORORDER_BGR ? "B, G, R" : "R, G, B");
        // Taken before the image exists, because a B, G, R image owns a DIB section that must be
        // gone as well by the end.
        const size_t objectsBefore = qv::testing::LiveGdiObjectCount();
        {
            Bitmap bitmap;
            ASSERT_EQ(Allocate(bitmap.get(), 16, 8, order), QV_SUCCESS);
            HDC dc = Q_CreateBitmapDC(bitmap.get());
            ASSERT_NE(dc, nullptr);
            // Remembered while the context is alive, since afterwards there is no way to ask for
            // it. GetObjectType answers 0 for a handle that no longer exists, which is how the
            // checks below use it.
            HGDIOBJ section = GetCurrentObject(dc, OBJ_BITMAP);
            ASSERT_EQ(Q_DeleteBitmapDC(dc), QV_SUCCESS);
            EXPECT_EQ(GetObjectType(dc), 0u) << "the DC is deleted";
            // The two orders differ in who owns the section. For B, G, R it belongs to the image
            // and goes with Q_FreeBitmap; for R, G, B it was made for the context and is already
            // gone.
            if (order == QV_COLORORDER_BGR) {
                EXPECT_EQ(GetObjectType(section), DWORD(OBJ_BITMAP)) << "the image's own section lives with it";
                Q_FreeBitmap(bitmap.get());
            }
            EXPECT_EQ(GetObjectType(section), 0u) << "the DIB section is deleted";
            // A second delete must be refused rather than acted on, because GDI can give a freed
            // handle value to a new object.
            EXPECT_EQ(Q_DeleteBitmapDC(dc), QV_ERR_INVALID_ARG);
        }
        // Checked after the inner scope, when the bitmap's destructor has released the R, G, B
        // image too.
        EXPECT_EQ(qv::testing::LiveGdiObjectCount(), objectsBefore);
    }
}

TEST(BitmapDC, DeleteLeavesForeignContextsAlone) {
    HDC foreign = CreateCompatibleDC(nullptr);
    ASSERT_NE(foreign, nullptr);
    // The foreign context is a memory DC like the kernel's own, so its type cannot tell them
    // apart; the kernel has to know which contexts it made.
    EXPECT_EQ(Q_DeleteBitmapDC(foreign), QV_ERR_INVALID_ARG);
    EXPECT_EQ(GetObjectType(foreign), DWORD(OBJ_MEMDC));
    DeleteDC(foreign);
}

// A bitmap is selected into one DC at a time: the second context of an
// image draws through a copy, which starts from the first one's drawing.
TEST(BitmapDC, TwoContextsOfOneImageBothDrawIntoIt) {
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 8, 2), QV_SUCCESS);
    ASSERT_EQ(Q_FillBitmap(bitmap.get(), RGB(255, 255, 255)), QV_SUCCESS);
    HDC first = Q_CreateBitmapDC(bitmap.get());
    ASSERT_NE(first, nullptr);
    GdiFill(first, {0, 0, 2, 2}, RGB(255, 0, 0));
    HDC second = Q_CreateBitmapDC(bitmap.get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetPixel(second, 1, 1), RGB(255, 0, 0));
    GdiFill(second, {4, 0, 6, 2}, RGB(0, 0, 255));
    // The copy is written back while the first context is still open. As it started with the first
    // one's red, writing it back does not wipe that out.
    EXPECT_EQ(Q_DeleteBitmapDC(second), QV_SUCCESS);
    EXPECT_EQ(Q_DeleteBitmapDC(first), QV_SUCCESS);
    for (int x = 0; x < 8; ++x) {
        // Columns 0 and 1 are red, 4 and 5 blue, and 2, 3, 6 and 7 keep the white fill. Both
        // rectangles span the two rows, so looking at one row is enough.
        const COLORREF expected = x < 2 ? RGB(255, 0, 0) : x >= 4 && x < 6 ? RGB(0, 0, 255) : RGB(255, 255, 255);
        EXPECT_EQ(StoredColor(*bitmap, x, 1), expected) << x;
    }
}

TEST(BitmapDC, ABitmapFreedWhileItsContextIsOpenKeepsItsMemoryUntilTheContextGoes) {
    WarmUpContexts();
    const size_t objectsBefore = qv::testing::LiveGdiObjectCount();
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 16, 16), QV_SUCCESS);
    HDC dc = Q_CreateBitmapDC(bitmap.get());
    ASSERT_NE(dc, nullptr);
    // Keeps the address and geometry of the image for the checks below, whatever happens to the
    // original record when it is freed.
    const QVBITMAPHANDLE staleCopy = *bitmap;
    // An open context does not make the free fail. The record is given up at once, while the
    // memory waits for the context.
    ASSERT_EQ(Q_FreeBitmap(bitmap.get()), QV_SUCCESS);
    EXPECT_EQ(Q_CreateBitmapDC(const_cast<QVBITMAPHANDLE*>(&staleCopy)), nullptr) << "the image is gone for callers";

    GdiFill(dc, {0, 0, 16, 16}, RGB(255, 0, 0));
    GdiFlush();
    MEMORY_BASIC_INFORMATION memory = {};
    // VirtualQuery reports on the pages without touching them, so the state is known before
    // StoredColor reads from the address.
    ASSERT_EQ(VirtualQuery(staleCopy.image.bits, &memory, sizeof memory), sizeof memory);
    EXPECT_EQ(memory.State, DWORD(MEM_COMMIT));
    EXPECT_EQ(GetPixel(dc, 9, 9), RGB(255, 0, 0));
    EXPECT_EQ(StoredColor(staleCopy, 9, 9), RGB(255, 0, 0)) << "the context still draws into the image's memory";

    EXPECT_EQ(Q_DeleteBitmapDC(dc), QV_SUCCESS);
    EXPECT_EQ(GetObjectType(dc), 0u);
    // The count was taken before the allocation, so this covers the image's section as well as the
    // DC.
    EXPECT_EQ(qv::testing::LiveGdiObjectCount(), objectsBefore) << "the memory went with the context";
}

TEST(BitmapDC, CyclesLeaveNoGdiObjectOrKernelHandle) {
    // Returns a bool because fatal assertions cannot be used in a function that returns a value;
    // the loop asserts on the result and names the cycle.
    const auto cycle = [](int n) {
        Bitmap bitmap;
        // Together with the depth this repeats after four cycles: 0 is B, G, R at 24 bits, 1 is R,
        // G, B at 24, 2 is B, G, R at 32 and 3 is R, G, B at 32. The early free has a period of
        // three, so 12 cycles cover all combinations and 300 run through them 25 times.
        const int32_t order = n % 2 ? QV_COLORORDER_RGB : QV_COLORORDER_BGR;
        if (Allocate(bitmap.get(), 40, 30, order, 1, n % 4 < 2 ? 24 : 32) != QV_SUCCESS) return false;
        HDC first = Q_CreateBitmapDC(bitmap.get());
        // The second context of the same image takes the path through a copy even for B, G, R.
        HDC second = Q_CreateBitmapDC(bitmap.get());
        if (!first || !second) return false;
        GdiFill(first, {0, 0, 20, 20}, RGB(255, 0, 0));
        GdiFill(second, {10, 10, 40, 30}, RGB(0, 255, 0));
        // Every third cycle frees the bitmap while its contexts are open.
        if (n % 3 == 0) Q_FreeBitmap(bitmap.get());
        // The contexts go before the bitmap's destructor runs, in the reverse order of their
        // making.
        return Q_DeleteBitmapDC(second) == QV_SUCCESS && Q_DeleteBitmapDC(first) == QV_SUCCESS;
    };
    WarmUpContexts();
    const size_t objectsBefore = qv::testing::LiveGdiObjectCount();
    // Measured after the warm-up, or what GDI creates once for the process would look like a leak.
    const size_t handlesBefore = OpenHandleCount();
    for (int n = 0; n < 300; ++n) ASSERT_TRUE(cycle(n)) << n;
    EXPECT_EQ(qv::testing::LiveGdiObjectCount(), objectsBefore);
    EXPECT_EQ(OpenHandleCount(), handlesBefore);
}

// ---- Painting on a GDI context ------------------------------------------------------

// A 32-bit memory DC of its own, white at the start.
class MemoryDC {
public:
    // A new memory DC holds a one by one monochrome bitmap, so drawing needs a bitmap of its own
    // to be selected. The positive height makes the rows bottom-up in memory, which does not
    // matter here because the pixels are read through GDI.
    MemoryDC(int width, int height) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        // With no file mapping given, the system allocates the pixel memory and releases it when
        // the section is deleted; bits is merely a required out.
        section_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        previous_ = SelectObject(dc_, section_);
        GdiFill(dc_, {0, 0, width, height}, RGB(255, 255, 255));
    }
    ~MemoryDC() {
        // GDI does not delete a bitmap that is selected into a DC, so the original one goes back
        // in first.
        SelectObject(dc_, previous_);
        DeleteObject(section_);
        DeleteDC(dc_);
    }
    HDC get() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HBITMAP section_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// The result is indexed by row and then by column, top row first, so an expected picture can be
// written as it looks. Right and bottom are excluded.
std::vector<std::vector<COLORREF>> Painted(HDC dc, const RECT& rect) {
    std::vector<std::vector<COLORREF>> rows;
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        rows.emplace_back();
        for (LONG x = rect.left; x < rect.right; ++x) rows.back().push_back(GetPixel(dc, x, y));
    }
    return rows;
}

constexpr COLORREF kW = RGB(255, 255, 255);
// Red and blue differ in kA, and exchanging them gives kC, so a mix-up of the byte order shows as
// a wrong colour.
constexpr COLORREF kA = RGB(200, 10, 10);
constexpr COLORREF kB = RGB(10, 200, 10);
constexpr COLORREF kC = RGB(10, 10, 200);
constexpr COLORREF kD = RGB(90, 90, 0);

// Writes B, G, R without looking at the record's colour order, so it fits just the
// QV_COLORORDER_BGR bitmaps that the paint tests below allocate.
void StoreColor(const QVBITMAPHANDLE& bitmap, int x, int y, COLORREF color) {
    BYTE* pixel = const_cast<BYTE*>(PixelAt(bitmap, x, y));
    pixel[0] = GetBValue(color);
    pixel[1] = GetGValue(color);
    pixel[2] = GetRValue(color);
}

TEST(PaintBitmap, StretchesTheImageIntoTheDestinationOfAGdiContext) {
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 2, 1), QV_SUCCESS);
    StoreColor(*bitmap, 0, 0, kA);
    StoreColor(*bitmap, 1, 0, kB);
    MemoryDC target(6, 4);
    // A 4 by 2 area for a 2 by 1 image: a stored pixel turns into a 2 by 2 block, and a white
    // border one pixel wide must remain.
    const RECT destination = {1, 1, 5, 3};
    ASSERT_EQ(Q_PaintBitmap(target.get(), bitmap.get(), nullptr, nullptr, &destination, nullptr, QV_SRCCOPY),
              QV_SUCCESS);
    const std::vector<std::vector<COLORREF>> expected = {{kW, kW, kW, kW, kW, kW},
                                                         {kW, kA, kA, kB, kB, kW},
                                                         {kW, kA, kA, kB, kB, kW},
                                                         {kW, kW, kW, kW, kW, kW}};
    EXPECT_EQ(Painted(target.get(), {0, 0, 6, 4}), expected);
}

TEST(PaintBitmap, TurnsTheImageForItsViewPerspective) {
    Bitmap bitmap;  // stored a b / c d, shown turned clockwise: c a / d b
    ASSERT_EQ(Allocate(bitmap.get(), 2, 2, QV_COLORORDER_BGR, 6), QV_SUCCESS);
    StoreColor(*bitmap, 0, 0, kA);
    StoreColor(*bitmap, 1, 0, kB);
    StoreColor(*bitmap, 0, 1, kC);
    StoreColor(*bitmap, 1, 1, kD);
    MemoryDC target(2, 2);
    const RECT destination = {0, 0, 2, 2};
    ASSERT_EQ(Q_PaintBitmap(target.get(), bitmap.get(), nullptr, nullptr, &destination, nullptr, QV_SRCCOPY),
              QV_SUCCESS);
    // The stored left column, read from the bottom up, becomes the top row: c then a. The right
    // column gives d then b. Four different colours rule out a mirrored or wrongly turned result.
    const std::vector<std::vector<COLORREF>> expected = {{kC, kA}, {kD, kB}};
    EXPECT_EQ(Painted(target.get(), destination), expected);
}

// A stale copy of a freed record is consistent in itself, but its image's
// memory has left the address space with the image's DIB section.
TEST(PaintBitmap, RefusesAStaleCopyOfAFreedRecord) {
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 64, 64), QV_SUCCESS);
    // Copied before the free, so the fields still describe a valid image and checking them against
    // each other cannot reveal that it is gone.
    const QVBITMAPHANDLE staleCopy = *bitmap;
    ASSERT_EQ(Q_FreeBitmap(bitmap.get()), QV_SUCCESS);
    MemoryDC target(4, 4);
    const RECT destination = {0, 0, 4, 4};
    EXPECT_EQ(Q_PaintBitmap(target.get(), &staleCopy, nullptr, nullptr, &destination, nullptr, QV_SRCCOPY),
              QV_ERR_NOT_ALLOCATED);
    // The destination covers the whole target, so any painting would have reached this corner too.
    EXPECT_EQ(GetPixel(target.get(), 0, 0), kW) << "nothing painted";
}

TEST(PaintPalette, IsNullOnATrueColourContext) {
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 2, 2), QV_SUCCESS);
    MemoryDC target(2, 2);
    // The target has 32 bits per pixel and needs no palette, so null means there is nothing to
    // select, not that the call failed.
    EXPECT_EQ(Q_CreatePaintPalette(target.get(), bitmap.get()), nullptr);
}

}  // namespace
