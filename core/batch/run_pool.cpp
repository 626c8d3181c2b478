#include "batch/run_pool.h"

#include "base/errors.h"
#include "base/message_sink.h"
#include "random/philox_generator.h"
#include "random/sequential_generator.h"
#include "base/stop_request.h"

#include <chrono>
#include <memory>
#include <new>

namespace {

class Keeping_sink : public Message_sink {
public:
    explicit Keeping_sink(std::vector<std::string>& messages) : messages(messages) {}
    void Show_message(const std::string& text) override { messages.push_back(text); }

private:
    std::vector<std::string>& messages;
};

// How long a Take with a stop function waits before asking it again.
constexpr std::chrono::milliseconds stop_interval(20);

}  // namespace

Run_pool::Run_pool(int threads, std::uint64_t seed, Streams streams, Run_maker maker)
    : seed(seed), streams(streams), maker(std::move(maker)), next_ask(std::chrono::steady_clock::now() + stop_interval)
{
    if (threads < 0) threads = 0;
    workers.reserve(static_cast<std::size_t>(threads));
    try {
        for (int n = 0; n < threads; ++n) workers.emplace_back([this] { Work(); });
    } catch (...) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            closing = true;
        }
        work_ready.notify_all();
        for (std::thread& worker : workers) worker.join();
        throw;
    }
}

Run_pool::~Run_pool()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        closing = true;
    }
    work_ready.notify_all();
    for (std::thread& worker : workers) worker.join();
}

void Run_pool::Queue(const Q_params& params, std::uint64_t run_index)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        runs.push_back(Slot{params, run_index, false, {}});
    }
    // Without a waiting thread this is a read of the condition's state, no system call.
    work_ready.notify_one();
}

Run_outcome Run_pool::Take(const std::function<void()>& finished) { return Take(finished, nullptr); }

Run_outcome Run_pool::Take(const std::function<void()>& finished, const std::function<bool()>& stop)
{
    return Take(finished, &stop);
}

Run_outcome Run_pool::Take(const std::function<void()>& finished, const std::function<bool()>* stop)
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        // Asked by the clock, whether this Take waits or not: in a long sweep
        // of short runs the waits may all be short, or there may be none.
        if (stop && std::chrono::steady_clock::now() >= next_ask) {
            lock.unlock();
            const bool stopping = (*stop)();
            lock.lock();
            if (stopping) throw Run_stopped();
            next_ask = std::chrono::steady_clock::now() + stop_interval;
        }
        if (runs.front().done) break;
        Report(lock, finished);
        if (runs.front().done) break;
        // Only a pool without threads has this thread make runs. Where both
        // do, this one frees what the others' runs left, and its allocator
        // then hands that memory to its own runs, whose busiest values come to
        // share cache lines with another thread's: each run slows the other.
        if (workers.empty()) {
            Make_next(lock);
            continue;
        }
        taker_waiting = true;
        if (stop) run_done.wait_until(lock, next_ask, [this] { return runs.front().done; });
        else run_done.wait(lock, [this] { return runs.front().done; });
        taker_waiting = false;
    }
    Report(lock, finished);
    Run_outcome outcome = std::move(runs.front().outcome);
    runs.pop_front();
    --next_start;
    return outcome;
}

// Reported without the lock, so a slow progress display never holds a worker up.
void Run_pool::Report(std::unique_lock<std::mutex>& lock, const std::function<void()>& finished)
{
    const int count = finished_unreported;
    if (count == 0) return;
    finished_unreported = 0;
    lock.unlock();
    for (int n = 0; n < count; ++n) finished();
    lock.lock();
}

void Run_pool::Work()
{
    // A run still going when the pool closes (an earlier run failed, the
    // batch was stopped) is of no more use: it ends at its next stop poll.
    const std::function<void()> end_when_closing = [this] {
        if (closing.load(std::memory_order_relaxed)) throw Run_stopped();
    };
    const Stop_poll_scope scope(end_when_closing);
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        work_ready.wait(lock, [this] { return closing || next_start < runs.size(); });
        if (closing) return;
        Make_next(lock);
    }
}

// Makes the oldest run not yet started, with the lock released meanwhile.
void Run_pool::Make_next(std::unique_lock<std::mutex>& lock)
{
    // The deque may grow while the run is made, but only the owner pops,
    // and not this slot before it is done: the reference stays valid.
    Slot& slot = runs[next_start++];
    const Q_params params = slot.params;
    const std::uint64_t run_index = slot.run_index;
    Run_outcome outcome;
    lock.unlock();
    Make(params, run_index, outcome);
    lock.lock();
    slot.outcome = std::move(outcome);
    slot.done = true;
    ++finished_unreported;
    // The taker is woken once the oldest run is done and the threads are
    // about to run out of queued runs: it then takes every run done and
    // queues more in one go. Woken for every run, it would cost the threads
    // a system call each, and on an idle core the wake-up itself.
    if (taker_waiting && runs.front().done && runs.size() - next_start <= workers.size()) run_done.notify_one();
}

void Run_pool::Make(const Q_params& params, std::uint64_t run_index, Run_outcome& outcome) const
{
    if (!maker) return Make_run(params, seed, streams, run_index, outcome);
    try {
        maker(params, run_index, outcome);
    } catch (...) {
        outcome.error = std::current_exception();
    }
}

void Make_run(const Q_params& params, std::uint64_t seed, Streams streams, std::uint64_t run_index, Run_outcome& outcome)
{
    try {
        Philox_generator philox(seed, run_index);
        Sequential_generator sequential(static_cast<std::uint32_t>(seed));
        const Generator generator = streams == Streams::independent ? Generator(philox) : Generator(sequential);
        Keeping_sink messages(outcome.messages);
        std::unique_ptr<Q_base> q;
        try {
            q = std::make_unique<Q_base>(params, generator, outcome.table, messages);
        } catch (const std::bad_alloc&) {
            throw Fatal_error(memory_error_text);
        }
        q->Run(false);
        outcome.filled = q->measures.measured;
        outcome.measures = std::move(q->measures);
    } catch (...) {
        outcome.error = std::current_exception();
    }
}
