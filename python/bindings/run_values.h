// A run of the engine as the Python package sees it: raw values by name.
#pragma once
#include "engine/run_measures.h"
#include "batch/run_pool.h"

#include <string>
#include <vector>

struct Run_result {
    Run_measures measures;  // measured is false when nobody was admitted in the measuring window
    std::string message;    // what the window would have shown, if anything
    Memory_reservation memory;  // the run's results' share of the process's memory cap, while they are turned into Python's
};

// What a run made by a pool left, as the package gives it: its last message
// (a run shows one at most). Throws the error that ended the run, if any.
Run_result Result_of(Run_outcome&& outcome);

// The names of a run's values for runs of up to `servers` servers, in the
// order of the results table's rows: arrivals, rho, P0_percent, PB_percent,
// all_busy_percent, busy_percent_1 ..., Lq, Lq_max, L, L_max, Wq, Wq_max, W,
// W_max; and of those that theory may give a value for.
std::vector<std::string> Measure_names(int servers);
std::vector<std::string> Theory_names();
