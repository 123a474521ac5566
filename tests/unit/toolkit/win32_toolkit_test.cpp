// The toolkit DLLs as a Windows client sees them: their export tables, and
// bitmap device contexts and painting on real GDI contexts. Runs under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../support/test_bitmap.h"
#include "qvtoolkit.h"

namespace {

struct Export {
    const char* name;
    int argumentBytes;  // the @N of the stdcall decoration
};

struct ToolkitDll {
    const char* fileName;
    std::vector<Export> exports;
};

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
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::vector<std::string> names;
    if (directory.Size == 0) return names;
    const auto* table = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    const auto* nameOffsets = reinterpret_cast<const DWORD*>(base + table->AddressOfNames);
    for (DWORD i = 0; i < table->NumberOfNames; ++i)
        names.emplace_back(reinterpret_cast<const char*>(base + nameOffsets[i]));
    for (DWORD i = table->NumberOfNames; i < table->NumberOfFunctions; ++i) names.emplace_back();
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ExportTables, HoldExactlyTheUndecoratedNames) {
    for (const ToolkitDll& dll : kDlls) {
        HMODULE module = LoadLibraryA(dll.fileName);
        ASSERT_NE(module, nullptr) << dll.fileName << " error " << GetLastError();

        std::vector<std::string> expected;
        for (const Export& entry : dll.exports) expected.emplace_back(entry.name);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ExportedNames(module), expected) << dll.fileName;

        for (const Export& entry : dll.exports) {
            EXPECT_NE(GetProcAddress(module, entry.name), nullptr) << entry.name;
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
    ASSERT_NE(dialogs, nullptr) << "this program imports the DLL";
    using KernelReady = int32_t(__stdcall*)();
    auto ready = reinterpret_cast<KernelReady>(reinterpret_cast<void (*)()>(GetProcAddress(dialogs, "Q_DlgKernelReady")));
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready(), 0);
    Q_DlgInit();
    EXPECT_EQ(ready(), 1);
    Q_DlgFree();
    EXPECT_EQ(ready(), 0);
}

// ---- Bitmap device contexts ---------------------------------------------------

using Bitmap = qv::testing::TestBitmap;

int32_t Allocate(QVBITMAPHANDLE* bitmap, int32_t width, int32_t height, int32_t colorOrder = QV_COLORORDER_BGR,
                 int32_t viewPerspective = QV_VIEW_TOPLEFT) {
    return qv::testing::AllocateBitmap(
        bitmap, qv::testing::BitmapSettings::Size(width, height).Order(colorOrder).View(viewPerspective));
}

const BYTE* PixelAt(const QVBITMAPHANDLE& bitmap, int x, int y) {
    return bitmap.image.bits + size_t(bitmap.height - 1 - y) * bitmap.bytesPerLine + size_t(x) * 3;
}

COLORREF StoredColor(const QVBITMAPHANDLE& bitmap, int x, int y) {
    const BYTE* pixel = PixelAt(bitmap, x, y);
    return bitmap.colorOrder == QV_COLORORDER_BGR ? RGB(pixel[2], pixel[1], pixel[0])
                                                  : RGB(pixel[0], pixel[1], pixel[2]);
}

void GdiFill(HDC dc, RECT rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

class BitmapDC : public ::testing::TestWithParam<int32_t> {};

TEST_P(BitmapDC, GdiDrawingEndsUpInTheBitmapsPixels) {
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 8, 4, GetParam()), QV_SUCCESS);
    ASSERT_EQ(Q_FillBitmap(bitmap.get(), RGB(255, 255, 255)), QV_SUCCESS);

    HDC dc = Q_CreateBitmapDC(bitmap.get());
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), DWORD(OBJ_MEMDC));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << "the context starts from the image";
    GdiFill(dc, {2, 1, 5, 3}, RGB(255, 0, 0));
    SetPixel(dc, 7, 3, RGB(0, 0, 255));
    ASSERT_EQ(Q_DeleteBitmapDC(dc), QV_SUCCESS);

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            COLORREF expected = RGB(255, 255, 255);
            if (x >= 2 && x < 5 && y >= 1 && y < 3) expected = RGB(255, 0, 0);
            if (x == 7 && y == 3) expected = RGB(0, 0, 255);
            EXPECT_EQ(StoredColor(*bitmap, x, y), expected) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(ColorOrders, BitmapDC, ::testing::Values(QV_COLORORDER_BGR, QV_COLORORDER_RGB),
                         [](const auto& info) { return std::string(info.param == QV_COLORORDER_BGR ? "Bgr" : "Rgb"); });

