// The preamp's clip curve, its ramped gains and the drive law.

#include "framework/dsp/VelderDistortionMinimal.h"
#include "plugin/dsp/KestryTCDistortion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
juce::AudioBuffer<float> constantBuffer (int channels, int samples, float value)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int channel = 0; channel < channels; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, samples);
    return buffer;
}
} // namespace

TEST (SoftClip, FollowsItsCurveAtTheKnownPoints)
{
    const std::pair<float, float> points[] {
        { -5.0f, -1.0f }, { -2.0f, -1.0f }, { -1.7f, -1.0f }, { -1.0f, -0.825f }, { -0.3f, -0.3f }, { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 0.9f, 0.9f }, { 1.0f, 0.975f }, { 1.1f, 1.0f }, { 5.0f, 1.0f }
    };
    for (const auto& [x, y] : points)
        EXPECT_NEAR (softClip (x), y, 1.0e-5f) << "x = " << x;

    // The upper knee divides by 2 * (0.9 - 1.1) formed in single precision.
    const auto t = 1.0f - 0.9f;
    EXPECT_EQ (softClip (1.0f), t * t / (2.0f * (0.9f - 1.1f)) + t + 0.9f);
}

namespace
{
// The curve as first written, branch by branch: the branch-free softClip and its lanes
// must give these bits for every input.
float piecewiseSoftClip (float x)
{
    if (x <= -1.7f)
        return -1.0f;
    if (x < -0.3f)
    {
        const auto t = x + 0.3f;
        return t * t / 2.8f + t - 0.3f;
    }
    if (x <= 0.9f)
        return x;
    if (x < 1.1f)
    {
        const auto t = x - 0.9f;
        return t * t / (2.0f * (0.9f - 1.1f)) + t + 0.9f;
    }
    return 1.0f;
}

std::uint32_t bitsOf (float x)
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

template <typename Lanes>
void expectLanesMatchPiecewise (const std::vector<float>& inputs)
{
    for (size_t i = 0; i + 4 <= inputs.size(); i += 4)
    {
        const auto out = velder::softClipCurve (Lanes (inputs[i], inputs[i + 1], inputs[i + 2], inputs[i + 3]));
        const float lanes[] { out.template lane<0>(), out.template lane<1>(), out.template lane<2>(), out.template lane<3>() };
        for (size_t lane = 0; lane < 4; ++lane)
        {
            const auto x = inputs[i + lane];
            const auto expected = piecewiseSoftClip (x); // NaN fails every test and gives 1
            ASSERT_EQ (bitsOf (lanes[lane]), bitsOf (expected)) << "x = " << x;
            ASSERT_EQ (bitsOf (softClip (x)), bitsOf (expected)) << "x = " << x;
        }
    }
}
} // namespace

TEST (SoftClip, EveryLaneGivesThePiecewiseCurvesBitsAndNaNGivesOne)
{
    std::vector<float> inputs { std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
                                0.0f, -0.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest() };

    // Every float within a few thousand steps of each joint, where the branches meet.
    for (const auto joint : { -1.7f, -0.3f, 0.9f, 1.1f })
    {
        auto x = joint;
        for (int i = 0; i < 4096; ++i)
            x = std::nextafter (x, -10.0f);
        for (int i = 0; i < 8192; ++i, x = std::nextafter (x, 10.0f))
            inputs.push_back (x);
    }

    // A stride through all bit patterns, and a dense sweep of the curve itself.
    for (std::uint64_t bits = 0; bits < (std::uint64_t { 1 } << 32); bits += 4099)
    {
        const auto pattern = static_cast<std::uint32_t> (bits);
        float x;
        std::memcpy (&x, &pattern, sizeof x);
        inputs.push_back (x);
    }
    for (auto x = -2.5f; x < 2.5f; x += 1.0e-5f)
        inputs.push_back (x);

    expectLanesMatchPiecewise<velder::Float4> (inputs);
    expectLanesMatchPiecewise<velder::Float4Portable> (inputs);
}

