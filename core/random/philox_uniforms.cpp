#include "random/philox_uniforms.h"

#include "random/random123_platform.h"

#include <Random123/philox.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TAVREL_PHILOX_VECTOR 1
#endif

namespace {

double Top_53_bits(std::uint32_t high, std::uint32_t low)
{
    const std::uint64_t x = ((static_cast<std::uint64_t>(high) << 32) | low) >> 11;
    return static_cast<double>(x) * 0x1p-53;
}

}  // namespace

bool Philox_uniforms_portable(const Philox_stream_key& stream, std::uint64_t first,
                              double out[philox_uniforms_per_fill])
{
    const r123::Philox4x32 philox;
    const r123::Philox4x32::key_type key = {{stream.key[0], stream.key[1]}};
    bool zero = false;
    for (int b = 0; b < philox_blocks_per_fill; ++b) {
        const std::uint64_t number = first + static_cast<std::uint64_t>(b);
        const r123::Philox4x32::ctr_type counter = {
            {static_cast<std::uint32_t>(number), static_cast<std::uint32_t>(number >> 32), stream.run[0], stream.run[1]}};
        const r123::Philox4x32::ctr_type words = philox(counter, key);
        out[2 * b] = Top_53_bits(words[0], words[1]);
        out[2 * b + 1] = Top_53_bits(words[2], words[3]);
        zero = zero || out[2 * b] == 0.0 || out[2 * b + 1] == 0.0;
    }
    return zero;
}

#ifdef TAVREL_PHILOX_VECTOR

namespace {

constexpr int lanes = 8;  // 32-bit words in a vector
constexpr int vectors = philox_blocks_per_fill / lanes;

// The high and the low 32 bits of the 64-bit products a * m, lane by lane.
// The multiply takes the even lanes only, so the odd ones go through it
// shifted down, and the halves are blended back into their lanes.
__attribute__((target("avx2"))) inline void Multiply(__m256i a, __m256i m, __m256i& high, __m256i& low)
{
    const __m256i even = _mm256_mul_epu32(a, m);
    const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(a, 32), m);
    high = _mm256_blend_epi32(_mm256_srli_epi64(even, 32), odd, 0xAA);
    low = _mm256_blend_epi32(even, _mm256_slli_epi64(odd, 32), 0xAA);
}

// x / 2^53 for the top 53 bits x of each 64-bit lane. x is at most 53 bits,
// so it is put together exactly from its halves: the high one as 2^84 + h 2^32
// and the low one as 2^52 + l, both by writing the bits into the mantissa.
__attribute__((target("avx2"))) inline __m256d Uniforms(__m256i pairs, __m256i& zero)
{
    const __m256i x = _mm256_srli_epi64(pairs, 11);
    zero = _mm256_or_si256(zero, _mm256_cmpeq_epi64(x, _mm256_setzero_si256()));
    const __m256i high = _mm256_or_si256(_mm256_srli_epi64(x, 32), _mm256_castpd_si256(_mm256_set1_pd(0x1p84)));
    const __m256i low = _mm256_blend_epi32(x, _mm256_castpd_si256(_mm256_set1_pd(0x1p52)), 0xAA);
    const __m256d value = _mm256_add_pd(_mm256_sub_pd(_mm256_castsi256_pd(high), _mm256_set1_pd(0x1p84 + 0x1p52)),
                                        _mm256_castsi256_pd(low));
    return _mm256_mul_pd(value, _mm256_set1_pd(0x1p-53));
}

}  // namespace

