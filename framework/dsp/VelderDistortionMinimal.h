#pragma once

#include "framework/dsp/VelderConvolution.h"
#include "framework/dsp/VelderFloat4.h"
#include "framework/dsp/VelderOversampling.h"

#include <juce_dsp/juce_dsp.h>

namespace velder
{
/** softClip's curve for a float or for each lane of a Float4, without branches, so it
    vectorises: the same bits as the piecewise definition, and NaN gives 1. */
template <typename Value>
forcedinline Value softClipCurve (Value x) noexcept
{
    // The upper knee's divisor, 2 * (0.9 - 1.1), is formed in single precision.
    constexpr float upperKneeDivisor = 2.0f * (0.9f - 1.1f);

    // Inputs beyond the limits are moved onto them, where the knees give exactly -1 and 1;
    // a NaN becomes 1.1 and so gives 1. Both knees are t * t / divisor + t + offset, with t
    // the distance from their joint with the line; choosing the knee's constants first
    // leaves one division. Subtracting c is adding -c in IEEE arithmetic, so the signs
    // live in the constants. (Checked against the piecewise definition for every float.)
    const auto limited = maximum (minimum (x, Value (1.1f)), Value (-1.7f));
    const auto lowerKnee = limited < Value (-0.3f);
    const auto t = limited + select (lowerKnee, Value (0.3f), Value (-0.9f));
    const auto knee = t * t / select (lowerKnee, Value (2.8f), Value (upperKneeDivisor)) + t + select (lowerKnee, Value (-0.3f), Value (0.9f));

    return select ((x >= Value (-0.3f)) & (x <= Value (0.9f)), x, knee);
}
} // namespace velder

/** The preamp's static nonlinearity: linear from -0.3 to 0.9, then quadratic knees that
    meet hard limits at -1 (from -1.7) and +1 (from 1.1) with zero slope. Value and slope
    are continuous everywhere; the asymmetry is what gives the preamp its even harmonics. */
inline float softClip (float x) noexcept
{
    return velder::softClipCurve (x);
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

    /** Steps 2 to 5 of process() in place: upsampling, the pre-gain ramped from where the
        last block left it to (drive + 1) * preGainScale, the wave shaper and downsampling.
        With softClip they run fused inside the oversampler; any other shaper runs them one
        by one on the stored 8-times block. Both give the same bits. */
    void processOversampledDrive (juce::dsp::AudioBlock<float>& block) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderDistortionMinimal)
};
