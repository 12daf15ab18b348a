#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cstdint>

/** What the processor hands to its processing stage when preparing: the same three
    values, in the same order and widths, as juce::dsp::ProcessSpec. */
struct VelderSpec
{
    double sampleRate = 44100.0;
    std::uint32_t maximumBlockSize = 128;
    std::uint32_t numChannels = 2;

    juce::dsp::ProcessSpec toProcessSpec() const noexcept
    {
        return { sampleRate, maximumBlockSize, numChannels };
    }
};
