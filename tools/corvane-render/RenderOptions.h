#pragma once

#include "ParameterAutomation.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <variant>

/** Everything corvane-render was asked to do, as read from its command line. */
struct RenderOptions
{
    juce::File input; // none: render the built-in demo riff
    juce::File output;
    juce::File stateToLoad;
    juce::File stateToSave;

    std::optional<float> volume, bass, treble;
    bool switchOff = false;
    bool floatOutput = false;
    bool showHelp = false;

    std::vector<ParameterAutomation> automation; // at most one per parameter

    int blockSize = 512;
    double tailSeconds = 0.5;
};

/** The sample rates the chain is designed for: its filters design nothing under 1 kHz, and
    the oversampled preamp runs at eight times the rate. */
constexpr double minimumSampleRate = 8000.0;
constexpr double maximumSampleRate = 384000.0;

/** Reads the arguments (without the program name). Returns the options, or the one-line
    message that explains what is wrong with them. */
std::variant<RenderOptions, juce::String> parseRenderOptions (const juce::StringArray& args);

juce::String renderUsage();
