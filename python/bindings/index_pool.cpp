#include "index_pool.h"

#include "stop_request.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Thrown by this pool's stop poll into a run under way: not an error of the run.
struct Pool_stopped {};

class Pool {
public:
    Pool(long long first, long long last, const std::function<void(long long)>& job)
        : next(first), last(last), job(job)
    {
    }

    void Work()
    {
        // A model polls every few thousand events; once the pool stops, the
        // poll ends the run under way, so a long run does not hold it up.
        const std::function<void()> poll = [this] {
            if (stop) throw Pool_stopped();
        };
        const Stop_poll_scope scope(poll);
        while (!stop) {
            const long long index = next++;
            if (index >= last) break;
            try {
                job(index);
            } catch (const Pool_stopped&) {
                break;
            } catch (...) {
                Fail(index, std::current_exception());
            }
        }
        const std::lock_guard<std::mutex> lock(mutex);
        ++ended;
        changed.notify_all();
    }

    // Waits until `threads` workers have ended, asking `interrupted` meanwhile.
    bool Wait(size_t threads, const std::function<bool()>& interrupted)
    {
        bool asked_to_stop = false;
        std::unique_lock<std::mutex> lock(mutex);
        while (ended < threads) {
            if (changed.wait_for(lock, std::chrono::milliseconds(20), [&] { return ended == threads; })) break;
            if (asked_to_stop) continue;
            lock.unlock();
            asked_to_stop = interrupted();
            lock.lock();
            if (asked_to_stop) stop = true;
        }
        return !asked_to_stop;
    }

    void Stop() { stop = true; }

    void Rethrow_failure() const
    {
        if (failure) std::rethrow_exception(failure);
    }

private:
    void Fail(long long index, std::exception_ptr error)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!failure || index < failed_index) {
            failure = error;
            failed_index = index;
        }
        stop = true;
    }

    std::atomic<long long> next;
    const long long last;
    const std::function<void(long long)>& job;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable changed;
    size_t ended = 0;
    std::exception_ptr failure;
    long long failed_index = 0;
};

}  // namespace

bool Run_indices(long long first, long long last, int workers, const std::function<void(long long)>& job,
                 const std::function<bool()>& interrupted)
{
    if (last <= first) return true;
    const size_t count = static_cast<size_t>(std::min<long long>(std::max(workers, 1), last - first));
    Pool pool(first, last, job);
    std::vector<std::thread> threads;
    threads.reserve(count);
    bool completed = true;
    try {
        for (size_t i = 0; i < count; ++i) threads.emplace_back([&pool] { pool.Work(); });
        completed = pool.Wait(count, interrupted);
    } catch (...) {
        // A thread that could not be started: the others stop and are joined.
        pool.Stop();
        for (std::thread& thread : threads) thread.join();
        throw;
    }
    for (std::thread& thread : threads) thread.join();
    if (completed) pool.Rethrow_failure();  // an interruption outranks the errors it cut short
    return completed;
}
