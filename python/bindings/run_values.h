// One run of the engine as the Python package sees it: raw values by name.
#pragma once
#include "keyword_settings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Which generator a run draws from, keyed how.
struct Run_stream {
    bool independent;    // Philox keyed by (seed, index); else the 15-bit generator seeded with seed
    std::uint64_t seed;  // below 2^32 for the 15-bit generator
    std::uint64_t index; // the run's index in its sweep (0 for a single run)
};

// Measured values with one value per run, in column order; `arrivals` and the
// per-server busy shares come apart.
inline constexpr std::array<const char*, 12> measure_names = {
    "rho", "P0_percent", "PB_percent", "all_busy_percent", "Lq", "Lq_max", "L", "L_max", "Wq", "Wq_max", "W", "W_max",
};
// The measures queueing theory may give a value for.
inline constexpr std::array<const char*, 7> theory_names = {
    "P0_percent", "PB_percent", "all_busy_percent", "Lq", "L", "Wq", "W",
};

struct Run_result {
    bool admitted = false;  // false: nobody was admitted before T, nothing was measured
    long long arrivals = 0;
    std::array<std::optional<double>, measure_names.size()> measured;
    std::vector<std::optional<double>> busy_percent;  // per server, 1 ... s
    std::array<std::optional<double>, theory_names.size()> theory;
    std::string message;  // what the window would have shown, if anything
};

// Builds, runs and releases one model. Throws what the engine throws
// (Calc_error, Fatal_error).
Run_result Run_one(const Run_settings& settings, const Run_stream& stream);
