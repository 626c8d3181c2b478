// The 15-bit linear congruential generator as an object, with its uniform draw
// and the exponential and Erlang times built on it.
#pragma once
#include <cmath>
#include <cstdint>

// Every value Uniform can give and its logarithm, by index m = 0 ... 32767:
// m * (1/32767) formed in x87 extended precision, then rounded, and std::log of
// that, as this generator has always drawn them. The table is fixed data
// (uniform_table.inc), not computed at start: extended precision and the C
// library's log differ between processors and libraries (WebAssembly's long
// double has 113 bits), and with the data every build draws the same numbers.
// Only m = 1 ... 32766 are ever drawn.
struct Uniform_table {
    double value[32768];
    double log[32768];
};
extern const Uniform_table uniform_table;

class Sequential_generator {
public:
    Sequential_generator() = default;  // state 0, not yet advanced
    explicit Sequential_generator(std::uint32_t seed) { Seed(seed); }

    // state = seed, then one step whose value is dropped: the first value a
    // caller sees is the second of the sequence that starts from seed.
    void Seed(std::uint32_t seed)
    {
        state = seed;
        Rand15();
    }

    // state = state * 22695477 + 1 (mod 2^32); bits 16 ... 30 of the new state.
    int Rand15()
    {
        state = state * 22695477u + 1u;
        return static_cast<int>((state >> 16) & 32767u);
    }

    // m for the uniform m / 32767, m = 1 ... 32766 equally likely: 0 (a
    // product of 0) and 32767 (which rounds to 1.0) are drawn again.
    int Uniform_index()
    {
        for (;;) {
            const int m = Rand15();
            if (static_cast<unsigned>(m - 1) < 32766u) return m;
        }
    }

    // m * (1/32767), the product formed in extended precision, then rounded.
    double Uniform() { return uniform_table.value[Uniform_index()]; }

    // -mean ln u for one uniform u.
    double Exponential(double mean) { return -mean * uniform_table.log[Uniform_index()]; }

    // -(mean / order) ln(u1 ... u_order), the product held as a double after
    // each factor. Where it underflows to 0 the logarithms of the same uniforms
    // are summed instead, so the time stays finite.
    double Erlang(double mean, int order)
    {
        if (order == 1) return -(mean / order) * uniform_table.log[Uniform_index()];
        double p = 1.0;
        double log_sum = 0.0;
        for (int n = 0; n < order; ++n) {
            const int m = Uniform_index();
            p = uniform_table.value[m] * p;
            log_sum += uniform_table.log[m];
        }
        return -(mean / order) * (p != 0 ? std::log(p) : log_sum);
    }

    std::uint32_t state = 0;
};
