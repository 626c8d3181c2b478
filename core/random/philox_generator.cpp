#include "random/philox_generator.h"

#include <cmath>

void Philox_generator::Fill()
{
    count = 0;
    next = 0;
    while (count == 0) {
        const bool zero = Philox_uniforms(stream, block, value);
        block += philox_blocks_per_fill;
        count = philox_uniforms_per_fill;
        if (zero) {
            // Once in 2^53 draws: a 0 is not a uniform, so it is drawn again,
            // which here is the next value.
            count = 0;
            for (int n = 0; n < philox_uniforms_per_fill; ++n)
                if (value[n] != 0.0) value[count++] = value[n];
        }
    }
    logs_ready = false;
}

void Philox_generator::Fill_logs()
{
    for (int n = 0; n < count; ++n) log_value[n] = std::log(value[n]);
    logs_ready = true;
}
