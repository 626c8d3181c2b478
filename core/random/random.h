// The one process-wide 15-bit generator: the window's, seeded once at start.
#pragma once
#include "random/sequential_generator.h"

#include <cstdint>

// The generator a model draws from unless it is given another.
Sequential_generator& Process_generator();

// Sets the state to seed and advances once, so the first value a caller sees
// is the second of the sequence that starts from seed.
void Rand_seed(std::uint32_t seed);

// state = state * 22695477 + 1 (mod 2^32); returns bits 16 ... 30 of the new state.
int Rand15();

// m / 32767 for m = 1 ... 32766, equally likely; 0 and 32767 are drawn again.
// The product m * (1/32767) is formed in extended precision, then rounded to double.
double Uniform();

// The same draw as Uniform, returned as its index m (1 ... 32766).
int Uniform_index();

// Uniform's value for index m, and its natural logarithm; bit for bit what
// Uniform() and std::log(Uniform()) give for that m.
inline double Uniform_value(int m) { return uniform_table.value[m]; }
inline double Uniform_log(int m) { return uniform_table.log[m]; }
