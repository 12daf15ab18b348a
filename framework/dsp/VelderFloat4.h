#pragma once

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define VELDER_FLOAT4_SSE2 1
#elif defined(__aarch64__) && defined(__ARM_NEON)
 #include <arm_neon.h>
 #define VELDER_FLOAT4_NEON 1
#endif

// Where x86 code can be compiled for AVX (three-operand encoding, chosen at run time), a
// function marked VELDER_AVX_TARGET may inline Float4 code: the same lane operations, fewer
// register copies, the same bits.
#if VELDER_FLOAT4_SSE2 && (defined(__GNUC__) || defined(__clang__))
 #define VELDER_AVX_TARGET __attribute__ ((target ("avx")))
 #define VELDER_HAS_AVX_TARGET 1
#endif

namespace velder
{
/* On arm64, clang folds a compare and select with one operand known to be a number into
   fminnm/fmaxnm, which give NaN for a signalling NaN; an opaque condition keeps the plain
   compare and select. x86 lowers the same fold with a NaN check, so it keeps the bits. */
inline bool keptAsComparison (bool condition) noexcept
{
#if defined(__aarch64__) && (defined(__GNUC__) || defined(__clang__))
    __asm__(""
            : "+r"(condition));
#endif
    return condition;
}

/** Four single-precision lanes, each computed exactly as the same scalar expression would
    be: plain IEEE adds, subtracts, multiplies and divides, never fused or reassociated, so
    lane-parallel code gives the bits of its scalar original. SSE2 (every x86-64) and NEON
    (arm64) registers; Float4Portable elsewhere. minimum (a, b) is a < b ? a : b and
    maximum (a, b) is b < a ? a : b in every lane, NaNs included. */
struct Float4Portable
{
    float lanes[4];

    struct Mask
    {
        bool lanes[4];
    };

    Float4Portable() noexcept : lanes {} {}
    Float4Portable (float all) noexcept : lanes { all, all, all, all } {} // NOLINT: broadcast on purpose
    Float4Portable (float a, float b, float c, float d) noexcept : lanes { a, b, c, d } {}

    /** Four consecutive floats, any alignment. */
    static Float4Portable load (const float* source) noexcept { return { source[0], source[1], source[2], source[3] }; }
    void store (float* destination) const noexcept { std::copy_n (lanes, 4, destination); }
    static Float4Portable loadAligned (const float* source) noexcept { return load (source); }
    void storeAligned (float* destination) const noexcept { store (destination); }

    /** Eight floats in pairs (complex numbers) split into their first and second members. */
    static void loadPairs (const float* pairs, Float4Portable& first, Float4Portable& second) noexcept
    {
        for (size_t i = 0; i < 4; ++i)
        {
            first.lanes[i] = pairs[2 * i];
            second.lanes[i] = pairs[2 * i + 1];
        }
    }

    /** The inverse of loadPairs. */
    static void storePairs (Float4Portable first, Float4Portable second, float* pairs) noexcept
    {
        for (size_t i = 0; i < 4; ++i)
        {
            pairs[2 * i] = first.lanes[i];
            pairs[2 * i + 1] = second.lanes[i];
        }
    }

    /** [left[0], right[0], left[1], right[1]] */
    static Float4Portable loadInterleaved (const float* left, const float* right) noexcept
    {
        return { left[0], right[0], left[1], right[1] };
    }

    /** The inverse of loadInterleaved. */
    void storeDeinterleaved (float* left, float* right) const noexcept
    {
        left[0] = lanes[0];
        right[0] = lanes[1];
        left[1] = lanes[2];
        right[1] = lanes[3];
    }

    template <int index>
    float lane() const noexcept { return lanes[index]; }

    /** Lanes 0 and 1 of low, then lanes 2 and 3 of high. */
    static Float4Portable joinHalves (Float4Portable low, Float4Portable high) noexcept
    {
        return { low.lanes[0], low.lanes[1], high.lanes[2], high.lanes[3] };
    }

    /** [a0, a1, b0, b1] */
    static Float4Portable joinLowHalves (Float4Portable a, Float4Portable b) noexcept { return { a.lanes[0], a.lanes[1], b.lanes[0], b.lanes[1] }; }

    /** [v0, v1, v0, v1] and [v2, v3, v2, v3] */
    Float4Portable lowHalfTwice() const noexcept { return { lanes[0], lanes[1], lanes[0], lanes[1] }; }
    Float4Portable highHalfTwice() const noexcept { return { lanes[2], lanes[3], lanes[2], lanes[3] }; }

