#include "batch/run_pool.h"

#include "base/errors.h"
#include "random/philox_generator.h"
#include "random/sequential_generator.h"
#include "base/stop_request.h"
#include "test_doubles.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// M/M/1 at rho = 0.8 to end time T.
Q_params Mm1(double T) { return {0, 0, 1, -1, 1, 1, 1 / 0.8, 1.0, 1, 1, T}; }

struct Direct_run {
    Result_table table;
    Run_measures measures;
};

Direct_run Run_directly(const Q_params& params, Generator generator)
{
    Direct_run run;
    Recording_sink messages;
    Q_base q(params, generator, run.table, messages);
    q.Run(false);
    run.measures = q.measures;
    return run;
}

void Expect_same_run(const Run_outcome& outcome, const Direct_run& direct)
{
    ASSERT_FALSE(outcome.error);
    EXPECT_TRUE(outcome.filled);
    for (int row = 0; row < direct.table.Row_count(); ++row) EXPECT_EQ(outcome.table.Cell(1, row), direct.table.Cell(1, row));
    EXPECT_EQ(outcome.measures.L, direct.measures.L);
    EXPECT_EQ(outcome.measures.arrivals, direct.measures.arrivals);
}

// Whatever the number of threads (none: the taker makes the runs) and however
// the taker waits, run i comes back i-th, as the run of its stream would be
// made directly, and every run is counted once as finished.
TEST(RunPool, HandsRunsBackInTheirOrderWithTheirOwnStreams)
{
    const std::uint64_t seed = 0xFEDCBA9876543210ull;
    const int runs = 24;
    for (int threads : {0, 1, 3}) {
        for (bool taker_waits : {false, true}) {
            SCOPED_TRACE(::testing::Message() << threads << " threads, taker waits " << taker_waits);
            Run_pool pool(threads, seed);
            int finished = 0;
            int taken = 0;
            const auto count = [&finished] { ++finished; };
            const std::function<bool()> never = [] { return false; };
            for (int index = 0; index < runs; ++index) {
                // Runs of unequal lengths, so they finish out of order.
                pool.Queue(Mm1(index % 3 == 0 ? 3000 : 300), static_cast<std::uint64_t>(index));
                if (pool.Waiting() < 6 && index + 1 < runs) continue;
                while (pool.Waiting() > (index + 1 < runs ? 3 : 0)) {
                    const Run_outcome outcome = taker_waits ? pool.Take(count, never) : pool.Take(count);
                    Philox_generator generator(seed, static_cast<std::uint64_t>(taken));
                    Expect_same_run(outcome, Run_directly(Mm1(taken % 3 == 0 ? 3000 : 300), generator));
                    ++taken;
                    EXPECT_GE(finished, taken);
                }
            }
            EXPECT_EQ(taken, runs);
            EXPECT_EQ(finished, runs);
        }
    }
}

TEST(RunPool, SequentialStreamsStartEveryRunFromTheSeed)
{
    Run_pool pool(1, 4242, Streams::sequential);
    pool.Queue(Mm1(500), 0);
    pool.Queue(Mm1(500), 9);
    for (int run = 0; run < 2; ++run) {
        Sequential_generator generator(4242);
        Expect_same_run(pool.Take([] {}), Run_directly(Mm1(500), generator));
    }
}

TEST(RunPool, AFailedRunCarriesItsErrorAndTheOthersGoOn)
{
    Run_pool pool(2, 1);
    Q_params too_many = Mm1(1e16);  // beyond the customer limit: refused as the run starts
    Q_params too_large = Mm1(100);
    too_large.s = max_servers + 1;
    const Q_params runs[] = {Mm1(200), too_many, too_large, Mm1(200)};
    for (std::uint64_t index = 0; index < 4; ++index) pool.Queue(runs[index], index);
    EXPECT_FALSE(pool.Take([] {}).error);
    EXPECT_THROW(std::rethrow_exception(pool.Take([] {}).error), Calc_error);
    try {
        std::rethrow_exception(pool.Take([] {}).error);
        ADD_FAILURE() << "no error";
    } catch (const Fatal_error& e) {
        EXPECT_STREQ(e.what(), memory_error_text);
    }
    EXPECT_FALSE(pool.Take([] {}).error);
}

// Runs that would take minutes each: a stop ends the wait, and the pool's end
// ends the runs under way at their next poll, so its threads are joined at once.
TEST(RunPool, StopEndsTheWaitAndClosingEndsTheRunsUnderWay)
{
    const auto started = std::chrono::steady_clock::now();
    {
        Run_pool pool(2, 5);
        for (std::uint64_t index = 0; index < 6; ++index) pool.Queue(Mm1(1e9), index);
        int asked = 0;
        EXPECT_THROW(pool.Take([] {}, [&asked] { return ++asked == 3; }), Run_stopped);
        EXPECT_EQ(asked, 3);
        EXPECT_EQ(pool.Waiting(), 6);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));  // not minutes
}

// However short the runs, and so the waits for them, stop is asked within
// milliseconds: here the first time it is asked ends a sweep of seconds.
TEST(RunPool, StopIsAskedAlsoWhenEveryWaitIsShort)
{
    Run_pool pool(2, 9);
    const int runs = 100000;  // T = 100: a few microseconds each
    bool asked = false;
    int taken = 0;
    int queued = 0;
    EXPECT_THROW(
        for (; taken < runs; ++taken) {
            for (; queued < runs && pool.Waiting() < 12; ++queued) pool.Queue(Mm1(100), static_cast<std::uint64_t>(queued));
            pool.Take([] {}, [&asked] { return asked = true; });
        },
        Run_stopped);
    EXPECT_TRUE(asked);
    EXPECT_LT(taken, runs);
}

// A stop request (Esc, an interrupt) is seen by the runs, those the taker
// makes itself included: each ends with Run_stopped.
TEST(RunPool, StopRequestEndsEveryRun)
{
    Clear_stop_request();
    Run_pool pool(1, 5);
    for (std::uint64_t index = 0; index < 4; ++index) pool.Queue(Mm1(1e9), index);
    Request_stop();
    for (int run = 0; run < 4; ++run) EXPECT_THROW(std::rethrow_exception(pool.Take([] {}).error), Run_stopped);
    Clear_stop_request();
}

}  // namespace
