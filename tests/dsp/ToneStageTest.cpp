// KestryTC and TCProcessorStage: the hard bypass, the shelves, the +18 dB, what reset
// keeps, and how parameter values reach the chain.

#include "framework/dsp/VelderTrace.h"
#include "plugin/ParameterIDs.h"
#include "plugin/TCProcessor.h"
#include "tests/support/SettledChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
// Uniform noise in ±0.4. The same seed always gives the same buffer, so two chains can get
// identical input.
juce::AudioBuffer<float> noise (int channels, int samples, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-0.4f, 0.4f);
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (channel, i, distribution (generator));
    return buffer;
}

bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    // True only when every compared channel matches bit for bit and both buffers have the same
    // shape.
    return a.getNumChannels() == b.getNumChannels() && a.getNumSamples() == b.getNumSamples();
}

// This drives the stage directly, without processBlock.
void process (TCProcessorStage& stage, juce::AudioBuffer<float>& buffer)
{
    juce::dsp::AudioBlock<float> block (buffer);
    stage.process (juce::dsp::ProcessContextReplacing<float> (block));
}

// Storing into this atomic is what updateParametersAsNeeded later compares and applies, as the
// tests below show.
std::atomic<float>& raw (TCProcessor& processor, const char* id)
{
    return *processor.valueTreeState.getRawParameterValue (id);
}

double shelfGainDb (const MultiChannelIIR& filter, double frequency, double sampleRate)
{
    // The gain is read from the filter's coefficients at one frequency, not measured from
    // processed audio.
    return juce::Decibels::gainToDecibels (filter.state->getMagnitudeForFrequency (frequency, sampleRate));
}
} // namespace

TEST (ToneControl, SwitchedOffLeavesEveryBlockUntouched)
{
    TCProcessor processor;
    corvane::test::prepareSettled (processor, 44100.0, 512);
    // The pedal is switched off before any block, and sizes of 0, 1, 17 and 512 samples, mono and
    // stereo, must come back bit-identical.
    raw (processor, ON_ID).store (0.0f);

    for (const auto channels : { 1, 2 })
        for (const auto samples : { 0, 1, 17, 512 })
        {
            auto buffer = noise (channels, samples, 3);
            const auto original = buffer;
            process (processor.stage, buffer);
            EXPECT_TRUE (identical (buffer, original)) << channels << " channels, " << samples << " samples";
        }
}

TEST (ToneControl, ShelvesLiftAndCutOnlyTheirOwnSide)
{
    TCProcessor processor;
    corvane::test::prepareSettled (processor, 48000.0, 128);
    auto& tc = processor.stage.tc;

    struct Case
    {
        double frequency;
        float bass, treble, expectedDb;
        const MultiChannelIIR* filter;
    };
    // Each shelf is checked at 40 Hz and 12 kHz. ±12 dB must appear on its own side while the
    // other side stays within 0.5 dB of 0 dB.
    const Case cases[] {
        { 40.0, 12.0f, 0.0f, 12.0f, &tc.bassFilter },
        { 12000.0, 12.0f, 0.0f, 0.0f, &tc.bassFilter },
        { 40.0, -12.0f, 0.0f, -12.0f, &tc.bassFilter },
        { 12000.0, -12.0f, 0.0f, 0.0f, &tc.bassFilter },
        { 12000.0, 0.0f, 12.0f, 12.0f, &tc.trebleFilter },
        { 40.0, 0.0f, 12.0f, 0.0f, &tc.trebleFilter },
        { 12000.0, 0.0f, -12.0f, -12.0f, &tc.trebleFilter },
        { 40.0, 0.0f, -12.0f, 0.0f, &tc.trebleFilter },
    };

    for (const auto& c : cases)
    {
        // The gains are set on the tone processor directly, without the raw parameters.
        tc.setBass (c.bass);
        tc.setTreble (c.treble);
        EXPECT_NEAR (shelfGainDb (*c.filter, c.frequency, 48000.0), c.expectedDb, 0.5)
            << "bass " << c.bass << ", treble " << c.treble << " at " << c.frequency << " Hz";
    }
}

