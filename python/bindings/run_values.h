// One run of the engine as the Python package sees it: raw values by name.
#pragma once
#include "keyword_settings.h"
#include "run_measures.h"

#include <cstdint>
#include <string>
#include <vector>

// Which generator a run draws from, keyed how.
struct Run_stream {
    bool independent;     // Philox keyed by (seed, index); else the 15-bit generator seeded with seed
    std::uint64_t seed;   // below 2^32 for the 15-bit generator
    std::uint64_t index;  // the run's index in its sweep (0 for a single run)
};

struct Run_result {
    Run_measures measures;  // measured is false when nobody was admitted in the measuring window
    std::string message;    // what the window would have shown, if anything
};

// Builds, runs and releases one model with a generator of its own, so runs
// may go on on several threads at once. Throws what the engine throws
// (Calc_error, Fatal_error).
Run_result Run_one(const Run_settings& settings, const Run_stream& stream);

// The names of a run's values for runs of up to `servers` servers, in the
// order of the results table's rows: arrivals, rho, P0_percent, PB_percent,
// all_busy_percent, busy_percent_1 ..., Lq, Lq_max, L, L_max, Wq, Wq_max, W,
// W_max; and of those that theory may give a value for.
std::vector<std::string> Measure_names(int servers);
std::vector<std::string> Theory_names();
