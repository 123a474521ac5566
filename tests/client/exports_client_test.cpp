// QVDLGEFX14N.DLL as an application sees it: the export table, and the
// argument checks of the five functions on real Windows memory.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_closer.h"
#include "qvdlgefx14n.h"

namespace {

// Checks the dialog library from outside, through LoadLibrary and GetProcAddress, with the rows of
// kExports driving the checks that must hold for all the exported functions. The base fixture
// loads both libraries; the derived one also calls Q_DlgInit before the test body and Q_DlgFree
// after it, so behaviour without initialisation is tested on the base fixture. Pages places
// records against the end of committed memory, and byte-filled vectors reveal stray writes. The
// bitmap cases may open real dialogs, which DialogCloser ends with OK.
typedef int32_t(__stdcall* DialogFunction)(HWND, void*);
typedef int32_t(__stdcall* KernelFunction)();

struct Export {
    const char* name;
    WORD ordinal;
    // Bytes in the function's record; the tests write this number into the record's first four
    // bytes, where the structure size is kept.
    uint32_t recordSize;
};
const Export kExports[] = {
    {"Q_DlgGetShape", 100, 100},    {"Q_DlgGetEffect", 101, 52}, {"Q_DlgGetTransition", 102, 68},
    {"Q_DlgGetGradient", 103, 36}, {"Q_DlgGetText", 104, 76},
};

class Libraries {
public:
    // A failed load leaves a null handle here, and ClientTest::SetUp turns it into a test failure
    // before the body uses it.
    Libraries() {
        dialogs = LoadLibraryA("QVDLGEFX14N.DLL");
        kernel = LoadLibraryA("QVDLGKRN14N.DLL");
    }
    ~Libraries() {
        if (dialogs) FreeLibrary(dialogs);
        if (kernel) FreeLibrary(kernel);
    }
    DialogFunction Function(const char* name) const {
        // The step through void (*)() keeps GCC's -Wcast-function-type from warning about the
        // change of signature.
        return reinterpret_cast<DialogFunction>(reinterpret_cast<void (*)()>(GetProcAddress(dialogs, name)));
    }
    DialogFunction Function(WORD ordinal) const {
        // MAKEINTRESOURCEA puts the ordinal in the low word of the pointer, which is how
        // GetProcAddress tells a number from a name.
        return reinterpret_cast<DialogFunction>(reinterpret_cast<void (*)()>(GetProcAddress(dialogs, MAKEINTRESOURCEA(ordinal))));
    }
    int32_t Kernel(const char* name) const {
        // The name must be a kernel export that takes no arguments, because the address is called
        // at once.
        return reinterpret_cast<KernelFunction>(reinterpret_cast<void (*)()>(GetProcAddress(kernel, name)))();
    }
    HMODULE dialogs = nullptr;
    HMODULE kernel = nullptr;
};

// Names exported by a loaded module, read from its export directory.
std::vector<std::string> ExportedNames(HMODULE module) {
    // A module handle is the address the image is loaded at, and the offsets in its headers count
    // from there.
    auto* base = reinterpret_cast<const uint8_t*>(module);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    std::vector<std::string> result;
    // NumberOfNames counts named exports only, so a function exported by ordinal alone would not
    // show up in this list.
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        result.push_back(reinterpret_cast<const char*>(base + names[i]));
    return result;
}

// Committed read-write pages followed by a reserved, uncommitted page.
class Pages {
public:
    explicit Pages(DWORD protectFirst = PAGE_READWRITE) {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page = info.dwPageSize;
        base = static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * page, MEM_RESERVE, PAGE_NOACCESS));
        // Only the first of the two reserved pages is committed, so touching the byte after it
        // faults.
        VirtualAlloc(base, page, MEM_COMMIT, PAGE_READWRITE);
        // The protection is only remembered here, since RecordAtEnd still has to write the size
        // into the page.
        firstProtection = protectFirst;
    }
    ~Pages() { VirtualFree(base, 0, MEM_RELEASE); }
    // A record of the given size placed so that it ends where committed memory ends.
    uint8_t* RecordAtEnd(uint32_t bytes, uint32_t structSize) {
        // With a page of 4096 bytes, a 52-byte record starts at offset 4044 and its last byte is
        // at 4095.
        uint8_t* record = base + page - bytes;
        std::memcpy(record, &structSize, 4);
        DWORD old;
        // This must follow the copy above, which would fault on a read-only, guarded or
        // inaccessible page.
        VirtualProtect(base, page, firstProtection, &old);
        return record;
    }
    uint8_t* base = nullptr;
    DWORD page = 0;
    DWORD firstProtection;
};

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(libs.dialogs, nullptr) << "QVDLGEFX14N.DLL not loadable";
        ASSERT_NE(libs.kernel, nullptr) << "QVDLGKRN14N.DLL not loadable";
    }
    Libraries libs;
};

