// The whole chain behind TCProcessor::processBlock: it sounds, it never allocates or
// locks on the audio thread, and over-long host blocks sound as if the host had split them.

#include "plugin/ParameterIDs.h"
#include "plugin/TCProcessor.h"
#include "tests/support/RealtimeGuard.h"
#include "tests/support/SettledChain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using corvane::test::prepareSettled;

// Each channel gets a sine at 110 + 55 × channel Hz (110 Hz on channel 0, 165 Hz on channel 1) at
// amplitude 0.3, plus a 2500 Hz sine at 0.05, so no sample exceeds 0.35. Time is counted from
// startSample, so blocks filled with block × blockSize join into one continuous waveform.
void fillTestSignal (juce::AudioBuffer<float>& buffer, int startSample, double sampleRate)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // Time comes from the absolute sample index: block 2 of 256 at 48 kHz starts at t =
            // 512 / 48000 ≈ 0.0107 s.
            const auto t = (startSample + i) / sampleRate;
            buffer.setSample (channel, i, static_cast<float> (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * (110.0 + 55.0 * channel) * t) + 0.05 * std::sin (2.0 * juce::MathConstants<double>::pi * 2500.0 * t)));
        }
}

// This writes straight into the parameter's atomic, with no host notification. The chain sees the
// value when it next reads its raw parameters.
void setRaw (TCProcessor& processor, const char* id, float value)
{
    processor.valueTreeState.getRawParameterValue (id)->store (value);
}

// Samples are compared as bits, so -0.0 and 0.0 count as different. Buffers of different shape are
// rejected before any sample is read.
bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}
} // namespace

TEST (ProcessorChain, LoadsBothResponsesAndShapesTheSound)
{
    TCProcessor processor;
    prepareSettled (processor, 48000.0, 256);

    const auto& distortion = processor.stage.tc.distortion;
    // Both convolutions must hold a response of the length the support code expects at 48 kHz.
    EXPECT_EQ (distortion.inputConvolution.getCurrentIRSize(), corvane::test::expectedResponseLength (48000.0));
    EXPECT_EQ (distortion.outputConvolution.getCurrentIRSize(), corvane::test::expectedResponseLength (48000.0));

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    double energyIn = 0, energyOut = 0;

    // 40 blocks of 256 samples is 10240 samples, about 0.21 s at 48 kHz. Energy is summed on
    // channel 0 only.
    for (int block = 0; block < 40; ++block)
    {
        fillTestSignal (buffer, block * 256, 48000.0);
        // The input energy is taken before processBlock overwrites the buffer in place.
        for (int i = 0; i < 256; ++i)
            energyIn += buffer.getSample (0, i) * buffer.getSample (0, i);

        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)));

        for (int i = 0; i < 256; ++i)
            energyOut += buffer.getSample (0, i) * buffer.getSample (0, i);
    }

    // Processed, not passed through: the level changes and the output stays bounded by
    // the clipper (about +18 dB on a limited signal).
    EXPECT_GT (std::abs (10.0 * std::log10 (energyOut / energyIn)), 1.0);
    // After the loop the buffer holds only the last block, so this bounds channel 0 of that block.
    EXPECT_LT (buffer.getMagnitude (0, 256), 40.0f);
}

struct RealtimeCase
{
    double sampleRate;
    int blockSize;
    int channels;
};

class ProcessorChainRealtime : public ::testing::TestWithParam<RealtimeCase>
{};

TEST_P (ProcessorChainRealtime, NeverAllocatesOrLocksInProcessBlockEvenWhenParametersChange)
{
    // Without an active guard the counts would say nothing, so the test is skipped instead of
    // passing on zeros.
    if (! corvane::test::RealtimeGuard::isActive())
        GTEST_SKIP() << "the allocator belongs to the sanitizer in this build";

    const auto param = GetParam();
    TCProcessor processor;
    // The host layout must be accepted for both mono and stereo, or the assertion stops the case
    // before any processing.
    const auto layout = param.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    ASSERT_TRUE (processor.setBusesLayout ({ { layout }, { layout } }));
    processor.prepareToPlay (param.sampleRate, param.blockSize);

    juce::AudioBuffer<float> buffer (param.channels, param.blockSize);
    juce::MidiBuffer midi;

    // Every parameter changes, and the pedal switches off and on, inside the guarded blocks.
    for (int block = 0; block < 400; ++block)
    {
        fillTestSignal (buffer, block * param.blockSize, param.sampleRate);
        // Bass ramps from -12 dB in 0.1 dB steps and wraps every 240 blocks, and Treble mirrors
        // it. At block 100, Bass is -2 dB and Treble is +2 dB. Volume steps through -12 … 11 dB
        // every 24 blocks.
        setRaw (processor, BASS_ID, -12.0f + 0.1f * static_cast<float> (block % 240));
        setRaw (processor, TREBLE_ID, 12.0f - 0.1f * static_cast<float> (block % 240));
        setRaw (processor, VOLUME_ID, static_cast<float> (block % 24) - 12.0f);
        // The pedal is off on blocks 49, 99, … and back on one block later, so both switches
        // happen inside guarded blocks.
        setRaw (processor, ON_ID, block % 50 == 49 ? 0.0f : 1.0f);

        // The guard is created after the parameter stores, so only processBlock's calls are
        // counted. It ends with each loop pass.
        corvane::test::RealtimeGuard guard;
        processor.processBlock (buffer, midi);
        ASSERT_EQ (guard.heapCalls(), 0u) << "block " << block << ": " << guard.firstViolation();
        ASSERT_EQ (guard.blockingCalls(), 0u) << "block " << block << ": " << guard.firstViolation();
    }
}

