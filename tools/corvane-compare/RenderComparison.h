#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <limits>

/** How far two renders of the demo riff at the default settings, at 44.1 or 48 kHz, may be
    apart when made on different CPUs or architectures: the largest difference of any
    sample, in dB relative to the reference render's peak. Renders made by the same build on
    the same CPU are identical. Shelves far from flat and higher sample rates bring the
    renders less close (docs/ARCHITECTURE.md). */
constexpr double crossCpuLimitDb = -100.0;

/** The largest difference of any sample between the renders, in dB relative to the
    reference's peak: minus infinity when they are identical, plus infinity when their
    channel counts or lengths differ or the reference is silent and the other is not. */
inline double peakDifferenceDb (const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& other)
{
    constexpr auto infinity = std::numeric_limits<double>::infinity();
    if (reference.getNumChannels() != other.getNumChannels() || reference.getNumSamples() != other.getNumSamples())
        return infinity;

    double peak = 0, difference = 0;
    for (int channel = 0; channel < reference.getNumChannels(); ++channel)
        for (int i = 0; i < reference.getNumSamples(); ++i)
        {
            const double a = reference.getSample (channel, i), b = other.getSample (channel, i);
            peak = std::fmax (peak, std::abs (a));
            // A NaN on either side counts as the largest difference there is.
            difference = std::isnan (a - b) ? infinity : std::fmax (difference, std::abs (a - b));
            if (difference == infinity)
                return infinity;
        }

    if (difference == 0)
        return -infinity;
    return peak > 0 ? 20.0 * std::log10 (difference / peak) : infinity;
}
