#pragma once

#include "plugin/TCProcessor.h"

namespace corvane::test
{
/** Prepares the processor; every preparation installs the final impulse responses, so
    two processors fed the same audio give the same output. */
inline void prepareSettled (TCProcessor& processor, double sampleRate, int maximumBlockSize)
{
    processor.prepareToPlay (sampleRate, maximumBlockSize);
}

/** The length of the embedded responses once resampled to the given rate, as the
    convolutions report it; without a response they report one sample (a unit impulse). */
inline int expectedResponseLength (double sampleRate)
{
    return juce::roundToInt (2205.0 * sampleRate / 44100.0);
}
} // namespace corvane::test
