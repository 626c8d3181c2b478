// What Random123's compiler header would say for WebAssembly, had it not
// stopped there: it refuses any processor it was not tested on. Philox4x32
// needs only 32 x 32 -> 64-bit products, which wasm32 has, and none of the
// header's intrinsics or assembly. Include this before any Random123 header;
// on other targets it does nothing.
#pragma once

#if defined(__wasm__)
#define __gccfeatures_dot_hpp  // the refusing header counts as read
#include <assert.h>
#include <stdint.h>
#define R123_STATIC_INLINE static __inline__
#define R123_FORCE_INLINE(decl) decl __attribute__((always_inline))
#define R123_CUDA_DEVICE
#define R123_ASSERT(x) assert(x)
#define R123_BUILTIN_EXPECT(expr, likely) __builtin_expect(expr, likely)
#define R123_USE_AES_NI 0
#define R123_USE_SSE4_2 0
#define R123_USE_SSE4_1 0
#define R123_USE_SSE 0
#define R123_USE_AES_OPENSSL 0
#define R123_USE_GNU_UINT128 0
#define R123_USE_ASM_GNU 0
#define R123_USE_CPUID_MSVC 0
#define R123_USE_X86INTRIN_H 0
#define R123_USE_IA32INTRIN_H 0
#define R123_USE_XMMINTRIN_H 0
#define R123_USE_EMMINTRIN_H 0
#define R123_USE_SMMINTRIN_H 0
#define R123_USE_WMMINTRIN_H 0
#define R123_USE_INTRIN_H 0
#define R123_USE_MULHILO32_ASM 0
#define R123_USE_MULHILO64_MSVC_INTRIN 0
#define R123_USE_MULHILO64_CUDA_INTRIN 0
#define R123_USE_MULHILO64_OPENCL_INTRIN 0
#define R123_USE_MULHILO64_MULHI_INTRIN 0
#define R123_USE_MULHILO64_ASM 0
#define R123_USE_MULHILO32_MULHI_INTRIN 0
#endif
