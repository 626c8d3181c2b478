#include "theory.h"

// Placeholder until the formulas land.
Theory_values Theory(const Theory_inputs&) { return {}; }
