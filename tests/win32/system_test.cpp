// System services: the read-write memory check and the safe library search.
#include <gtest/gtest.h>

#include <string>

#include "qv/platform/system.h"
#include "qv/win32/windows_api.h"

namespace {

// ---- IsReadWriteMemory ----------------------------------------------------------

// Five pages: read-write, read-only, guard, no-access, and one left reserved.
class ProtectedPages : public ::testing::Test {
protected:
    // The values serve as page indexes into the reserved block, so kPageCount must stay last: it
    // is 5 and gives the size of the reservation.
    enum Page { kReadWrite, kReadOnly, kGuard, kNoAccess, kReserved, kPageCount };

    void SetUp() override {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        pageSize_ = info.dwPageSize;
        // Reserving all pages as one block makes them neighbours, which the case running from one
        // page into the next relies on. The first four then get their own protection on commit;
        // the last stays uncommitted.
        base_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, pageSize_ * kPageCount, MEM_RESERVE, PAGE_NOACCESS));
        ASSERT_NE(base_, nullptr);
        Commit(kReadWrite, PAGE_READWRITE);
        Commit(kReadOnly, PAGE_READONLY);
        Commit(kGuard, PAGE_READWRITE | PAGE_GUARD);
        Commit(kNoAccess, PAGE_NOACCESS);
    }
    void TearDown() override {
        // MEM_RELEASE wants the address of the reservation and size 0, and frees committed and
        // reserved pages together. googletest calls TearDown even after a failed SetUp, so base_
        // may be null.
        if (base_) VirtualFree(base_, 0, MEM_RELEASE);
    }

    void Commit(Page page, DWORD protection) {
        ASSERT_NE(VirtualAlloc(PageAt(page), pageSize_, MEM_COMMIT, protection), nullptr);
    }
    uint8_t* PageAt(Page page) const { return base_ + size_t(page) * pageSize_; }
    size_t pageSize_ = 0;
    uint8_t* base_ = nullptr;
};

TEST_F(ProtectedPages, OnlyCommittedReadWriteMemoryPasses) {
    struct Case {
        const char* name;
        const void* address;
        size_t size;
        bool expected;
    };
    // The range starting 16 bytes before the page end has 16 good bytes and 20 in the read-only
    // page, so checking the first address is not enough. In the last case address plus size
    // overflows and comes out 11 bytes below the start.
    const Case cases[] = {
        {"whole read-write page", PageAt(kReadWrite), pageSize_, true},
        {"record inside it", PageAt(kReadWrite) + 100, 36, true},
        {"last byte of it", PageAt(kReadWrite) + pageSize_ - 1, 1, true},
        {"running into the read-only page", PageAt(kReadWrite) + pageSize_ - 16, 36, false},
        {"read-only", PageAt(kReadOnly), 36, false},
        {"guard", PageAt(kGuard), 36, false},
        {"no access", PageAt(kNoAccess), 36, false},
        {"reserved, not committed", PageAt(kReserved), 36, false},
        {"null", nullptr, 36, false},
        {"wrapping past the top", PageAt(kReadWrite), ~size_t(0) - 10, false},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::IsReadWriteMemory(c.address, c.size), c.expected) << c.name;
}

TEST_F(ProtectedPages, GuardPagesAreNotTouched) {
    EXPECT_FALSE(qv::IsReadWriteMemory(PageAt(kGuard), 4));
    // A guard flag goes away on the first access to the page. Querying the protection does not
    // touch the memory, so the flag is still there if the check made no access of its own.
    MEMORY_BASIC_INFORMATION region{};
    ASSERT_EQ(VirtualQuery(PageAt(kGuard), &region, sizeof region), sizeof region);
    EXPECT_TRUE(region.Protect & PAGE_GUARD) << "a read would have cleared the guard";
}

TEST(IsReadWriteMemory, SpansRegionsAndKnowsFreedAndExecutableMemory) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const size_t page = info.dwPageSize;
    // Two read-write pages committed separately still form one valid range.
    auto* two = static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * page, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(two, nullptr);
    VirtualAlloc(two, page, MEM_COMMIT, PAGE_READWRITE);
    // The differing protection makes VirtualQuery report this page as a separate region. The range
    // checked next has 8 bytes in each, so the check has to go on past the end of the first
    // region, and must accept executable memory that is also writable.
    VirtualAlloc(two + page, page, MEM_COMMIT, PAGE_EXECUTE_READWRITE);
    EXPECT_TRUE(qv::IsReadWriteMemory(two + page - 8, 16));
    VirtualFree(two, 0, MEM_RELEASE);
    EXPECT_FALSE(qv::IsReadWriteMemory(two, 16)) << "freed";

    auto* code = static_cast<uint8_t*>(VirtualAlloc(nullptr, page, MEM_COMMIT, PAGE_EXECUTE_READ));
    ASSERT_NE(code, nullptr);
    EXPECT_FALSE(qv::IsReadWriteMemory(code, 16));
    VirtualFree(code, 0, MEM_RELEASE);

    int onTheStack[9] = {};
    EXPECT_TRUE(qv::IsReadWriteMemory(onTheStack, sizeof onTheStack));
    static const char kConstant[] = "read-only data";
    EXPECT_FALSE(qv::IsReadWriteMemory(kConstant, sizeof kConstant));
}

