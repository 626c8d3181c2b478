#include "engine/customer_list.h"
#include "base/errors.h"
#include "engine/q_base.h"
#include "engine/line_cap.h"
#include "random/random.h"
#include "test_doubles.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

constexpr std::size_t mib = std::size_t{1} << 20;

void Expect_memory_error(void (*call)(Customer_list&), Customer_list& list)
{
    try {
        call(list);
        ADD_FAILURE() << "no error";
    } catch (const Fatal_error& e) {
        EXPECT_STREQ(e.what(), memory_error_text);
    }
}

}  // namespace

TEST(LineCap, ReadsWholeMebibytesAndRefusesTheRest)
{
    struct Case {
        const char* text;
        std::size_t mb;  // the cap that results
        bool ok;
    };
    const Case cases[] = {
        {nullptr, 1024, true},  {"", 1024, true},        {"1", 1, true},           {"2048", 2048, true},
        {"0001", 1, true},      {"1048576", 1048576, true},
        {"0", 1024, false},     {"-1", 1024, false},     {"+5", 1024, false},      {" 5", 1024, false},
        {"5 ", 1024, false},    {"1.5", 1024, false},    {"1e3", 1024, false},     {"64MB", 1024, false},
        {"abc", 1024, false},   {"1048577", 1024, false}, {"99999999999999999999999", 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(unset)");
        const Line_cap_reading reading = Read_line_cap(c.text);
        EXPECT_EQ(reading.ok, c.ok);
        EXPECT_EQ(reading.bytes, c.mb * mib);
    }
    EXPECT_EQ(Line_cap_refusal(), "TAVREL_MAX_LINE_MB takes a whole number of MiB from 1 to 1048576");
}

TEST(LineCap, AppendPastTheCapIsAnAllocationFailureAndTheListGoesOn)
{
    // Room for one node, or for as many waiting customers.
    constexpr int room = static_cast<int>(Customer_list::node_bytes_each / Customer_list::line_bytes_each);
    Customer_list list(Customer_list::node_bytes_each);
    for (int n = 1; n <= room; ++n) list.Append(new Customer(n, -1, n * 0.5));
    Expect_memory_error([](Customer_list& l) { l.Append(new Customer(room + 1, -1, 99.0)); }, list);
    EXPECT_EQ(list.Search_q(), 1);
    EXPECT_EQ(list.Search(room), room * 0.5);
    EXPECT_THROW(list.Search(room + 1), Fatal_error);  // the refused customer was not kept

    // A customer in service takes a node, which fits once the line is gone.
    Expect_memory_error([](Customer_list& l) { l.Append(new Customer(99, 0, 99.0)); }, list);
    for (int n = 1; n <= room; ++n) list.Del(n);
    EXPECT_EQ(list.Bytes(), 0u);
    list.Append(new Customer(99, 0, 99.0));
    EXPECT_EQ(list.Search(99), 99.0);
}

TEST(LineCap, WaitingCustomersTakeEightBytesEach)
{
    Customer_list list(std::size_t{1} << 30);
    list.Append(new Customer(1, 0, 0.0));
    for (int n = 2; n <= 100001; ++n) list.Append(new Customer(n, -1, n));
    EXPECT_EQ(list.Bytes(), Customer_list::node_bytes_each + 100000 * sizeof(double));
}

// An overloaded run stops at the cap where it would have taken more; the same
// run under a cap it fits in is untouched.
TEST(LineCap, RunPastTheCapEndsAsAnAllocationFailure)
{
    const Q_params overloaded{0, 0, 1, -1, 1.0, 1.0, 0.5, 1.0, 1, 1, 50000};  // the line grows to about 25000
    const auto run = [&overloaded](std::size_t cap, Result_table& table) {
        Set_line_cap_bytes(cap);
        Recording_sink messages;
        Rand_seed(11);
        Q_base q(overloaded, table, messages);
        try {
            q.Run(false);
        } catch (...) {
            Set_line_cap_bytes(0);
            throw;
        }
        Set_line_cap_bytes(0);
    };
    Result_table capped, roomy, unlimited;
    try {
        run(10000 * sizeof(double), capped);
        ADD_FAILURE() << "no error";
    } catch (const Fatal_error& e) {
        EXPECT_STREQ(e.what(), memory_error_text);
    }
    run(mib, roomy);
    run(std::size_t{1} << 40, unlimited);
    for (int row = 0; row < unlimited.Row_count(); ++row) EXPECT_EQ(roomy.Cell(1, row), unlimited.Cell(1, row));
    EXPECT_NE(unlimited.Cell(1, 11), "");  // the longest line is there to compare
}

// The cap is one budget for the process: what another run in flight holds
// (here a reservation standing for it) leaves this run only the rest, for its
// line and for its servers alike.
TEST(LineCap, RunsInFlightShareOneCap)
{
    const Q_params overloaded{0, 0, 1, -1, 1.0, 1.0, 0.5, 1.0, 1, 1, 2000};  // a line of about 1000
    Set_line_cap_bytes(4 * mib);
    const auto run = [](const Q_params& params) {
        Result_table table;
        Recording_sink messages;
        Rand_seed(11);
        Q_base q(params, table, messages);
        q.Run(false);
    };
    EXPECT_NO_THROW(run(overloaded));
    {
        Memory_reservation other_run;
        ASSERT_TRUE(other_run.Add(4 * mib - 4096));
        EXPECT_THROW(run(overloaded), Fatal_error);
        Q_params many_servers = overloaded;
        many_servers.s = 100;  // 100 servers take more than the 4 KiB left
        many_servers.arr_mean = 1.0;
        EXPECT_THROW(run(many_servers), Fatal_error);
    }
    EXPECT_NO_THROW(run(overloaded));  // the other run's share is back
    EXPECT_EQ(Memory_reserved(), 0u);
    Set_line_cap_bytes(0);
}