__attribute__((target("avx2"))) bool Philox_uniforms_vector(const Philox_stream_key& stream, std::uint64_t first,
                                                            double out[philox_uniforms_per_fill])
{
    // Word w of the blocks first + lanes v ... first + lanes v + 7 in c[w][v].
    __m256i c0[vectors], c1[vectors], c2[vectors], c3[vectors];
    for (int v = 0; v < vectors; ++v) {
        alignas(32) std::uint32_t low[lanes], high[lanes];
        for (int l = 0; l < lanes; ++l) {
            const std::uint64_t number = first + static_cast<std::uint64_t>(lanes * v + l);
            low[l] = static_cast<std::uint32_t>(number);
            high[l] = static_cast<std::uint32_t>(number >> 32);
        }
        c0[v] = _mm256_load_si256(reinterpret_cast<const __m256i*>(low));
        c1[v] = _mm256_load_si256(reinterpret_cast<const __m256i*>(high));
        c2[v] = _mm256_set1_epi32(static_cast<int>(stream.run[0]));
        c3[v] = _mm256_set1_epi32(static_cast<int>(stream.run[1]));
    }

    // Random123's rounds and constants, on all the blocks at once.
    const __m256i m0 = _mm256_set1_epi64x(PHILOX_M4x32_0);
    const __m256i m1 = _mm256_set1_epi64x(PHILOX_M4x32_1);
    std::uint32_t k0 = stream.key[0], k1 = stream.key[1];
    for (int round = 0; round < 10; ++round) {
        if (round > 0) {
            k0 += PHILOX_W32_0;
            k1 += PHILOX_W32_1;
        }
        const __m256i key0 = _mm256_set1_epi32(static_cast<int>(k0));
        const __m256i key1 = _mm256_set1_epi32(static_cast<int>(k1));
        for (int v = 0; v < vectors; ++v) {
            __m256i high0, low0, high1, low1;
            Multiply(c0[v], m0, high0, low0);
            Multiply(c2[v], m1, high1, low1);
            c0[v] = _mm256_xor_si256(_mm256_xor_si256(high1, c1[v]), key0);
            c2[v] = _mm256_xor_si256(_mm256_xor_si256(high0, c3[v]), key1);
            c1[v] = low1;
            c3[v] = low0;
        }
    }

    // Words 0 and 1 (2 and 3) of each block into one 64-bit lane, word 0 (2)
    // high: unpacking takes blocks 0, 1, 4, 5 of a vector, then 2, 3, 6, 7.
    __m256i zero = _mm256_setzero_si256();
    for (int v = 0; v < vectors; ++v) {
        const __m256d first_0145 = Uniforms(_mm256_unpacklo_epi32(c1[v], c0[v]), zero);
        const __m256d first_2367 = Uniforms(_mm256_unpackhi_epi32(c1[v], c0[v]), zero);
        const __m256d second_0145 = Uniforms(_mm256_unpacklo_epi32(c3[v], c2[v]), zero);
        const __m256d second_2367 = Uniforms(_mm256_unpackhi_epi32(c3[v], c2[v]), zero);
        // Each block's two uniforms side by side: blocks 0 and 4, 1 and 5, ...
        const __m256d blocks_04 = _mm256_unpacklo_pd(first_0145, second_0145);
        const __m256d blocks_15 = _mm256_unpackhi_pd(first_0145, second_0145);
        const __m256d blocks_26 = _mm256_unpacklo_pd(first_2367, second_2367);
        const __m256d blocks_37 = _mm256_unpackhi_pd(first_2367, second_2367);
        double* block = out + 2 * lanes * v;
        _mm256_storeu_pd(block, _mm256_permute2f128_pd(blocks_04, blocks_15, 0x20));
        _mm256_storeu_pd(block + 4, _mm256_permute2f128_pd(blocks_26, blocks_37, 0x20));
        _mm256_storeu_pd(block + 8, _mm256_permute2f128_pd(blocks_04, blocks_15, 0x31));
        _mm256_storeu_pd(block + 12, _mm256_permute2f128_pd(blocks_26, blocks_37, 0x31));
    }
    return !_mm256_testz_si256(zero, zero);
}

bool Philox_vector_form_available()
{
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return available;
}

#else

bool Philox_uniforms_vector(const Philox_stream_key& stream, std::uint64_t first, double out[philox_uniforms_per_fill])
{
    return Philox_uniforms_portable(stream, first, out);
}

bool Philox_vector_form_available() { return false; }

#endif

bool Philox_uniforms(const Philox_stream_key& stream, std::uint64_t first, double out[philox_uniforms_per_fill])
{
    return Philox_vector_form_available() ? Philox_uniforms_vector(stream, first, out)
                                          : Philox_uniforms_portable(stream, first, out);
}