TEST (SoftClip, IsContinuousInValueAndSlopeAndStaysWithinTheLimits)
{
    constexpr float h = 1.0e-3f;
    for (auto x = -2.5f; x <= 2.5f; x += 0.001f)
    {
        const auto y = softClip (x);
        ASSERT_GE (y, -1.0f);
        ASSERT_LE (y, 1.0f);
        ASSERT_NEAR (softClip (x + h), y, 1.01f * h) << "jump at " << x;
        ASSERT_GE (softClip (x + h), y) << "not monotonic at " << x;
    }

    for (const auto joint : { -1.7f, -0.3f, 0.9f, 1.1f })
    {
        const auto left = (softClip (joint) - softClip (joint - h)) / h;
        const auto right = (softClip (joint + h) - softClip (joint)) / h;
        EXPECT_NEAR (left, right, 0.02f) << "slope breaks at " << joint;
    }
}

TEST (RampedGain, RampsEveryChannelIdenticallyAndSkipsAGainOfExactlyOne)
{
    auto buffer = constantBuffer (2, 4, 1.0f);
    VelderDistortionMinimal::applyRampedGain (juce::dsp::AudioBlock<float> (buffer), 0.0f, 2.0f);
    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_EQ (buffer.getSample (channel, 0), 0.0f);
        EXPECT_EQ (buffer.getSample (channel, 1), 0.5f);
        EXPECT_EQ (buffer.getSample (channel, 3), 1.5f);
    }

    auto steady = constantBuffer (2, 8, 0.25f);
    VelderDistortionMinimal::applyRampedGain (juce::dsp::AudioBlock<float> (steady), 3.0f, 3.0f);
    EXPECT_EQ (steady.getSample (1, 7), 0.75f);

    // With denormals flushed, multiplying a denormal by 1 would zero it: it must survive.
    juce::ScopedNoDenormals noDenormals;
    const auto denormal = std::numeric_limits<float>::denorm_min();
    auto untouched = constantBuffer (1, 4, denormal);
    VelderDistortionMinimal::applyRampedGain (juce::dsp::AudioBlock<float> (untouched), 1.0f, 1.0f);
    EXPECT_EQ (untouched.getSample (0, 3), denormal);
}

TEST (Distortion, DriveSetsThePostGainAndTheNextBlocksPreGain)
{
    struct Case
    {
        float volume, preGain, postGain;
    };
    const Case cases[] { { -12.0f, 2.0f, 1.0f }, { -3.4f, 19.2f, 0.928333f }, { 0.0f, 26.0f, 0.9f }, { 12.0f, 50.0f, 0.8f } };

    for (const auto& c : cases)
    {
        KestryTCDistortion distortion;
        distortion.oversampling.initProcessing (16);
        distortion.setDrive (c.volume + 12.0f);
        EXPECT_NEAR (distortion.postGain, c.postGain, 1.0e-6f) << "volume " << c.volume;

        auto buffer = constantBuffer (2, 16, 0.0f);
        juce::dsp::AudioBlock<float> block (buffer);
        distortion.process (juce::dsp::ProcessContextReplacing<float> (block));
        EXPECT_NEAR (distortion.previousPreGain, c.preGain, 1.0e-5f) << "volume " << c.volume;
        EXPECT_EQ (distortion.previousPostGain, distortion.postGain);
    }
}

TEST (Distortion, FirstBlockFadesThePreGainInFromZero)
{
    // Through any shaper but softClip the drive runs its steps one by one: JUCE's
    // oversampler up, the pre-gain ramp from 0 (accumulated sample by sample, the same on
    // both channels), the shaper, and down again.
    VelderDistortionMinimal distortion;
    distortion.oversampling.initProcessing (64);
    distortion.waveShaper = [] (float x) { return x; }; // expose the gain itself
    juce::dsp::Oversampling<float> reference { 2, 3, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false };
    reference.initProcessing (64);

    auto actual = constantBuffer (2, 64, 0.01f);
    auto expected = actual;
    juce::dsp::AudioBlock<float> actualBlock (actual), expectedBlock (expected);

    const auto target = (distortion.drive + 1.0f) * distortion.preGainScale;
    const auto up = reference.processSamplesUp (expectedBlock);
    const auto step = target / static_cast<float> (up.getNumSamples());
    for (size_t channel = 0; channel < 2; ++channel)
    {
        auto gain = 0.0f;
        for (size_t i = 0; i < up.getNumSamples(); ++i, gain += step)
            up.getChannelPointer (channel)[i] *= gain;
    }
    reference.processSamplesDown (expectedBlock);

    distortion.processOversampledDrive (actualBlock);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (0, std::memcmp (actual.getReadPointer (channel), expected.getReadPointer (channel), sizeof (float) * 64)) << channel;
    EXPECT_EQ (distortion.previousPreGain, target); // the target itself, not the accumulated gain
    EXPECT_LT (std::abs (actual.getSample (0, 0)), 0.01f * target * 0.01f);
    EXPECT_NEAR (actual.getSample (0, 63), 0.01f * target, 0.01f * target * 0.1f); // a few samples behind the ramp
}