// ---- LoadToolkitLibrary ------------------------------------------------------------

using ProbeFunction = int (*)();

std::string ProgramDirectory() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string full(path);
    // The trailing separator is kept, so a file name can be appended directly: C:\tests\run.exe
    // gives C:\tests\. Without any separator npos + 1 wraps to 0 and the result is empty.
    return full.substr(0, full.find_last_of("\\/") + 1);
}

int ProbeValueOf(qv::ModuleHandle module) {
    auto probe = reinterpret_cast<ProbeFunction>(qv::FindLibraryEntry(module, "QvProbeValue"));
    return probe ? probe() : -1;
}

// A temporary directory made current, holding copies of the planted probe
// library (built with the value 2) under two names.
class PlantedCurrentDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        // The process id keeps test programs running at the same time out of each other's
        // directory; one left behind by an earlier run is accepted, and its files are overwritten.
        directory_ = std::string(temp) + "qv-planted-" + std::to_string(GetCurrentProcessId()) + "\\";
        ASSERT_TRUE(CreateDirectoryA(directory_.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        const std::string planted = ProgramDirectory() + "planted\\QVPROBE.DLL";
        for (const char* name : {"QVPROBE.DLL", "QVONLYHERE.DLL"})
            ASSERT_TRUE(CopyFileA(planted.c_str(), (directory_ + name).c_str(), FALSE)) << planted;
        GetCurrentDirectoryA(MAX_PATH, previous_);
        ASSERT_TRUE(SetCurrentDirectoryA(directory_.c_str()));
    }
    void TearDown() override {
        // The directory has to stop being current first, as Windows does not remove the current
        // directory of a process; it must also be empty, so the copies go before it.
        SetCurrentDirectoryA(previous_);
        for (const char* name : {"QVPROBE.DLL", "QVONLYHERE.DLL"}) DeleteFileA((directory_ + name).c_str());
        RemoveDirectoryA(directory_.c_str());
    }

    std::string directory_;
    char previous_[MAX_PATH] = {};
};

TEST_F(PlantedCurrentDirectory, LibraryOnlyInTheCurrentDirectoryIsNotLoaded) {
    // The plain search would take it from there: the planting works.
    HMODULE plain = LoadLibraryA("QVONLYHERE.DLL");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(ProbeValueOf(plain), 2);
    // Unloaded before the real check: a library still in the process is found by its name without
    // any search, and its file could not be deleted in TearDown.
    FreeLibrary(plain);

    EXPECT_EQ(qv::LoadToolkitLibrary("QVONLYHERE.DLL"), nullptr);
}

TEST_F(PlantedCurrentDirectory, CopyBesideTheModuleWinsOverThePlantedOne) {
    qv::ModuleHandle module = qv::LoadToolkitLibrary("QVPROBE.DLL");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(ProbeValueOf(module), 1);
    char path[MAX_PATH] = {};
    GetModuleFileNameA(static_cast<HMODULE>(module), path, MAX_PATH);
    EXPECT_EQ(_stricmp(path, (ProgramDirectory() + "QVPROBE.DLL").c_str()), 0) << path;
    qv::FreeToolkitLibrary(module);
}

TEST(LoadToolkitLibrary, RefusesNamesWithPathsAndFindsSystemLibraries) {
    for (const char* name : {"planted\\QVPROBE.DLL", "planted/QVPROBE.DLL", "C:QVPROBE.DLL", "..\\QVPROBE.DLL", "",
                             static_cast<const char*>(nullptr)})
        EXPECT_EQ(qv::LoadToolkitLibrary(name), nullptr) << (name ? name : "(null)");
    EXPECT_EQ(qv::LoadToolkitLibrary("QVNOWHERE.DLL"), nullptr);

    qv::ModuleHandle system = qv::LoadToolkitLibrary("version.dll");
    EXPECT_NE(system, nullptr) << "the system directory is searched";
    EXPECT_NE(qv::FindLibraryEntry(system, "GetFileVersionInfoSizeA"), nullptr);
    qv::FreeToolkitLibrary(system);
}

TEST(LoadToolkitLibrary, EntriesAreFoundByName) {
    qv::ModuleHandle module = qv::LoadToolkitLibrary("QVPROBE.DLL");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(qv::FindLibraryEntry(module, "QvProbeValue"), nullptr);
    EXPECT_EQ(qv::FindLibraryEntry(module, "QvNoSuchEntry"), nullptr);
    // A null module, which is what a failed load returns, gives a null entry, so callers can look
    // up first and test once.
    EXPECT_EQ(qv::FindLibraryEntry(nullptr, "QvProbeValue"), nullptr);
    qv::FreeToolkitLibrary(module);
    qv::FreeToolkitLibrary(nullptr);  // nothing to free
}

}  // namespace
