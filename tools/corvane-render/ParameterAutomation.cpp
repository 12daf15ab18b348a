#include "ParameterAutomation.h"

std::optional<float> ParameterAutomation::valueAt (juce::int64 sample, double sampleRate) const
{
    // The tolerance keeps a step given in decimal seconds (0.1 s at 44.1 kHz is 4410.000000000001
    // samples) on the sample it names.
    constexpr double tolerance = 1.0e-6;

    std::optional<float> value;
    for (const auto& step : steps)
    {
        if (static_cast<double> (sample) < step.seconds * sampleRate - tolerance)
            break;
        value = step.value;
    }
    return value;
}
