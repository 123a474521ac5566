// The argument checks of the five exported functions, in their order:
// dialogs kernel, record memory, record size.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "qvdlgefx14n.h"
#include "qvtoolkit.h"
#include "../../support/test_pages.h"

namespace {

// Wraps one export so that the same checks can loop over functions with different record types.
// recordSize is the value the tests write to the record's first four bytes as its correct size.
struct ExportedFunction {
    const char* name;
    uint32_t recordSize;
    std::function<int32_t(void*)> call;
};

// The order matters to the tests: index 3 is used directly as the gradient function.
const std::vector<ExportedFunction>& Functions() {
    static const std::vector<ExportedFunction> functions = {
        {"Q_DlgGetShape", 100, [](void* r) { return Q_DlgGetShape(nullptr, static_cast<SHAPEPARAMS*>(r)); }},
        {"Q_DlgGetEffect", 52, [](void* r) { return Q_DlgGetEffect(nullptr, static_cast<PAINTEFFECTPARAMS*>(r)); }},
        {"Q_DlgGetTransition", 68,
         [](void* r) { return Q_DlgGetTransition(nullptr, static_cast<TRANSITIONPARAMS*>(r)); }},
        {"Q_DlgGetGradient", 36, [](void* r) { return Q_DlgGetGradient(nullptr, static_cast<GRADIENTPARAMS*>(r)); }},
        {"Q_DlgGetText", 76, [](void* r) { return Q_DlgGetText(nullptr, static_cast<TEXTPARAMS*>(r)); }},
    };
    return functions;
}

// Two pages: the first read-write, the second inaccessible, so that a record
// placed at the end of the first runs into memory it may not touch.
class GuardedPages {
public:
    GuardedPages() { pages_.SetAccess(1, qv::testing::PageAccess::None); }
    // Returns the address whose last byte lies just before the inaccessible page. Asking for 48
    // bytes for a 52-byte record leaves its last four bytes out of reach.
    uint8_t* EndOfWritable(size_t bytes) { return pages_.Page(1) - bytes; }
    // Call this after the size has been written; a later write to the page would fault.
    void MakeFirstPageReadOnly() { pages_.SetAccess(0, qv::testing::PageAccess::ReadOnly); }

private:
    qv::testing::TestPages pages_{2};
};

class ExportsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Q_DlgInit(), 1); }
    // Frees until the kernel stops reporting ready, because the test without this fixture asserts
    // that it starts out not ready.
    void TearDown() override {
        while (Q_DlgKernelReady() == 1) Q_DlgFree();
    }
};

TEST(ExportsNotInitialisedTest, KernelNotReadyComesFirstEvenForANullRecord) {
    ASSERT_NE(Q_DlgKernelReady(), 1);
    std::vector<uint8_t> record(128, 0);
    for (const auto& f : Functions()) {
        // The size is correct and 128 bytes hold the largest record, 100, so only the kernel's
        // state can explain the refusal.
        std::memcpy(record.data(), &f.recordSize, 4);
        EXPECT_EQ(f.call(nullptr), DLG_STATUS_NOT_INITIALIZED) << f.name;
        EXPECT_EQ(f.call(record.data()), DLG_STATUS_NOT_INITIALIZED) << f.name;
    }
    ASSERT_EQ(Q_DlgInit(), 1);
    ASSERT_EQ(Q_DlgFree(), 1);
    EXPECT_EQ(Functions()[3].call(record.data()), DLG_STATUS_NOT_INITIALIZED) << "after Q_DlgFree";
}

TEST_F(ExportsTest, InaccessibleRecordsGiveMinus13) {
    for (const auto& f : Functions()) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.call(nullptr), DLG_STATUS_INVALID_PARAMETER);

        GuardedPages tooShort;
        // For the gradient this gives 36 - 4 = 32 accessible bytes with a correct size field, so a
        // check of the first bytes alone would not notice.
        uint8_t* shortRecord = tooShort.EndOfWritable(f.recordSize - 4);
        std::memcpy(shortRecord, &f.recordSize, 4);
        EXPECT_EQ(f.call(shortRecord), DLG_STATUS_INVALID_PARAMETER);

        GuardedPages readOnly;
        uint8_t* record = readOnly.EndOfWritable(f.recordSize);
        std::memcpy(record, &f.recordSize, 4);
        // The record is now complete, readable and of the right size; what it lacks is write
        // access.
        readOnly.MakeFirstPageReadOnly();
        EXPECT_EQ(f.call(record), DLG_STATUS_INVALID_PARAMETER);
    }
}

TEST_F(ExportsTest, WrongStructSizeGivesMinus789AndLeavesTheRecordAndItsSurroundings) {
    for (const auto& f : Functions()) {
        for (int delta : {-1, +1}) {
            SCOPED_TRACE(std::string(f.name) + " size " + std::to_string(int(f.recordSize) + delta));
            // Leaves 32 pattern bytes on either side of the record, so comparing the whole buffer
            // also catches writes just outside it.
            std::vector<uint8_t> memory(f.recordSize + 64, 0xA5);
            uint8_t* record = memory.data() + 32;
            const uint32_t size = f.recordSize + delta;
            std::memcpy(record, &size, 4);
            const std::vector<uint8_t> before = memory;
            EXPECT_EQ(f.call(record), DLG_STATUS_BAD_STRUCT_SIZE);
            EXPECT_EQ(memory, before);
        }
    }
}

TEST_F(ExportsTest, RecordOfAnotherTypeIsJudgedByWhatIsAccessible) {
    // A 36-byte gradient record handed to the 52-byte paint effect function.
    GuardedPages pages;
    // The paint effect function needs 52 bytes, and the last 16 fall in the inaccessible page. The
    // memory status therefore wins over the wrong size.
    uint8_t* gradient = pages.EndOfWritable(36);
    const uint32_t size = 36;
    std::memcpy(gradient, &size, 4);
    EXPECT_EQ(Q_DlgGetEffect(nullptr, reinterpret_cast<PAINTEFFECTPARAMS*>(gradient)),
              DLG_STATUS_INVALID_PARAMETER);

    // With 64 bytes the 52 are accessible, so the same size of 36 now reaches the size check.
    std::vector<uint8_t> roomy(64, 0);
    std::memcpy(roomy.data(), &size, 4);
    EXPECT_EQ(Q_DlgGetEffect(nullptr, reinterpret_cast<PAINTEFFECTPARAMS*>(roomy.data())),
              DLG_STATUS_BAD_STRUCT_SIZE);
}

}  // namespace
