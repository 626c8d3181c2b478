// The busy servers of a run by departure time, for finding the next departure
// without a scan of every server.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

struct Departure_key {
    double time;  // end of the service in progress
    int server;   // server index, 0 ... s - 1
};

// A binary heap of departures: earliest first, the highest server index first
// among equal times, which is the order a scan of the servers by index gives.
// Keys are distinct (one per busy server), so the earliest is the same
// whatever order they were pushed in.
class Departure_queue {
public:
    void Reserve(std::size_t servers) { keys.reserve(servers); }
    bool Empty() const { return keys.empty(); }
    const Departure_key& Earliest() const { return keys.front(); }  // not on an empty queue
    void Push(Departure_key key)
    {
        keys.push_back(key);
        std::push_heap(keys.begin(), keys.end(), Later());
    }
    void Pop_earliest()
    {
        std::pop_heap(keys.begin(), keys.end(), Later());
        keys.pop_back();
    }
    // Pop_earliest, then Push(key), in one pass down the heap: the step of a
    // server that takes its next customer as the last one leaves.
    void Replace_earliest(Departure_key key);

private:
    struct Later {  // an object rather than a function, so the heap's steps inline it
        bool operator()(const Departure_key& x, const Departure_key& y) const
        {
            return x.time > y.time || (x.time == y.time && x.server < y.server);
        }
    };
    std::vector<Departure_key> keys;  // a heap under Later: keys.front() is the earliest
};

// std::push_heap and std::pop_heap have no such step: the new key sinks from
// the top, each time past the earlier of two children, as pop_heap's would.
inline void Departure_queue::Replace_earliest(Departure_key key)
{
    const Later later;
    const std::size_t n = keys.size();
    std::size_t hole = 0;
    for (std::size_t child = 1; child < n; child = 2 * hole + 1) {
        if (child + 1 < n && later(keys[child], keys[child + 1])) ++child;
        if (!later(key, keys[child])) break;
        keys[hole] = keys[child];
        hole = child;
    }
    keys[hole] = key;
}
