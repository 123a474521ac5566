// System services of the headless backend: the read-write memory check,
// the in-process library registry and the system colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "qv/headless/headless.h"
#include "qv/platform/system.h"
#include "../../support/test_pages.h"

namespace {

// Four pages mapped together and then given their own protections.
class PagesTest : public ::testing::Test {
protected:
    // A fatal assertion that fails in SetUp makes gtest skip the test body, so the range checks
    // run only once the mapping exists and each protection has been applied.
    void SetUp() override {
        ASSERT_TRUE(pages.Valid());
        page = pages.PageSize();
        // Offsets in the tests count from page 0, so they rely on the four pages lying next to
        // each other in address order.
        base = pages.Page(0);
        // Page 1 read-write too, but a mapping of its own: a range must cross over.
        ASSERT_TRUE(pages.SetAccess(1, qv::testing::PageAccess::ReadWriteExecute));
        // From here the layout by index is writable, writable, read-only, no access. The offsets
        // in the case table depend on that order.
        ASSERT_TRUE(pages.SetAccess(2, qv::testing::PageAccess::ReadOnly));
        ASSERT_TRUE(pages.SetAccess(3, qv::testing::PageAccess::None));
    }
    uint8_t* Page(size_t index) { return base + index * page; }

    qv::testing::TestPages pages{4};
    size_t page = 0;
    // Points into the mapping held by pages and owns nothing. It stays null until SetUp has
    // checked that the mapping is valid.
    uint8_t* base = nullptr;
};

TEST_F(PagesTest, OnlyRangesWhollyInReadWriteMappingsPass) {
    struct Case {
        const char* name;
        size_t offset;
        size_t size;
        bool expected;
    };
    // With 4096-byte pages, the third row covers bytes 2048 to 6143, half in page 0 and half in
    // page 1. The fifth starts at 8184, so its first 8 bytes are writable and its last 8 are not:
    // checking only the start of a range would wrongly accept it.
    const Case cases[] = {
        {"read-write page", 0, page, true},
        {"its last byte", page - 1, 1, true},
        {"across two read-write mappings", page / 2, page, true},
        {"read-only page", 2 * page, 16, false},
        {"running from read-write into read-only", 2 * page - 8, 16, false},
        {"no-access page", 3 * page, 1, false},
        {"everything", 0, 4 * page, false},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::IsReadWriteMemory(base + c.offset, c.size), c.expected) << c.name;
}

TEST(MemoryTest, RangesRunningIntoUnmappedMemoryFail) {
    qv::testing::TestPages pages(2);
    ASSERT_TRUE(pages.Valid());
    const size_t page = pages.PageSize();
    uint8_t* bytes = pages.Page(0);
    // Page 0 stays mapped while its neighbour goes, so the end of page 0 becomes the edge of
    // accessible memory.
    ASSERT_TRUE(pages.Release(1));
    // These 36 bytes end exactly on the last byte of page 0. One byte more reaches the released
    // page, which pins the end of the range as exclusive.
    EXPECT_TRUE(qv::IsReadWriteMemory(bytes + page - 36, 36));
    EXPECT_FALSE(qv::IsReadWriteMemory(bytes + page - 36, 37));
    EXPECT_FALSE(qv::IsReadWriteMemory(bytes + page, 1));
}

TEST(MemoryTest, OrdinaryObjectsPassAndNullWrappingOrConstantDataFail) {
    int onStack[9] = {};
    // The parentheses build one vector of 52 zero chars, not 52 vectors.
    const auto onHeap = std::make_unique<std::vector<char>>(52);
    // Static storage with a constant initialiser lets the array be placed in a read-only section.
    // A plain local const array would sit on the writable stack and pass the check.
    static const char kConstant[64] = "read-only data";
    EXPECT_TRUE(qv::IsReadWriteMemory(onStack, sizeof onStack));
    EXPECT_TRUE(qv::IsReadWriteMemory(onHeap->data(), onHeap->size()));
    EXPECT_TRUE(qv::IsReadWriteMemory(onStack, 0)) << "an empty range needs no access";
    EXPECT_FALSE(qv::IsReadWriteMemory(kConstant, sizeof kConstant));
    // Null is refused even for an empty range, so the null test has to come before any shortcut
    // for size 0.
    EXPECT_FALSE(qv::IsReadWriteMemory(nullptr, 0));
    EXPECT_FALSE(qv::IsReadWriteMemory(nullptr, 36));
    // The start plus 100 wraps round to address 89, so an end computed without an overflow check
    // would lie below the start.
    EXPECT_FALSE(qv::IsReadWriteMemory(reinterpret_cast<void*>(UINTPTR_MAX - 10), 100));
    EXPECT_FALSE(qv::IsReadWriteMemory(onStack, SIZE_MAX));
}

// Different return values keep the two bodies distinct. A linker that folds identical functions
// could otherwise give both one address, and the entry comparisons would no longer tell them
// apart.
int EntryOne() { return 1; }
int EntryTwo() { return 2; }
void* Address(int (*entry)()) { return reinterpret_cast<void*>(entry); }

class ModuleRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::headless::RegisterModule("QVTEST14N.DLL", {{"Q_One", Address(EntryOne)}, {"Q_Two", Address(EntryTwo)}});
    }
    // The registry outlives a single test, so the name is removed here. This also runs when an
    // assertion ended the test early with a load still counted.
    void TearDown() override { qv::headless::UnregisterModule("QVTEST14N.DLL"); }
};

