#pragma once

#include <juce_dsp/juce_dsp.h>

#include "framework/dsp/VelderHalfBandLanes.h"

#include <array>
#include <type_traits>

#if defined(__GNUC__) || defined(__clang__)
 #define VELDER_INLINE_LAMBDA __attribute__ ((always_inline))
#else
 #define VELDER_INLINE_LAMBDA
#endif

/** JUCE's 8-times oversampler with three half-band polyphase IIR stages at maximum
    quality and no latency compensation, computed faster. It gives
    juce::dsp::Oversampling<float>'s results to the bit (same coefficients, taken from
    JUCE's filter design, same arithmetic in the same order, the same snapping of tiny
    states to zero) but is not one: it holds only the coefficients and its own states, so
    no call can reach JUCE's stages instead.

    One four-lane register holds both channels of both polyphase paths, [left, right] of
    the direct path and [left, right] of the delayed path; each lane does its scalar
    original's arithmetic. The allpass counts are fixed at compile time, so the cascades
    unroll and their states stay in registers for the whole block. */
class VelderOversampling
{
public:
    static constexpr size_t numChannels = 2;
    static constexpr size_t numStages = 3;
    static constexpr size_t factor = size_t (1) << numStages;

    VelderOversampling();

    /** Sizes the buffers and clears the states. Where the CPU has AVX the loops are run as
        compiled for it (the same bits in fewer instructions) unless allowAvx is false, which
        runs what a CPU without AVX runs. */
    void initProcessing (size_t maximumNumberOfSamplesBeforeOversampling, bool allowAvx = true);
    void reset() noexcept;

    /** Upsamples by 8 into an internal buffer and returns it; empty before initProcessing. */
    juce::dsp::AudioBlock<float> processSamplesUp (const juce::dsp::AudioBlock<const float>& inputBlock) noexcept;

    /** Downsamples the internal buffer back into the block, which has the length of the
        block last upsampled. */
    void processSamplesDown (juce::dsp::AudioBlock<float>& outputBlock) noexcept;

    /** Upsamples the block, shapes the upsampled signal and downsamples the result back
        into the block: the same bits as processSamplesUp, shaping the returned block, then
        processSamplesDown, but the last two stages run over short runs of samples held in
        registers and a small local buffer, so neither the 4- nor the 8-times signal is
        stored in the oversampler's buffers.

        shape takes and returns a velder::Float4 holding two consecutive upsampled samples
        of both channels, [left n, right n, left n + 1, right n + 1], and is called in
        order through the block. In a mono block the right lanes carry copies of the left
        and are discarded. Does nothing before initProcessing. */
    template <typename Shape>
    void processSamplesUpShapedDown (juce::dsp::AudioBlock<float>& block, Shape&& shape) noexcept;

    static constexpr int maxAllpasses = 16;

    using UpFunction = void (*) (const float* alphas, float* state, const float* const* in, float* const* out, size_t numSamples);
    using DownFunction = void (*) (const float* alphas, float* state, float* delay, const float* const* in, float* const* out, size_t numSamples);

private:
    template <size_t Channels, typename Shape>
    void upShapeDownLastTwoStages (float* const* samples, size_t numSamples, Shape& shape) noexcept;

    template <size_t Channels, typename Shape>
    void runLastTwoStages (float* const* samples, size_t numSamples, Shape& shape) noexcept;

   #if VELDER_HAS_AVX_TARGET
    template <size_t Channels, typename Shape>
    VELDER_AVX_TARGET void upShapeDownLastTwoStagesAvx (float* const* samples, size_t numSamples, Shape& shape) noexcept
    {
        upShapeDownLastTwoStages<Channels> (samples, numSamples, shape);
    }
   #endif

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

    // The allpass counts the design gives the last two stages, which the fused route is
    // compiled for.
    static constexpr size_t middleUpAllpasses = 5;
    static constexpr size_t middleDownAllpasses = 4;
    static constexpr size_t lastUpAllpasses = 4;
    static constexpr size_t lastDownAllpasses = 3;

    std::array<Stage, numStages> stages;
    bool ready = false;
    bool avx = false;   // chosen when processing is initialised

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderOversampling)
};