    template <typename Op>
    static Float4Portable map (Float4Portable a, Float4Portable b, Op op) noexcept
    {
        return { op (a.lanes[0], b.lanes[0]), op (a.lanes[1], b.lanes[1]), op (a.lanes[2], b.lanes[2]), op (a.lanes[3], b.lanes[3]) };
    }

    template <typename Op>
    static Mask compare (Float4Portable a, Float4Portable b, Op op) noexcept
    {
        return { { op (a.lanes[0], b.lanes[0]), op (a.lanes[1], b.lanes[1]), op (a.lanes[2], b.lanes[2]), op (a.lanes[3], b.lanes[3]) } };
    }

    friend Float4Portable operator+ (Float4Portable a, Float4Portable b) noexcept
    {
        return map (a, b, [] (float x, float y) { return x + y; });
    }
    friend Float4Portable operator- (Float4Portable a, Float4Portable b) noexcept
    {
        return map (a, b, [] (float x, float y) { return x - y; });
    }
    friend Float4Portable operator* (Float4Portable a, Float4Portable b) noexcept
    {
        return map (a, b, [] (float x, float y) { return x * y; });
    }
    friend Float4Portable operator/ (Float4Portable a, Float4Portable b) noexcept
    {
        return map (a, b, [] (float x, float y) { return x / y; });
    }

    friend Mask operator<(Float4Portable a, Float4Portable b) noexcept
    {
        return compare (a, b, [] (float x, float y) { return x < y; });
    }
    friend Mask operator<= (Float4Portable a, Float4Portable b) noexcept
    {
        return compare (a, b, [] (float x, float y) { return x <= y; });
    }
    friend Mask operator>= (Float4Portable a, Float4Portable b) noexcept
    {
        return compare (a, b, [] (float x, float y) { return x >= y; });
    }

    friend Mask operator& (Mask a, Mask b) noexcept
    {
        return { { a.lanes[0] && b.lanes[0], a.lanes[1] && b.lanes[1], a.lanes[2] && b.lanes[2], a.lanes[3] && b.lanes[3] } };
    }

    friend Float4Portable select (Mask mask, Float4Portable ifTrue, Float4Portable ifFalse) noexcept
    {
        Float4Portable result;
        for (int i = 0; i < 4; ++i)
            result.lanes[i] = mask.lanes[i] ? ifTrue.lanes[i] : ifFalse.lanes[i];
        return result;
    }

    friend Float4Portable minimum (Float4Portable a, Float4Portable b) noexcept
    {
        return map (a, b, [] (float x, float y) { return keptAsComparison (x < y) ? x : y; });
    }
    friend Float4Portable maximum (Float4Portable a, Float4Portable b) noexcept
    {
        return map (a, b, [] (float x, float y) { return keptAsComparison (y < x) ? x : y; });
    }
};

#if VELDER_FLOAT4_SSE2
struct Float4Sse2
{
    __m128 v;

    struct Mask
    {
        __m128 bits;
    };

    Float4Sse2() noexcept : v (_mm_setzero_ps()) {}
    Float4Sse2 (__m128 value) noexcept : v (value) {} // NOLINT: wraps the register
    Float4Sse2 (float all) noexcept : v (_mm_set1_ps (all)) {} // NOLINT: broadcast on purpose
    Float4Sse2 (float a, float b, float c, float d) noexcept : v (_mm_setr_ps (a, b, c, d)) {}

    static Float4Sse2 load (const float* source) noexcept { return _mm_loadu_ps (source); }
    void store (float* destination) const noexcept { _mm_storeu_ps (destination, v); }
    /** As load and store, for 16-byte aligned addresses only; loads can then fold into arithmetic. */
    static Float4Sse2 loadAligned (const float* source) noexcept { return _mm_load_ps (source); }
    void storeAligned (float* destination) const noexcept { _mm_store_ps (destination, v); }

