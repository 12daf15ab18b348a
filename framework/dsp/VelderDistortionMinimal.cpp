#include "framework/dsp/VelderDistortionMinimal.h"

namespace
{
// The pre-gain (ramped or constant, the same sequence on every channel) and softClip, as
// the oversampler's fused last stage applies them one upsampled sample at a time.
struct RampedSoftClip
{
    float gains[VelderOversampling::numChannels];
    float step;
    bool ramps;
    bool unity;

    float operator() (size_t channel, float x) noexcept
    {
        if (ramps)
        {
            const auto y = softClip (x * gains[channel]);
            gains[channel] += step;
            return y;
        }

        return unity ? softClip (x) : softClip (x * gains[channel]);
    }
};
} // namespace

VelderDistortionMinimal::VelderDistortionMinimal() = default;

void VelderDistortionMinimal::setDrive (float newDrive) noexcept
{
    drive = newDrive;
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
    previousPostGain = postGain;

    outputConvolution.process (context);
}

void VelderDistortionMinimal::processOversampledDrive (juce::dsp::AudioBlock<float>& block) noexcept
{
    if (waveShaper == &softClip)
    {
        // The same arithmetic as the three steps below, without storing the 8-times signal.
        const auto target = (drive + 1.0f) * preGainScale;
        const auto start = previousPreGain;
        previousPreGain = target;

        const auto numUpsampled = static_cast<float> (block.getNumSamples() * oversampling.getOversamplingFactor());
        RampedSoftClip shape { { start, start }, (target - start) / numUpsampled, target != start, start == 1.0f };
        oversampling.processSamplesUpShapedDown (block, shape);
    }
    else
    {
        const auto upsampled = oversampling.processSamplesUp (block);
        applyPreGainAndShape (upsampled);
        oversampling.processSamplesDown (block);
    }
}

void VelderDistortionMinimal::applyRampedGain (const juce::dsp::AudioBlock<float>& block, float startGain, float endGain) noexcept
{
    const auto numSamples = block.getNumSamples();

    if (endGain == startGain)
    {
        if (startGain != 1.0f)
            for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
                juce::FloatVectorOperations::multiply (block.getChannelPointer (channel), startGain, (int) numSamples);

        return;
    }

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

void VelderDistortionMinimal::applyPreGainAndShape (const juce::dsp::AudioBlock<float>& upsampled) noexcept
{
    const auto targetPreGain = (drive + 1.0f) * preGainScale;
    const auto startGain = previousPreGain;
    previousPreGain = targetPreGain;

    // The gain and the curve run in one pass over the upsampled block. While the shaper is
    // softClip it is called directly, so it inlines; the result is the same as a gain pass
    // followed by a shaper pass through the pointer.
    if (waveShaper != &softClip)
    {
        applyRampedGain (upsampled, startGain, targetPreGain);

        for (size_t channel = 0; channel < upsampled.getNumChannels(); ++channel)
        {
            auto* samples = upsampled.getChannelPointer (channel);

            for (size_t i = 0; i < upsampled.getNumSamples(); ++i)
                samples[i] = waveShaper (samples[i]);
        }

        return;
    }

    const auto numSamples = upsampled.getNumSamples();

    for (size_t channel = 0; channel < upsampled.getNumChannels(); ++channel)
    {
        auto* samples = upsampled.getChannelPointer (channel);

        if (targetPreGain != startGain)
        {
            const auto step = (targetPreGain - startGain) / static_cast<float> (numSamples);
            auto gain = startGain;

            for (size_t i = 0; i < numSamples; ++i)
            {
                samples[i] = softClip (samples[i] * gain);
                gain += step;
            }
        }
        else if (startGain != 1.0f)
            for (size_t i = 0; i < numSamples; ++i)
                samples[i] = softClip (samples[i] * startGain);
        else
            for (size_t i = 0; i < numSamples; ++i)
                samples[i] = softClip (samples[i]);
    }
}
