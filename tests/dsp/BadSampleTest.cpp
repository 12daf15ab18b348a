// A bad input sample costs nothing: while the pedal is on, NaN and infinite samples sound
// exactly like silence in their place, and absurdly large finite ones like the limit that
// the pedal holds them at; switched off, the pedal passes them on untouched.

#include "plugin/ParameterIDs.h"
#include "plugin/TCProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Block size and count give 24 × 128 = 3072 samples per channel, so the chosen positions below
// fall in known blocks.
constexpr double rate = 48000.0;
constexpr int blockSize = 128;
constexpr int numBlocks = 24;

// A decaying sine per channel, with channel 1 at twice channel 0's frequency and peaks no higher
// than 0.2.
juce::AudioBuffer<float> guitarLikeSignal()
{
    juce::AudioBuffer<float> signal (2, blockSize * numBlocks);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            signal.setSample (channel, i, static_cast<float> (0.2 * std::sin (0.037 * i * (channel + 1)) * std::exp (-i / 2000.0)));
    return signal;
}

/** The processor's output for `input` in blocks of 128, with the pedal on or off. */
juce::AudioBuffer<float> renderThroughProcessor (const juce::AudioBuffer<float>& input, bool on)
{
    // A fresh processor per render, so no state from one render reaches the next and renders with
    // the same input compare bit for bit.
    TCProcessor processor;
    processor.prepareToPlay (rate, blockSize);
    // Writes the raw value of the on switch directly: 1 for on, 0 for off.
    processor.valueTreeState.getRawParameterValue (ON_ID)->store (on ? 1.0f : 0.0f);

    // The output starts as a copy of the input; each block is copied out, processed in place and
    // written back at the same offset.
    juce::AudioBuffer<float> output (input);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, output, channel, start, blockSize);
        processor.processBlock (block, midi);
        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, block, channel, 0, blockSize);
    }
    return output;
}

// memcmp compares bit patterns, so a NaN passed on untouched counts as equal to itself, which
// operator== on floats would not allow. b must have at least as many channels and samples as a.
bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

struct BadSamples
{
    const char* name;
    float value;
    float heardAs; // the input that sounds the same in its place
    std::vector<int> positions; // sample positions in channel 0
    // When true, the same positions are overwritten in channel 1 as well.
    bool bothChannels;
};

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

// Positions sit at chosen spots: 1024 is the start of block 8, 1151 is its last sample, and
// 250-258 crosses the edge at 256. Large positive values are expected to sound like 64 and large
// negative ones like -64.
const BadSamples badSampleCases[] = {
    { "one NaN mid-block", nan, 0.0f, { 1000 }, false },
    { "negative NaN at a block's start, both channels", -nan, 0.0f, { 1024 }, true },
    { "signalling NaN at a block's end", std::numeric_limits<float>::signaling_NaN(), 0.0f, { 1151 }, false },
    { "+Inf in the first sample", inf, 0.0f, { 0 }, true },
    { "-Inf", -inf, 0.0f, { 700 }, false },
    { "a run of NaN across two blocks", nan, 0.0f, { 250, 251, 252, 253, 254, 255, 256, 257, 258 }, true },
    { "1e30", 1e30f, 64.0f, { 900 }, false },
    { "-1e30 in both channels", -1e30f, -64.0f, { 1500 }, true },
    { "largest float", std::numeric_limits<float>::max(), 64.0f, { 2000 }, false },
};

// A fresh copy of the test signal with `value` written at every position of the case.
juce::AudioBuffer<float> withSamples (const BadSamples& c, float value)
{
    auto input = guitarLikeSignal();
    for (const auto position : c.positions)
        for (int channel = 0; channel < (c.bothChannels ? 2 : 1); ++channel)
            input.setSample (channel, position, value);
    return input;
}
} // namespace

TEST (BadSamples, SoundLikeSilenceOrTheLimitWhileOnAndPassUntouchedWhileOff)
{
    for (const auto& c : badSampleCases)
    {
        const auto bad = withSamples (c, c.value);
        const auto processed = renderThroughProcessor (bad, true);
        EXPECT_TRUE (bitIdentical (processed, renderThroughProcessor (withSamples (c, c.heardAs), true))) << c.name;
        // An upper bound on the peak output level, whatever the bad sample was.
        EXPECT_LT (processed.getMagnitude (0, processed.getNumSamples()), 40.0f) << c.name;

        // While switched off, the output must equal the input bit for bit, bad samples included.
        EXPECT_TRUE (bitIdentical (renderThroughProcessor (bad, false), bad)) << c.name << ", switched off";
    }
}

TEST (BadSamples, LoudSamplesBelowTheLimitKeepTheirLevel)
{
    // Only the positions and bothChannels fields matter here; withSamples writes the value passed
    // to it.
    const BadSamples loud { "loud", 0.0f, 0.0f, { 300, 301, 800 }, true };
    const auto at = [&loud] (float value) { return renderThroughProcessor (withSamples (loud, value), true); };

    // A level of 20 must come out different from both silence (0) and the limit (64), so it is
    // neither dropped nor clamped.
    const auto plausible = at (20.0f);
    EXPECT_FALSE (bitIdentical (plausible, at (0.0f)));
    EXPECT_FALSE (bitIdentical (plausible, at (64.0f)));
}
