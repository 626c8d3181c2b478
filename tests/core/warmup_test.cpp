#include "engine/customer_list.h"
#include "engine/q_base.h"
#include "model_fixture.h"
#include "random/random.h"
#include "test_doubles.h"

#include <gtest/gtest.h>

namespace {

struct Warmup_fixture : Model_fixture {
    void Depart(Q_base& q, int server)
    {
        q.t_next_arr = 1000;  // the drawn arrival stays out of the way
        ASSERT_EQ(q.Next_event(), server);
        q.Departure(server, list);
    }
};

}  // namespace

using Warmup = Warmup_fixture;

// One server, constant service of 2, T = 10, W = 4; arrivals at 1, 2, 5, 6.
// Customers 1 and 2 arrive before W: their wait (1) and sojourns (2, 3) do not
// count, and only the stretch of service 2 after W counts as busy. From W:
// the server busy 4-5, 5-7, 7-9 (5 of 6), line 1 long over 6-7, system
// 1 over 4-5, 1 over 5-6, 2 over 6-7, 1 over 7-9 (area 6); customers 3 and 4
// wait 0 and 1, stay 2 and 3; the empty stretch from 9 is still open at T.
TEST_F(Warmup, MeasuresTheWindowOnly)
{
    Rand_seed(1);
    Q_params params{3, 0, 1, -1, 1.0, 1.0, 1.0, 2.0, 1, 1, 10};
    params.warmup = 4;
    Q_base q(params, table, messages);
    Arrive(q, 1);
    Arrive(q, 2);
    Depart(q, 1);  // at 3; customer 2 enters service
    q.Start_window();  // what Run does before the first event at or after W
    Depart(q, 1);      // at 5, before the arrival at the same time
    Arrive(q, 5);
    Arrive(q, 6);
    Depart(q, 1);  // at 7
    Depart(q, 1);  // at 9
    q.t_next_arr = 11;
    ASSERT_EQ(q.Next_event(), -1);
    q.End_event();
    q.Statistics();

    ASSERT_TRUE(q.measures.measured);
    const Run_measures& m = q.measures;
    EXPECT_EQ(m.arrivals, 2);
    EXPECT_EQ(m.P0_percent, 0);
    EXPECT_DOUBLE_EQ(m.all_busy_percent, 5.0 / 6 * 100);
    ASSERT_EQ(m.busy_percent.size(), 1u);
    EXPECT_DOUBLE_EQ(m.busy_percent[0], 5.0 / 6 * 100);
    EXPECT_DOUBLE_EQ(m.Lq, 1.0 / 6);
    EXPECT_EQ(m.Lq_max, 1);
    EXPECT_EQ(m.L, 1);
    EXPECT_EQ(m.L_max, 2);
    EXPECT_EQ(m.Wq, 0.5);
    EXPECT_EQ(m.Wq_max, 1);
    EXPECT_EQ(m.W, 2.5);
    EXPECT_EQ(m.W_max, 3);
    // The table shows the same window.
    EXPECT_EQ(table.Cell(1, 2), "2");
    EXPECT_EQ(table.Cell(1, 8), "83.3333");
    EXPECT_EQ(table.Cell(1, 14), "0.5000");
}

// A customer still in the system at W, or all servers busy across W, count
// from W only; maxima start from the state at W.
TEST_F(Warmup, StateAtTheWindowStartCounts)
{
    Rand_seed(1);
    Q_params params{3, 0, 1, -1, 1.0, 1.0, 1.0, 8.0, 1, 1, 10};
    params.warmup = 2;
    Q_base q(params, table, messages);
    Arrive(q, 1);  // served 1-9
    Arrive(q, 1.5);  // waits until 9
    q.Start_window();
    Arrive(q, 3);  // the only customer counted; still waiting at T
    q.t_next_arr = 20;
    q.End_event();
    q.Statistics();

    const Run_measures& m = q.measures;
    EXPECT_EQ(m.arrivals, 1);
    EXPECT_EQ(m.all_busy_percent, 100);  // busy over the whole window 2-10
    EXPECT_EQ(m.busy_percent[0], 100);
    EXPECT_EQ(m.Lq_max, 2);  // 1 at W, 2 from 3
    EXPECT_EQ(m.L_max, 3);
    EXPECT_DOUBLE_EQ(m.Lq, 1.0 / 8);  // the integrals stop at their last change (3), as without a warm-up
    EXPECT_DOUBLE_EQ(m.L, 2.0 / 8);
    EXPECT_EQ(m.Wq, 0);  // nobody counted has finished waiting by T
    EXPECT_EQ(m.W, 0);
}

TEST_F(Warmup, NobodyInTheWindowShowsTheMessage)
{
    Rand_seed(1);
    Q_params params{3, 0, 1, -1, 1.0, 1.0, 1.0, 1.0, 1, 1, 10};
    params.warmup = 5;
    Q_base q(params, table, messages);
    Arrive(q, 1);
    Depart(q, 1);
    q.Start_window();
    q.t_next_arr = 20;
    q.End_event();
    q.Statistics();
    EXPECT_FALSE(q.measures.measured);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(table.Row_count(), Result_table::fresh_rows);
}

// A whole run: with W = 0 the run is the run without a warm-up, and a run
// with W > 0 counts fewer arrivals from the same stream.
TEST(WarmupRun, ZeroIsTheWholeRun)
{
    Result_table plain_table, zero_table, late_table;
    Recording_sink messages;
    const Q_params plain{0, 0, 2, -1, 1.0, 1.0, 1.25, 2.0, 1, 1, 500};
    Q_params zero = plain;
    zero.warmup = 0;
    Q_params late = plain;
    late.warmup = 250;

    Rand_seed(9);
    Q_base a(plain, plain_table, messages);
    a.Run(false);
    Rand_seed(9);
    Q_base b(zero, zero_table, messages);
    b.Run(false);
    Rand_seed(9);
    Q_base c(late, late_table, messages);
    c.Run(false);
    for (int row = 0; row < plain_table.Row_count(); ++row)
        for (int column = 0; column < 3; ++column) EXPECT_EQ(plain_table.Cell(column, row), zero_table.Cell(column, row));
    EXPECT_EQ(a.measures.L, b.measures.L);
    EXPECT_LT(c.measures.arrivals, a.measures.arrivals);
    EXPECT_GT(c.measures.arrivals, 0);
    EXPECT_EQ(a.n_arrived, c.n_arrived);  // the same stream, only measured differently
}