TEST_F(ClientTest, ExportsExactlyTheFiveFunctionsByNameAndNumber) {
    std::vector<std::string> expected;
    for (const Export& e : kExports) {
        expected.push_back(e.name);
        DialogFunction byName = libs.Function(e.name);
        ASSERT_NE(byName, nullptr) << e.name;
        EXPECT_EQ(libs.Function(e.ordinal), byName) << e.name << " @" << e.ordinal;
    }
    std::vector<std::string> names = ExportedNames(libs.dialogs);
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    // Name@8 is the 32-bit __stdcall decoration for two four-byte arguments; the table must export
    // the plain name instead.
    EXPECT_EQ(libs.Function("Q_DlgGetGradient@8"), nullptr);
    // The ordinals run from 100 to 104, so 99 and 105 are the nearest numbers outside them.
    EXPECT_EQ(libs.Function(WORD(99)), nullptr);
    EXPECT_EQ(libs.Function(WORD(105)), nullptr);
}

TEST_F(ClientTest, NotInitialisedComesFirst) {
    // Large enough for every row of kExports, the largest record being 100 bytes.
    std::vector<uint8_t> record(128, 0);
    for (int round = 0; round < 2; ++round) {
        for (const Export& e : kExports) {
            std::memcpy(record.data(), &e.recordSize, 4);
            // Once the library is initialised the same null record gives
            // DLG_STATUS_INVALID_PARAMETER, so this status shows which check runs first.
            EXPECT_EQ(libs.Function(e.name)(nullptr, nullptr), DLG_STATUS_NOT_INITIALIZED) << e.name;
            EXPECT_EQ(libs.Function(e.name)(nullptr, record.data()), DLG_STATUS_NOT_INITIALIZED) << e.name;
        }
        // Second round: after an init/free pair.
        ASSERT_EQ(libs.Kernel("Q_DlgInit"), 1);
        ASSERT_EQ(libs.Kernel("Q_DlgKernelReady"), 1);
        ASSERT_EQ(libs.Kernel("Q_DlgFree"), 1);
    }
}

class InitialisedClientTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        ASSERT_EQ(libs.Kernel("Q_DlgInit"), 1);
    }
    void TearDown() override { libs.Kernel("Q_DlgFree"); }
};

TEST_F(InitialisedClientTest, InaccessibleRecordsGiveMinus13) {
    for (const Export& e : kExports) {
        SCOPED_TRACE(e.name);
        DialogFunction f = libs.Function(e.name);
        EXPECT_EQ(f(nullptr, nullptr), DLG_STATUS_INVALID_PARAMETER);

        Pages tooShort;
        // The record states its full size but starts one byte too late, so its last byte falls on
        // the uncommitted page.
        EXPECT_EQ(f(nullptr, tooShort.RecordAtEnd(e.recordSize - 1, e.recordSize)), DLG_STATUS_INVALID_PARAMETER);

        for (DWORD protection : {DWORD(PAGE_READONLY), DWORD(PAGE_READWRITE | PAGE_GUARD), DWORD(PAGE_NOACCESS)}) {
            Pages pages(protection);
            uint8_t* record = pages.RecordAtEnd(e.recordSize, e.recordSize);
            EXPECT_EQ(f(nullptr, record), DLG_STATUS_INVALID_PARAMETER) << "protection " << protection;
            DWORD old;
            // The page must be readable again before the size is compared; a guarded or
            // inaccessible one would fault in the test itself.
            VirtualProtect(pages.base, pages.page, PAGE_READWRITE, &old);
            uint32_t size = 0;
            std::memcpy(&size, record, 4);
            EXPECT_EQ(size, e.recordSize) << "the record was not written";
        }
    }
}

