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

    static constexpr int maxAllpasses = 16;

    using UpFunction = void (*) (const float* alphas, float* state, const float* const* in, float* const* out, size_t numSamples);
    using DownFunction = void (*) (const float* alphas, float* state, float* delay, const float* const* in, float* const* out, size_t numSamples);

private:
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