TEST_F(ModuleRegistryTest, LoadsByCaseInsensitiveNameAndCountsUntilFreed) {
    EXPECT_EQ(qv::LoadToolkitLibrary("QVMISSING.DLL"), nullptr);
    EXPECT_EQ(qv::LoadToolkitLibrary(nullptr), nullptr);

    const qv::ModuleHandle first = qv::LoadToolkitLibrary("qvtest14n.dll");
    const qv::ModuleHandle second = qv::LoadToolkitLibrary("QVTest14N.DLL");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second) << "one module, one handle";
    // Both loads used other spellings than the registered one, yet they share one count, and the
    // count query ignores case as well.
    EXPECT_EQ(qv::headless::LoadCount("QVTEST14N.DLL"), 2);
    EXPECT_EQ(qv::headless::LoadCount("qvtest14n.dll"), 2);

    qv::FreeToolkitLibrary(first);
    EXPECT_EQ(qv::headless::LoadCount("QVTEST14N.DLL"), 1);
    qv::FreeToolkitLibrary(second);
    qv::FreeToolkitLibrary(second);  // more frees than loads: the count stays at 0
    qv::FreeToolkitLibrary(nullptr);
    EXPECT_EQ(qv::headless::LoadCount("QVTEST14N.DLL"), 0);
    EXPECT_EQ(qv::headless::LoadCount("QVMISSING.DLL"), 0);
}

TEST_F(ModuleRegistryTest, EntriesAreFoundByExactName) {
    const qv::ModuleHandle module = qv::LoadToolkitLibrary("QVTEST14N.DLL");
    EXPECT_EQ(qv::FindLibraryEntry(module, "Q_One"), Address(EntryOne));
    EXPECT_EQ(qv::FindLibraryEntry(module, "Q_Two"), Address(EntryTwo));
    EXPECT_EQ(qv::FindLibraryEntry(module, "q_one"), nullptr);
    EXPECT_EQ(qv::FindLibraryEntry(module, "Q_Three"), nullptr);
    EXPECT_EQ(qv::FindLibraryEntry(module, nullptr), nullptr);
    // Windows lets a small integer stand in the name pointer for an export number. The lookup must
    // reject such a value before reading through it, since address 101 holds no string.
    EXPECT_EQ(qv::FindLibraryEntry(module, reinterpret_cast<const char*>(uintptr_t(101))), nullptr)
        << "an export number is not read as a name";
    EXPECT_EQ(qv::FindLibraryEntry(nullptr, "Q_One"), nullptr);
    qv::FreeToolkitLibrary(module);
}

TEST_F(ModuleRegistryTest, ReRegisteringReplacesEntriesAndUnregisteringInvalidatesHandles) {
    const qv::ModuleHandle module = qv::LoadToolkitLibrary("QVTEST14N.DLL");
    // Q_Two now leads to EntryOne, so the lookup below can tell the new table from the old one,
    // and the missing Q_One shows that the entries are replaced rather than merged.
    qv::headless::RegisterModule("qvtest14n.dll", {{"Q_Two", Address(EntryOne)}});
    EXPECT_EQ(qv::headless::LoadCount("QVTEST14N.DLL"), 1) << "loads survive new entries";
    EXPECT_EQ(qv::FindLibraryEntry(module, "Q_One"), nullptr);
    EXPECT_EQ(qv::FindLibraryEntry(module, "Q_Two"), Address(EntryOne));

    // The load made above is still counted here, so the handle goes stale while its holder has yet
    // to free it.
    qv::headless::UnregisterModule("QVTEST14N.DLL");
    EXPECT_EQ(qv::FindLibraryEntry(module, "Q_Two"), nullptr);
    qv::FreeToolkitLibrary(module);  // harmless
    EXPECT_EQ(qv::LoadToolkitLibrary("QVTEST14N.DLL"), nullptr);

    qv::headless::RegisterModule("QVTEST14N.DLL", {{"Q_One", Address(EntryOne)}});
    const qv::ModuleHandle again = qv::LoadToolkitLibrary("QVTEST14N.DLL");
    // Name and entry are the same as before, so only a different handle value keeps the old holder
    // from reaching the new registration.
    EXPECT_NE(again, module) << "a stale handle never names the new registration";
    EXPECT_EQ(qv::FindLibraryEntry(module, "Q_One"), nullptr);
    // The count starts afresh after unregistering, unlike the re-registration above, which kept
    // it.
    EXPECT_EQ(qv::headless::LoadCount("QVTEST14N.DLL"), 1);
    qv::FreeToolkitLibrary(again);
}

TEST(SystemColorTest, TheButtonFaceIsTheDefaultSchemesLightGrey) {
    EXPECT_EQ(qv::SystemButtonFaceColor(), qv::Rgb(240, 240, 240));
}

}  // namespace
