#pragma once

#include <juce_dsp/juce_dsp.h>

/** The convolution stage of the maker's distortion models: JUCE's zero-latency
    convolution, with its own background thread that loads impulse responses. A fresh
    instance passes audio through unchanged until a response is installed. */
class VelderConvolution : public juce::dsp::Convolution
{
public:
    using juce::dsp::Convolution::Convolution;
};
