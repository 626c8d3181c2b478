// The uniforms of consecutive Philox4x32-10 blocks, many blocks at a time:
// where the processor has AVX2, eight blocks side by side per vector.
#pragma once
#include <cstdint>

constexpr int philox_blocks_per_fill = 16;
constexpr int philox_uniforms_per_fill = 2 * philox_blocks_per_fill;

// The counter of block b of a stream: words 0 and 1 count b (low word
// first), words 2 and 3 hold the run index. The key is the seed.
struct Philox_stream_key {
    std::uint32_t key[2];
    std::uint32_t run[2];
};

// Fills out with x / 2^53 for the blocks first, first + 1, ... (the block
// number wraps at 2^64): block b gives out[2 (b - first)] from its words 0
// and 1 and out[2 (b - first) + 1] from words 2 and 3, each pair read as one
// 64-bit number, word 0 or 2 the high half, of which x is the top 53 bits.
// An x of 0 gives 0.0, which the caller skips. Returns whether any did.
// The same numbers on every processor: only the speed depends on it.
bool Philox_uniforms(const Philox_stream_key& stream, std::uint64_t first, double out[philox_uniforms_per_fill]);

// The same through Random123, one block at a time: the reference the vector
// form is tested against, and the form used without AVX2.
bool Philox_uniforms_portable(const Philox_stream_key& stream, std::uint64_t first,
                              double out[philox_uniforms_per_fill]);

// Whether Philox_uniforms takes the vector form here.
bool Philox_vector_form_available();

// The vector form itself; only call it where Philox_vector_form_available().
bool Philox_uniforms_vector(const Philox_stream_key& stream, std::uint64_t first,
                            double out[philox_uniforms_per_fill]);
