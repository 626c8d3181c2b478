// A counter-based generator, Philox4x32-10: the numbers of one run depend only
// on the seed and the run's index, so runs can be made in any order, anywhere.
#pragma once
#include "base/stop_request.h"
#include "random/philox_uniforms.h"

#include <cmath>
#include <cstdint>

class Philox_generator {
public:
    // The key is the seed; the counter's upper half is the run index and its
    // lower half counts the blocks of four words drawn so far, from 0.
    Philox_generator(std::uint64_t seed, std::uint64_t run_index)
        : stream{{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)},
                 {static_cast<std::uint32_t>(run_index), static_cast<std::uint32_t>(run_index >> 32)}}
    {
    }

    // 53 random bits as x / 2^53 with x = 1 ... 2^53 - 1: never 0, never 1.
    // Two words of a block make one draw, the first the high one; x = 0 is
    // drawn again.
    double Uniform()
    {
        if (next == count) Fill();
        return value[next++];
    }

    // -mean ln u for one uniform u.
    double Exponential(double mean)
    {
        if (next == count) Fill();
        if (!logs_ready) Fill_logs();
        return -mean * log_value[next++];
    }

    // -(mean / order) ln(u1 ... u_order). The running product is scaled up by
    // an exact power of two whenever it falls below 2^-960, and the scaling is
    // taken back out of the logarithm, so it never underflows and the time
    // stays finite for any order; without scaling it is the plain product.
    double Erlang(double mean, int order)
    {
        if (order == 1) return Exponential(mean);
        double p = 1.0;
        int scalings = 0;
        for (int n = 0; n < order;) {
            const int end = order - n > uniforms_until_poll ? n + uniforms_until_poll : order;
            uniforms_until_poll -= end - n;
            for (; n < end; ++n) {
                p = Uniform() * p;
                if (p < 0x1p-960) {
                    p *= 0x1p960;
                    ++scalings;
                }
            }
            if (uniforms_until_poll == 0) Poll_between_uniforms();
        }
        return -(mean / order) * (std::log(p) - scalings * (960 * ln2));
    }

private:
    static constexpr double ln2 = 0.693147180559945309417232121458176568;

    // Every stop_poll_uniforms uniforms of the Erlang draws: a stop throws
    // Run_stopped from within the draw.
    void Poll_between_uniforms()
    {
        uniforms_until_poll = stop_poll_uniforms;
        if (Poll_stop()) throw Run_stopped();
    }

    // The uniforms of the next blocks, as many as are made at a time.
    void Fill();
    // The logarithms of all of them at once, the first time one is asked
    // for: taken together they overlap one another, where one at a time each
    // would wait for the last.
    void Fill_logs();

    const Philox_stream_key stream;
    std::uint64_t block = 0;  // the next block's number within the run
    double value[philox_uniforms_per_fill] = {};
    double log_value[philox_uniforms_per_fill] = {};
    int count = 0;  // uniforms in value
    int next = 0;   // the next one not yet drawn
    bool logs_ready = false;
    int uniforms_until_poll = stop_poll_uniforms;  // of Erlang draws, before the next stop poll
};