TEST_F(InitialisedClientTest, WrongStructSizeGivesMinus789WithCanariesIntact) {
    for (const Export& e : kExports) {
        for (int delta : {-1, 1}) {
            SCOPED_TRACE(std::string(e.name) + " delta " + std::to_string(delta));
            // Leaves 32 filler bytes before the record and 32 after it; the comparison below
            // covers these and the record alike.
            std::vector<uint8_t> memory(e.recordSize + 64, 0xC3);
            uint8_t* record = memory.data() + 32;
            // The delta becomes unsigned, and the sum wraps to the wanted value: 52 with -1 gives
            // 51.
            const uint32_t size = e.recordSize + delta;
            std::memcpy(record, &size, 4);
            const std::vector<uint8_t> before = memory;
            EXPECT_EQ(libs.Function(e.name)(nullptr, record), DLG_STATUS_BAD_STRUCT_SIZE);
            EXPECT_EQ(memory, before);
        }
    }
}

// Bitmap pointers that do not lead to a whole readable and writable bitmap
// record count as no image: the call fails with -2 where a flag needs an
// image and otherwise runs without one, never reading through the pointer;
// the caller's record keeps its pointer.
TEST_F(InitialisedClientTest, BitmapPointersThatLeadNowhereCountAsNoImage) {
    Pages pages;
    // Only 100 bytes remain before the uncommitted page, and the cases count on a bitmap record
    // needing more. The pages object must outlive the loop that uses this pointer.
    auto* shortOfANoAccessPage = reinterpret_cast<QVBITMAPHANDLE*>(pages.RecordAtEnd(100, 0));
    struct Case {
        const char* what;
        bool effect;  // the paint effect dialog, else the gradient dialog
        QVBITMAPHANDLE* bitmap;
        uint32_t flags;
        int32_t status;
    };
    const Case cases[] = {
        {"gradient 0xDEADBEEF", false, reinterpret_cast<QVBITMAPHANDLE*>(0xDEADBEEF), 0, DLG_STATUS_OK},
        {"gradient short of a page", false, shortOfANoAccessPage, GRF_SHOWPREVIEW, DLG_STATUS_OK},
        {"effect 0xC0000000 with a preview", true, reinterpret_cast<QVBITMAPHANDLE*>(0xC0000000), PEF_SHOWPREVIEW,
         DLG_STATUS_NO_BITMAP},
        {"effect short of a page with a preview", true, shortOfANoAccessPage, PEF_SHOWPREVIEW, DLG_STATUS_NO_BITMAP},
        {"effect 0xDEADBEEF", true, reinterpret_cast<QVBITMAPHANDLE*>(0xDEADBEEF), 0, DLG_STATUS_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new closer for each case sets the count of dialogs back to 0 and removes its hook when
        // the case ends.
        DialogCloser closer(IDOK);
        ASSERT_TRUE(closer.Installed());
        int32_t status = 0;
        if (c.effect) {
            PAINTEFFECTPARAMS p{};
            p.structSize = sizeof p;
            p.bitmap = c.bitmap;
            p.effect = 2000;
            p.grain = 1;
            p.passes = 1;
            p.flags = c.flags | PEF_ALLCATEGORIES;
            status = libs.Function("Q_DlgGetEffect")(nullptr, &p);
            EXPECT_EQ(p.bitmap, c.bitmap);
        } else {
            GRADIENTPARAMS p{};
            p.structSize = sizeof p;
            p.bitmap = c.bitmap;
            p.gradientStyle = 1003;
            p.steps = 16;
            p.flags = c.flags | GRF_ALLCATEGORIES;
            status = libs.Function("Q_DlgGetGradient")(nullptr, &p);
            EXPECT_EQ(p.bitmap, c.bitmap);
        }
        EXPECT_EQ(status, c.status);
        // A refused call must return before any dialog is created, so the closer then counts none.
        EXPECT_EQ(closer.DialogsSeen(), c.status == DLG_STATUS_OK ? 1 : 0);
    }
}

}  // namespace
