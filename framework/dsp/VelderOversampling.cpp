#include "framework/dsp/VelderOversampling.h"

#include <utility>

namespace
{
template <size_t Allpasses, size_t Channels>
void upsample (const float* alphas, float* state, const float* const* in, float* const* out, size_t numSamples)
{
    velder::AllpassCascade<Allpasses, Channels> cascade (alphas, state);
    const auto* left = in[0];
    const auto* right = in[Channels - 1];

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto paths = cascade.process (velder::Float4 (left[i], right[i], left[i], right[i]));

        if constexpr (Channels == 2)
        {
            paths.storeDeinterleaved (out[0] + 2 * i, out[1] + 2 * i);
        }
        else
        {
            out[0][2 * i] = paths.template lane<0>();
            out[0][2 * i + 1] = paths.template lane<2>();
        }
    }

    cascade.store (state);
}

template <size_t Allpasses, size_t Channels>
void downsample (const float* alphas, float* state, float* delay, const float* const* in, float* const* out, size_t numSamples)
{
    velder::AllpassCascade<Allpasses, Channels> cascade (alphas, state);
    velder::HalfBandDecimator<Channels> decimator (delay);
    const auto* left = in[0];
    const auto* right = in[Channels - 1];

    for (size_t i = 0; i < numSamples; ++i)
        decimator.write (cascade.process (velder::Float4::loadInterleaved (left + 2 * i, right + 2 * i)),
                         out[0] + i, out[Channels - 1] + i);

    cascade.store (state);
    decimator.store (delay);
}

template <size_t Channels, size_t... Counts>
constexpr std::array<VelderOversampling::UpFunction, sizeof... (Counts)> makeUpTable (std::index_sequence<Counts...>)
{
    return { &upsample<Counts, Channels>... };
}

template <size_t Channels, size_t... Counts>
constexpr std::array<VelderOversampling::DownFunction, sizeof... (Counts)> makeDownTable (std::index_sequence<Counts...>)
{
    return { &downsample<Counts, Channels>... };
}

constexpr auto tableSize = static_cast<size_t> (VelderOversampling::maxAllpasses + 1);
constexpr auto monoUp = makeUpTable<1> (std::make_index_sequence<tableSize>());
constexpr auto stereoUp = makeUpTable<2> (std::make_index_sequence<tableSize>());
constexpr auto monoDown = makeDownTable<1> (std::make_index_sequence<tableSize>());
constexpr auto stereoDown = makeDownTable<2> (std::make_index_sequence<tableSize>());
} // namespace

void VelderOversampling::HalfBand::design (float transitionWidth, float stopbandDb)
{
    // The coefficients JUCE's polyphase stage takes from the same design: the direct
    // path's allpasses, then the delayed path's without its leading pure delay.
    const auto structure = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (transitionWidth, stopbandDb);
    numAllpasses = 0;

    for (int i = 0; i < structure.directPath.size(); ++i)
        alphas[(size_t) numAllpasses++] = structure.directPath.getObjectPointer (i)->coefficients[0];

    for (int i = 1; i < structure.delayedPath.size(); ++i)
        alphas[(size_t) numAllpasses++] = structure.delayedPath.getObjectPointer (i)->coefficients[0];

    jassert (numAllpasses <= maxAllpasses);
}

void VelderOversampling::HalfBand::snapStateToZero() noexcept
{
   #if JUCE_DSP_ENABLE_SNAP_TO_ZERO
    for (int i = 0; i < numAllpasses * (int) numChannels; ++i)
        juce::dsp::util::snapToZero (state[(size_t) i]);
   #endif
}

