// The pedal sounds the same at every sample rate: the small-signal gain and the drive
// (the distortion a 1 kHz tone gets at three Volume settings) match 44.1 kHz, the
// impulse responses' own rate, where the settled output is the reference.

#include "plugin/ParameterIDs.h"
#include "plugin/TCProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double toneFrequency = 1000.0;
constexpr int blockSize = 256;

struct Tone
{
    double fundamentalDb;    // output level of the 1 kHz tone, dBFS
    double distortionRatio;  // harmonics 2 to 10 against the fundamental (THD)
};

double amplitudeAt (const float* samples, int numSamples, double frequency, double sampleRate)
{
    double re = 0, im = 0;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto phase = 2.0 * juce::MathConstants<double>::pi * frequency * i / sampleRate;
        re += samples[i] * std::cos (phase);
        im += samples[i] * std::sin (phase);
    }
    return 2.0 * std::hypot (re, im) / numSamples;
}

/** The pedal with tone flat at the given Volume, fed a 1 kHz sine at `inputDb` dBFS: the
    settled output measured over exactly 100 periods, with harmonics up to 10 kHz, below
    every rate's Nyquist frequency. */
Tone measureTone (double sampleRate, float volume, double inputDb)
{
    TCProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    for (const auto& [id, value] : { std::pair { VOLUME_ID, volume }, { BASS_ID, 0.0f }, { TREBLE_ID, 0.0f } })
        processor.valueTreeState.getRawParameterValue (id)->store (value);

    const auto settle = static_cast<int> (0.2 * sampleRate);
    const auto measured = static_cast<int> (0.1 * sampleRate);
    const auto amplitude = juce::Decibels::decibelsToGain (inputDb);
    juce::AudioBuffer<float> output (1, settle + measured);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        const auto n = juce::jmin (blockSize, output.getNumSamples() - start);
        block.setSize (2, n, false, false, true);
        for (int i = 0; i < n; ++i)
        {
            const auto x = static_cast<float> (amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * toneFrequency * (start + i) / sampleRate));
            block.setSample (0, i, x);
            block.setSample (1, i, x);
        }
        processor.processBlock (block, midi);
        output.copyFrom (0, start, block, 0, 0, n);
    }

    const auto* samples = output.getReadPointer (0, settle);
    const auto fundamental = amplitudeAt (samples, measured, toneFrequency, sampleRate);
    double harmonics = 0;
    for (int k = 2; k <= 10; ++k)
        harmonics += std::pow (amplitudeAt (samples, measured, k * toneFrequency, sampleRate), 2.0);

    return { juce::Decibels::gainToDecibels (fundamental) - inputDb, std::sqrt (harmonics) / fundamental };
}

struct DriveSetting
{
    float volume;
    double inputDb;
};

// Small signal at the lowest drive, then the default, the middle and the highest Volume
// with a guitar-level tone.
constexpr DriveSetting smallSignal { -12.0f, -40.0 };
constexpr DriveSetting drives[] { { -3.4f, -18.0 }, { 0.0f, -18.0 }, { 12.0f, -18.0 } };
} // namespace

TEST (SampleRate, GainAndDriveMatchTheResponsesOwnRateEverywhere)
{
    const auto referenceGain = measureTone (44100.0, smallSignal.volume, smallSignal.inputDb).fundamentalDb;
    double referenceThd[std::size (drives)];
    for (size_t d = 0; d < std::size (drives); ++d)
        referenceThd[d] = measureTone (44100.0, drives[d].volume, drives[d].inputDb).distortionRatio;

    // The level at 44.1 kHz is what the pedal has always had: +3.8 dB.
    EXPECT_NEAR (referenceGain, 3.8, 0.1);

    for (const auto rate : { 22050.0, 32000.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0 })
    {
        EXPECT_NEAR (measureTone (rate, smallSignal.volume, smallSignal.inputDb).fundamentalDb, referenceGain, 0.2)
            << "small-signal gain at " << rate << " Hz";

        for (size_t d = 0; d < std::size (drives); ++d)
        {
            const auto thd = measureTone (rate, drives[d].volume, drives[d].inputDb).distortionRatio;
            EXPECT_NEAR (thd / referenceThd[d], 1.0, 0.1)
                << "THD at " << rate << " Hz, Volume " << drives[d].volume << ": " << 100 * thd
                << " % against " << 100 * referenceThd[d] << " % at 44.1 kHz";
        }
    }
}
