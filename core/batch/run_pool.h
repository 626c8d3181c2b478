// Runs made on worker threads, each with a generator of its own, and handed
// back in the order they were queued: a batch's runs on independent streams,
// the Python package's runs and sweeps.
#pragma once
#include "engine/q_base.h"
#include "engine/result_table.h"
#include "batch/streams.h"

#include <atomic>
#include <chrono>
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

// Makes run run_index of params into outcome, instead of the run pool: the
// browser edition hands a batch runs made by other Workers. A run's errors
// go into outcome.error, as the pool's own runs do.
using Run_maker = std::function<void(const Q_params& params, std::uint64_t run_index, Run_outcome& outcome)>;

// One run as a pool makes it: on the Philox stream of (seed, run_index) or,
// sequential, on the 15-bit generator seeded with seed. Errors go into
// outcome.error.
void Make_run(const Q_params& params, std::uint64_t seed, Streams streams, std::uint64_t run_index, Run_outcome& outcome);

class Run_pool {
public:
    // Starts threads worker threads. With none, Take makes every run on the
    // calling thread. With independent streams a run draws from the Philox
    // stream of (seed, its run index); with sequential ones every run draws
    // from the 15-bit generator seeded with seed, as a single run of
    // tavrel-sim does.
    // A maker given makes every run in the pool's place (threads must be 0).
    Run_pool(int threads, std::uint64_t seed, Streams streams = Streams::independent, Run_maker maker = {});
    // Drops the runs not yet started and ends those in progress at their
    // next stop poll.
    ~Run_pool();
    Run_pool(const Run_pool&) = delete;
    Run_pool& operator=(const Run_pool&) = delete;

    // Queues a run of params on the stream of run_index.
    void Queue(const Q_params& params, std::uint64_t run_index);

    // Runs queued and not yet taken back.
    int Waiting() const { return static_cast<int>(runs.size()); }

    // Waits for the oldest run not yet taken back and returns what it left;
    // without threads it makes the run itself. finished is called on this
    // thread once for every run that finished, in the order they finished.
    // While the threads have queued runs to start, this thread is left asleep
    // and the runs done meanwhile are reported and taken in one go: it is
    // woken once in many runs, not for each.
    Run_outcome Take(const std::function<void()>& finished);

    // The same, asking stop every few milliseconds (by the clock, over
    // successive Takes, whether they wait or not); throws Run_stopped once
    // stop says yes. For a caller that must answer what reaches it alone,
    // such as Python's signals.
    Run_outcome Take(const std::function<void()>& finished, const std::function<bool()>& stop);

private:
    struct Slot {
        Q_params params;
        std::uint64_t run_index;
        bool done = false;
        Run_outcome outcome;
    };

    Run_outcome Take(const std::function<void()>& finished, const std::function<bool()>* stop);
    void Work();
    void Make_next(std::unique_lock<std::mutex>& lock);
    void Make(const Q_params& params, std::uint64_t run_index, Run_outcome& outcome) const;
    void Report(std::unique_lock<std::mutex>& lock, const std::function<void()>& finished);

    const std::uint64_t seed;
    const Streams streams;
    const Run_maker maker;
    std::mutex mutex;
    std::condition_variable work_ready;  // a run was queued, or the pool is closing
    std::condition_variable run_done;    // the oldest run is done, and the threads are about to need more
    std::deque<Slot> runs;               // oldest first; only this deque's owner pops
    std::size_t next_start = 0;          // slot index of the next run to start
    int finished_unreported = 0;
    bool taker_waiting = false;
    std::chrono::steady_clock::time_point next_ask;  // when a Take asks its stop function next (the taker's own)
    std::atomic<bool> closing{false};  // set under the mutex; read also by the runs' stop polls
    std::vector<std::thread> workers;
};
