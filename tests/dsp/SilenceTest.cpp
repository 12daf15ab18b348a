// After a note, silence must become exactly zero in every recursive filter, on every
// architecture: states left to decay pass through denormals, slow where the CPU does not
// flush them, and would leave other bits on ARM (where JUCE's own snapping does nothing)
// than on Intel.

#include "framework/dsp/VelderDistortionMinimal.h"
#include "framework/dsp/VelderOversampling.h"
#include "framework/dsp/VelderSnapToZero.h"
#include "plugin/dsp/FilterDesign.h"
#include "plugin/dsp/StereoShelves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
std::uint32_t bitsOf (float x)
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

float snapped (float x)
{
    velder::snapToZero (x);
    return x;
}

/** A loud block, then silence: true once a whole block of silence comes out as exact zeros. */
template <typename Process>
bool silentAfterANote (Process&& process, int channels, int blockSize, int silentBlocks)
{
    juce::AudioBuffer<float> buffer (channels, blockSize);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (channel, i, 0.9f * std::sin (0.07f * (float) (i * (channel + 1))));
    process (buffer);

    for (int block = 0; block < silentBlocks; ++block)
    {
        buffer.clear();
        process (buffer);
    }

    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < blockSize; ++i)
            if (bitsOf (buffer.getSample (channel, i)) != 0)
                return false;
    return true;
}
} // namespace

TEST (SnapToZero, ZeroesWhatJuceZeroesOnIntelAndKeepsTheRest)
{
    const auto denormal = std::numeric_limits<float>::denorm_min();
    const auto largestDenormal = std::nextafter (std::numeric_limits<float>::min(), 0.0f);
    for (const auto tiny : { denormal, -denormal, largestDenormal, -largestDenormal, std::numeric_limits<float>::min(),
                             1.0e-9f, -1.0e-9f, 1.0e-8f, -1.0e-8f, -0.0f, std::numeric_limits<float>::quiet_NaN() })
        EXPECT_EQ (bitsOf (snapped (tiny)), 0u) << tiny;

    const auto justAbove = std::nextafter (1.0e-8f, 1.0f);
    for (const auto kept : { justAbove, -justAbove, 1.0e-7f, -0.5f, 1.0f, std::numeric_limits<float>::infinity() })
        EXPECT_EQ (bitsOf (snapped (kept)), bitsOf (kept)) << kept;
}

TEST (SnapToZero, OversamplerStatesReachExactZeroAfterANote)
{
    for (const auto channels : { 1, 2 })
    {
        VelderOversampling stored, fused;
        stored.initProcessing (256);
        fused.initProcessing (256);

        // Up, a curve on the stored signal, and down.
        EXPECT_TRUE (silentAfterANote ([&] (juce::AudioBuffer<float>& buffer) {
            juce::dsp::AudioBlock<float> block (buffer);
            auto up = stored.processSamplesUp (block);
            up.multiplyBy (4.0f);
            stored.processSamplesDown (block); }, channels, 256, 60))
            << channels << " channel(s), stored route";

        EXPECT_TRUE (silentAfterANote ([&] (juce::AudioBuffer<float>& buffer) {
            juce::dsp::AudioBlock<float> block (buffer);
            fused.processSamplesUpShapedDown (block, [] (velder::Float4 x) { return velder::softClipCurve (velder::Float4 (4.0f) * x); }); }, channels, 256, 60))
            << channels << " channel(s), fused route";
    }
}

TEST (SnapToZero, ShelfStatesReachExactZeroAfterANote)
{
    for (const auto channels : { 1, 2 })
    {
        const juce::dsp::ProcessSpec spec { 48000.0, 256, (juce::uint32) channels };
        MultiChannelIIR bass, treble;
        bass.prepare (spec);
        treble.prepare (spec);
        makeFilter (bass, FilterType::lowShelf, 48000.0, 700.0f, 12.0f);
        makeFilter (treble, FilterType::highShelf, 48000.0, 700.0f, 12.0f);
        StereoShelves shelves;

        EXPECT_TRUE (silentAfterANote ([&] (juce::AudioBuffer<float>& buffer) { shelves.process (juce::dsp::AudioBlock<float> (buffer), *bass.state, *treble.state, 8.0f); },
                                       channels, 256, 60))
            << channels << " channel(s)";
    }
}
