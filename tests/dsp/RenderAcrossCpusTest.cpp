// What the output's bits may depend on. Renders by the same build on the same CPU are
// identical. On another CPU or architecture FFTW runs other codelets, so the convolutions
// round differently in the last bits, and the shelves' own single-precision rounding noise,
// drawn anew from that input, sets how far the output moves: least at low sample rates
// and flat shelves. Another CPU is stood in for by this one with its AVX paths left out and
// FFTW limited to its portable codelets. CI holds crossCpuLimitDb between an arm64 render
// of the demo under qemu and the native one, with corvane-compare.

#include "framework/dsp/VelderCpuFeatures.h"
#include "plugin/ParameterIDs.h"
#include "plugin/TCProcessor.h"
#include "tools/corvane-compare/RenderComparison.h"
#include "tools/corvane-render/DemoRiff.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
struct CrossCpuCase
{
    double sampleRate;
    float volume, bass, treble;
    double limitDb; // the largest difference allowed, relative to the peak
};

/** The demo riff and half a second of its tail through a freshly prepared processor. */
juce::AudioBuffer<float> renderDemo (const CrossCpuCase& c, bool emulateBaselineCpu)
{
    velder::setBaselineCpuEmulated (emulateBaselineCpu);
    TCProcessor processor;
    for (const auto& [id, value] : { std::pair { VOLUME_ID, c.volume }, std::pair { BASS_ID, c.bass }, std::pair { TREBLE_ID, c.treble } })
        processor.valueTreeState.getRawParameterValue (id)->store (value);
    constexpr int blockSize = 512;
    processor.prepareToPlay (c.sampleRate, blockSize);
    velder::setBaselineCpuEmulated (false);

    const auto riff = synthesiseDemoRiff (c.sampleRate);
    juce::AudioBuffer<float> output (2, riff.getNumSamples() + (int) c.sampleRate / 2);
    output.clear();
    for (int channel = 0; channel < 2; ++channel)
        output.copyFrom (channel, 0, riff, 0, 0, riff.getNumSamples());

    juce::MidiBuffer midi;
    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, juce::jmin (blockSize, output.getNumSamples() - start));
        processor.processBlock (block, midi);
    }
    return output;
}

class RenderAcrossCpus : public ::testing::TestWithParam<CrossCpuCase>
{
};
} // namespace

TEST_P (RenderAcrossCpus, IdenticalOnThisCpuAndCloseOnAnother)
{
    const auto here = renderDemo (GetParam(), false);
    EXPECT_EQ (peakDifferenceDb (here, renderDemo (GetParam(), false)), -std::numeric_limits<double>::infinity());

    const auto differenceDb = peakDifferenceDb (here, renderDemo (GetParam(), true));
    EXPECT_LE (differenceDb, GetParam().limitDb);
    RecordProperty ("differenceDb", std::to_string (differenceDb));
}

// Measured on an AVX machine against its portable codelets: -105.7 dB for the demo at the
// default settings, -96.4 dB at the worst tone settings at 48 kHz, -71.7 dB at 384 kHz.
INSTANTIATE_TEST_SUITE_P (RatesAndSettings, RenderAcrossCpus,
                          ::testing::Values (CrossCpuCase { 48000.0, -3.4f, -4.2f, 0.8f, crossCpuLimitDb },
                                             CrossCpuCase { 44100.0, -3.4f, -4.2f, 0.8f, crossCpuLimitDb },
                                             CrossCpuCase { 48000.0, 12.0f, 12.0f, -12.0f, -90.0 },
                                             CrossCpuCase { 384000.0, -3.4f, 12.0f, -12.0f, -65.0 }),
                          [] (const auto& testInfo) {
                              const auto& c = testInfo.param;
                              return std::to_string ((int) c.sampleRate) + (c.limitDb == crossCpuLimitDb ? "_defaults" : "_extremeTone");
                          });
