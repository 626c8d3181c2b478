// Standard output that reports a failed write instead of losing it.
#pragma once
#include <string>

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, so that no
// file opened later (the result file) takes its number and receives output
// meant for the terminal. Returns whether standard output was open.
bool Hold_standard_descriptors();

// Writes bytes to descriptor 1 and returns the system's reason when that
// fails, or when standard output was closed (was_open false) and there is
// something to write; empty on success.
std::string Write_standard_output(const std::string& bytes, bool was_open);