VelderOversampling::VelderOversampling()
    : juce::dsp::Oversampling<float> (numChannels, numStages, filterHalfBandPolyphaseIIR, true, false)
{
    // The transition widths and stop-band levels juce::dsp::Oversampling derives for
    // maximum quality, computed in the same single-precision steps.
    for (size_t n = 0; n < numStages; ++n)
    {
        const auto twUp = 0.10f * (n == 0 ? 0.5f : 1.0f);
        const auto twDown = 0.12f * (n == 0 ? 0.5f : 1.0f);
        stages[n].up.design (twUp, -90.0f + 10.0f * (float) n);
        stages[n].down.design (twDown, -75.0f + 10.0f * (float) n);

        stages[n].upFunctions = { monoUp[(size_t) stages[n].up.numAllpasses], stereoUp[(size_t) stages[n].up.numAllpasses] };
        stages[n].downFunctions = { monoDown[(size_t) stages[n].down.numAllpasses], stereoDown[(size_t) stages[n].down.numAllpasses] };
    }
}

void VelderOversampling::initProcessing (size_t maximumNumberOfSamplesBeforeOversampling)
{
    juce::dsp::Oversampling<float>::initProcessing (maximumNumberOfSamplesBeforeOversampling);

    auto samples = maximumNumberOfSamplesBeforeOversampling;
    for (auto& stage : stages)
    {
        samples *= 2;
        stage.buffer.setSize ((int) numChannels, (int) samples, false, false, true);
    }

    ready = true;
    reset();
}

void VelderOversampling::reset() noexcept
{
    juce::dsp::Oversampling<float>::reset();

    for (auto& stage : stages)
    {
        stage.up.state.fill (0.0f);
        stage.down.state.fill (0.0f);
        stage.downDelay.fill (0.0f);
        stage.buffer.clear();
    }
}

juce::dsp::AudioBlock<float> VelderOversampling::processSamplesUp (const juce::dsp::AudioBlock<const float>& inputBlock) noexcept
{
    if (! ready)
        return {};

    processStagesUp (inputBlock, numStages);
    const auto channels = juce::jmin (inputBlock.getNumChannels(), numChannels);
    return juce::dsp::AudioBlock<float> (stages.back().buffer)
        .getSubBlock (0, inputBlock.getNumSamples() << numStages)
        .getSubsetChannelBlock (0, channels);
}

void VelderOversampling::processStagesUp (const juce::dsp::AudioBlock<const float>& inputBlock, size_t numStagesToRun) noexcept
{
    const auto channels = juce::jmin (inputBlock.getNumChannels(), numChannels);
    auto numSamples = inputBlock.getNumSamples();
    const float* in[numChannels] = { inputBlock.getChannelPointer (0), inputBlock.getChannelPointer (channels - 1) };

    for (size_t s = 0; s < numStagesToRun; ++s)
    {
        auto& stage = stages[s];
        float* out[numChannels] = { stage.buffer.getWritePointer (0), stage.buffer.getWritePointer (1) };
        stage.upFunctions[channels - 1] (stage.up.alphas.data(), stage.up.state.data(), in, out, numSamples);
        stage.up.snapStateToZero();

        in[0] = out[0];
        in[1] = out[1];
        numSamples *= 2;
    }
}

void VelderOversampling::processSamplesDown (juce::dsp::AudioBlock<float>& outputBlock) noexcept
{
    if (ready)
        processStagesDown (outputBlock, numStages - 1);
}

void VelderOversampling::processStagesDown (juce::dsp::AudioBlock<float>& outputBlock, size_t firstStage) noexcept
{
    const auto channels = juce::jmin (outputBlock.getNumChannels(), numChannels);
    const auto numSamples = outputBlock.getNumSamples();

    for (auto s = firstStage + 1; s-- > 0;)
    {
        auto& stage = stages[s];
        const float* in[numChannels] = { stage.buffer.getReadPointer (0), stage.buffer.getReadPointer (1) };
        float* out[numChannels];

        if (s > 0)
        {
            out[0] = stages[s - 1].buffer.getWritePointer (0);
            out[1] = stages[s - 1].buffer.getWritePointer (1);
        }
        else
        {
            out[0] = outputBlock.getChannelPointer (0);
            out[1] = outputBlock.getChannelPointer (channels - 1);
        }

        stage.downFunctions[channels - 1] (stage.down.alphas.data(), stage.down.state.data(), stage.downDelay.data(),
                                           in, out, numSamples << s);
        stage.down.snapStateToZero();
    }
}
