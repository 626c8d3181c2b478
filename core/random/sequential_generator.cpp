#include "random/sequential_generator.h"

Uniform_table::Uniform_table()
{
    const long double c = 1.0L / 32767.0L;
    for (int m = 0; m < 32768; ++m) {
        const long double x = m * c;
        value[m] = static_cast<double>(x);
        log[m] = m > 0 ? std::log(value[m]) : 0.0;
    }
}

// Built before main; nothing draws during static initialisation.
const Uniform_table uniform_table;
