// A request to stop the run or batch in progress: Esc in the window, an interrupt in tavrel-sim.
#pragma once
#include "base/errors.h"

#include <atomic>
#include <functional>

// One process-wide flag. Setting it is a single lock-free store, so a signal
// handler or any thread may call Request_stop. A running Q_base polls it every
// stop_poll_events events, its generator within long Erlang draws
// (stop_poll_uniforms), and a batch before each run (Poll_stop); whoever
// starts a run or a batch clears it first.
inline std::atomic<bool> stop_flag{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the stop flag");

inline void Request_stop() { stop_flag.store(true, std::memory_order_relaxed); }
inline void Clear_stop_request() { stop_flag.store(false, std::memory_order_relaxed); }
inline bool Stop_requested() { return stop_flag.load(std::memory_order_relaxed); }

// Called, when set, by this thread's polls before they read the flag: a
// window that runs the simulation on its own thread takes its Esc key there.
// Threads of a parallel batch have none.
inline thread_local const std::function<void()>* stop_poll_hook = nullptr;

// The poll of a running Q_base and of a batch between runs.
inline bool Poll_stop()
{
    if (stop_poll_hook) (*stop_poll_hook)();
    return Stop_requested();
}

// Sets this thread's stop_poll_hook while it lives; hook must outlive it.
class Stop_poll_scope {
public:
    explicit Stop_poll_scope(const std::function<void()>& hook) : previous(stop_poll_hook) { stop_poll_hook = &hook; }
    ~Stop_poll_scope() { stop_poll_hook = previous; }
    Stop_poll_scope(const Stop_poll_scope&) = delete;
    Stop_poll_scope& operator=(const Stop_poll_scope&) = delete;

private:
    const std::function<void()>* previous;
};

// Often enough that a stop answers within milliseconds, seldom enough that
// the poll costs nothing measurable.
inline constexpr int stop_poll_events = 4096;

// An Erlang draw of order r takes r uniforms, and r may pass two thousand
// million: a single event can then take minutes. The generators also poll
// after every this many uniforms of their Erlang draws, counted across draws,
// which stays well under a millisecond whatever the orders. A poll reads no
// number, so every run that is not stopped draws exactly what it would.
inline constexpr int stop_poll_uniforms = 1 << 16;

// A run or a batch ended by a stop request. A batch has closed its file with
// the whole lines of runs_made runs; a single run was stopped with runs_made -1,
// its results not taken.
class Run_stopped : public Error {
public:
    explicit Run_stopped(int runs_made = -1) : Error("中断しました"), runs_made(runs_made) {}
    int runs_made;
};
