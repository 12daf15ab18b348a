#pragma once

#include <cstddef>

namespace velder
{
/** The frequency-domain multiply-accumulate of a partitioned convolution, for one or two
    channels: for every bin k of every channel c,

        sums[c][k] = sum over p of responses[p][k] · inputs[p][c][k]     (complex)

    Spectra are split: binStride real parts, then binStride imaginary parts (spectrumSize
    floats in all, binStride a multiple of 8, every spectrum 16-byte aligned). Channel c of
    an input or of the sums lies c * spectrumSize floats after channel 0. Each lane computes
    re += hRe xRe - hIm xIm and im += hRe xIm + hIm xRe, partitions in order, so every
    path gives the same bits. */
struct SpectrumProducts
{
    const float* responses = nullptr; // numPartitions spectra, spectrumSize apart
    const float* const* inputs = nullptr; // channel 0's input spectrum for each partition
    float* sums = nullptr;
    std::size_t numPartitions = 0, binStride = 0, spectrumSize = 0, numChannels = 1;
};

/** Four lanes (SSE2, NEON or portable) everywhere; eight lanes where asked and available
    (eightLanesAvailable() in VelderCpuFeatures.h). */
void multiplyAccumulate (const SpectrumProducts& products, bool eightLanes) noexcept;
} // namespace velder
