// A counter-based generator, Philox4x32-10: the numbers of one run depend only
// on the seed and the run's index, so runs can be made in any order, anywhere.
#pragma once
#include <Random123/philox.h>

#include <cmath>
#include <cstdint>

class Philox_generator {
public:
    // The key is the seed; the counter's upper half is the run index and its
    // lower half counts the blocks of four words drawn so far, from 0.
    Philox_generator(std::uint64_t seed, std::uint64_t run_index)
        : key{{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)}},
          counter{{0, 0, static_cast<std::uint32_t>(run_index), static_cast<std::uint32_t>(run_index >> 32)}}
    {
    }

    // 53 random bits as x / 2^53 with x = 1 ... 2^53 - 1: never 0, never 1.
    // Two words of a block make one draw; x = 0 is drawn again.
    double Uniform()
    {
        for (;;) {
            if (next_word == 4) Next_block();
            const std::uint64_t high = block[next_word];
            const std::uint64_t low = block[next_word + 1];
            next_word += 2;
            const std::uint64_t x = ((high << 32) | low) >> 11;
            if (x != 0) return static_cast<double>(x) * 0x1p-53;
        }
    }

    // -mean ln u for one uniform u.
    double Exponential(double mean) { return -mean * std::log(Uniform()); }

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

    // Philox4x32-10 of one counter under one key.
    using Block = r123::Philox4x32::ctr_type;
    using Key = r123::Philox4x32::key_type;
    static Block Philox(Block counter, Key key) { return r123::Philox4x32()(counter, key); }

private:
    static constexpr double ln2 = 0.693147180559945309417232121458176568;

    void Next_block()
    {
        block = Philox(counter, key);
        if (++counter[0] == 0) ++counter[1];
        next_word = 0;
    }

    Key key;
    Block counter;
    Block block{};
    int next_word = 4;  // next unused word of block; 4 = none left
};
