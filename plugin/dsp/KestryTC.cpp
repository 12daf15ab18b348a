#include "plugin/dsp/KestryTC.h"

namespace
{
// Initialised before main, so the audio thread never meets a static-initialisation guard.
const float outputGainFactor = juce::Decibels::decibelsToGain (18.0f);
} // namespace

float KestryTC::outputGain() noexcept
{
    return outputGainFactor;
}

void KestryTC::setVolume (float volume) noexcept
{
    distortion.setDrive (volume + 12.0f);
}

void KestryTC::setBass (float gainDb)
{
    bassGainDb = gainDb;
    makeFilter (bassFilter, FilterType::lowShelf, sampleRate, shelfFrequency, gainDb);
}

void KestryTC::setTreble (float gainDb)
{
    trebleGainDb = gainDb;
    makeFilter (trebleFilter, FilterType::highShelf, sampleRate, shelfFrequency, gainDb);
}

void KestryTC::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! isOn.load())
        return;

    distortion.process (context);
    bassFilter.process (context);
    trebleFilter.process (context);

    auto& block = context.getOutputBlock();
    const auto gain = outputGainFactor;

    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
        juce::FloatVectorOperations::multiply (block.getChannelPointer (channel), gain, (int) block.getNumSamples());
}

void KestryTC::reset()
{
    distortion.reset();
}
