#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

/** JUCE's 8-times oversampler with three half-band polyphase IIR stages at maximum
    quality and no latency compensation, computed faster: both channels of a sample at
    once, with the allpass counts fixed at compile time so the cascades unroll. It gives
    juce::dsp::Oversampling<float>'s results to the bit (same coefficients, same
    arithmetic in the same order, the same snapping of tiny states to zero).

    The processing functions hide the base class's; call them on this type. */
class VelderOversampling : public juce::dsp::Oversampling<float>
{
public:
    static constexpr size_t numChannels = 2;
    static constexpr size_t numStages = 3;

    VelderOversampling();

    void initProcessing (size_t maximumNumberOfSamplesBeforeOversampling);
    void reset() noexcept;

    /** Upsamples by 8 into an internal buffer and returns it; empty before initProcessing. */
    juce::dsp::AudioBlock<float> processSamplesUp (const juce::dsp::AudioBlock<const float>& inputBlock) noexcept;

    /** Downsamples the internal buffer back into the block, which has the length of the
        block last upsampled. */
    void processSamplesDown (juce::dsp::AudioBlock<float>& outputBlock) noexcept;

    /** Upsamples the block, replaces every upsampled sample x of channel c by
        shape (c, x), and downsamples the result back into the block: the same bits as
        processSamplesUp, shaping the returned block sample by sample, then
        processSamplesDown, but the last stage goes up, through the shape and down again
        one sample at a time, so the 8-times signal is never stored. Does nothing before
        initProcessing. */
    template <typename Shape>
    void processSamplesUpShapedDown (juce::dsp::AudioBlock<float>& block, Shape&& shape) noexcept;

    static constexpr int maxAllpasses = 16;

    using UpFunction = void (*) (const float* alphas, float* state, const float* const* in, float* const* out, size_t numSamples);
    using DownFunction = void (*) (const float* alphas, float* state, float* delay, const float* const* in, float* const* out, size_t numSamples);

private:
    template <size_t UpAllpasses, size_t DownAllpasses, size_t Channels, typename Shape>
    void upShapeDownLastStage (float* const* samples, size_t numSamples, Shape& shape) noexcept;

    void processStagesUp (const juce::dsp::AudioBlock<const float>& inputBlock, size_t numStagesToRun) noexcept;
    void processStagesDown (juce::dsp::AudioBlock<float>& outputBlock, size_t firstStage) noexcept;

    struct HalfBand
    {
        std::array<float, maxAllpasses> alphas {};
        std::array<float, maxAllpasses * numChannels> state {};
        int numAllpasses = 0;

        void design (float transitionWidth, float stopbandDb);
        void snapStateToZero() noexcept;
    };

    struct Stage
    {
        HalfBand up, down;
        std::array<float, numChannels> downDelay {};
        juce::AudioBuffer<float> buffer;
        std::array<UpFunction, numChannels> upFunctions {};
        std::array<DownFunction, numChannels> downFunctions {};
    };

    std::array<Stage, numStages> stages;
    bool ready = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderOversampling)
};

//==============================================================================
template <size_t UpAllpasses, size_t DownAllpasses, size_t Channels, typename Shape>
void VelderOversampling::upShapeDownLastStage (float* const* samples, size_t numSamples, Shape& shape) noexcept
{
    auto& stage = stages.back();
    const auto* upAlphas = stage.up.alphas.data();
    const auto* downAlphas = stage.down.alphas.data();
    auto* upState = stage.up.state.data();
    auto* downState = stage.down.state.data();
    constexpr auto upDirect = UpAllpasses - UpAllpasses / 2;
    constexpr auto downDirect = DownAllpasses - DownAllpasses / 2;

    // JUCE's allpass section, for every channel at once.
    const auto allpass = [] (float alpha, float* state, float (&value)[Channels])
    {
        for (size_t c = 0; c < Channels; ++c)
        {
            const auto output = alpha * value[c] + state[c];
            state[c] = value[c] - alpha * output;
            value[c] = output;
        }
    };

    float previous[Channels];
    for (size_t c = 0; c < Channels; ++c)
        previous[c] = stage.downDelay[c];

    for (size_t i = 0; i < numSamples; ++i)
    {
        float even[Channels], odd[Channels];
        for (size_t c = 0; c < Channels; ++c)
            even[c] = odd[c] = samples[c][i];

        for (size_t n = 0; n < upDirect; ++n)
            allpass (upAlphas[n], upState + n * 2, even);
        for (size_t n = upDirect; n < UpAllpasses; ++n)
            allpass (upAlphas[n], upState + n * 2, odd);

        for (size_t c = 0; c < Channels; ++c)
        {
            even[c] = shape (c, even[c]);
            odd[c] = shape (c, odd[c]);
        }

        for (size_t n = 0; n < downDirect; ++n)
            allpass (downAlphas[n], downState + n * 2, even);
        for (size_t n = downDirect; n < DownAllpasses; ++n)
            allpass (downAlphas[n], downState + n * 2, odd);

        for (size_t c = 0; c < Channels; ++c)
        {
            samples[c][i] = (previous[c] + even[c]) * 0.5f;
            previous[c] = odd[c];
        }
    }

    for (size_t c = 0; c < Channels; ++c)
        stage.downDelay[c] = previous[c];

    stage.up.snapStateToZero();
    stage.down.snapStateToZero();
}

template <typename Shape>
void VelderOversampling::processSamplesUpShapedDown (juce::dsp::AudioBlock<float>& block, Shape&& shape) noexcept
{
    if (! ready)
        return;

    const auto channels = juce::jmin (block.getNumChannels(), numChannels);
    auto& last = stages.back();

    // The allpass counts this configuration's design gives its last stage; anything else
    // takes the stored route, which computes the same.
    if (last.up.numAllpasses != 4 || last.down.numAllpasses != 3)
    {
        const auto up = processSamplesUp (block);
        for (size_t c = 0; c < up.getNumChannels(); ++c)
        {
            auto* samples = up.getChannelPointer (c);
            for (size_t i = 0; i < up.getNumSamples(); ++i)
                samples[i] = shape (c, samples[i]);
        }
        processSamplesDown (block);
        return;
    }

    processStagesUp (block, numStages - 1);

    auto& input = stages[numStages - 2].buffer;
    float* samples[numChannels] = { input.getWritePointer (0), input.getWritePointer (1) };
    const auto numSamples = block.getNumSamples() << (numStages - 1);

    if (channels == 1)
        upShapeDownLastStage<4, 3, 1> (samples, numSamples, shape);
    else
        upShapeDownLastStage<4, 3, 2> (samples, numSamples, shape);

    processStagesDown (block, numStages - 2);
}