TEST (ToneControl, FlatShelvesLeaveTheDistortionTimesEighteenDecibels)
{
    TCProcessor a, b;
    for (auto* p : { &a, &b })
    {
        corvane::test::prepareSettled (*p, 44100.0, 256);
        raw (*p, BASS_ID).store (0.0f);
        raw (*p, TREBLE_ID).store (0.0f);
    }
    // This applies the flat Bass and Treble stored above before either chain processes audio.
    a.stage.updateParametersAsNeeded();
    b.stage.updateParametersAsNeeded();

    auto viaChain = noise (2, 256, 5);
    auto viaDistortion = viaChain;
    process (a.stage, viaChain);

    juce::dsp::AudioBlock<float> block (viaDistortion);
    // Here chain b runs only its distortion, with no shelves and no gain.
    b.stage.tc.distortion.process (juce::dsp::ProcessContextReplacing<float> (block));
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 256; ++i)
            ASSERT_NEAR (viaChain.getSample (channel, i), viaDistortion.getSample (channel, i) * 7.943283f, 1.0e-4f) << i;
}

TEST (ToneControl, OnOffOnContinuesFromTheFrozenState)
{
    TCProcessor interrupted, continuous;
    for (auto* p : { &interrupted, &continuous })
        corvane::test::prepareSettled (*p, 44100.0, 128);

    for (int block = 0; block < 4; ++block)
    {
        // Both chains get the same four blocks of noise, so their states match before the switch.
        auto a = noise (2, 128, 10u + (unsigned) block);
        auto b = a;
        process (interrupted.stage, a);
        process (continuous.stage, b);
    }

    raw (interrupted, ON_ID).store (0.0f);
    auto whileOff = noise (2, 128, 99);
    // While off, the interrupted chain receives different noise. The bit-equal check below shows
    // that nothing in it moved.
    process (interrupted.stage, whileOff);
    raw (interrupted, ON_ID).store (1.0f);

    auto a = noise (2, 128, 20);
    auto b = a;
    process (interrupted.stage, a);
    process (continuous.stage, b);
    EXPECT_TRUE (identical (a, b));
}

TEST (ToneControl, ResetClearsThePreampButKeepsTheShelves)
{
    TCProcessor processor;
    corvane::test::prepareSettled (processor, 44100.0, 128);
    // +12 dB Bass makes the shelf ring after a loud block.
    raw (processor, BASS_ID).store (12.0f);
    auto loud = noise (2, 128, 4);
    process (processor.stage, loud);

    processor.reset();
    juce::AudioBuffer<float> silence (2, 128);
    silence.clear();
    process (processor.stage, silence);
    // reset() alone leaves the shelf states in place.
    EXPECT_GT (silence.getMagnitude (0, 128), 0.0f); // the shelves still ring

    processor.stage.tc.shelves.reset();
    processor.reset();
    silence.clear();
    process (processor.stage, silence);
    // Once the shelves are reset as well, silence in gives exact zeros out.
    EXPECT_EQ (silence.getMagnitude (0, 128), 0.0f); // everything else was cleared
}

TEST (ToneControl, AMonoBlockLeavesTheSecondChannelAlone)
{
    // A stereo-prepared chain fed a mono block must leave every second-channel state
    // alone: a later stereo block then sounds on channel 1 as if it were its first. The
    // other chain hears the same on channel 0 and silence on channel 1, which leaves
    // channel 1's states at zero too.
    TCProcessor monoThenStereo, stereoOnly;
    for (auto* p : { &monoThenStereo, &stereoOnly })
        corvane::test::prepareSettled (*p, 44100.0, 128);

    auto mono = noise (1, 128, 40);
    juce::AudioBuffer<float> firstChannelOnly (2, 128);
    firstChannelOnly.clear();
    firstChannelOnly.copyFrom (0, 0, mono, 0, 0, 128);
    // One chain gets a one-channel block. The other gets the same channel 0 with silence on
    // channel 1.
    process (monoThenStereo.stage, mono);
    process (stereoOnly.stage, firstChannelOnly);

    auto a = noise (2, 64, 41);
    a.setSample (1, 0, 1.0f);
    auto b = a;
    process (monoThenStereo.stage, a);
    process (stereoOnly.stage, b);
    EXPECT_TRUE (identical (a, b));
}

