#include "plugin/dsp/FilterDesign.h"

void makeFilter (MultiChannelIIR& filter, FilterType type, double sampleRate, float frequency, float gainDb)
{
    using Designs = juce::dsp::IIR::ArrayCoefficients<float>;
    constexpr float q = 0.7f;

    if (sampleRate < 1000.0)
        return;

    const auto nyquist = static_cast<float> (sampleRate * 0.5);
    const auto f = juce::jmin (frequency, nyquist);
    const auto gainFactor = juce::Decibels::decibelsToGain (gainDb);

    // The array makers are the arithmetic of Coefficients::makeLowShelf and friends without
    // the new coefficient object; assigning an array normalises it in place, into storage
    // that every coefficient object reserves when it is constructed.
    switch (type)
    {
        case FilterType::lowShelf: *filter.state = Designs::makeLowShelf (sampleRate, f, q, gainFactor); break;
        case FilterType::peak: *filter.state = Designs::makePeakFilter (sampleRate, f, q, gainFactor); break;
        case FilterType::highShelf: *filter.state = Designs::makeHighShelf (sampleRate, f, q, gainFactor); break;
        default: break;
    }
}
