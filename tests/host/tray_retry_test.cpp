#include "app/tray_retry.h"

#include <gtest/gtest.h>

TEST(TrayRetry, TriesEverySecondForTwoMinutesAfterAFailedAdd) {
    TrayRetry retry;
    EXPECT_FALSE(retry.TryAgain(5000)) << "nothing to retry before an add failed";
    retry.Failed(1000);
    EXPECT_TRUE(retry.Retrying());
    for (uint32_t t = 2000; t < 1000 + kTrayRetryForMs; t += kTrayRetryPeriodMs) EXPECT_TRUE(retry.TryAgain(t)) << t;
    EXPECT_FALSE(retry.TryAgain(1000 + kTrayRetryForMs)) << "two minutes are up";
    EXPECT_FALSE(retry.Retrying());
    EXPECT_FALSE(retry.TryAgain(2000)) << "and it stays over";
}

TEST(TrayRetry, StopsOnceTheIconIsThere) {
    TrayRetry retry;
    retry.Failed(0);
    EXPECT_TRUE(retry.TryAgain(1000));
    retry.Added();  // a retry went through, or "TaskbarCreated" added it
    EXPECT_FALSE(retry.TryAgain(2000));
    // A later failure starts a new two minutes.
    retry.Failed(500000);
    EXPECT_TRUE(retry.TryAgain(500000 + kTrayRetryForMs - 1));
}

TEST(TrayRetry, TheTickCountMayWrapMeanwhile) {
    TrayRetry retry;
    retry.Failed(UINT32_MAX - 500);
    EXPECT_TRUE(retry.TryAgain(600));  // 1,101 ms later, past the wrap
    EXPECT_FALSE(retry.TryAgain(kTrayRetryForMs));
}
