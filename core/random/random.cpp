/*
 * Keeps one Sequential_generator for the process; the free functions and users of
 * Process_generator() all advance its single sequence.
 */
#include "random/random.h"

namespace {

Sequential_generator process_generator;

}  // namespace

Sequential_generator& Process_generator() { return process_generator; }

void Rand_seed(std::uint32_t seed) { process_generator.Seed(seed); }

int Rand15() { return process_generator.Rand15(); }

int Uniform_index() { return process_generator.Uniform_index(); }

double Uniform() { return process_generator.Uniform(); }
