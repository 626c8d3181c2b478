// Honest intervals: the 95 % interval of L, over independent batches of 10
// trials, covers the theory as often as it claims to.
#include "exp.h"
#include "random.h"
#include "replication_summary.h"
#include "test_doubles.h"

#include <gtest/gtest.h>

namespace {

// Batches of trials of M/M/1 at rho = 0.8; how many of their intervals of L
// hold the theory value 4. The warm-up cuts off the empty start.
int Covering_batches(int batches, int trials, double T, double warmup)
{
    Result_table table;
    Recording_sink messages;
    Q_params params{0, 0, 1, -1, 1.0, 1.0, 1 / 0.8, 1.0, 1, 1, T};
    params.warmup = warmup;
    int covering = 0;
    for (int batch = 0; batch < batches; ++batch) {
        Replication_summary summary;
        double theory = 0;
        for (int trial = 0; trial < trials; ++trial) {
            Q_base q(params, table, messages);
            q.Run(false);
            summary.Add(q.measures);
            theory = *q.measures.theory.L;
        }
        const Mean_interval L = Summarize(*summary.Find("L"), 0.95);
        if (*L.ci_low <= theory && theory <= *L.ci_high) ++covering;
    }
    return covering;
}

}  // namespace

// 200 batches: 190 expected, a binomial standard deviation of about 3.1, so
// 185 to 199 holds a sound interval with near certainty and catches one that
// is too narrow (a normal quantile, sd over n) or too wide (t at 99 %).
TEST(Coverage, IntervalOfLCoversTheTheoryAsClaimed)
{
    Rand_seed(20261214);
    const int covering = Covering_batches(200, 10, 5000, 500);
    RecordProperty("covering", covering);
    EXPECT_GE(covering, 185);
    EXPECT_LE(covering, 199);
}
