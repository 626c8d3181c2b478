#include "random/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

std::uint32_t Step(std::uint32_t state) { return state * 22695477u + 1u; }

}  // namespace

TEST(Random, FirstValueAfterSeedIsTheSecondOfItsSequence)
{
    for (std::uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        Rand_seed(seed);
        const std::uint32_t second = Step(Step(seed));
        EXPECT_EQ(Rand15(), static_cast<int>((second >> 16) & 32767u));
        EXPECT_EQ(Rand15(), static_cast<int>((Step(second) >> 16) & 32767u));
    }
}

TEST(Random, UniformScaleIsOneOver32767AndBoundsAreExcluded)
{
    EXPECT_EQ(Uniform_value(1), static_cast<double>(1.0L / 32767.0L));
    EXPECT_EQ(Uniform_value(32766), static_cast<double>(32766 * (1.0L / 32767.0L)));
    EXPECT_LT(Uniform_value(32766), 1.0);
    // The table is data; here, on x86-64 with glibc, it is still the
    // arithmetic it was made from, bit for bit, in every entry.
    for (int m = 0; m <= 32767; ++m) {
        ASSERT_EQ(Uniform_value(m), static_cast<double>(m * (1.0L / 32767.0L))) << m;
        ASSERT_EQ(Uniform_log(m), m > 0 ? std::log(Uniform_value(m)) : 0.0) << m;
    }
}

TEST(Random, UniformDrawsAgainOnZeroAndOnOne)
{
    // Find seeds whose first value is 0 and 32767; Uniform must skip to the next.
    for (int rejected : {0, 32767}) {
        SCOPED_TRACE(rejected);
        std::uint32_t seed = 0;
        for (;; ++seed) {
            Rand_seed(seed);
            if (Rand15() == rejected) break;
        }
        Rand_seed(seed);
        Rand15();
        const int next = Rand15();
        Rand_seed(seed);
        if (next != 0 && next != 32767) EXPECT_EQ(Uniform(), Uniform_value(next));
        else EXPECT_NE(Uniform_index(), rejected);
    }
}
