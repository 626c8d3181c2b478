#include "engine/q_base.h"
#include "random/random.h"
#include "test_doubles.h"

#include <gtest/gtest.h>

namespace {

struct Statistics_fixture : ::testing::Test {
    Result_table table;
    Recording_sink messages;

    // Uniform service: no theory column, so every cell below is measured.
    Q_base Model(int s, int N, int model = 2, int r = 1)
    {
        Rand_seed(1);
        return Q_base({model, 0, s, N, 1.0, 1.0, 2.0, 1.0, r, 2, 100}, table, messages);
    }

    std::vector<std::string> Column(int column)
    {
        std::vector<std::string> cells;
        for (int row = 0; row < table.Row_count(); ++row) cells.push_back(table.Cell(column, row));
        return cells;
    }
};

void Fill(Q_base& q)
{
    q.now = 100;
    q.n_arrived = 50;
    q.n_admitted = 48;
    q.n_lost = 2;
    q.empty_sum = 25;
    q.srv_cust[0] = 7;  // busy at T since 90
    q.start_time[0] = 90;
    q.busy_sum[0] = 40;
    if (q.s > 1) q.busy_sum[1] = 30;
    q.idle = q.s - 1;
    q.allbusy_sum = 12.5;
    q.q_area = 123.4;
    q.q_max = 6;
    q.sys_area = 250;
    q.sys_max = 8;
    q.wait_sum = 24;
    q.wait_max = 3.25;
    q.soj_sum = 96;
    q.soj_max = 7.123456;
}

}  // namespace

using StatisticsTable = Statistics_fixture;

TEST_F(StatisticsTable, TwoServersWithCapacity)
{
    Q_base q = Model(2, 5);
    Fill(q);
    q.Statistics();
    ASSERT_EQ(table.Row_count(), 19);
    EXPECT_EQ(Column(0), (std::vector<std::string>{
                             "系=M/GI/s(N)", "シミュレーション時間", "総来客数(人)", "トラフィック密度ρ",
                             "系内人数0の確率(％)", "呼損率(％)", "", "全窓口の閉塞率(％)", "窓口1の閉塞率(％)",
                             "窓口2の閉塞率(％)", "", "平均待ち行列長(人)", "最大待ち行列長(人)", "平均系内客数(人)",
                             "最大系内客数(人)", "平均待ち時間 (t)", "最大待ち時間 (t)", "平均滞在時間 (t)",
                             "最大滞在時間 (t)"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"計測値", "100", "50", "0.2500", "25.0000", "4.0000", "", "12.5000",
                                                   "50.0000", "30.0000", "", "1.234", "6", "2.5", "8", "0.5000",
                                                   "3.2500", "2.0000", "7.1235"}));
    EXPECT_EQ(table.Cell(2, 0), "理論値");
    for (int row = 1; row < 19; ++row) EXPECT_EQ(table.Cell(2, row), "") << row;
    EXPECT_EQ(q.busy_end[0], 50);  // the service running at T counts up to T
    EXPECT_EQ(q.allbusy_end, 12.5);
}

TEST_F(StatisticsTable, OneServerUnboundedLeavesRowFiveBlank)
{
    Q_base q = Model(1, -1);
    Fill(q);
    q.srv_cust[0] = 7;
    q.idle = 0;
    q.t_allbusy = 60;
    q.Statistics();
    ASSERT_EQ(table.Row_count(), 18);
    EXPECT_EQ(table.Cell(0, 0), "系=M/GI/s(∞)");
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(table.Cell(column, 5), "");
        EXPECT_EQ(table.Cell(column, 6), "");
        EXPECT_EQ(table.Cell(column, 9), "");
    }
    EXPECT_EQ(table.Cell(1, 7), "52.5000");  // the all-busy period running at T counts
    EXPECT_EQ(table.Cell(0, 10), "平均待ち行列長(人)");
}

TEST_F(StatisticsTable, ModelLabels)
{
    struct Case {
        int r, model, N;
        const char* label;
    };
    const Case cases[] = {
        {1, 1, 10, "系=M/Ek/s(N)"}, {2, 3, -1, "系=Er/D/s(∞)"}, {1, 0, -1, "系=M/M/s(∞)"},
        {3, 2, -7, "系=Er/GI/s(N)"}, {1, 4, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Q_base q = Model(2, c.N, c.model, c.r);
        Fill(q);
        q.Statistics();
        EXPECT_EQ(table.Cell(0, 0), c.label);
    }
}

TEST_F(StatisticsTable, RhoOfExactlyOneShowsAsOne)
{
    Rand_seed(1);
    Q_base q({2, 0, 4, -1, 1.0, 1.0, 1.0, 4.0, 1, 1, 100}, table, messages);
    Fill(q);
    q.Statistics();
    EXPECT_EQ(table.Cell(1, 3), "1.0000");
}

TEST_F(StatisticsTable, NobodyAdmittedShowsTheMessageAndKeepsTheTable)
{
    Q_base first = Model(3, -1);
    Fill(first);
    first.Statistics();
    const std::vector<std::string> before = Column(1);

    Q_base q = Model(1, -1);
    q.now = 100;
    q.n_arrived = 3;  // all of them lost
    q.Statistics();
    EXPECT_EQ(messages.messages, std::vector<std::string>{"来客数=0です！！パラメータを変えてください。"});
    EXPECT_EQ(Column(1), before);
    EXPECT_EQ(q.busy_end[0], 0);
}

TEST_F(StatisticsTable, FewerServersShrinkTheTableAndClearIt)
{
    Q_base wide = Model(5, 3);
    Fill(wide);
    wide.Statistics();
    Q_base narrow = Model(1, -1);
    Fill(narrow);
    narrow.Statistics();
    EXPECT_EQ(table.Row_count(), 18);
    EXPECT_EQ(table.Cell(1, 5), "");
}

TEST(StatisticsRun, NobodyArrivesBeforeT)
{
    Rand_seed(1);
    Result_table table;
    Recording_sink messages;
    Q_base q({0, 0, 1, -1, 1.0, 1.0, 1e9, 1.0, 1, 1, 1}, table, messages);
    q.Run(false);
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(table.Row_count(), 13);  // a fresh table stays fresh
    EXPECT_EQ(q.n_arrived, 0);
    // Still a measurement, of an empty system: every measure but the times.
    const Run_measures& run = q.measures;
    EXPECT_FALSE(run.measured);
    EXPECT_TRUE(run.empty);
    std::vector<std::string> names;
    std::vector<double> values;
    for (const Measure_value& value : Measure_values(run)) {
        names.push_back(value.name);
        values.push_back(value.value);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"arrivals", "rho", "P0_percent", "all_busy_percent", "busy_percent_1",
                                                "Lq", "Lq_max", "L", "L_max"}));
    EXPECT_EQ(values, (std::vector<double>{0, 1e-9, 100, 0, 0, 0, 0, 0, 0}));  // rho = (1 / 1e9) / 1
    EXPECT_TRUE(run.theory.L.has_value());
}
