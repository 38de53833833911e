#include <gtest/gtest.h>

#include "platform/ZQRandom.h"

// The games' random spreads were tuned against the original platform's rand(): the
// first values after srand(1) must be exactly that generator's.
TEST(ZQRandom, ReproducesTheOriginalSequence) {
    zqSrand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected) EXPECT_EQ(zqRand(), value);
}

TEST(ZQRandom, StaysWithinFifteenBits) {
    zqSrand(0xDEADBEEF);
    for (int i = 0; i < 100000; ++i) {
        int r = zqRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, kZQRandMax);
    }
}
