/*
 * Runs Idle_servers through a random mix of takes and returns next to a std::set holding the same
 * idle servers, so each take must give the set's smallest member. The sizes include both sides of
 * 64 and 4096, and each run ends with every server taken.
 */
#include "engine/idle_servers.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

// The lowest idle server against an ordered set, across the word boundaries
// of every level: 64, 4096 and beyond.
TEST(IdleServers, GivesTheLowestIdleServer)
{
    for (int servers : {1, 63, 64, 65, 4096, 4097, 300000}) {
        SCOPED_TRACE("servers " + std::to_string(servers));
        std::mt19937 random(static_cast<unsigned>(servers));
        Idle_servers idle(servers);
        std::set<int> expected;
        for (int i = 0; i < servers; ++i) expected.insert(i);
        std::vector<int> busy;
        for (int step = 0; step < 20000; ++step) {
            // With nobody busy the step must take, and with nobody idle it must return, so neither
            // side is asked for a server it lacks.
            const bool take = busy.empty() || (!expected.empty() && random() % 2 == 0);
            if (take) {
                const int server = idle.Take_lowest();
                ASSERT_EQ(server, *expected.begin()) << "step " << step;
                expected.erase(expected.begin());
                busy.push_back(server);
            } else {
                const std::size_t at = random() % busy.size();
                idle.Add(busy[at]);
                expected.insert(busy[at]);
                // The last entry fills the gap, as the order of the busy list does not matter.
                busy[at] = busy.back();
                busy.pop_back();
            }
        }
        // Every server busy, then the highest one back.
        while (!expected.empty()) {
            ASSERT_EQ(idle.Take_lowest(), *expected.begin());
            expected.erase(expected.begin());
        }
        idle.Add(servers - 1);
        EXPECT_EQ(idle.Take_lowest(), servers - 1);
    }
}
