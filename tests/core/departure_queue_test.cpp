#include "engine/departure_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The queue against an ordered set, on random steps as a run takes them: a
// server starts (Push), the earliest leaves with nobody waiting (Pop_earliest)
// or takes the next customer at once (Replace_earliest). Times come from a few
// values, so equal times, where the higher server must come first, are common.
TEST(DepartureQueue, GivesTheEarliestAndTheHighestServerOnTies)
{
    for (unsigned seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        const int servers = pick(1, 40);
        Departure_queue queue;
        queue.Reserve(static_cast<std::size_t>(servers));
        std::set<std::pair<double, int>> expected;  // (time, -server): the first is the one to give
        std::vector<int> idle;
        for (int i = 0; i < servers; ++i) idle.push_back(i);
        double now = 0;
        for (int step = 0; step < 2000; ++step) {
            const int what = pick(0, 2);
            if (!idle.empty() && (expected.empty() || what == 0)) {
                const int server = idle[static_cast<std::size_t>(pick(0, static_cast<int>(idle.size()) - 1))];
                idle.erase(std::find(idle.begin(), idle.end(), server));
                const double end = now + pick(0, 3) * 0.5;
                queue.Push({end, server});
                expected.insert({end, -server});
            } else if (!expected.empty()) {
                const int server = -expected.begin()->second;
                now = expected.begin()->first;
                expected.erase(expected.begin());
                if (what == 1) {
                    const double end = now + pick(0, 3) * 0.5;
                    queue.Replace_earliest({end, server});
                    expected.insert({end, -server});
                } else {
                    queue.Pop_earliest();
                    idle.push_back(server);
                }
            }
            ASSERT_EQ(queue.Empty(), expected.empty()) << "step " << step;
            if (expected.empty()) continue;
            ASSERT_EQ(queue.Earliest().time, expected.begin()->first) << "step " << step;
            ASSERT_EQ(queue.Earliest().server, -expected.begin()->second) << "step " << step;
        }
    }
}
