#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

/** The tone stack's two shelves, one after the other, for one or two channels, followed by
    a fixed gain: the bits of a juce::dsp::IIR::Filter<float> per channel and shelf (its
    second-order arithmetic in its order, its snapping of tiny states to zero after each
    block, here on every CPU and not only on Intel ones) and a multiply. All four filters run in one four-lane register, [bass left, bass
    right, treble left, treble right], the treble lanes one sample behind the bass ones, so
    their four dependency chains advance together. The states live here; the coefficients
    are read from the filters' shared coefficient objects on every block. */
class StereoShelves
{
public:
    /** Runs every channel of the block (at most two) through the first section, then the
        second, and multiplies it by gain. In a mono block the right channel's states stay
        as they were. */
    void process (const juce::dsp::AudioBlock<float>& block,
                  const juce::dsp::IIR::Coefficients<float>& first,
                  const juce::dsp::IIR::Coefficients<float>& second,
                  float gain) noexcept;

    /** Clears every state. */
    void reset() noexcept;

private:
    template <size_t Channels>
    void run (float* left, float* right, size_t numSamples, const float* first, const float* second, float gain) noexcept;

    // JUCE's two states of a second-order section, lane by lane as above.
    std::array<float, 4> lv1 {}, lv2 {};
};