//==============================================================================
template <size_t Channels, typename Shape>
forcedinline void VelderOversampling::upShapeDownLastTwoStages (float* const* samples, size_t numSamples, Shape& shape) noexcept
{
    auto& middle = stages[numStages - 2];
    auto& last = stages.back();
    velder::AllpassCascade<middleUpAllpasses, Channels> middleUp (middle.up.alphas.data(), middle.up.state.data());
    velder::AllpassCascade<lastUpAllpasses, Channels> lastUp (last.up.alphas.data(), last.up.state.data());
    velder::AllpassCascade<lastDownAllpasses, Channels> lastDown (last.down.alphas.data(), last.down.state.data());
    velder::AllpassCascade<middleDownAllpasses, Channels> middleDown (middle.down.alphas.data(), middle.down.state.data());
    velder::HalfBandDecimator<Channels> lastDecimator (last.downDelay.data()), middleDecimator (middle.downDelay.data());

    auto* left = samples[0];
    auto* right = samples[Channels - 1];

    // Each cascade's states chain one sample to the next: a few dependent operations per
    // sample that no reordering may shorten. The steps are software-pipelined: iteration n
    // runs the first step on sample n, the second on sample n - 1 and so on, each taking
    // what the step before it left in the previous iteration. An iteration's steps then
    // depend on each other not at all, and the processor overlaps all five chains instead
    // of waiting on each sample's path from input to output. The steps run last to first,
    // so each takes its input before the step before it replaces it.
    velder::Float4 twice, unshaped[2], shaped[2], joined;
    constexpr size_t depth = 4;

    // Checked iterations fill and drain the pipeline; the rest run every step unconditionally.
    const auto iteration = [&] (size_t n, auto checked) VELDER_INLINE_LAMBDA
    {
        constexpr bool check = decltype (checked)::value;

        if (! check || n >= depth)
            middleDecimator.write (middleDown.process (joined), left + n - depth, right + n - depth);

        if (! check || (n >= depth - 1 && n - (depth - 1) < numSamples))
        {
            const auto first = lastDecimator.next (lastDown.process (shaped[0]));
            const auto second = lastDecimator.next (lastDown.process (shaped[1]));
            joined = velder::Float4::joinLowHalves (first, second);
        }

        if (! check || (n >= depth - 2 && n - (depth - 2) < numSamples))
        {
            shaped[0] = shape (unshaped[0]);
            shaped[1] = shape (unshaped[1]);
        }

        if (! check || (n >= 1 && n - 1 < numSamples))
        {
            unshaped[0] = lastUp.process (twice.lowHalfTwice());
            unshaped[1] = lastUp.process (twice.highHalfTwice());
        }

        if (! check || n < numSamples)
            twice = middleUp.upsample (left[n], right[n]);
    };

    const auto filled = juce::jmin (depth, numSamples);
    for (size_t n = 0; n < filled; ++n)
        iteration (n, std::true_type {});
    for (auto n = filled; n < numSamples; ++n)
        iteration (n, std::false_type {});
    for (auto n = juce::jmax (depth, numSamples); n < numSamples + depth; ++n)
        iteration (n, std::true_type {});

    middleUp.store (middle.up.state.data());
    lastUp.store (last.up.state.data());
    lastDown.store (last.down.state.data());
    middleDown.store (middle.down.state.data());
    lastDecimator.store (last.downDelay.data());
    middleDecimator.store (middle.downDelay.data());

    for (auto* stage : { &middle, &last })
    {
        stage->up.snapStateToZero();
        stage->down.snapStateToZero();
    }
}

template <size_t Channels, typename Shape>
void VelderOversampling::runLastTwoStages (float* const* samples, size_t numSamples, Shape& shape) noexcept
{
   #if VELDER_HAS_AVX_TARGET
    if (avx)
        return upShapeDownLastTwoStagesAvx<Channels> (samples, numSamples, shape);
   #endif

    upShapeDownLastTwoStages<Channels> (samples, numSamples, shape);
}

template <typename Shape>
void VelderOversampling::processSamplesUpShapedDown (juce::dsp::AudioBlock<float>& block, Shape&& shape) noexcept
{
    if (! ready)
        return;

    const auto channels = juce::jmin (block.getNumChannels(), numChannels);
    const auto& middle = stages[numStages - 2];
    const auto& last = stages.back();

    // Any other design takes the stored route, which computes the same.
    if ((size_t) middle.up.numAllpasses != middleUpAllpasses || (size_t) middle.down.numAllpasses != middleDownAllpasses
        || (size_t) last.up.numAllpasses != lastUpAllpasses || (size_t) last.down.numAllpasses != lastDownAllpasses)
    {
        const auto up = processSamplesUp (block);
        auto* left = up.getChannelPointer (0);
        auto* right = up.getChannelPointer (channels - 1);
        for (size_t i = 0; i < up.getNumSamples(); i += 2)
        {
            const auto shaped = shape (velder::Float4::loadInterleaved (left + i, right + i));
            shaped.storeDeinterleaved (left + i, channels == 2 ? right + i : left + i);
        }
        processSamplesDown (block);
        return;
    }

    processStagesUp (block, numStages - 2);

    auto& input = stages[numStages - 3].buffer;
    float* samples[numChannels] = { input.getWritePointer (0), input.getWritePointer (1) };
    const auto numSamples = block.getNumSamples() << (numStages - 2);

    if (channels == 1)
        runLastTwoStages<1> (samples, numSamples, shape);
    else
        runLastTwoStages<2> (samples, numSamples, shape);

    processStagesDown (block, numStages - 3);
}
