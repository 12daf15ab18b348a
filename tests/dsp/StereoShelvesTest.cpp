// StereoShelves must give the bits of a juce::dsp::IIR::Filter per channel and shelf and a
// multiply, as KestryTC's steps after the distortion are specified.

#include "plugin/dsp/FilterDesign.h"
#include "plugin/dsp/StereoShelves.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace
{
struct ShelvesCase
{
    int channels;
    float level; // tiny levels exercise the snapping of states to zero
};

class StereoShelvesMatchJuce : public ::testing::TestWithParam<ShelvesCase>
{
};
} // namespace

TEST_P (StereoShelvesMatchJuce, BlockByBlockAcrossDesignChanges)
{
    const auto [channels, level] = GetParam();
#if ! JUCE_INTEL
    // Tiny levels are checked only where JUCE snaps its states, since that is the only place it
    // serves as a bit reference.
    if (level < 1.0e-3f)
        GTEST_SKIP() << "JUCE zeroes tiny states only on Intel CPUs, so here it is no reference for them (SilenceTest.cpp covers ours)";
#endif
    const juce::dsp::ProcessSpec spec { 48000.0, 256, (juce::uint32) channels };
    MultiChannelIIR bass, treble;
    bass.prepare (spec);
    treble.prepare (spec);
    StereoShelves shelves;
    // 18 dB ≈ 7.943 as a linear gain, applied after both shelves.
    const auto gain = juce::Decibels::decibelsToGain (18.0f);

    std::mt19937 generator (3);
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
    // Block lengths of 1, 2, 3, 37 and 100 are mixed with full 256-sample blocks, eight blocks in
    // all.
    const int lengths[] { 256, 1, 2, 37, 256, 100, 3, 256 };
    const float gainsDb[] { 12.0f, -12.0f, 0.0f, 5.5f };

    for (size_t block = 0; block < std::size (lengths); ++block)
    {
        // New designs now and then, as parameter changes bring them between blocks.
        if (block % 3 == 0)
        {
            // Designs change before blocks 0, 3 and 6. Bass is 12, then -12, then 0 dB. Treble is
            // -12, then 0, then 5.5 dB.
            makeFilter (bass, FilterType::lowShelf, 48000.0, 700.0f, gainsDb[block / 3 % 4]);
            makeFilter (treble, FilterType::highShelf, 48000.0, 700.0f, gainsDb[(block / 3 + 1) % 4]);
        }

        juce::AudioBuffer<float> expected (channels, lengths[block]);
        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < lengths[block]; ++i)
                expected.setSample (channel, i, level * distribution (generator));
        // The copy is taken before either path runs, so both paths get identical input.
        auto actual = expected;

        juce::dsp::AudioBlock<float> expectedBlock (expected), actualBlock (actual);
        // The reference runs the bass filter, then the treble filter, then the gain on the JUCE
        // filters. StereoShelves is handed the same coefficient objects.
        const juce::dsp::ProcessContextReplacing<float> context (expectedBlock);
        bass.process (context);
        treble.process (context);
        expectedBlock.multiplyBy (gain);

        shelves.process (actualBlock, *bass.state, *treble.state, gain);

        // The assertion stops at the first block and channel whose bits differ.
        for (int channel = 0; channel < channels; ++channel)
            ASSERT_EQ (0, std::memcmp (expected.getReadPointer (channel), actual.getReadPointer (channel), sizeof (float) * (size_t) lengths[block]))
                << "block " << block << ", channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P (ChannelsAndLevels, StereoShelvesMatchJuce,
                          ::testing::Values (ShelvesCase { 2, 0.8f }, ShelvesCase { 1, 0.8f }, ShelvesCase { 2, 1.0e-8f }),
                          [] (const auto& testInfo) {
                              // Test names read "2ch", "1ch" and "2ch_tiny".
                              return std::to_string (testInfo.param.channels) + "ch" + (testInfo.param.level < 1.0e-3f ? "_tiny" : "");
                          });
