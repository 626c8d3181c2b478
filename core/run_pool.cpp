#include "run_pool.h"

#include "errors.h"
#include "message_sink.h"
#include "philox_generator.h"
#include "stop_request.h"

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

}  // namespace

Run_pool::Run_pool(int jobs, std::uint64_t seed) : seed(seed)
{
    if (jobs < 1) jobs = 1;
    workers.reserve(static_cast<std::size_t>(jobs));
    try {
        for (int n = 0; n < jobs; ++n) workers.emplace_back([this] { Work(); });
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
    work_ready.notify_one();
}

Run_outcome Run_pool::Take(const std::function<void()>& finished)
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        run_done.wait(lock, [this] { return finished_unreported > 0 || runs.front().done; });
        // Reported without the lock, so a slow progress display never holds a worker up.
        const int count = finished_unreported;
        finished_unreported = 0;
        if (count > 0) {
            lock.unlock();
            for (int n = 0; n < count; ++n) finished();
            lock.lock();
        }
        if (runs.front().done) break;
    }
    Run_outcome outcome = std::move(runs.front().outcome);
    runs.pop_front();
    --next_start;
    return outcome;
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
        // The deque may grow while the run is made, but only the owner pops,
        // and not this slot before it is done: the reference stays valid.
        Slot& slot = runs[next_start++];
        const Q_params params = slot.params;
        const std::uint64_t run_index = slot.run_index;
        Run_outcome outcome;
        lock.unlock();
        Make(params, seed, run_index, outcome);
        lock.lock();
        slot.outcome = std::move(outcome);
        slot.done = true;
        ++finished_unreported;
        run_done.notify_one();
    }
}

void Run_pool::Make(const Q_params& params, std::uint64_t seed, std::uint64_t run_index, Run_outcome& outcome)
{
    try {
        Philox_generator generator(seed, run_index);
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
