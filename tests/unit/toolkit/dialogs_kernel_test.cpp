/*
 * Tests the use count behind Q_DlgInit and Q_DlgFree, seen through Q_DlgKernelReady. The count
 * outlives a test, so each one must bring it back to zero for the next.
 */
#include <gtest/gtest.h>

#include "qvtoolkit.h"

namespace {

TEST(DialogsKernel, IsReadyExactlyBetweenInitAndFree) {
    ASSERT_EQ(Q_DlgKernelReady(), 0) << "nothing in this program initialises the dialogs kernel elsewhere";
    EXPECT_EQ(Q_DlgInit(), 1);
    EXPECT_EQ(Q_DlgKernelReady(), 1);
    EXPECT_EQ(Q_DlgFree(), 1);
    EXPECT_EQ(Q_DlgKernelReady(), 0);
}

TEST(DialogsKernel, CountsNestedInitsAndIgnoresUnmatchedFrees) {
    Q_DlgInit();
    Q_DlgInit();
    Q_DlgFree();
    EXPECT_EQ(Q_DlgKernelReady(), 1) << "a second client still holds the kernel";
    Q_DlgFree();
    EXPECT_EQ(Q_DlgKernelReady(), 0);

    // At zero a free still returns 1 but must not push the count below zero.
    EXPECT_EQ(Q_DlgFree(), 1);
    EXPECT_EQ(Q_DlgFree(), 1);
    Q_DlgInit();
    EXPECT_EQ(Q_DlgKernelReady(), 1) << "unmatched frees must not swallow a later init";
    Q_DlgFree();
    EXPECT_EQ(Q_DlgKernelReady(), 0);
}

}  // namespace
