#include "random/sequential_generator.h"

// Constant data: ready before anything runs, and the same in every build.
const Uniform_table uniform_table =
#include "random/uniform_table.inc"
    ;
