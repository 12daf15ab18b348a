#include "framework/dsp/VelderConvolution.h"

#include "framework/dsp/VelderCpuFeatures.h"
#include "framework/dsp/VelderFloat4.h"
#include "framework/dsp/VelderSpectrumProducts.h"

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
            const auto window = 0.42 + 0.5 * std::cos (juce::MathConstants<double>::pi * t) + 0.08 * std::cos (juce::MathConstants<double>::twoPi * t);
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
    const auto ratio = sourceRate / targetRate; // source samples per target sample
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
    binStride = (numBins + 7) & ~size_t (7); // keeps each half SIMD-aligned
    spectrumSize = 2 * binStride; // real parts, then imaginary parts
    numPartitions = (length + partitionLength - 1) / partitionLength;

    const auto transformLength = 2 * partitionLength;
    fft = std::make_unique<juce::dsp::FFT> (juce::roundToInt (std::log2 (transformLength)));
    transformBuffer.assign (2 * transformLength, 0.0f);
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
    eightLanes = velder::eightLanesAvailable();
    partitions.assign (maxChannels * partitionLength, 0.0f);
    for (auto* spectra : { &currentSpectra, &pending, &previousHalves })
        spectra->assign (maxChannels * spectrumSize, 0.0f);
    windows.assign ((numPartitions - 1) * maxChannels * spectrumSize, 0.0f);
    jassert (reinterpret_cast<uintptr_t> (responseSpectra.data()) % 16 == 0); // as every vector's

    responseLength = static_cast<int> (length);
    reset();
}

void VelderConvolution::reset() noexcept
{
    clearChannels (0, maxChannels);
    filled = 0;
    newestWindow = 0;
    channelsInUse = maxChannels;
}

void VelderConvolution::clearChannels (size_t first, size_t end) noexcept
{
    if (responseLength == 0)
        return;

    std::fill (partitions.data() + first * partitionLength, partitions.data() + end * partitionLength, 0.0f);
    for (auto* spectra : { &currentSpectra, &pending, &previousHalves })
        std::fill (spectra->data() + first * spectrumSize, spectra->data() + end * spectrumSize, 0.0f);
    for (size_t slot = 0; slot + 1 < numPartitions; ++slot)
    {
        auto* window = windows.data() + slot * maxChannels * spectrumSize;
        std::fill (window + first * spectrumSize, window + end * spectrumSize, 0.0f);
    }
}

void VelderConvolution::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    if (responseLength == 0)
        return;

    const auto& block = context.getOutputBlock();
    const auto numChannels = std::min (block.getNumChannels(), maxChannels);
    if (numChannels == 0)
        return;

    // A channel left out of earlier blocks starts again from silence.
    if (numChannels > channelsInUse)
        clearChannels (channelsInUse, numChannels);
    channelsInUse = numChannels;

    const auto numSamples = block.getNumSamples();
    for (size_t done = 0; done < numSamples;)
    {
        const auto start = filled;
        const auto count = std::min (numSamples - done, partitionLength - start);
        const auto completes = start + count == partitionLength;

        for (size_t channel = 0; channel < numChannels; ++channel)
            convolvePart (channel, block.getChannelPointer (channel) + done, start, count, completes);

        filled += count;
        done += count;

        if (completes)
        {
            if (numChannels == 2)
                finishPartition<2>();
            else
                finishPartition<1>();
        }
    }
}

void VelderConvolution::convolvePart (size_t channel, float* samples, size_t start, size_t count, bool completes) noexcept
{
    auto* buffer = transformBuffer.data();
    const auto* head = responseSpectra.data();
    auto* partition = partitions.data() + channel * partitionLength;

    std::copy_n (samples, count, partition + start);
    std::fill_n (buffer, partitionLength, 0.0f);
    std::copy_n (partition, partitionLength, buffer + partitionLength);
    fft->performRealOnlyForwardTransform (buffer, true);

    // Keeps FFT [0, x_j] when the partition completes, and adds the head's product to the
    // pending spectrum, interleaved again for the inverse: four bins at a time, each lane
    // the scalar expression.
    using velder::Float4;
    auto* current = currentSpectra.data() + channel * spectrumSize;
    const auto* add = pending.data() + channel * spectrumSize;
    const auto vectorBins = numBins & ~size_t (3);
    for (size_t k = 0; k < vectorBins; k += 4)
    {
        Float4 re, im;
        Float4::loadPairs (buffer + 2 * k, re, im);
        if (completes)
        {
            re.storeAligned (current + k);
            im.storeAligned (current + binStride + k);
        }
        const auto hRe = Float4::loadAligned (head + k), hIm = Float4::loadAligned (head + binStride + k);
        Float4::storePairs (Float4::loadAligned (add + k) + hRe * re - hIm * im,
                            Float4::loadAligned (add + binStride + k) + hRe * im + hIm * re,
                            buffer + 2 * k);
    }
    for (size_t k = vectorBins; k < numBins; ++k)
    {
        const auto re = buffer[2 * k];
        const auto im = buffer[2 * k + 1];
        if (completes)
        {
            current[k] = re;
            current[binStride + k] = im;
        }
        buffer[2 * k] = add[k] + head[k] * re - head[binStride + k] * im;
        buffer[2 * k + 1] = add[binStride + k] + head[k] * im + head[binStride + k] * re;
    }

    fft->performRealOnlyInverseTransform (buffer);
    std::copy_n (buffer + partitionLength + start, count, samples);
}

template <size_t numChannels>
void VelderConvolution::finishPartition() noexcept
{
    using velder::Float4;
    const auto numWindows = numPartitions - 1;
    const auto slotSize = maxChannels * spectrumSize;
    if (numWindows > 0)
        newestWindow = (newestWindow + 1) % numWindows;

    // X_j = FFT [x_(j-1), 0] + FFT [0, x_j]; the new FFT [x_j, 0] negates FFT [0, x_j]'s odd bins
    // (binStride is even, so the imaginary parts' odd bins are odd indices too).
    const Float4 oddBinsNegated (1.0f, -1.0f, 1.0f, -1.0f);
    for (size_t channel = 0; channel < numChannels; ++channel)
    {
        auto* previous = previousHalves.data() + channel * spectrumSize;
        const auto* current = currentSpectra.data() + channel * spectrumSize;
        auto* window = numWindows > 0 ? windows.data() + newestWindow * slotSize + channel * spectrumSize : nullptr;
        for (size_t k = 0; k < spectrumSize; k += 4)
        {
            const auto x = Float4::loadAligned (current + k);
            if (window != nullptr)
                (Float4::loadAligned (previous + k) + x).storeAligned (window + k);
            (x * oddBinsNegated).storeAligned (previous + k);
        }
    }

    // The next partition's pending spectrum: H_0 · FFT [x_j, 0] + sum over p >= 1 of H_p · X_(j+1-p).
    auto* inputs = partitionInputs.data();
    inputs[0] = previousHalves.data();
    auto index = newestWindow;
    for (size_t p = 1; p < numPartitions; ++p)
    {
        inputs[p] = windows.data() + index * slotSize;
        index = index == 0 ? numWindows - 1 : index - 1;
    }

    velder::SpectrumProducts products;
    products.responses = responseSpectra.data();
    products.inputs = inputs;
    products.sums = pending.data();
    products.numPartitions = numPartitions;
    products.binStride = binStride;
    products.spectrumSize = spectrumSize;
    products.numChannels = numChannels;
    velder::multiplyAccumulate (products, eightLanes);

    std::fill_n (partitions.data(), numChannels * partitionLength, 0.0f);
    filled = 0;
}