TEST (Distortion, FusedOversamplingGivesTheBitsOfTheStepByStepPath)
{
    // With softClip the last oversampling stage goes up, through the drive and down again
    // sample by sample; through any other pointer it stores the 8-times block and runs
    // up, gain and clip, and down as separate passes. Both must agree to the bit, across
    // ramps, constant gains, mono and stereo.
    auto(*const viaPointer) (float)->float = [] (float x) { return softClip (x); };

    for (const auto& [channels, scale] : { std::pair { 1, 10.0f }, std::pair { 2, 10.0f }, std::pair { 2, 1.0f } })
    {
        VelderDistortionMinimal fused, fusedBaseline, stepByStep;
        stepByStep.waveShaper = viaPointer;
        for (auto* d : { &fused, &fusedBaseline, &stepByStep })
        {
            d->oversampling.initProcessing (96, d != &fusedBaseline); // the baseline: what a CPU without AVX runs
            d->preGainScale = scale; // with 1, drive 0 gives a pre-gain of exactly 1
        }

        const float drives[] { 8.6f, 8.6f, 0.0f, 0.0f, 24.0f, 24.0f, -1.0f, -1.0f };
        for (size_t block = 0; block < std::size (drives); ++block)
        {
            juce::AudioBuffer<float> a (channels, 96 - 7 * (int) block);
            for (int channel = 0; channel < channels; ++channel)
                for (int i = 0; i < a.getNumSamples(); ++i)
                    a.setSample (channel, i, 0.3f * std::sin (0.07f * static_cast<float> (i + 11 * channel) + static_cast<float> (block)));
            juce::AudioBuffer<float> b (a), c (a);

            for (auto* d : { &fused, &fusedBaseline, &stepByStep })
                d->setDrive (drives[block]);

            juce::dsp::AudioBlock<float> blockA (a), blockB (b), blockC (c);
            fused.process (juce::dsp::ProcessContextReplacing<float> (blockA));
            stepByStep.process (juce::dsp::ProcessContextReplacing<float> (blockB));
            fusedBaseline.process (juce::dsp::ProcessContextReplacing<float> (blockC));

            for (int channel = 0; channel < channels; ++channel)
                for (const auto* fusedResult : { &a, &c })
                    ASSERT_EQ (0, std::memcmp (fusedResult->getReadPointer (channel), b.getReadPointer (channel), sizeof (float) * (size_t) a.getNumSamples()))
                        << channels << " channels, scale " << scale << ", block " << block << (fusedResult == &c ? ", baseline" : "");
        }
    }
}

TEST (Distortion, DriveChangeRampsThePostGainAcrossTheNextBlock)
{
    KestryTCDistortion distortion;
    distortion.setDrive (0.0f);
    auto buffer = constantBuffer (1, 100, 1.0f);
    juce::dsp::AudioBlock<float> block (buffer);

    // Before preparation only the post-gain acts: the convolutions are inactive and the
    // oversampler returns nothing.
    distortion.process (juce::dsp::ProcessContextReplacing<float> (block));
    EXPECT_EQ (buffer.getSample (0, 50), 1.0f);

    distortion.setDrive (24.0f);
    buffer = constantBuffer (1, 100, 1.0f);
    block = juce::dsp::AudioBlock<float> (buffer);
    distortion.process (juce::dsp::ProcessContextReplacing<float> (block));
    EXPECT_EQ (buffer.getSample (0, 0), 1.0f);
    EXPECT_NEAR (buffer.getSample (0, 50), 0.9f, 1.0e-5f);
    EXPECT_NEAR (buffer.getSample (0, 99), 0.802f, 1.0e-5f);
}
