// VelderConvolution against a direct convolution in double precision: responses shorter
// than, as long as and longer than one partition (128 samples for these lengths), one
// that needs longer partitions, calls of any size (one sample, across
// partition edges, many partitions at once), one or two channels, reset, and a channel left
// out of some blocks.

#include "tools/corvane-render/AudioFormatCompat.h"
#include "framework/dsp/VelderConvolution.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <random>

namespace
{
// Used both as the WAV's sample rate and as the prepare rate.
constexpr double rate = 44100.0;

/** A 32-bit float mono WAV file holding a decaying random response. */
juce::MemoryBlock responseFile (int length, unsigned seed)
{
    // Seeded, so a given length and seed always give the same response.
    std::mt19937 random (seed);
    std::normal_distribution<float> normal;
    juce::AudioBuffer<float> response (1, length);
    for (int i = 0; i < length; ++i)
        response.setSample (0, i, normal (random) * std::exp (-4.0f * static_cast<float> (i) / static_cast<float> (length)));

    juce::MemoryBlock file;
    {
        juce::WavAudioFormat wav;
        // The stream writes into `file`; the inner scope ends the writer before `file` is
        // returned, so the data written is complete.
        auto stream = std::make_unique<juce::MemoryOutputStream> (file, false);
        auto writer = AudioFormatCompat::createWriter (wav, stream, rate, 1, 32);
        writer->writeFromAudioSampleBuffer (response, 0, length);
    }
    return file;
}

/** The response as the convolution applies it: normalised to an energy of 1/64. */
std::vector<double> normalisedResponse (const juce::MemoryBlock& file)
{
    // Reads the response back from the 32-bit file, so the reference starts from the same float
    // values the convolution loads.
    std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (new juce::MemoryInputStream (file, false), true));
    juce::AudioBuffer<float> buffer (1, static_cast<int> (reader->lengthInSamples));
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, false);

    std::vector<double> h (buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples());
    double energy = 0;
    for (const auto v : h)
        energy += v * v;
    for (auto& v : h)
        v *= 0.125 / std::sqrt (energy);
    return h;
}

struct ConvolutionCase
{
    // Lengths are chosen around the 128-sample partition: 1, 100, 128, 129, and longer ones.
    int responseLength;
    int channels;
    std::vector<int> callSizes; // taken in turn
};

void PrintTo (const ConvolutionCase& c, std::ostream* os) { *os << c.responseLength << " taps, " << c.channels << " ch"; }

class ConvolutionMatchesDirect : public ::testing::TestWithParam<ConvolutionCase>
{};

TEST_P (ConvolutionMatchesDirect, ForEveryPatternOfCalls)
{
    const auto& c = GetParam();
    // Uses the length as the seed, so each length gets its own fixed response.
    const auto file = responseFile (c.responseLength, static_cast<unsigned> (c.responseLength));
    const auto h = normalisedResponse (file);

    constexpr int length = 2000;
    std::mt19937 random (7);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    juce::AudioBuffer<float> input (c.channels, length);
    for (int channel = 0; channel < c.channels; ++channel)
        for (int i = 0; i < length; ++i)
            input.setSample (channel, i, uniform (random));

    VelderConvolution convolution;
    convolution.loadImpulseResponse (file.getData(), file.getSize());
    // A maximum block of 4096 covers the largest call size in the cases.
    convolution.prepare ({ rate, 4096, static_cast<juce::uint32> (c.channels) });
    // The reported size must be the loaded response's length.
    EXPECT_EQ (convolution.getCurrentIRSize(), c.responseLength);

    // Processed twice, with a reset in between: the second pass must start afresh.
    for (int pass = 0; pass < 2; ++pass)
    {
        // Each pass starts again from the same input copy.
        juce::AudioBuffer<float> output (input);
        size_t call = 0;
        for (int start = 0; start < length;)
        {
            // Call sizes are taken in rotation, and the last call is cut to what remains. With {
            // 37, 200, 5 } the calls run 37, 200, 5, 37, … until the 2000 samples are used.
            const auto n = std::min (c.callSizes[call++ % c.callSizes.size()], length - start);
            // A view of n samples from `start` in every channel, processed in place.
            juce::dsp::AudioBlock<float> block (output.getArrayOfWritePointers(), static_cast<size_t> (c.channels),
                                                static_cast<size_t> (start), static_cast<size_t> (n));
            convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
            start += n;
        }

        double worst = 0;
        for (int channel = 0; channel < c.channels; ++channel)
            for (int i = 0; i < length; ++i)
            {
                double expected = 0;
                // Direct convolution in double; k ≤ i treats input before sample 0 as silence.
                for (int k = 0; k <= i && k < static_cast<int> (h.size()); ++k)
                    expected += h[(size_t) k] * input.getSample (channel, i - k);
                worst = std::max (worst, std::abs (expected - output.getSample (channel, i)));
            }
        // The bound on the largest absolute error over all channels and samples.
        EXPECT_LT (worst, 2.0e-6) << "pass " << pass;
        // Resets after each pass, so the second pass must match the same silent-history reference.
        convolution.reset();
    }
}

