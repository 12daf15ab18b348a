/*
 * Computes the complex multiply-accumulate of a partitioned convolution, with a four-lane loop and
 * an AVX eight-lane loop chosen at run time. multiplyAccumulate picks the loop from the eightLanes
 * flag, which only x86 GCC or Clang builds honour, and from the channel count. Both loops walk the
 * bins one register width at a time. For each group of bins they sum every partition into
 * per-channel accumulators, then store the real and imaginary sums once.
 */
#include "framework/dsp/VelderSpectrumProducts.h"

#include "framework/dsp/VelderFloat4.h"

// AVX is chosen at run time: the build targets each architecture's baseline. Three-operand
// eight-lane arithmetic halves the instructions of this loop, the convolutions' largest.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
 #include <immintrin.h>
 #define VELDER_EIGHT_LANES 1
#endif

namespace velder
{
namespace
{
// Each response spectrum is loaded once for all channels; the sums stay in registers
// across the partitions.
template <size_t numChannels>
void multiplyAccumulateFourLanes (const SpectrumProducts& s) noexcept
{
    // binStride is a multiple of 8, so steps of 4 cover every real bin with nothing left over.
    // Each imaginary part lies binStride floats after its real part.
    for (size_t k = 0; k < s.binStride; k += 4)
    {
        Float4 re[numChannels], im[numChannels];
        for (size_t p = 0; p < s.numPartitions; ++p)
        {
            // Response p starts p * spectrumSize floats in. It is loaded once and then used for
            // every channel of partition p.
            const auto* h = s.responses + p * s.spectrumSize + k;
            const auto hRe = Float4::loadAligned (h), hIm = Float4::loadAligned (h + s.binStride);
            for (size_t c = 0; c < numChannels; ++c)
            {
                const auto* x = s.inputs[p] + c * s.spectrumSize + k;
                const auto xRe = Float4::loadAligned (x), xIm = Float4::loadAligned (x + s.binStride);
                // This is the complex product (hRe + i hIm)(xRe + i xIm), added partition by
                // partition in the order the eight-lane loop also uses, so both round identically.
                re[c] = re[c] + (hRe * xRe - hIm * xIm);
                im[c] = im[c] + (hRe * xIm + hIm * xRe);
            }
        }
        for (size_t c = 0; c < numChannels; ++c)
        {
            re[c].storeAligned (s.sums + c * s.spectrumSize + k);
            im[c].storeAligned (s.sums + c * s.spectrumSize + s.binStride + k);
        }
    }
}

#if VELDER_EIGHT_LANES
template <size_t numChannels>
__attribute__ ((target ("avx"))) void multiplyAccumulateEightLanes (const SpectrumProducts& s) noexcept
{
    // Steps of 8 rely on binStride being a multiple of 8; any other stride would make the last
    // loads reach into the imaginary half.
    for (size_t k = 0; k < s.binStride; k += 8)
    {
        __m256 re[numChannels], im[numChannels];
        for (size_t c = 0; c < numChannels; ++c)
            re[c] = im[c] = _mm256_setzero_ps();

        for (size_t p = 0; p < s.numPartitions; ++p)
        {
            const auto* h = s.responses + p * s.spectrumSize + k;
            // Unaligned loads are used because spectra are only guaranteed 16-byte alignment, not
            // the 32 bytes an aligned AVX load requires.
            const auto hRe = _mm256_loadu_ps (h), hIm = _mm256_loadu_ps (h + s.binStride);
            for (size_t c = 0; c < numChannels; ++c)
            {
                const auto* x = s.inputs[p] + c * s.spectrumSize + k;
                const auto xRe = _mm256_loadu_ps (x), xIm = _mm256_loadu_ps (x + s.binStride);
                re[c] = _mm256_add_ps (re[c], _mm256_sub_ps (_mm256_mul_ps (hRe, xRe), _mm256_mul_ps (hIm, xIm)));
                im[c] = _mm256_add_ps (im[c], _mm256_add_ps (_mm256_mul_ps (hRe, xIm), _mm256_mul_ps (hIm, xRe)));
            }
        }
        for (size_t c = 0; c < numChannels; ++c)
        {
            _mm256_storeu_ps (s.sums + c * s.spectrumSize + k, re[c]);
            _mm256_storeu_ps (s.sums + c * s.spectrumSize + s.binStride + k, im[c]);
        }
    }
}
#endif
} // namespace

void multiplyAccumulate (const SpectrumProducts& products, bool eightLanes) noexcept
{
#if VELDER_EIGHT_LANES
    if (eightLanes)
    {
        // Any channel count other than 2 is handled as one channel.
        if (products.numChannels == 2)
            multiplyAccumulateEightLanes<2> (products);
        else
            multiplyAccumulateEightLanes<1> (products);
        // Returning here keeps the four-lane loop from running a second time over the same sums.
        return;
    }
#else
    (void) eightLanes;
#endif

    if (products.numChannels == 2)
        multiplyAccumulateFourLanes<2> (products);
    else
        multiplyAccumulateFourLanes<1> (products);
}
} // namespace velder
