/*
 * Turns block numbers into uniforms, a batch at a time. Fill builds a counter from the next block
 * number and the run index, has Philox compute lanes blocks from it and packs each pair of words
 * into one double. Fill_logs takes the logarithms of that batch, and the next Fill marks them
 * stale.
 */
#include "philox_generator.h"

#include <Random123/philox.h>

#include <cmath>

// Random123 computes one block at a time, each round waiting on the one
// before. The same rounds with Random123's constants, on several blocks side
// by side, let the compiler use vector multiplies: about twice the speed, and
// bit for bit Random123's blocks (the tests compare them).
void Philox_generator::Philox(const std::uint32_t counter[4], const std::uint32_t key[2], std::uint32_t out[lanes * 4])
{
    std::uint32_t c0[lanes], c1[lanes], c2[lanes], c3[lanes];
    const std::uint64_t first = (static_cast<std::uint64_t>(counter[1]) << 32) | counter[0];
    for (int l = 0; l < lanes; ++l) {
        // Adding in 64 bits carries into word 1: after block 0xFFFFFFFF, the next lane gets word 0
        // = 0 and word 1 = 1.
        const std::uint64_t number = first + static_cast<std::uint64_t>(l);
        c0[l] = static_cast<std::uint32_t>(number);
        c1[l] = static_cast<std::uint32_t>(number >> 32);
        c2[l] = counter[2];
        c3[l] = counter[3];
    }
    std::uint32_t k0 = key[0], k1 = key[1];
    for (int round = 0; round < 10; ++round) {
        if (round > 0) {
            k0 += PHILOX_W32_0;
            k1 += PHILOX_W32_1;
        }
        for (int l = 0; l < lanes; ++l) {
            const std::uint64_t p0 = static_cast<std::uint64_t>(PHILOX_M4x32_0) * c0[l];
            const std::uint64_t p1 = static_cast<std::uint64_t>(PHILOX_M4x32_1) * c2[l];
            const std::uint32_t n0 = static_cast<std::uint32_t>(p1 >> 32) ^ c1[l] ^ k0;
            const std::uint32_t n2 = static_cast<std::uint32_t>(p0 >> 32) ^ c3[l] ^ k1;
            c0[l] = n0;
            c1[l] = static_cast<std::uint32_t>(p1);
            c2[l] = n2;
            c3[l] = static_cast<std::uint32_t>(p0);
        }
    }
    for (int l = 0; l < lanes; ++l) {
        out[4 * l] = c0[l];
        out[4 * l + 1] = c1[l];
        out[4 * l + 2] = c2[l];
        out[4 * l + 3] = c3[l];
    }
}

void Philox_generator::Fill()
{
    std::uint32_t words[lanes * 4];
    count = 0;
    next = 0;
    // Zeros are dropped, so a batch can hold fewer than 2 * lanes values; looping until one is
    // left lets callers read value[0] right after.
    while (count == 0) {
        const std::uint32_t counter[4] = {static_cast<std::uint32_t>(block), static_cast<std::uint32_t>(block >> 32),
                                          run[0], run[1]};
        Philox(counter, key, words);
        block += lanes;
        for (int word = 0; word < lanes * 4; word += 2) {
            // 53 bits fit a double exactly, so the largest x gives 1 - 2^-53, where all 64 bits
            // could round up to 1.0.
            const std::uint64_t x = ((static_cast<std::uint64_t>(words[word]) << 32) | words[word + 1]) >> 11;
            if (x != 0) value[count++] = static_cast<double>(x) * 0x1p-53;
        }
    }
    logs_ready = false;
}

void Philox_generator::Fill_logs()
{
    for (int n = 0; n < count; ++n) log_value[n] = std::log(value[n]);
    logs_ready = true;
}
