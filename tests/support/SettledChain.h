#pragma once

#include "plugin/TCProcessor.h"

namespace corvane::test
{
/** Prepares the processor and installs the impulse responses that the preparation queued
    right here, on the calling thread. Left alone, JUCE's convolution installs the second
    queued copy from its loader thread some milliseconds later and crossfades to it, so
    two processors fed the same audio would differ by how far their fades had got.
    Re-preparing a convolution runs its queued loads synchronously and installs the
    result without a fade. */
inline void prepareSettled (TCProcessor& processor, double sampleRate, int maximumBlockSize)
{
    processor.prepareToPlay (sampleRate, maximumBlockSize);

    const auto spec = processor.getSpec().toProcessSpec();
    auto& distortion = processor.stage.tc.distortion;
    distortion.inputConvolution.prepare (spec);
    distortion.outputConvolution.prepare (spec);
}

/** The length of the embedded responses once resampled to the given rate, as JUCE's
    convolution reports it; the unloaded placeholder is one sample long. */
inline int expectedResponseLength (double sampleRate)
{
    return juce::roundToInt (2205.0 * sampleRate / 44100.0);
}
} // namespace corvane::test