TEST (ProcessingStage, PassesAudioUnchangedBeforeThePreparation)
{
    TCProcessor processor;
    auto buffer = noise (2, 64, 8);
    const auto original = buffer;
    process (processor.stage, buffer);
    EXPECT_TRUE (identical (buffer, original));
    // An unprepared stage stays off and passes audio through bit for bit.
    EXPECT_FALSE (processor.stage.tc.isOn.load());
}

TEST (ProcessingStage, AppliesExactlyTheValuesThatChanged)
{
    TCProcessor processor;
    corvane::test::prepareSettled (processor, 44100.0, 64);
    auto& stage = processor.stage;
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();

    // The tone processor's own state shows what was applied: the stage compares raw
    // values exactly, counts any difference and treats NaN as always changed.
    raw (processor, BASS_ID).store (std::nextafter (stage.bassParameter.lastValue, 100.0f));
    // NaN is applied as it stands, so the drive becomes NaN.
    raw (processor, VOLUME_ID).store (std::numeric_limits<float>::quiet_NaN());
    stage.updateParametersAsNeeded();
    EXPECT_EQ (stage.tc.bassGainDb, stage.bassParameter.lastValue);
    EXPECT_TRUE (std::isnan (stage.tc.distortion.drive));

    // Even after the drive is set by hand, the next update applies NaN again, because NaN never
    // equals the stored last value.
    stage.tc.distortion.setDrive (1.0f);
    stage.updateParametersAsNeeded();
    EXPECT_TRUE (std::isnan (stage.tc.distortion.drive)) << "NaN never equals the last value";

    raw (processor, VOLUME_ID).store (0.0f);
    stage.updateParametersAsNeeded();
    // Volume 0 was applied one update earlier. A drive set by hand after that survives, because
    // the raw value has not changed.
    stage.tc.distortion.setDrive (5.0f);
    stage.updateParametersAsNeeded();
    EXPECT_EQ (stage.tc.distortion.drive, 5.0f) << "an unchanged value is not applied again";

    struct OnCase
    {
        float value;
        bool on;
    };
    // Values up to and including 0.5 switch the pedal off, and 0.50001 switches it on. Processing
    // the block is what applies the stored value.
    for (const auto& c : { OnCase { 1.0f, true }, OnCase { 0.5f, false }, OnCase { 0.50001f, true }, OnCase { 0.0f, false } })
    {
        raw (processor, ON_ID).store (c.value);
        process (stage, buffer);
        EXPECT_EQ (stage.tc.isOn.load(), c.on) << c.value;
    }
}

#if JUCE_DEBUG
namespace
{
// Traces are collected only in debug builds.
std::vector<std::string> traces;
void recordTrace (const char* text) noexcept { traces.emplace_back (text); }
} // namespace

TEST (ProcessingStage, AppliesChangesInTheOrderOnVolumeBassTreble)
{
    TCProcessor processor;
    corvane::test::prepareSettled (processor, 44100.0, 64);
    traces.clear();
    // The hook is cleared afterwards so later tests do not record into this vector.
    velder::setTraceHook (recordTrace);
    raw (processor, TREBLE_ID).store (3.0f);
    raw (processor, BASS_ID).store (2.0f);
    raw (processor, VOLUME_ID).store (1.0f);
    raw (processor, ON_ID).store (0.0f);
    processor.stage.updateParametersAsNeeded();
    velder::setTraceHook (nullptr);
    // Changes are applied as on, Volume, Bass, Treble, whatever order the stores came in.
    EXPECT_EQ (traces, (std::vector<std::string> { "setting tc on", "setting tc volume", "setting tc bass", "setting tc treble" }));
}
#endif

TEST (ProcessingStage, PreparingTwiceSoundsLikePreparingOnce)
{
    TCProcessor once, twice;
    corvane::test::prepareSettled (once, 48000.0, 256);
    // Preparing first at 96 kHz with 64-sample blocks must leave nothing behind. Six blocks after
    // the second preparation must match bit for bit.
    twice.prepareToPlay (96000.0, 64);
    corvane::test::prepareSettled (twice, 48000.0, 256);

    for (int block = 0; block < 6; ++block)
    {
        auto a = noise (2, 256, 30u + (unsigned) block);
        auto b = a;
        process (once.stage, a);
        process (twice.stage, b);
        ASSERT_TRUE (identical (a, b)) << "block " << block;
    }
}
