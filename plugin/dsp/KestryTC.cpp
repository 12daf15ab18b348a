#include "plugin/dsp/KestryTC.h"

#include <cmath>

namespace
{
// Initialised before main, so the audio thread never meets a static-initialisation guard.
const float outputGainFactor = juce::Decibels::decibelsToGain (18.0f);

// Above any level a host sends on purpose (+36 dBFS), and far below where the
// convolutions' float rounding would spread one sample over its neighbours.
constexpr float inputLimit = 64.0f;

// A NaN or infinite sample would stay in the convolutions' spectra and the filters' state
// and silence the pedal for good; it counts as silence. A finite sample beyond the limit
// (1e30 from a broken source) is held at the limit, where the pedal clips anyway.
void makeInputSane (const juce::dsp::AudioBlock<float>& block) noexcept
{
    // An empty block has no samples to point at (JUCE asserts on asking).
    if (block.getNumSamples() == 0)
        return;

    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        auto* samples = block.getChannelPointer (channel);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            const auto x = samples[i];
            if (! (std::abs (x) <= inputLimit))
                samples[i] = std::isfinite (x) ? std::copysign (inputLimit, x) : 0.0f;
        }
    }
}
} // namespace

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

    makeInputSane (context.getOutputBlock());
    distortion.process (context);
    processShelves (context.getOutputBlock());
}

void KestryTC::processShelves (const juce::dsp::AudioBlock<float>& block) noexcept
{
    // The same bits as bassFilter.process, trebleFilter.process and a multiply per channel,
    // with both channels and both shelves in one register.
    shelves.process (block, *bassFilter.state, *trebleFilter.state, outputGainFactor);
}

void KestryTC::reset()
{
    distortion.reset();
}