TEST(BitmapDC, DeleteReleasesTheContextAndItsBitmap) {
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 16, 8), QV_SUCCESS);
    HDC dc = Q_CreateBitmapDC(bitmap.get());
    ASSERT_NE(dc, nullptr);
    HGDIOBJ section = GetCurrentObject(dc, OBJ_BITMAP);
    BITMAP info = {};
    ASSERT_EQ(GetObjectA(section, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 16);
    EXPECT_EQ(info.bmHeight, 8);

    ASSERT_EQ(Q_DeleteBitmapDC(dc), QV_SUCCESS);
    EXPECT_EQ(GetObjectType(dc), 0u) << "the DC is deleted";
    EXPECT_EQ(GetObjectType(section), 0u) << "the DIB section is deleted";
    EXPECT_EQ(Q_DeleteBitmapDC(dc), QV_ERR_INVALID_ARG);
}

TEST(BitmapDC, DeleteLeavesForeignContextsAlone) {
    HDC foreign = CreateCompatibleDC(nullptr);
    ASSERT_NE(foreign, nullptr);
    EXPECT_EQ(Q_DeleteBitmapDC(foreign), QV_ERR_INVALID_ARG);
    EXPECT_EQ(GetObjectType(foreign), DWORD(OBJ_MEMDC));
    DeleteDC(foreign);
}

TEST(BitmapDC, ABitmapFreedWhileItsContextIsOpenIsHarmless) {
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 16, 16), QV_SUCCESS);
    HDC dc = Q_CreateBitmapDC(bitmap.get());
    ASSERT_NE(dc, nullptr);
    ASSERT_EQ(Q_FreeBitmap(bitmap.get()), QV_SUCCESS);
    GdiFill(dc, {0, 0, 16, 16}, RGB(255, 0, 0));
    EXPECT_EQ(Q_DeleteBitmapDC(dc), QV_SUCCESS);
    EXPECT_EQ(GetObjectType(dc), 0u);
}

// ---- Painting on a GDI context ------------------------------------------------------

// A 32-bit memory DC of its own, white at the start.
class MemoryDC {
public:
    MemoryDC(int width, int height) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        section_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        previous_ = SelectObject(dc_, section_);
        GdiFill(dc_, {0, 0, width, height}, RGB(255, 255, 255));
    }
    ~MemoryDC() {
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

std::vector<std::vector<COLORREF>> Painted(HDC dc, const RECT& rect) {
    std::vector<std::vector<COLORREF>> rows;
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        rows.emplace_back();
        for (LONG x = rect.left; x < rect.right; ++x) rows.back().push_back(GetPixel(dc, x, y));
    }
    return rows;
}

constexpr COLORREF kW = RGB(255, 255, 255);
constexpr COLORREF kA = RGB(200, 10, 10);
constexpr COLORREF kB = RGB(10, 200, 10);
constexpr COLORREF kC = RGB(10, 10, 200);
constexpr COLORREF kD = RGB(90, 90, 0);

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
    const std::vector<std::vector<COLORREF>> expected = {{kC, kA}, {kD, kB}};
    EXPECT_EQ(Painted(target.get(), destination), expected);
}

TEST(PaintPalette, IsNullOnATrueColourContext) {
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 2, 2), QV_SUCCESS);
    MemoryDC target(2, 2);
    EXPECT_EQ(Q_CreatePaintPalette(target.get(), bitmap.get()), nullptr);
}

}  // namespace
