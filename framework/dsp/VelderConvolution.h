#pragma once

#include <juce_dsp/juce_dsp.h>

/** The convolution stage of the maker's distortion models: JUCE's zero-latency
    convolution, with its own background thread that loads impulse responses. A fresh
    instance passes audio through unchanged until a response is installed. */
class VelderConvolution : public juce::dsp::Convolution
{
public:
    using juce::dsp::Convolution::Convolution;

    /** Queues a mono WAV response, normalised at its own sample rate as JUCE normalises
        (to an energy of 1/64) and then resampled with its level kept, so the filter sounds
        the same at every processing rate. JUCE's own normalisation comes after
        resampling, which leaves the gain growing with the square root of the rate. */
    void loadResponseNormalisedAtItsOwnRate (const void* wavData, size_t numBytes);
};