INSTANTIATE_TEST_SUITE_P (ResponsesAndCalls, ConvolutionMatchesDirect,
                          ::testing::Values (ConvolutionCase { 1, 1, { 64 } },
                                             ConvolutionCase { 100, 2, { 1 } },
                                             ConvolutionCase { 128, 2, { 128 } },
                                             ConvolutionCase { 129, 1, { 37, 200, 5 } },
                                             ConvolutionCase { 2205, 2, { 512 } },
                                             ConvolutionCase { 2205, 2, { 32, 1, 127, 300, 4096 } },
                                             ConvolutionCase { 2400, 1, { 129 } },
                                             ConvolutionCase { 9600, 2, { 100, 1000, 3 } }),
                          [] (const auto& testInfo) {
                              // The index is part of the name because two cases share 2205 taps
                              // and 2 channels.
                              return std::to_string (testInfo.param.responseLength) + "taps_" + std::to_string (testInfo.param.channels) + "ch_" + std::to_string (testInfo.index);
                          });

// The channels share the partition position: a channel left out of some blocks (a mono block
// in a stereo stream) comes back mid-partition with the history of silence, while the other
// channel goes on undisturbed.
TEST (Convolution, AChannelLeftOutComesBackFromSilence)
{
    const auto file = responseFile (2205, 3);
    const auto h = normalisedResponse (file);
    // Blocks of 100: blocks from 500 up to 999 pass channel 0 only, and stereo resumes at 1000.
    constexpr int length = 2000, block = 100, monoFrom = 500, stereoAgainFrom = 1000;

    std::mt19937 random (11);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    juce::AudioBuffer<float> input (2, length);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            input.setSample (channel, i, uniform (random));

    VelderConvolution convolution;
    convolution.loadImpulseResponse (file.getData(), file.getSize());
    convolution.prepare ({ rate, 4096, 2 });

    auto output = input;
    for (int start = 0; start < length; start += block)
    {
        // One channel for blocks inside the mono stretch, two otherwise.
        const size_t channels = start >= monoFrom && start < stereoAgainFrom ? 1 : 2;
        juce::dsp::AudioBlock<float> part (output.getArrayOfWritePointers(), channels, static_cast<size_t> (start), block);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (part));
    }

    // Direct convolution that treats input before `from` as silence, the reference for channel 1
    // after it returns.
    const auto direct = [&] (int channel, int i, int from) {
        double sum = 0;
        for (int k = 0; k <= i - from && k < static_cast<int> (h.size()); ++k)
            sum += h[(size_t) k] * input.getSample (channel, i - k);
        return sum;
    };

    double worst = 0;
    for (int i = 0; i < length; ++i)
    {
        worst = std::max (worst, std::abs (direct (0, i, 0) - output.getSample (0, i)));
        if (i < monoFrom)
            worst = std::max (worst, std::abs (direct (1, i, 0) - output.getSample (1, i)));
        else if (i < stereoAgainFrom)
            ASSERT_EQ (output.getSample (1, i), input.getSample (1, i)) << i;
        else
            worst = std::max (worst, std::abs (direct (1, i, stereoAgainFrom) - output.getSample (1, i)));
    }
    EXPECT_LT (worst, 2.0e-6);
}

TEST (Convolution, PassesAudioUnchangedUntilPreparedWithAResponse)
{
    // Channel 0 holds a rising ramp and channel 1 its negative, so any change to either shows.
    juce::AudioBuffer<float> buffer (2, 300);
    for (int i = 0; i < 300; ++i)
        buffer.setSample (0, i, static_cast<float> (i)), buffer.setSample (1, i, -static_cast<float> (i));
    const auto original = buffer;
    juce::dsp::AudioBlock<float> block (buffer);

    VelderConvolution convolution;
    // Processes once before prepare, then once after a prepare with no response loaded.
    convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
    convolution.prepare ({ rate, 512, 2 });
    convolution.process (juce::dsp::ProcessContextReplacing<float> (block));

    // With no response loaded, the size reported is 1.
    EXPECT_EQ (convolution.getCurrentIRSize(), 1);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (std::memcmp (buffer.getReadPointer (channel), original.getReadPointer (channel), sizeof (float) * 300), 0);
}
} // namespace
