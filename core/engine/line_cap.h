// How much memory the runs of the process may take, all together.
#pragma once
#include <cstddef>
#include <string>
#include <utility>

// An overloaded run's line grows without end, and a model of millions of
// servers needs arrays and a results table of millions of rows. What every
// run in flight holds is counted against one cap for the whole process; past
// it the run ends as a failed allocation does, long before the machine runs
// out of memory, however many runs are made side by side.
inline constexpr std::size_t default_line_cap_mb = 1024;
inline constexpr std::size_t largest_line_cap_mb = 1048576;  // 1 TiB: more than 2^31 customers can take
inline const char* const line_cap_variable = "TAVREL_MAX_LINE_MB";

struct Line_cap_reading {
    std::size_t bytes;  // the cap; the default when the text is refused
    bool ok;            // false: the text is not a cap (message in Line_cap_refusal)
};

// The value of TAVREL_MAX_LINE_MB: null or empty leaves the default; otherwise
// decimal digits only, a whole number of MiB from 1 to largest_line_cap_mb.
Line_cap_reading Read_line_cap(const char* text);

// Says what Read_line_cap takes, in one line.
std::string Line_cap_refusal();

// The process's cap: TAVREL_MAX_LINE_MB as read at the first call (the
// default where it is refused), unless Set_line_cap_bytes said otherwise (0
// there: read the variable again). Safe from several threads.
std::size_t Line_cap_bytes();
void Set_line_cap_bytes(std::size_t bytes);

// A share of the process's cap, held by what it counts (a customer list, a
// model's per-server arrays, the results of a run) and given back when it
// goes. Safe from several threads; one reservation belongs to one thread at a time.
class Memory_reservation {
public:
    Memory_reservation() = default;
    ~Memory_reservation() { Release(); }
    Memory_reservation(Memory_reservation&& other) noexcept : bytes(std::exchange(other.bytes, 0)) {}
    Memory_reservation& operator=(Memory_reservation&& other) noexcept
    {
        if (this != &other) {
            Release();
            bytes = std::exchange(other.bytes, 0);
        }
        return *this;
    }

    // Adds count bytes to this share; false, adding nothing, when all the
    // shares of the process would pass the cap.
    bool Add(std::size_t count);
    void Release();  // gives the whole share back
    std::size_t Bytes() const { return bytes; }

private:
    std::size_t bytes = 0;
};

// What all the shares of the process hold now.
std::size_t Memory_reserved();