// Test names read like "44100Hz_32_2ch". The 2048-sample case checks a large host block.
INSTANTIATE_TEST_SUITE_P (RatesBlocksAndLayouts, ProcessorChainRealtime,
                          ::testing::Values (RealtimeCase { 44100.0, 32, 2 },
                                             RealtimeCase { 48000.0, 128, 1 },
                                             RealtimeCase { 96000.0, 512, 2 },
                                             RealtimeCase { 48000.0, 2048, 2 }),
                          [] (const auto& testInfo) {
                              return std::to_string (static_cast<int> (testInfo.param.sampleRate)) + "Hz_" + std::to_string (testInfo.param.blockSize) + "_" + std::to_string (testInfo.param.channels) + "ch";
                          });

TEST (ProcessorChain, RealtimeGuardSeesHeapAndLockCalls)
{
    if (! corvane::test::RealtimeGuard::isActive())
        GTEST_SKIP() << "the allocator belongs to the sanitizer in this build";

    corvane::test::RealtimeGuard guard;
    {
        // Through a volatile pointer: an unused allocation is one compilers may remove.
        float* volatile block = new float[100];
        delete[] block;
        juce::CriticalSection lock;
        const juce::ScopedLock sl (lock);
    }
    // new[] and delete[] each count as a heap call, hence at least two. Taking the CriticalSection
    // counts as at least one blocking call.
    EXPECT_GE (guard.heapCalls(), 2u);
    EXPECT_GE (guard.blockingCalls(), 1u);
}

TEST (ProcessorChain, BlocksLongerThanPreparedSoundLikeTheHostSplitThem)
{
    constexpr int prepared = 64;
    TCProcessor whole, split;
    prepareSettled (whole, 44100.0, prepared);
    prepareSettled (split, 44100.0, prepared);

    juce::MidiBuffer midi;
    // 5 × 64 + 17 = 337 samples, five prepared blocks plus a 17-sample remainder.
    juce::AudioBuffer<float> longBlock (2, 5 * prepared + 17);
    fillTestSignal (longBlock, 0, 44100.0);
    juce::AudioBuffer<float> expected (longBlock);

    {
        // Only heap calls are checked here, and only when the guard is active.
        corvane::test::RealtimeGuard guard;
        whole.processBlock (longBlock, midi);
        if (corvane::test::RealtimeGuard::isActive())
        {
            EXPECT_EQ (guard.heapCalls(), 0u) << guard.firstViolation();
        }
    }

    for (int start = 0; start < expected.getNumSamples(); start += prepared)
    {
        // Pieces start at 0, 64, …, 320. The last piece has min(64, 337 − 320) = 17 samples.
        const auto n = juce::jmin (prepared, expected.getNumSamples() - start);
        // The piece aliases expected's memory from sample start on, so processing it writes its
        // output back into expected.
        juce::AudioBuffer<float> piece (expected.getArrayOfWritePointers(), 2, start, n);
        split.processBlock (piece, midi);
    }

    EXPECT_TRUE (identical (longBlock, expected));
}

TEST (ProcessorChain, AHostThatAnnouncesNoBlockSizeStillGetsProcessedAudio)
{
    TCProcessor processor;
    // A block size of 0 is announced, and the processor is not settled afterwards.
    processor.prepareToPlay (44100.0, 0);

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    fillTestSignal (buffer, 0, 44100.0);
    const juce::AudioBuffer<float> original (buffer);
    processor.processBlock (buffer, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 64; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)));
    // The output must differ from the input, showing the audio was processed rather than passed
    // through.
    EXPECT_FALSE (identical (buffer, original));
}
