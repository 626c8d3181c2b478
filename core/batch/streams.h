// How the runs of a batch or of a single run draw their random numbers.
#pragma once
#include <cstdint>

enum class Streams {
    sequential,   // the one process-wide generator: each run continues the sequence of the run before
    independent,  // each run its own Philox stream, keyed by the seed and the run's index
};

struct Stream_settings {
    Streams streams = Streams::sequential;
    std::uint64_t seed = 0;  // the Philox key (independent streams)
    int jobs = 1;            // threads a batch's runs are made on (independent streams)
};

// The index of a batch's run: its combination's place among all combinations
// the sweep walks (those skipped as invalid included), times the trial count,
// plus the trial. A run's stream so depends on where it stands in the sweep,
// never on which runs were made before it or how many trials others took.
inline std::uint64_t Run_index(std::uint64_t combination, int trials_max, int trial)
{
    return combination * static_cast<std::uint64_t>(trials_max) + static_cast<std::uint64_t>(trial);
}
