#include "framework/dsp/VelderConvolution.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <numeric>

// Uniformly partitioned overlap-save with zero latency. With B the partition length, x_j the
// j-th completed input partition and H_p the spectrum of the response's p-th partition
// (zero-padded to 2B), output partition j is the second half of
//
//     IFFT (H_0 · FFT [0, x_j]  +  H_0 · FFT [x_(j-1), 0]  +  sum over p >= 1 of H_p · X_(j-p)),
//     with X_i = FFT [x_(i-1), x_i].
//
// Everything after the first term is known once partition j - 1 is complete ("pending").
// Each call transforms the partly filled [0, x_j], adds the pending spectrum and transforms
// back, so every output sample is exact as soon as its input arrives. FFT [x_j, 0] is
// FFT [0, x_j] with every odd bin negated (a shift by half the length), so each completed
// partition costs its call's two transforms and one pass over the partitions' spectra.

namespace
{
constexpr size_t shortestPartition = 128;
constexpr size_t mostPartitions = 24;

// The shortest power-of-two partition from 128 samples that cuts the response into at most
// 24 pieces: 128 for the 2205-sample responses at 44.1 and 48 kHz, doubling with the rate.
// Longer partitions cost more per call; more partitions cost more per sample.
size_t partitionLengthFor (size_t responseLength)
{
    auto length = shortestPartition;
    while ((responseLength + length - 1) / length > mostPartitions)
        length *= 2;
    return length;
}

// Band-limited resampling with a Blackman-windowed sinc, 16 zero crossings a side, cut
// off at the lower of the two Nyquist frequencies: the response keeps its shape below it,
// without the images and aliases an interpolator leaves (which would change its gain at
// 1 kHz by more than a dB at 8 kHz). The level per sample stays; the caller scales it.
class WindowedSinc
{
public:
    static constexpr int zeroCrossings = 16;

    WindowedSinc()
    {
        for (size_t i = 0; i < table.size(); ++i)
        {
            const auto x = static_cast<double> (i) / stepsPerCrossing;
            const auto t = x / zeroCrossings;
            const auto window = 0.42 + 0.5 * std::cos (juce::MathConstants<double>::pi * t)
                              + 0.08 * std::cos (juce::MathConstants<double>::twoPi * t);
            const auto arg = juce::MathConstants<double>::pi * x;
            table[i] = (i == 0 ? 1.0 : std::sin (arg) / arg) * (t < 1.0 ? window : 0.0);
        }
    }

    /** The kernel at x zero crossings from its centre. */
    double operator() (double x) const noexcept
    {
        const auto position = std::abs (x) * stepsPerCrossing;
        const auto index = static_cast<size_t> (position);
        if (index + 1 >= table.size())
            return 0.0;
        const auto fraction = position - static_cast<double> (index);
        return table[index] + fraction * (table[index + 1] - table[index]);
    }

private:
    static constexpr int stepsPerCrossing = 512;
    std::array<double, zeroCrossings * stepsPerCrossing + 2> table {};
};

juce::AudioBuffer<float> resampled (const juce::AudioBuffer<float>& response, double sourceRate, double targetRate)
{
    if (sourceRate == targetRate)
        return response;

    static const WindowedSinc kernel;
    const auto ratio = sourceRate / targetRate;               // source samples per target sample
    const auto cutoff = std::min (1.0, targetRate / sourceRate);
    const auto halfWidth = WindowedSinc::zeroCrossings / cutoff;
    const auto* source = response.getReadPointer (0);
    const auto sourceLength = response.getNumSamples();

    juce::AudioBuffer<float> result (1, juce::roundToInt (juce::jmax (1.0, sourceLength / ratio)));
    for (int n = 0; n < result.getNumSamples(); ++n)
    {
        const auto centre = n * ratio;
        const auto first = std::max (0, static_cast<int> (std::ceil (centre - halfWidth)));
        const auto last = std::min (sourceLength - 1, static_cast<int> (std::floor (centre + halfWidth)));
        double sum = 0;
        for (auto m = first; m <= last; ++m)
            sum += source[m] * kernel (cutoff * (centre - m));
        result.setSample (0, n, static_cast<float> (cutoff * sum));
    }
    return result;
}
} // namespace