    static void loadPairs (const float* pairs, Float4Sse2& first, Float4Sse2& second) noexcept
    {
        const auto low = _mm_loadu_ps (pairs), high = _mm_loadu_ps (pairs + 4);
        first = _mm_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0));
        second = _mm_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));
    }

    static void storePairs (Float4Sse2 first, Float4Sse2 second, float* pairs) noexcept
    {
        _mm_storeu_ps (pairs, _mm_unpacklo_ps (first.v, second.v));
        _mm_storeu_ps (pairs + 4, _mm_unpackhi_ps (first.v, second.v));
    }

    static Float4Sse2 loadInterleaved (const float* left, const float* right) noexcept
    {
        const auto l = _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (left)));
        const auto r = _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (right)));
        return _mm_unpacklo_ps (l, r);
    }

    void storeDeinterleaved (float* left, float* right) const noexcept
    {
        const auto byChannel = _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 1, 2, 0));
        _mm_storel_pi (reinterpret_cast<__m64*> (left), byChannel);
        _mm_storeh_pi (reinterpret_cast<__m64*> (right), byChannel);
    }

    template <int index>
    float lane() const noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (index, index, index, index))); }

    static Float4Sse2 joinHalves (Float4Sse2 low, Float4Sse2 high) noexcept { return _mm_shuffle_ps (low.v, high.v, _MM_SHUFFLE (3, 2, 1, 0)); }
    static Float4Sse2 joinLowHalves (Float4Sse2 a, Float4Sse2 b) noexcept { return _mm_movelh_ps (a.v, b.v); }
    Float4Sse2 lowHalfTwice() const noexcept { return _mm_movelh_ps (v, v); }
    Float4Sse2 highHalfTwice() const noexcept { return _mm_movehl_ps (v, v); }

    friend Float4Sse2 operator+ (Float4Sse2 a, Float4Sse2 b) noexcept { return _mm_add_ps (a.v, b.v); }
    friend Float4Sse2 operator- (Float4Sse2 a, Float4Sse2 b) noexcept { return _mm_sub_ps (a.v, b.v); }
    friend Float4Sse2 operator* (Float4Sse2 a, Float4Sse2 b) noexcept { return _mm_mul_ps (a.v, b.v); }
    friend Float4Sse2 operator/ (Float4Sse2 a, Float4Sse2 b) noexcept { return _mm_div_ps (a.v, b.v); }

    friend Mask operator<(Float4Sse2 a, Float4Sse2 b) noexcept { return { _mm_cmplt_ps (a.v, b.v) }; }
    friend Mask operator<= (Float4Sse2 a, Float4Sse2 b) noexcept { return { _mm_cmple_ps (a.v, b.v) }; }
    friend Mask operator>= (Float4Sse2 a, Float4Sse2 b) noexcept { return { _mm_cmpge_ps (a.v, b.v) }; }
    friend Mask operator& (Mask a, Mask b) noexcept { return { _mm_and_ps (a.bits, b.bits) }; }

    // Two operations when both choices are constants, whose difference then folds.
    friend Float4Sse2 select (Mask mask, Float4Sse2 ifTrue, Float4Sse2 ifFalse) noexcept
    {
        return _mm_xor_ps (ifFalse.v, _mm_and_ps (mask.bits, _mm_xor_ps (ifTrue.v, ifFalse.v)));
    }

    friend Float4Sse2 minimum (Float4Sse2 a, Float4Sse2 b) noexcept { return _mm_min_ps (a.v, b.v); }
    friend Float4Sse2 maximum (Float4Sse2 a, Float4Sse2 b) noexcept { return _mm_max_ps (a.v, b.v); }
};
using Float4 = Float4Sse2;
#elif VELDER_FLOAT4_NEON
struct Float4Neon
{
    float32x4_t v;

    struct Mask
    {
        uint32x4_t bits;
    };

    Float4Neon() noexcept : v (vdupq_n_f32 (0.0f)) {}
    Float4Neon (float32x4_t value) noexcept : v (value) {} // NOLINT: wraps the register
    Float4Neon (float all) noexcept : v (vdupq_n_f32 (all)) {} // NOLINT: broadcast on purpose
    Float4Neon (float a, float b, float c, float d) noexcept
    {
        const float values[4] { a, b, c, d };
        v = vld1q_f32 (values);
    }

    static Float4Neon load (const float* source) noexcept { return vld1q_f32 (source); }
    void store (float* destination) const noexcept { vst1q_f32 (destination, v); }
    static Float4Neon loadAligned (const float* source) noexcept { return vld1q_f32 (source); }
    void storeAligned (float* destination) const noexcept { vst1q_f32 (destination, v); }

    static void loadPairs (const float* pairs, Float4Neon& first, Float4Neon& second) noexcept
    {
        const auto both = vld2q_f32 (pairs);
        first = both.val[0];
        second = both.val[1];
    }

