/*
 * Runs a preamp chain in place on each block: input convolution, a pre-gain and wave shaper at the
 * oversampled rate, a post-gain, then output convolution. Each gain ramps from the value kept from
 * the previous block to the one the current drive gives, so setDrive between blocks never makes
 * the gain jump. With softClip as the shaper, the pre-gain and curve run as functors inside the
 * oversampler's fused stage; any other shaper works on the stored upsampled block.
 */
#include "framework/dsp/VelderDistortionMinimal.h"

namespace
{
// The pre-gain and softClip on two upsampled samples of both channels at a time, as the
// oversampler's fused last stage hands them over: [left n, right n, left n + 1, right n + 1].
// Every channel gets the same gain sequence, accumulated one sample at a time.
struct RampedSoftClip
{
    // evenGain applies to upsampled sample n and oddGain to n + 1. Starting at start and start +
    // step and adding step once per sample repeats applyRampedGain's accumulation, so the rounded
    // gains agree. Example: start 0 and step 0.5 give (0, 0, 0.5, 0.5), then 1 and 1.5.
    float evenGain, oddGain, step;

    velder::Float4 operator() (velder::Float4 x) noexcept
    {
        const velder::Float4 gains (evenGain, evenGain, oddGain, oddGain);
        evenGain = oddGain + step;
        oddGain = evenGain + step;
        return velder::softClipCurve (x * gains);
    }
};

struct ConstantGainSoftClip
{
    velder::Float4 gain;

    velder::Float4 operator() (velder::Float4 x) const noexcept { return velder::softClipCurve (x * gain); }
};

// A gain of exactly 1 multiplies nothing, so denormals reach the curve unchanged.
struct UnitGainSoftClip
{
    velder::Float4 operator() (velder::Float4 x) const noexcept { return velder::softClipCurve (x); }
};
} // namespace

VelderDistortionMinimal::VelderDistortionMinimal() = default;

void VelderDistortionMinimal::setDrive (float newDrive) noexcept
{
    drive = newDrive;
    // Falls linearly from 1 at drive 0 to 0.8 at maxDrive; with maxDrive 40 and drive 20, 0.5 / -5
    // + 1 = 0.9.
    postGain = ((drive / maxDrive) / -5.0f) + 1.0f;
}

void VelderDistortionMinimal::reset()
{
    oversampling.reset();
    inputConvolution.reset();
    outputConvolution.reset();
}

void VelderDistortionMinimal::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    inputConvolution.process (context);

    auto& block = context.getOutputBlock();
    processOversampledDrive (block);

    applyRampedGain (block, previousPostGain, postGain);
    // Updated only after the ramp, so the next block starts from the gain this block aimed at.
    previousPostGain = postGain;

    outputConvolution.process (context);
}

void VelderDistortionMinimal::processOversampledDrive (juce::dsp::AudioBlock<float>& block) noexcept
{
    // With the defaults (drive 1, preGainScale 10) the target is 20. previousPreGain starts at 0,
    // so the first block ramps up from silence.
    const auto target = (drive + 1.0f) * preGainScale;
    const auto start = previousPreGain;
    previousPreGain = target;

    if (waveShaper != &softClip)
    {
        const auto upsampled = oversampling.processSamplesUp (block);
        applyRampedGain (upsampled, start, target);

        for (size_t channel = 0; channel < upsampled.getNumChannels(); ++channel)
        {
            auto* samples = upsampled.getChannelPointer (channel);
            for (size_t i = 0; i < upsampled.getNumSamples(); ++i)
                samples[i] = waveShaper (samples[i]);
        }

        oversampling.processSamplesDown (block);
        return;
    }

    // The gain sequence applyRampedGain would give over the 8-times block.
    const auto numUpsampled = static_cast<float> (block.getNumSamples() * VelderOversampling::factor);
    const auto step = (target - start) / numUpsampled;

    // A gain of exactly 1 skips the multiply, so values reach the curve unscaled.
    if (target != start)
        oversampling.processSamplesUpShapedDown (block, RampedSoftClip { start, start + step, step });
    else if (start != 1.0f)
        oversampling.processSamplesUpShapedDown (block, ConstantGainSoftClip { velder::Float4 (start) });
    else
        oversampling.processSamplesUpShapedDown (block, UnitGainSoftClip {});
}

void VelderDistortionMinimal::applyRampedGain (const juce::dsp::AudioBlock<float>& block, float startGain, float endGain) noexcept
{
    const auto numSamples = block.getNumSamples();
    if (numSamples == 0)
        return;

    if (endGain == startGain)
    {
        if (startGain != 1.0f)
            for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
                juce::FloatVectorOperations::multiply (block.getChannelPointer (channel), startGain, (int) numSamples);

        return;
    }

    // The last sample gets startGain + (n - 1) * step, so endGain itself is first applied by the
    // next block: 0 to 20 over 4 samples gives 0, 5, 10, 15.
    const auto step = (endGain - startGain) / static_cast<float> (numSamples);

    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        auto* samples = block.getChannelPointer (channel);
        auto gain = startGain;

        for (size_t i = 0; i < numSamples; ++i)
        {
            samples[i] *= gain;
            gain += step;
        }
    }
}
