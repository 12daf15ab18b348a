#pragma once

#include "plugin/dsp/FilterDesign.h"
#include "plugin/dsp/KestryTCDistortion.h"
#include "plugin/dsp/StereoShelves.h"

#include <atomic>

/** The pedal's audio path: preamp, bass low shelf and treble high shelf at 700 Hz, then
    +18 dB. Switched off, it leaves blocks untouched and freezes all its state. Switched on,
    it takes NaN and infinite input samples as silence and holds absurdly large ones (beyond
    +36 dBFS) at that level. The stage prepares the members directly; prepare() does nothing. */
class KestryTC : public juce::dsp::ProcessorBase
{
public:
    static constexpr float shelfFrequency = 700.0f;

    KestryTC() = default;
    ~KestryTC() override = default;

    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setOn (bool shouldBeOn) noexcept { isOn.store (shouldBeOn); }
    void setVolume (float volume) noexcept;
    void setBass (float gainDb);
    void setTreble (float gainDb);

    /** The steps after the distortion, in place: the bass shelf, the treble shelf and the
        output gain. The shelves use the filters' shared coefficients and the states in
        `shelves`. */
    void processShelves (const juce::dsp::AudioBlock<float>& block) noexcept;

    double sampleRate = 44100.0;
    KestryTCDistortion distortion;
    MultiChannelIIR bassFilter;
    MultiChannelIIR trebleFilter;
    float bassGainDb = 0.0f;
    float trebleGainDb = 0.0f;
    std::atomic<bool> isOn { false };

    /** Both shelves' states for both channels; the stage clears them when it prepares the
        filters. */
    StereoShelves shelves;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestryTC)
};
