// The shape dialog through QVDLGEFX14N.DLL as an application uses it: a
// record surrounded by canary bytes, the dialog closed by a timer of the
// calling thread with OK or Cancel, and the background image handed over
// in a bitmap of the toolkit's kernel.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "qvdlgefx14n.h"

#include "../support/flag_sets.h"

namespace {

// Runs the shape dialog for real and inspects the caller's memory afterwards. SetUp loads the
// library, initialises the dialog kernel and builds a valid record between two canary zones in one
// vector. Run stores the closing command and sets a timer, then blocks in the dialog until the
// timer's callback posts that command. The tests compare the bytes before and after: Cancel must
// change nothing, while OK may correct a field or fill the caller's bitmap.
typedef int32_t(__stdcall* KernelFunction)();
typedef int32_t(__stdcall* FreeBitmapFunction)(QVBITMAPHANDLE*);

// Kept global because a timer callback receives no pointer from its caller.
UINT gCloseCommand = IDCANCEL;

BOOL CALLBACK TakeDialog(HWND window, LPARAM out) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (IsWindowVisible(window) && std::string(className) == "#32770") {
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
    }
    return TRUE;
}

// Fires inside the dialog's modal loop, once the dialog is shown and painted.
void CALLBACK CloseOpenDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), TakeDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    // The timer repeats until a dialog is found; stopping it here means that the command is posted
    // once.
    KillTimer(nullptr, timer);
    PostMessageA(dialog, WM_COMMAND, gCloseCommand, 0);
}

constexpr size_t kCanary = 32;
constexpr uint8_t kCanaryByte = 0xC3;

class ShapeClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialogs = LoadLibraryA("QVDLGEFX14N.DLL");
        ASSERT_NE(dialogs, nullptr);
        // GetModuleHandleA adds no reference, so TearDown frees only the dialog library.
        dialogKernel = GetModuleHandleA("QVDLGKRN14N.DLL");
        kernel = GetModuleHandleA("QVKRN14N.DLL");
        ASSERT_NE(dialogKernel, nullptr);
        ASSERT_NE(kernel, nullptr);
        getShape = reinterpret_cast<PFN_Q_DLGGETSHAPE>(reinterpret_cast<void (*)()>(GetProcAddress(dialogs, "Q_DlgGetShape")));
        ASSERT_NE(getShape, nullptr);
        reinterpret_cast<KernelFunction>(reinterpret_cast<void (*)()>(GetProcAddress(dialogKernel, "Q_DlgInit")))();

        // For a 100-byte record this makes 164 bytes: 32 canaries, the record, and 32 more.
        memory.assign(sizeof(SHAPEPARAMS) + 2 * kCanary, kCanaryByte);
        SHAPEPARAMS p{};
        p.structSize = sizeof p;
        p.shape = 7003;
        p.backColor = 0x202080;
        p.backStyle = 7;  // out of range: 0 after OK
        p.foreColor = 0x40C0FF;
        p.fillStyle = 2;
        p.borderStyle = 1;
        p.borderWidth = 3;
        p.outerStyle = 1;
        p.outerWidth = 4;
        p.shadowX = 5;
        p.shadowY = 5;
        p.flags = qv::testing::kShapeFull;
        std::memcpy(Record(), &p, sizeof p);
    }
    void TearDown() override {
        // Must precede FreeLibrary, which may unload the dialog kernel along with the library that
        // brought it in.
        if (dialogKernel) reinterpret_cast<KernelFunction>(reinterpret_cast<void (*)()>(GetProcAddress(dialogKernel, "Q_DlgFree")))();
        if (dialogs) FreeLibrary(dialogs);
    }

    SHAPEPARAMS* Record() { return reinterpret_cast<SHAPEPARAMS*>(memory.data() + kCanary); }
    bool CanariesIntact() const {
        for (size_t i = 0; i < kCanary; ++i)
            if (memory[i] != kCanaryByte || memory[memory.size() - 1 - i] != kCanaryByte) return false;
        return true;
    }
    int32_t Run(UINT command) {
        gCloseCommand = command;
        // Has to be set first, since the next call returns only when the dialog has closed.
        SetTimer(nullptr, 0, 300, CloseOpenDialog);
        return getShape(nullptr, Record());
    }
    void FreeBitmap(QVBITMAPHANDLE* bitmap) {
        reinterpret_cast<FreeBitmapFunction>(reinterpret_cast<void (*)()>(GetProcAddress(kernel, "Q_FreeBitmap")))(bitmap);
    }

    HMODULE dialogs = nullptr, dialogKernel = nullptr, kernel = nullptr;
    PFN_Q_DLGGETSHAPE getShape = nullptr;
    std::vector<uint8_t> memory;
};

TEST_F(ShapeClientTest, CancelLeavesTheRecordAndItsSurroundingsByteForByte) {
    const std::vector<uint8_t> before = memory;
    EXPECT_EQ(Run(IDCANCEL), DLG_STATUS_CANCEL);
    // Covers the out-of-range backStyle too: on Cancel the 7 stays as the caller wrote it.
    EXPECT_EQ(memory, before);
}

TEST_F(ShapeClientTest, OkWritesTheRecordInsideItsBoundsAndHandsThePlaceholderImageOver) {
    QVBITMAPHANDLE back{};
    Record()->backBitmap = &back;
    Record()->backStyle = 4;  // the preview makes the black placeholder when it paints
    // Taken after both edits above, so the comparison shows only what the dialog changed.
    const SHAPEPARAMS before = *Record();
    EXPECT_EQ(Run(IDOK), DLG_STATUS_OK);
    EXPECT_TRUE(CanariesIntact());
    // The record holds just the pointer to the bitmap, so filling the bitmap leaves these bytes
    // equal.
    EXPECT_EQ(std::memcmp(Record(), &before, sizeof before), 0) << "nothing the user did not change";
    ASSERT_TRUE(back.flags & QVBITMAP_FLAG_ALLOCATED);
    EXPECT_GT(back.width, 0u);
    EXPECT_GT(back.height, 0u);
    EXPECT_EQ(back.bitsPerPixel, 24);
    // After OK the image belongs to the caller, who releases it through the toolkit's kernel.
    FreeBitmap(&back);
}

TEST_F(ShapeClientTest, OkReplacesAnOutOfRangeBackStyle) {
    EXPECT_EQ(Run(IDOK), DLG_STATUS_OK);
    EXPECT_TRUE(CanariesIntact());
    EXPECT_EQ(Record()->backStyle, 0u);
    EXPECT_EQ(Record()->shape, 7003u);
}

}  // namespace
