// Long runs against queueing theory: the measured column must land near the
// theory column wherever the table shows one.
#include "engine/q_base.h"
#include "random/random.h"
#include "test_doubles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

TEST(Agreement, LongRunsMatchTheTextbookCases)
{
    struct Case {
        const char* name;
        Q_params params;
    };
    // Q_params: model, unit, s, N, t_max, t_min, arr_mean, srv_mean, r, k, T
    const Case cases[] = {
        {"M/M/1", {0, 0, 1, -1, 1, 1, 2.0, 1.0, 1, 1, 1e5}},
        {"M/M/1/N", {0, 0, 1, 5, 1, 1, 1.25, 1.0, 1, 1, 1e5}},
        {"M/M/s", {0, 0, 4, -1, 1, 1, 1.25, 4.0, 1, 1, 1e5}},
        {"M/M/s/N", {0, 0, 4, 6, 1, 1, 1.25, 4.0, 1, 1, 1e5}},
        {"M/E2/1", {1, 0, 1, -1, 1, 1, 2.0, 1.0, 1, 2, 1e5}},
        {"M/D/1", {3, 0, 1, -1, 1, 1, 2.0, 1.0, 1, 1, 1e5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rand_seed(2024);
        Result_table table;
        Recording_sink messages;
        Q_base q(c.params, table, messages);
        q.Run(false);
        const int s = c.params.s;
        int compared = 0;
        for (int row = 1; row < table.Row_count(); ++row) {
            if (table.Cell(2, row).empty()) continue;
            SCOPED_TRACE(table.Cell(0, row));
            const double measured = std::atof(table.Cell(1, row).c_str());
            const double theory = std::atof(table.Cell(2, row).c_str());
            const bool percent = row == 4 || row == 5 || row == 7;
            EXPECT_NEAR(measured, theory, percent ? 1.5 : std::max(0.06 * std::fabs(theory), 0.02));
            ++compared;
        }
        EXPECT_GE(compared, 4);  // L, Lq, W and Wq at least
        EXPECT_FALSE(table.Cell(2, s + 11).empty());
    }
}
