/*
 * Runs the bass and treble shelves in series over one or two channels, then applies a fixed gain,
 * all in one four-lane register. The second section works one sample behind the first. Each block
 * primes the first section, runs both sections together, then drains the second. The section
 * states persist in lv1 and lv2 between blocks, and only reset() clears them. process only checks
 * the block and chooses the mono or stereo form of run.
 */
#include "plugin/dsp/StereoShelves.h"

#include "framework/dsp/VelderFloat4.h"
#include "framework/dsp/VelderSnapToZero.h"

void StereoShelves::reset() noexcept
{
    lv1.fill (0.0f);
    lv2.fill (0.0f);
}

void StereoShelves::process (const juce::dsp::AudioBlock<float>& block,
                             const juce::dsp::IIR::Coefficients<float>& first,
                             const juce::dsp::IIR::Coefficients<float>& second,
                             float gain) noexcept
{
    const auto numChannels = juce::jmin<size_t> (block.getNumChannels(), 2);
    const auto numSamples = block.getNumSamples();
    // With no channels or no samples the states stay exactly as they were.
    if (numChannels == 0 || numSamples == 0)
        return;

    // Normalised second-order coefficients, b0, b1, b2, a1, a2: makeFilter's designs.
    jassert (first.coefficients.size() == 5 && second.coefficients.size() == 5);
    const auto* a = first.coefficients.begin();
    const auto* b = second.coefficients.begin();
    auto* left = block.getChannelPointer (0);

    if (numChannels == 2)
        run<2> (left, block.getChannelPointer (1), numSamples, a, b, gain);
    else
        run<1> (left, left, numSamples, a, b, gain);
}

template <size_t Channels>
void StereoShelves::run (float* left, float* right, size_t numSamples, const float* first, const float* second, float gain) noexcept
{
    using velder::Float4;
    // Lanes 0 and 1 take the first section's coefficient and lanes 2 and 3 take the second's,
    // matching the state layout.
    const auto lanes = [first, second] (int i) { return Float4 (first[i], first[i], second[i], second[i]); };
    const auto b0 = lanes (0), b1 = lanes (1), b2 = lanes (2), a1 = lanes (3), a2 = lanes (4);
    const Float4 gains (gain);

    const auto before1 = Float4::load (lv1.data()), before2 = Float4::load (lv2.data());
    auto state1 = before1, state2 = before2;

    // juce::dsp::IIR::Filter's second-order step, in every lane.
    const auto step = [&] (Float4 input) noexcept {
        const auto output = (input * b0) + state1;
        state1 = (input * b1) - (output * a1) + state2;
        state2 = (input * b2) - (output * a2);
        return output;
    };

    // The first step runs only the first section: the second's lanes keep their states.
    auto output = step (Float4 (left[0], right[0], 0.0f, 0.0f));
    // Keeps the first section's fresh states in the low lanes and restores the second section's
    // pre-step states in the high lanes, since that section has no input yet.
    state1 = Float4::joinHalves (state1, before1);
    state2 = Float4::joinHalves (state2, before2);

    for (size_t i = 1; i < numSamples; ++i)
    {
        // The high lanes get the first section's previous output. At i = 1 they finish sample 0,
        // which is why the result is written one index back.
        output = step (Float4::joinHalves (Float4 (left[i], right[i], 0.0f, 0.0f), output.lowHalfTwice()));
        const auto scaled = output * gains;
        left[i - 1] = scaled.template lane<2>();
        if constexpr (Channels == 2)
            right[i - 1] = scaled.template lane<3>();
    }

    // The last step runs only the second section, on the first's last output.
    const auto firstDone1 = state1, firstDone2 = state2;
    // With a one-sample block the loop is skipped, and this drain step alone produces sample 0
    // from the primed output.
    const auto scaled = step (output.lowHalfTwice()) * gains;
    left[numSamples - 1] = scaled.template lane<2>();
    if constexpr (Channels == 2)
        right[numSamples - 1] = scaled.template lane<3>();
    // The drain step also fed the first section a sample it never had, so its states from before
    // that step are put back.
    state1 = Float4::joinHalves (firstDone1, state1);
    state2 = Float4::joinHalves (firstDone2, state2);

    std::array<float, 4> after1, after2;
    state1.store (after1.data());
    state2.store (after2.data());

    for (size_t lane = 0; lane < 4; ++lane)
    {
        // A mono block leaves the right channel's lanes as they were.
        if (Channels == 1 && lane % 2 == 1)
            continue;

        lv1[lane] = after1[lane];
        lv2[lane] = after2[lane];
        // Tiny leftover states are snapped to zero once per block, after the last sample.
        velder::snapToZero (lv1[lane]);
        velder::snapToZero (lv2[lane]);
    }
}