struct VelderConvolution::ChannelState
{
    std::vector<float> partition;       // the partition being filled, zeros after `filled`
    size_t filled = 0;
    std::vector<float> pending;         // the spectrum every call of this partition adds
    std::vector<float> previousHalf;    // FFT [x_(j-1), 0]
    std::vector<float> windows;         // X_j, X_(j-1), ... : numPartitions - 1 spectra, a ring
    size_t newestWindow = 0;

    void allocate (size_t partitionLength, size_t spectrumSize, size_t numPartitions)
    {
        partition.assign (partitionLength, 0.0f);
        pending.assign (spectrumSize, 0.0f);
        previousHalf.assign (spectrumSize, 0.0f);
        windows.assign ((numPartitions - 1) * spectrumSize, 0.0f);
    }

    void clear() noexcept
    {
        for (auto* v : { &partition, &pending, &previousHalf, &windows })
            std::fill (v->begin(), v->end(), 0.0f);
        filled = 0;
        newestWindow = 0;
    }
};

VelderConvolution::VelderConvolution() = default;

VelderConvolution::~VelderConvolution() = default;

void VelderConvolution::loadImpulseResponse (const void* wavData, size_t numBytes)
{
    if (wavData == loadedData && numBytes == loadedSize)
        return;

    std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (
        new juce::MemoryInputStream (wavData, numBytes, false), true));
    if (reader == nullptr || reader->lengthInSamples < 1)
        return;

    juce::AudioBuffer<float> response (1, static_cast<int> (reader->lengthInSamples));
    reader->read (&response, 0, response.getNumSamples(), 0, true, false);

    // JUCE's normalisation, to the bit: the sum of squares accumulated in single precision.
    auto* samples = response.getWritePointer (0);
    const auto energy = std::accumulate (samples, samples + response.getNumSamples(), 0.0f,
                                         [] (float sum, float sample) { return sum + sample * sample; });
    if (energy >= 1e-8f)
        juce::FloatVectorOperations::multiply (samples, 0.125f / std::sqrt (energy), response.getNumSamples());

    normalisedResponse = std::move (response);
    responseSampleRate = reader->sampleRate;
    loadedData = wavData;
    loadedSize = numBytes;

    if (processingSampleRate > 0.0)
        build();
}

void VelderConvolution::prepare (const juce::dsp::ProcessSpec& spec)
{
    if (spec.sampleRate == processingSampleRate)
    {
        reset();
        return;
    }

    processingSampleRate = spec.sampleRate;
    build();
}

void VelderConvolution::build()
{
    responseLength = 0;
    if (normalisedResponse.getNumSamples() == 0)
        return;

    // Resampling keeps the level per sample, so the gain is scaled by the rate ratio.
    auto response = resampled (normalisedResponse, responseSampleRate, processingSampleRate);
    response.applyGain (static_cast<float> (responseSampleRate / processingSampleRate));

    const auto length = static_cast<size_t> (response.getNumSamples());
    partitionLength = partitionLengthFor (length);
    numBins = partitionLength + 1;
    binStride = (numBins + 7) & ~size_t (7);   // keeps each half SIMD-aligned
    spectrumSize = 2 * binStride;               // real parts, then imaginary parts
    numPartitions = (length + partitionLength - 1) / partitionLength;

    const auto transformLength = 2 * partitionLength;
    fft = std::make_unique<juce::dsp::FFT> (juce::roundToInt (std::log2 (transformLength)));
    transformBuffer.assign (2 * transformLength, 0.0f);
    currentSpectrum.assign (spectrumSize, 0.0f);
    responseSpectra.assign (numPartitions * spectrumSize, 0.0f);

    for (size_t p = 0; p < numPartitions; ++p)
    {
        std::fill (transformBuffer.begin(), transformBuffer.end(), 0.0f);
        const auto start = p * partitionLength;
        std::copy_n (response.getReadPointer (0, static_cast<int> (start)), std::min (partitionLength, length - start),
                     transformBuffer.data());
        fft->performRealOnlyForwardTransform (transformBuffer.data(), true);

        auto* spectrum = responseSpectra.data() + p * spectrumSize;
        for (size_t k = 0; k < numBins; ++k)
        {
            spectrum[k] = transformBuffer[2 * k];
            spectrum[binStride + k] = transformBuffer[2 * k + 1];
        }
    }

    partitionInputs.assign (numPartitions, nullptr);
    channels.resize (maxChannels);
    for (auto& channel : channels)
        channel.allocate (partitionLength, spectrumSize, numPartitions);

    responseLength = static_cast<int> (length);
    reset();
}

