// Runs of a batch made on worker threads, each on its own Philox stream, and
// handed back in the order they were queued.
#pragma once
#include "exp.h"
#include "result_table.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What one run left behind.
struct Run_outcome {
    bool filled = false;                // Statistics wrote table: somebody was admitted (in the warm-up's window)
    Result_table table;                 // the run's own table
    Run_measures measures;              // what Statistics measured, as numbers
    std::vector<std::string> messages;  // what it showed, in order
    std::exception_ptr error;           // what ended it early, if anything
};

class Run_pool {
public:
    // jobs threads (at least 1), drawing from the streams of seed.
    Run_pool(int jobs, std::uint64_t seed);
    // Drops the runs not yet started and ends those in progress at their
    // next stop poll.
    ~Run_pool();
    Run_pool(const Run_pool&) = delete;
    Run_pool& operator=(const Run_pool&) = delete;

    // Queues a run of params on the stream of run_index.
    void Queue(const Q_params& params, std::uint64_t run_index);

    // Runs queued and not yet taken back.
    int Waiting() const { return static_cast<int>(runs.size()); }

    // Waits for the oldest run not yet taken back and returns what it left.
    // finished is called once for every run that finishes meanwhile, on
    // this thread, in the order they finish.
    Run_outcome Take(const std::function<void()>& finished);

private:
    struct Slot {
        Q_params params;
        std::uint64_t run_index;
        bool done = false;
        Run_outcome outcome;
    };

    void Work();
    static void Make(const Q_params& params, std::uint64_t seed, std::uint64_t run_index, Run_outcome& outcome);

    const std::uint64_t seed;
    std::mutex mutex;
    std::condition_variable work_ready;  // a run was queued, or the pool is closing
    std::condition_variable run_done;    // a run finished
    std::deque<Slot> runs;               // oldest first; only this deque's owner pops
    std::size_t next_start = 0;          // slot index of the next run to start
    int finished_unreported = 0;
    std::atomic<bool> closing{false};  // set under the mutex; read also by the runs' stop polls
    std::vector<std::thread> workers;
};
