// Indices of a sweep's runs handed to worker threads.
#pragma once
#include <functional>

// Calls job(index) once for every index in [first, last), on `workers` threads
// taking the next index as they become free. The calling thread waits and
// asks `interrupted` every few milliseconds; once it says yes, no thread
// starts another index, a model running in a job is ended at its next stop
// poll (stop_request.h), and Run_indices returns false after every thread
// has ended. When a job throws, the threads stop the same way and the error
// of the lowest such index is rethrown, unless the calling thread was
// interrupted.
bool Run_indices(long long first, long long last, int workers, const std::function<void(long long)>& job,
                 const std::function<bool()>& interrupted);
