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

constexpr int highestHarmonic = 10;

struct Tone
{
    double gainDb; // output level of the 1 kHz tone over the input's
    double harmonics[highestHarmonic + 1] {}; // amplitudes, from the fundamental (1) on

    /** Harmonics 2 to `last` against the fundamental (THD). */
    double distortionRatio (int last) const
    {
        double sum = 0;
        for (int k = 2; k <= last; ++k)
            sum += harmonics[k] * harmonics[k];
        return std::sqrt (sum) / harmonics[1];
    }
};

/** The highest harmonic of 1 kHz below the rate's Nyquist frequency, at most the 10th. */
int lastHarmonicBelowNyquist (double sampleRate)
{
    return std::min (highestHarmonic, static_cast<int> (std::ceil (sampleRate / 2.0 / toneFrequency)) - 1);
}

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
    settled output measured over exactly 100 periods. */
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

    Tone tone;
    const auto* samples = output.getReadPointer (0, settle);
    for (int k = 1; k <= lastHarmonicBelowNyquist (sampleRate); ++k)
        tone.harmonics[k] = amplitudeAt (samples, measured, k * toneFrequency, sampleRate);
    tone.gainDb = juce::Decibels::gainToDecibels (tone.harmonics[1]) - inputDb;
    return tone;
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
    const auto referenceGain = measureTone (44100.0, smallSignal.volume, smallSignal.inputDb).gainDb;
    std::vector<Tone> reference;
    for (const auto& drive : drives)
        reference.push_back (measureTone (44100.0, drive.volume, drive.inputDb));

    // The level at 44.1 kHz is what the pedal has always had: +3.8 dB.
    EXPECT_NEAR (referenceGain, 3.8, 0.1);

    // The supported rates; distortion is compared over the harmonics both rates carry.
    for (const auto rate : { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0 })
    {
        EXPECT_NEAR (measureTone (rate, smallSignal.volume, smallSignal.inputDb).gainDb, referenceGain, 0.2)
            << "small-signal gain at " << rate << " Hz";

        const auto last = lastHarmonicBelowNyquist (rate);
        for (size_t d = 0; d < std::size (drives); ++d)
        {
            const auto thd = measureTone (rate, drives[d].volume, drives[d].inputDb).distortionRatio (last);
            const auto expected = reference[d].distortionRatio (last);
            EXPECT_NEAR (thd / expected, 1.0, 0.1)
                << "THD (harmonics 2 to " << last << ") at " << rate << " Hz, Volume " << drives[d].volume << ": "
                << 100 * thd << " % against " << 100 * expected << " % at 44.1 kHz";
        }
    }
}
