#include "analysis/sweep_chart.h"

#include <gtest/gtest.h>

namespace {

Combination_summary Combination(int number, double lambda, int s, double L, std::optional<double> theory)
{
    Combination_summary c;
    c.combination = number;
    c.lambda = lambda;
    c.mu = 1;
    c.s = s;
    Mean_interval stats;
    stats.n = 3;
    stats.mean = L;
    stats.ci_low = L - 0.1;
    stats.ci_high = L + 0.1;
    c.rows.push_back({"L", stats, theory});
    return c;
}

}  // namespace

TEST(SweepChart, OtherSweptParametersMakeTheSeries)
{
    // lambda outer, s inner, as the batch nests them.
    const std::vector<Combination_summary> sweep = {
        Combination(1, 0.5, 1, 1.0, 1.0), Combination(2, 0.5, 2, 0.6, 0.5),
        Combination(3, 0.2, 1, 0.3, 0.25), Combination(4, 0.2, 2, 0.2, std::nullopt),
    };
    EXPECT_EQ(Swept_parameters(sweep), (std::vector<Sweep_parameter>{Sweep_parameter::lambda, Sweep_parameter::s}));

    const std::vector<Chart_series> by_lambda = Sweep_series(sweep, "L", Sweep_parameter::lambda);
    ASSERT_EQ(by_lambda.size(), 2u);
    EXPECT_EQ(by_lambda[0].label, "s=1");
    EXPECT_EQ(by_lambda[1].label, "s=2");
    ASSERT_EQ(by_lambda[0].points.size(), 2u);
    EXPECT_EQ(by_lambda[0].points[0].x, 0.2);  // sorted by x
    EXPECT_EQ(by_lambda[0].points[0].mean, 0.3);
    EXPECT_EQ(*by_lambda[0].points[0].low, 0.3 - 0.1);
    EXPECT_FALSE(by_lambda[1].points[0].theory);

    const std::vector<Chart_series> by_s = Sweep_series(sweep, "L", Sweep_parameter::s);
    ASSERT_EQ(by_s.size(), 2u);
    EXPECT_EQ(by_s[0].label, "λ=0.5");
    EXPECT_TRUE(Sweep_series(sweep, "W", Sweep_parameter::s).empty());
}

TEST(SweepChart, NothingSweptStandsAtTheCombinationNumber)
{
    const std::vector<Combination_summary> one = {Combination(1, 0.5, 1, 1.0, 1.0)};
    EXPECT_TRUE(Swept_parameters(one).empty());
    const std::vector<Chart_series> series = Sweep_series(one, "L", std::nullopt);
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].label, "");
    EXPECT_EQ(series[0].points.at(0).x, 1);
}

TEST(SweepChart, AnUnboundedLineHasNoPlaceOnAnNAxis)
{
    Combination_summary unbounded = Combination(1, 0.5, 1, 1.0, 1.0);
    unbounded.N = -1;
    Combination_summary bounded = Combination(2, 0.5, 1, 0.8, std::nullopt);
    bounded.N = 5;
    const std::vector<Chart_series> series = Sweep_series({unbounded, bounded}, "L", Sweep_parameter::N);
    ASSERT_EQ(series.size(), 1u);
    ASSERT_EQ(series[0].points.size(), 1u);
    EXPECT_EQ(series[0].points[0].x, 5);
}
