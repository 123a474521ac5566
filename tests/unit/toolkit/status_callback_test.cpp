/*
 * Checks how the status callback and its user data are installed, exchanged and read as one pair
 * that belongs to the calling thread. Q_SetStatusCallback swaps: it installs a new pair and hands
 * back the old one, so installing null is also a way to take the pair out. Q_GetStatusCallback
 * reads without that side effect. The fixture empties the pair before a test and restores it
 * afterwards, which lets tests leave any pair behind.
 */
#include <gtest/gtest.h>

#include <thread>

#include "qvtoolkit.h"

namespace {

int32_t QVDLG_API GoOn(int32_t, void*) { return 1; }
// The result differs from GoOn's, so the value a call returns tells which of the two functions
// ran.
int32_t QVDLG_API Stop(int32_t, void*) { return -100; }

// Leaves the calling thread's pair as the test found it.
class StatusCallback : public ::testing::Test {
protected:
    // Installing a null pair and saving the old one is a single call, so the test body starts with
    // reports off.
    void SetUp() override { Q_SetStatusCallback(nullptr, nullptr, &savedCallback_, &savedUserData_); }
    void TearDown() override { Q_SetStatusCallback(savedCallback_, savedUserData_, nullptr, nullptr); }

private:
    QV_STATUSCALLBACK savedCallback_ = nullptr;
    void* savedUserData_ = nullptr;
};

TEST_F(StatusCallback, ReturnsThePreviousPairThroughOptionalOuts) {
    // Only the addresses matter: they serve as two distinguishable user data pointers.
    int first = 0, second = 0;
    EXPECT_EQ(Q_SetStatusCallback(GoOn, &first, nullptr, nullptr), QV_SUCCESS);

    QV_STATUSCALLBACK previous = nullptr;
    void* previousUserData = nullptr;
    EXPECT_EQ(Q_SetStatusCallback(Stop, &second, &previous, &previousUserData), QV_SUCCESS);
    EXPECT_EQ(previous, &GoOn);
    EXPECT_EQ(previousUserData, &first);

    // Either out alone.
    EXPECT_EQ(Q_SetStatusCallback(nullptr, nullptr, &previous, nullptr), QV_SUCCESS);
    EXPECT_EQ(previous, &Stop);
    // Set to something other than null first, so that the null expected below must have been
    // written by the call.
    previousUserData = &first;
    EXPECT_EQ(Q_SetStatusCallback(GoOn, &second, nullptr, &previousUserData), QV_SUCCESS);
    EXPECT_EQ(previousUserData, nullptr) << "the suspended pair had no user data";
}

TEST_F(StatusCallback, APainterCanReadAndPutBackThePair) {
    int userData = 0;
    Q_SetStatusCallback(Stop, &userData, nullptr, nullptr);

    // What a painter does to report: take the pair, put it back, call it.
    QV_STATUSCALLBACK callback = nullptr;
    void* callbackUserData = nullptr;
    // Between this call and the next the thread has no callback, so a report made in the gap would
    // be lost.
    Q_SetStatusCallback(nullptr, nullptr, &callback, &callbackUserData);
    Q_SetStatusCallback(callback, callbackUserData, nullptr, nullptr);
    ASSERT_NE(callback, nullptr);
    EXPECT_EQ(callback(0, callbackUserData), -100);

    QV_STATUSCALLBACK stillInstalled = nullptr;
    void* stillInstalledUserData = nullptr;
    // Reads the pair by taking it out; TearDown installs the saved one later, so nothing has to be
    // put back here.
    Q_SetStatusCallback(nullptr, nullptr, &stillInstalled, &stillInstalledUserData);
    EXPECT_EQ(stillInstalled, &Stop);
    EXPECT_EQ(stillInstalledUserData, &userData);
}

TEST_F(StatusCallback, GetReadsThePairWithoutChangingIt) {
    int userData = 0;
    Q_SetStatusCallback(Stop, &userData, nullptr, nullptr);

    QV_STATUSCALLBACK callback = nullptr;
    void* callbackUserData = nullptr;
    EXPECT_EQ(Q_GetStatusCallback(&callback, &callbackUserData), QV_SUCCESS);
    EXPECT_EQ(callback, &Stop);
    EXPECT_EQ(callbackUserData, &userData);
    EXPECT_EQ(Q_GetStatusCallback(nullptr, nullptr), QV_SUCCESS) << "both outs are optional";

    QV_STATUSCALLBACK stillInstalled = nullptr;
    void* stillInstalledUserData = nullptr;
    // Confirms that both Get calls left the pair alone, and also removes it, which the last part
    // of the test relies on.
    Q_SetStatusCallback(nullptr, nullptr, &stillInstalled, &stillInstalledUserData);
    EXPECT_EQ(stillInstalled, &Stop);
    EXPECT_EQ(stillInstalledUserData, &userData);

    // Both variables get non-null values, so Get has to write nulls for an empty pair instead of
    // leaving the outs untouched.
    callback = &GoOn;
    callbackUserData = &userData;
    Q_GetStatusCallback(&callback, &callbackUserData);
    EXPECT_EQ(callback, nullptr) << "reports are off";
    EXPECT_EQ(callbackUserData, nullptr);
}

// Each thread has its own pair: a thread starts with none, and what it
// installs is neither seen by nor disturbed by another thread.
TEST_F(StatusCallback, EachThreadHasItsOwnPair) {
    int mainData = 0;
    Q_SetStatusCallback(Stop, &mainData, nullptr, nullptr);

    int otherData = 0;
    // Starts as non-null for the same reason: the new thread must overwrite it with null.
    QV_STATUSCALLBACK atStart = &GoOn, otherAfter = nullptr;
    void* atStartData = &mainData;
    void* otherAfterData = nullptr;
    std::thread other([&] {
        Q_GetStatusCallback(&atStart, &atStartData);
        Q_SetStatusCallback(GoOn, &otherData, nullptr, nullptr);
        Q_GetStatusCallback(&otherAfter, &otherAfterData);
    });
    // The lambda writes to this function's locals by reference. Joining before they are read makes
    // that free of races without a lock.
    other.join();

    EXPECT_EQ(atStart, nullptr) << "a new thread starts without a pair";
    EXPECT_EQ(atStartData, nullptr);
    EXPECT_EQ(otherAfter, &GoOn);
    EXPECT_EQ(otherAfterData, &otherData);
    QV_STATUSCALLBACK mainAfter = nullptr;
    void* mainAfterData = nullptr;
    Q_GetStatusCallback(&mainAfter, &mainAfterData);
    EXPECT_EQ(mainAfter, &Stop) << "the other thread's pair replaced this thread's";
    EXPECT_EQ(mainAfterData, &mainData);
}

}  // namespace
