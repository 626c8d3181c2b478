// A counter-based generator, Philox4x32-10: the numbers of one run depend only
// on the seed and the run's index, so runs can be made in any order, anywhere.
#pragma once
#include <cmath>
#include <cstdint>

class Philox_generator {
public:
    // Blocks computed side by side at a time.
    static constexpr int lanes = 4;

    // The key is the seed; the counter's upper half is the run index and its
    // lower half counts the blocks of four words drawn so far, from 0.
    Philox_generator(std::uint64_t seed, std::uint64_t run_index)
        : key{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)},
          run{static_cast<std::uint32_t>(run_index), static_cast<std::uint32_t>(run_index >> 32)}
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
        for (int n = 0; n < order; ++n) {
            p = Uniform() * p;
            if (p < 0x1p-960) {
                p *= 0x1p960;
                ++scalings;
            }
        }
        return -(mean / order) * (std::log(p) - scalings * (960 * ln2));
    }

    // Philox4x32-10 under key of the lanes counters that follow counter,
    // counter itself first, counting in the lower 64 bits (words 0 and 1) of
    // the 128-bit counter: out[4 l + w] is word w of block l.
    static void Philox(const std::uint32_t counter[4], const std::uint32_t key[2], std::uint32_t out[lanes * 4]);

private:
    static constexpr double ln2 = 0.693147180559945309417232121458176568;

    // The uniforms of the next lanes blocks.
    void Fill();
    // The logarithms of all of them at once, the first time one is asked
    // for: taken together they overlap one another, where one at a time each
    // would wait for the last.
    void Fill_logs();

    const std::uint32_t key[2];
    const std::uint32_t run[2];
    std::uint64_t block = 0;  // the next block's number within the run
    double value[lanes * 2] = {};
    double log_value[lanes * 2] = {};
    int count = 0;  // uniforms in value
    int next = 0;   // the next one not yet drawn
    bool logs_ready = false;
};
