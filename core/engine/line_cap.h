// How much memory the customers of one run may take.
#pragma once
#include <cstddef>
#include <string>

// An overloaded run's line grows without end. Past this much the run ends as
// a failed allocation does, long before the machine runs out of memory.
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

// The cap a new customer list takes: TAVREL_MAX_LINE_MB as read at the first
// call (the default where it is refused), unless Set_line_cap_bytes said
// otherwise (0 there: read the variable again). Safe from several threads.
std::size_t Line_cap_bytes();
void Set_line_cap_bytes(std::size_t bytes);
