// Honest intervals: the 95 % interval of L, over independent batches of 10
// trials, covers the theory as often as it claims to.
#include "analysis/interval_coverage.h"
#include "random/random.h"

#include <gtest/gtest.h>

namespace {

// Batches of trials of M/M/1 at rho = 0.8, whose theory of L is 4. The warm-up
// cuts off the empty start.
int Mm1_covering(int batches, int trials, double T, double warmup)
{
    Q_params params{0, 0, 1, -1, 1.0, 1.0, 1 / 0.8, 1.0, 1, 1, T};
    params.warmup = warmup;
    return Covering_batches(params, batches, trials);
}

}  // namespace

// 200 batches: 190 expected, a binomial standard deviation of about 3.1, so
// 185 to 199 holds a sound interval with near certainty and catches one that
// is too narrow (a normal quantile, sd over n) or too wide (t at 99 %).
TEST(Coverage, IntervalOfLCoversTheTheoryAsClaimed)
{
    Rand_seed(20261214);
    const int covering = Mm1_covering(200, 10, 5000, 500);
    RecordProperty("covering", covering);
    EXPECT_GE(covering, 185);
    EXPECT_LE(covering, 199);
}
