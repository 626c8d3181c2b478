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
        const Departure_key last = keys.back();
        keys.pop_back();
        if (!keys.empty()) Sink_from_top(last);
    }
    // Pop_earliest, then Push(key), in one pass down the heap: the step of a
    // server that takes its next customer as the last one leaves.
    void Replace_earliest(Departure_key key) { Sink_from_top(key); }

private:
    struct Later {  // an object rather than a function, so the heap's steps inline it
        bool operator()(const Departure_key& x, const Departure_key& y) const
        {
            // Without && and ||: a heap step then chooses its child without a
            // branch, and which child is the earlier one is a coin toss that
            // a branch would mispredict every other time.
            return (x.time > y.time) | ((x.time == y.time) & (x.server < y.server));
        }
    };
    // Puts key where the earliest stands and restores the heap.
    void Sink_from_top(Departure_key key);
    std::vector<Departure_key> keys;  // a heap under Later: keys.front() is the earliest
};

// The hole left at the top goes down past the earlier child all the way to a
// leaf, and key then rises from there to its place: a new departure is
// mostly among the latest, so it rarely rises far, and the way down needs
// one comparison a level instead of two. The result is a heap of the same
// keys, and the keys are distinct, so the earliest is the same as any other
// heap's.
inline void Departure_queue::Sink_from_top(Departure_key key)
{
    const Later later;
    const std::size_t n = keys.size();
    std::size_t hole = 0;
    for (std::size_t child = 1; child < n; child = 2 * hole + 1) {
        if (child + 1 < n) child += later(keys[child], keys[child + 1]);
        keys[hole] = keys[child];
        hole = child;
    }
    while (hole > 0) {
        const std::size_t parent = (hole - 1) / 2;
        if (!later(keys[parent], key)) break;
        keys[hole] = keys[parent];
        hole = parent;
    }
    keys[hole] = key;
}
