#pragma once

#include <juce_dsp/juce_dsp.h>

/** The second-order designs that makeFilter knows. Any other value designs nothing. */
enum class FilterType
{
    lowShelf = 1,
    peak = 2,
    highShelf = 3
};

/** One IIR filter per channel, all sharing one coefficient object. */
using MultiChannelIIR = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;

/** Designs a shelf or peak with Q 0.7 for the given sample rate, frequency (clamped to
    Nyquist) and gain in dB, and copies it into the filter's shared coefficients, so every
    channel uses it from its next block on and keeps its state. A sample rate below
    1000 Hz keeps the previous design. The coefficients are JUCE's makers' to the bit, but
    computed without touching the heap, so this is safe on the audio thread. */
void makeFilter (MultiChannelIIR& filter, FilterType type, double sampleRate, float frequency, float gainDb);
