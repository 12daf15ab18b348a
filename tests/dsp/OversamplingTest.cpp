// VelderOversampling must give juce::dsp::Oversampling's results to the bit.

#include "framework/dsp/VelderDistortionMinimal.h"
#include "framework/dsp/VelderOversampling.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// One parameter set: channel count, largest block size, input amplitude, and whether the AVX route
// may be used.
struct OversamplingCase
{
    int channels;
    int maximumBlock;
    float level; // tiny levels exercise the snapping of states to zero
    bool allowAvx = true; // false runs what a CPU without AVX runs
};

// JUCE's oversampler and ours, fed the same random blocks: full and short ones, with a
// reset of both halfway.
class OversamplingMatchesJuce : public ::testing::TestWithParam<OversamplingCase>
{
protected:
    // The skip comes before either oversampler is initialised, so a skipped case does no setup.
    void SetUp() override
    {
#if ! JUCE_INTEL
        if (GetParam().level < 1.0e-3f)
            GTEST_SKIP() << "JUCE zeroes tiny states only on Intel CPUs, so here it is no reference for them (SilenceTest.cpp covers ours)";
#endif
        // Both are sized for the largest block. Only fast takes the AVX switch; the reference is
        // always JUCE's own code.
        reference.initProcessing ((size_t) GetParam().maximumBlock);
        fast.initProcessing ((size_t) GetParam().maximumBlock, GetParam().allowAvx);
    }

    /** Calls run (expectedBlock, actualBlock, blockIndex) with two copies of each input. */
    template <typename Run>
    void forEachBlock (unsigned seed, Run&& run)
    {
        // A fixed seed gives the same inputs on every run, and each test passes its own seed.
        const auto param = GetParam();
        std::mt19937 generator (seed);
        std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
        juce::AudioBuffer<float> input (param.channels, param.maximumBlock), expected, actual;

        for (int block = 0; block < 12; ++block)
        {
            // Resetting both before block 6 checks that a reset leaves the same state in each,
            // with six blocks after it to reveal any difference.
            if (block == 6)
            {
                reference.reset();
                fast.reset();
            }

            // Blocks 2, 5, 8 and 11 are short, at maximumBlock / 3 + 1: for example, 128 gives 43
            // and 37 gives 13.
            const auto numSamples = block % 3 == 2 ? param.maximumBlock / 3 + 1 : param.maximumBlock;
            for (int channel = 0; channel < param.channels; ++channel)
                for (int i = 0; i < numSamples; ++i)
                    input.setSample (channel, i, param.level * distribution (generator));

            // Both copies hold the whole input buffer; the sub-blocks below limit processing to
            // the samples filled for this block.
            expected.makeCopyOf (input);
            actual.makeCopyOf (input);
            auto expectedBlock = juce::dsp::AudioBlock<float> (expected).getSubBlock (0, (size_t) numSamples);
            auto actualBlock = juce::dsp::AudioBlock<float> (actual).getSubBlock (0, (size_t) numSamples);
            run (expectedBlock, actualBlock, block);
        }
    }

    // Two channels, factor 3 (8 times), polyphase IIR half-band filters, maximum quality and no
    // integer latency. It is built for two channels even in the mono cases.
    juce::dsp::Oversampling<float> reference { 2, 3, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false };
    VelderOversampling fast;
};

// JUCE's later stages also run the unused second channel of a mono block; only the
// channels that carry audio are compared.
void expectSameBits (const juce::dsp::AudioBlock<float>& expected, const juce::dsp::AudioBlock<float>& actual, size_t channels, int block)
{
    // Only >= for expected, because the reference always has two channels while fast has exactly
    // the case's count.
    ASSERT_GE (expected.getNumChannels(), channels);
    ASSERT_EQ (actual.getNumChannels(), channels);
    ASSERT_EQ (expected.getNumSamples(), actual.getNumSamples());
    for (size_t channel = 0; channel < channels; ++channel)
        ASSERT_EQ (0, std::memcmp (expected.getChannelPointer (channel), actual.getChannelPointer (channel), sizeof (float) * expected.getNumSamples()))
            << "block " << block << ", channel " << channel;
}
} // namespace