    static void storePairs (Float4Neon first, Float4Neon second, float* pairs) noexcept
    {
        // A named pair: clang's vst2q_f32 is a macro, and a braced pair's comma would
        // split its arguments.
        float32x4x2_t both;
        both.val[0] = first.v;
        both.val[1] = second.v;
        vst2q_f32 (pairs, both);
    }

    static Float4Neon loadInterleaved (const float* left, const float* right) noexcept
    {
        return vcombine_f32 (vzip1_f32 (vld1_f32 (left), vld1_f32 (right)), vzip2_f32 (vld1_f32 (left), vld1_f32 (right)));
    }

    void storeDeinterleaved (float* left, float* right) const noexcept
    {
        const auto low = vget_low_f32 (v), high = vget_high_f32 (v);
        vst1_f32 (left, vzip1_f32 (low, high));
        vst1_f32 (right, vzip2_f32 (low, high));
    }

    template <int index>
    float lane() const noexcept { return vgetq_lane_f32 (v, index); }

    static Float4Neon joinHalves (Float4Neon low, Float4Neon high) noexcept { return vcombine_f32 (vget_low_f32 (low.v), vget_high_f32 (high.v)); }
    static Float4Neon joinLowHalves (Float4Neon a, Float4Neon b) noexcept { return vcombine_f32 (vget_low_f32 (a.v), vget_low_f32 (b.v)); }
    Float4Neon lowHalfTwice() const noexcept { return vcombine_f32 (vget_low_f32 (v), vget_low_f32 (v)); }
    Float4Neon highHalfTwice() const noexcept { return vcombine_f32 (vget_high_f32 (v), vget_high_f32 (v)); }

    friend Float4Neon operator+ (Float4Neon a, Float4Neon b) noexcept { return vaddq_f32 (a.v, b.v); }
    friend Float4Neon operator- (Float4Neon a, Float4Neon b) noexcept { return vsubq_f32 (a.v, b.v); }
    friend Float4Neon operator* (Float4Neon a, Float4Neon b) noexcept { return vmulq_f32 (a.v, b.v); }
    friend Float4Neon operator/ (Float4Neon a, Float4Neon b) noexcept { return vdivq_f32 (a.v, b.v); }

    friend Mask operator<(Float4Neon a, Float4Neon b) noexcept { return { vcltq_f32 (a.v, b.v) }; }
    friend Mask operator<= (Float4Neon a, Float4Neon b) noexcept { return { vcleq_f32 (a.v, b.v) }; }
    friend Mask operator>= (Float4Neon a, Float4Neon b) noexcept { return { vcgeq_f32 (a.v, b.v) }; }
    friend Mask operator& (Mask a, Mask b) noexcept { return { vandq_u32 (a.bits, b.bits) }; }

    friend Float4Neon select (Mask mask, Float4Neon ifTrue, Float4Neon ifFalse) noexcept { return vbslq_f32 (mask.bits, ifTrue.v, ifFalse.v); }

    // Not vminq/vmaxq: those return NaN for a NaN operand. The mask passes through
    // hiddenFromOptimiser, or clang would fold compare and select into fminnm/fmaxnm,
    // which give NaN, not the other operand, for a signalling NaN.
    friend Float4Neon minimum (Float4Neon a, Float4Neon b) noexcept { return vbslq_f32 (hiddenFromOptimiser (vcltq_f32 (a.v, b.v)), a.v, b.v); }
    friend Float4Neon maximum (Float4Neon a, Float4Neon b) noexcept { return vbslq_f32 (hiddenFromOptimiser (vcltq_f32 (b.v, a.v)), a.v, b.v); }

private:
    static uint32x4_t hiddenFromOptimiser (uint32x4_t mask) noexcept
    {
 #if defined(__GNUC__) || defined(__clang__)
        __asm__(""
                : "+w"(mask));
 #endif
        return mask;
    }
};
using Float4 = Float4Neon;
#else
using Float4 = Float4Portable;
#endif

/* The scalar counterparts of the lane operations, so one expression serves floats and
   Float4s. minimum and maximum keep the second operand unless the first compares less
   (greater), as SSE's do: a NaN first operand gives the second. */
inline float select (bool condition, float ifTrue, float ifFalse) noexcept { return condition ? ifTrue : ifFalse; }

inline float minimum (float a, float b) noexcept { return keptAsComparison (a < b) ? a : b; }
inline float maximum (float a, float b) noexcept { return keptAsComparison (b < a) ? a : b; }
} // namespace velder
