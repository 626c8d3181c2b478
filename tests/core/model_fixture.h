// A model driven event by event: the test places each arrival itself.
#pragma once
#include "engine/customer_list.h"
#include "engine/q_base.h"
#include "engine/result_table.h"
#include "test_doubles.h"

#include <gtest/gtest.h>

struct Model_fixture : ::testing::Test {
    Result_table table;
    Recording_sink messages;
    Customer_list list;

    void Arrive(Q_base& q, double at)
    {
        q.t_next_arr = at;
        ASSERT_EQ(q.Next_event(), 0);
        q.Arrival(list);
    }
};