TEST_P (OversamplingMatchesJuce, UpClipAndDownGiveTheSameBits)
{
    const auto channels = (size_t) GetParam().channels;

    forEachBlock (7, [&] (juce::dsp::AudioBlock<float>& expectedBlock, juce::dsp::AudioBlock<float>& actualBlock, int block) {
        // The upsampled blocks are compared before anything alters them.
        auto expectedUp = reference.processSamplesUp (expectedBlock);
        auto actualUp = fast.processSamplesUp (actualBlock);
        expectSameBits (expectedUp, actualUp, channels, block);

        // Something nonlinear in between, so the way down sees new content.
        for (auto* up : { &expectedUp, &actualUp })
            for (size_t channel = 0; channel < up->getNumChannels(); ++channel)
                for (size_t i = 0; i < up->getNumSamples(); ++i)
                    up->setSample ((int) channel, (int) i, std::tanh (3.0f * up->getSample ((int) channel, (int) i)));

        // Going down writes back into the original-rate blocks, which are then compared.
        reference.processSamplesDown (expectedBlock);
        fast.processSamplesDown (actualBlock);
        expectSameBits (expectedBlock, actualBlock, channels, block);
    });
}

TEST_P (OversamplingMatchesJuce, FusedUpShapeAndDownGiveTheSameBits)
{
    // The fused route against JUCE's up, a per-sample curve on the stored 8-times block,
    // and down.
    const auto channels = (size_t) GetParam().channels;
    // Inputs are about the size of level, so after this gain the 8-times samples span roughly ±1
    // and reach the knees above 0.9 and below -0.3. For example, level 0.8 gives a gain of 1.25,
    // and level 1e-9 a gain of 1e9.
    const auto gain = 1.0f / GetParam().level; // drives the curve into both knees at any level

    forEachBlock (11, [&] (juce::dsp::AudioBlock<float>& expectedBlock, juce::dsp::AudioBlock<float>& actualBlock, int block) {
        auto expectedUp = reference.processSamplesUp (expectedBlock);
        // The reference shapes every channel of its 8-times block, including the unused second
        // channel in mono cases.
        for (size_t channel = 0; channel < expectedUp.getNumChannels(); ++channel)
            for (size_t i = 0; i < expectedUp.getNumSamples(); ++i)
                expectedUp.setSample ((int) channel, (int) i, softClip (gain * expectedUp.getSample ((int) channel, (int) i)));
        reference.processSamplesDown (expectedBlock);

        // The fused call takes the curve four lanes at a time, as a function from Float4 to
        // Float4.
        fast.processSamplesUpShapedDown (actualBlock, [gain] (velder::Float4 x) { return velder::softClipCurve (velder::Float4 (gain) * x); });
        expectSameBits (expectedBlock, actualBlock, channels, block);
    });
}

// Blocks of 128, 37, 512, 64, 2 and 5 samples; mono and stereo; normal and tiny levels; and four
// cases on the non-AVX route.
INSTANTIATE_TEST_SUITE_P (ChannelsBlocksAndLevels, OversamplingMatchesJuce,
                          ::testing::Values (OversamplingCase { 2, 128, 0.8f },
                                             OversamplingCase { 1, 128, 0.8f },
                                             OversamplingCase { 2, 37, 0.5f },
                                             OversamplingCase { 2, 512, 1.0e-7f },
                                             OversamplingCase { 1, 64, 1.0e-9f },
                                             OversamplingCase { 2, 2, 0.8f }, // blocks of 2 and 1 sample
                                             OversamplingCase { 2, 5, 0.8f }, // 5 and 2
                                             OversamplingCase { 2, 128, 0.8f, false },
                                             OversamplingCase { 1, 37, 0.5f, false },
                                             OversamplingCase { 1, 2, 0.8f, false },
                                             OversamplingCase { 2, 512, 1.0e-7f, false }),
                          [] (const auto& testInfo) {
                              // Names such as 2ch_512_tiny_baseline: channels and block size, then
                              // suffixes for tiny levels and for the non-AVX route.
                              return std::to_string (testInfo.param.channels) + "ch_" + std::to_string (testInfo.param.maximumBlock) + (testInfo.param.level < 1.0e-3f ? "_tiny" : "") + (testInfo.param.allowAvx ? "" : "_baseline");
                          });

// Without initProcessing, the up call returns an empty block, and the down call is made only to
// show that it returns.
TEST (Oversampling, ReturnsNothingBeforeItIsInitialised)
{
    VelderOversampling oversampling;
    juce::AudioBuffer<float> buffer (2, 16);
    buffer.clear();
    juce::dsp::AudioBlock<float> block (buffer);
    EXPECT_EQ (oversampling.processSamplesUp (block).getNumSamples(), 0u);
    oversampling.processSamplesDown (block); // must not touch anything
}
