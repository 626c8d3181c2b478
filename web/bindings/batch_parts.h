// A batch on independent streams made by several Workers: each makes the
// runs of its share of the run indices and passes them on as bytes; one
// instance then writes the batch from them, as if it had made them itself.
#pragma once
#include "batch/run_pool.h"

#include <cstdint>
#include <map>
#include <string>

// Appends run run_index's outcome to part.
void Append_run(std::string& part, std::uint64_t run_index, const Run_outcome& outcome);

// Adds the runs of part to runs, by run index. Throws std::invalid_argument
// for bytes that are not a part.
void Read_part(const std::string& part, std::map<std::uint64_t, Run_outcome>& runs);
