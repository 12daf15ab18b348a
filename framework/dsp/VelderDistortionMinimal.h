#pragma once

#include "framework/dsp/VelderConvolution.h"
#include "framework/dsp/VelderOversampling.h"

#include <juce_dsp/juce_dsp.h>

/** The preamp's static nonlinearity: linear from -0.3 to 0.9, then quadratic knees that
    meet hard limits at -1 (from -1.7) and +1 (from 1.1) with zero slope. Value and slope
    are continuous everywhere; the asymmetry is what gives the preamp its even harmonics. */
inline float softClip (float x) noexcept
{
    // The upper knee's divisor, 2 * (0.9 - 1.1), is formed in single precision.
    constexpr float upperKneeDivisor = 2.0f * (0.9f - 1.1f);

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
        return t * t / upperKneeDivisor + t + 0.9f;
    }

    return 1.0f;
}

/** A preamp modelled as convolution, 8-times oversampled drive into softClip, and a
    second convolution. Derived models set the drive scaling and load the two impulse
    responses in reloadPreampCharacteristics(). The owner prepares the oversampler and the
    convolutions directly; prepare() does nothing. */
class VelderDistortionMinimal : public juce::dsp::ProcessorBase
{
public:
    VelderDistortionMinimal();
    ~VelderDistortionMinimal() override = default;

    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    virtual void reloadPreampCharacteristics() {}

    /** Sets the drive; the gains move to it across the next block. */
    void setDrive (float newDrive) noexcept;

    /** Multiplies every channel by a gain going linearly from startGain towards endGain
        over the block, the same sequence on every channel. Equal gains are one constant
        multiply, and none at all for a gain of exactly 1. */
    static void applyRampedGain (const juce::dsp::AudioBlock<float>& block, float startGain, float endGain) noexcept;

    float drive = 1.0f;
    float previousPreGain = 0.0f;
    float postGain = 1.0f;
    float previousPostGain = 1.0f;
    float maxDrive = 40.0f;
    float preGainScale = 10.0f;

    VelderOversampling oversampling;
    VelderConvolution inputConvolution;
    VelderConvolution outputConvolution;

    float (*waveShaper) (float) = softClip;

    /** Steps 2 to 5 of process() in place: upsampling, the ramped pre-gain, the wave
        shaper and downsampling. */
    void processOversampledDrive (juce::dsp::AudioBlock<float>& block) noexcept;

    /** The drive stage on the upsampled block: the pre-gain ramped from where the last
        block left it to (drive + 1) * preGainScale, then the wave shaper. */
    void applyPreGainAndShape (const juce::dsp::AudioBlock<float>& upsampled) noexcept;

private:

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderDistortionMinimal)
};
