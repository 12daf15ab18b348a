#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** Steps of one parameter over time, as given by --automate PARAMETER=TIME:VALUE,...

    A step at TIME seconds takes effect at the first sample at or after it (sample n plays at
    n / sampleRate). Parameters are polled once per block, so the renderer sets, before each
    block, the value in force at that block's first sample, as a host does. Before the first
    step the parameter keeps the value set by --state and the parameter options. */
struct ParameterAutomation
{
    struct Step
    {
        double seconds;
        float value; // in the parameter's own units; `on` takes 0 or 1
    };

    juce::String parameterId;
    std::vector<Step> steps; // times strictly increasing

    std::optional<float> valueAt (juce::int64 sample, double sampleRate) const;
};