void VelderConvolution::reset() noexcept
{
    for (auto& channel : channels)
        channel.clear();
}

void VelderConvolution::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    if (responseLength == 0)
        return;

    const auto& block = context.getOutputBlock();
    const auto numChannels = std::min (block.getNumChannels(), channels.size());

    for (size_t channel = 0; channel < numChannels; ++channel)
        processChannel (channels[channel], block.getChannelPointer (channel), block.getNumSamples());
}

void VelderConvolution::processChannel (ChannelState& state, float* samples, size_t numSamples) noexcept
{
    auto* buffer = transformBuffer.data();
    const auto* head = responseSpectra.data();

    for (size_t done = 0; done < numSamples;)
    {
        const auto start = state.filled;
        const auto count = std::min (numSamples - done, partitionLength - start);
        std::copy_n (samples + done, count, state.partition.data() + start);

        std::fill_n (buffer, partitionLength, 0.0f);
        std::copy_n (state.partition.data(), partitionLength, buffer + partitionLength);
        fft->performRealOnlyForwardTransform (buffer, true);

        const auto completes = start + count == partitionLength;
        if (completes)
            for (size_t k = 0; k < numBins; ++k)
            {
                currentSpectrum[k] = buffer[2 * k];
                currentSpectrum[binStride + k] = buffer[2 * k + 1];
            }

        // The head's product plus the pending spectrum, interleaved again for the inverse.
        const auto* pending = state.pending.data();
        for (size_t k = 0; k < numBins; ++k)
        {
            const auto re = buffer[2 * k];
            const auto im = buffer[2 * k + 1];
            buffer[2 * k] = pending[k] + head[k] * re - head[binStride + k] * im;
            buffer[2 * k + 1] = pending[binStride + k] + head[k] * im + head[binStride + k] * re;
        }

        fft->performRealOnlyInverseTransform (buffer);
        std::copy_n (buffer + partitionLength + start, count, samples + done);

        state.filled += count;
        done += count;

        if (completes)
            finishPartition (state);
    }
}

void VelderConvolution::finishPartition (ChannelState& state) noexcept
{
    // X_j = FFT [x_(j-1), 0] + FFT [0, x_j]; the new FFT [x_j, 0] negates FFT [0, x_j]'s odd bins.
    const auto numWindows = numPartitions - 1;
    auto* previous = state.previousHalf.data();
    const auto* current = currentSpectrum.data();

    if (numWindows > 0)
    {
        state.newestWindow = (state.newestWindow + 1) % numWindows;
        auto* window = state.windows.data() + state.newestWindow * spectrumSize;
        for (size_t k = 0; k < spectrumSize; ++k)
            window[k] = previous[k] + current[k];
    }

    for (size_t k = 0; k < spectrumSize; k += 2)
    {
        previous[k] = current[k];
        previous[k + 1] = -current[k + 1];
    }

    // The next partition's pending spectrum: H_0 · FFT [x_j, 0] + sum over p >= 1 of H_p · X_(j+1-p).
    // Bins in groups that stay in registers across all partitions.
    auto* inputs = partitionInputs.data();
    inputs[0] = previous;
    auto index = state.newestWindow;
    for (size_t p = 1; p < numPartitions; ++p)
    {
        inputs[p] = state.windows.data() + index * spectrumSize;
        index = index == 0 ? numWindows - 1 : index - 1;
    }

    constexpr size_t group = 8;   // binStride is a multiple
    for (size_t k0 = 0; k0 < binStride; k0 += group)
    {
        float re[group] = {}, im[group] = {};
        for (size_t p = 0; p < numPartitions; ++p)
        {
            const auto* hRe = responseSpectra.data() + p * spectrumSize + k0;
            const auto* hIm = hRe + binStride;
            const auto* xRe = inputs[p] + k0;
            const auto* xIm = xRe + binStride;
            for (size_t k = 0; k < group; ++k)
            {
                re[k] += hRe[k] * xRe[k] - hIm[k] * xIm[k];
                im[k] += hRe[k] * xIm[k] + hIm[k] * xRe[k];
            }
        }
        std::copy_n (re, group, state.pending.data() + k0);
        std::copy_n (im, group, state.pending.data() + binStride + k0);
    }

    std::fill (state.partition.begin(), state.partition.end(), 0.0f);
    state.filled = 0;
}
