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
    states to zero, which JUCE does only on Intel CPUs and this class on every one) but is
    not one: it holds only the coefficients and its own states, so no call can reach
    JUCE's stages instead.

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

    /** Upsamples by 8 into an internal buffer and returns it; empty before initProcessing
        and for an empty block. */
    juce::dsp::AudioBlock<float> processSamplesUp (const juce::dsp::AudioBlock<const float>& inputBlock) noexcept;

    /** Downsamples the internal buffer back into the block, which has the length of the
        block last upsampled. */
    void processSamplesDown (juce::dsp::AudioBlock<float>& outputBlock) noexcept;

    /** Upsamples the block, shapes the upsampled signal and downsamples the result back
        into the block: the same bits as processSamplesUp, shaping the returned block, then
        processSamplesDown, but all three stages run in one loop with their states and
        samples in registers, so no oversampled signal is stored in the oversampler's
        buffers.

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
    void upShapeDownAllStages (float* left, float* right, size_t numSamples, Shape& shape) noexcept;

    template <size_t Channels, typename Shape>
    void runAllStages (float* left, float* right, size_t numSamples, Shape& shape) noexcept;

#if VELDER_HAS_AVX_TARGET
    template <size_t Channels, typename Shape>
    VELDER_AVX_TARGET void upShapeDownAllStagesAvx (float* left, float* right, size_t numSamples, Shape& shape) noexcept
    {
        upShapeDownAllStages<Channels> (left, right, numSamples, shape);
    }
#endif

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

    // The allpass counts the design gives each stage, which the fused route is compiled for.
    static constexpr size_t firstUpAllpasses = 7;
    static constexpr size_t firstDownAllpasses = 6;
    static constexpr size_t middleUpAllpasses = 5;
    static constexpr size_t middleDownAllpasses = 4;
    static constexpr size_t lastUpAllpasses = 4;
    static constexpr size_t lastDownAllpasses = 3;

    std::array<Stage, numStages> stages;
    bool ready = false;
    bool avx = false; // chosen when processing is initialised

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderOversampling)
};

//==============================================================================
template <size_t Channels, typename Shape>
forcedinline void VelderOversampling::upShapeDownAllStages (float* left, float* right, size_t numSamples, Shape& shape) noexcept
{
    static_assert (numStages == 3);
    auto& first = stages[0];
    auto& middle = stages[1];
    auto& last = stages[2];
    velder::AllpassCascade<firstUpAllpasses, Channels> firstUp (first.up.alphas.data(), first.up.state.data());
    velder::AllpassCascade<middleUpAllpasses, Channels> middleUp (middle.up.alphas.data(), middle.up.state.data());
    velder::AllpassCascade<lastUpAllpasses, Channels> lastUp (last.up.alphas.data(), last.up.state.data());
    velder::AllpassCascade<lastDownAllpasses, Channels> lastDown (last.down.alphas.data(), last.down.state.data());
    velder::AllpassCascade<middleDownAllpasses, Channels> middleDown (middle.down.alphas.data(), middle.down.state.data());
    velder::AllpassCascade<firstDownAllpasses, Channels> firstDown (first.down.alphas.data(), first.down.state.data());
    velder::HalfBandDecimator<Channels> lastDecimator (last.downDelay.data()), middleDecimator (middle.downDelay.data()),
        firstDecimator (first.downDelay.data());

    // Each cascade's states chain one sample to the next: a few dependent operations per
    // sample that no reordering may shorten. The steps are software-pipelined: each
    // iteration runs every step on a different sample, each taking what the step before it
    // left in the previous iteration. An iteration's steps then depend on each other not
    // at all, and the processor overlaps all the chains instead of waiting on each sample's
    // path from input to output. The steps run last to first, so each takes its input
    // before the step before it replaces it.
    //
    // Iteration j runs the first stage on input sample j + 1 and its way down on sample
    // j - 3; in between, two sub-steps n = 2j and 2j + 1 run the twice-rate samples n
    // through the last two stages, the way down on sample n - 4.
    velder::Float4 twiceRate, fourTimes, unshaped[2], shaped[2], joined, downPair[2], twiceRateDown;
    const auto twiceRateSamples = 2 * numSamples;

    const auto subStep = [&] (size_t n, velder::Float4 input, velder::Float4& down, auto checked) VELDER_INLINE_LAMBDA {
        constexpr bool check = decltype (checked)::value;

        if (! check || (n >= 4 && n - 4 < twiceRateSamples))
            down = middleDecimator.next (middleDown.process (joined));

        if (! check || (n >= 3 && n - 3 < twiceRateSamples))
        {
            const auto a = lastDecimator.next (lastDown.process (shaped[0]));
            const auto b = lastDecimator.next (lastDown.process (shaped[1]));
            joined = velder::Float4::joinLowHalves (a, b);
        }

        if (! check || (n >= 2 && n - 2 < twiceRateSamples))
        {
            shaped[0] = shape (unshaped[0]);
            shaped[1] = shape (unshaped[1]);
        }

        if (! check || (n >= 1 && n - 1 < twiceRateSamples))
        {
            unshaped[0] = lastUp.process (fourTimes.lowHalfTwice());
            unshaped[1] = lastUp.process (fourTimes.highHalfTwice());
        }

        if (! check || n < twiceRateSamples)
            fourTimes = middleUp.process (input);
    };

    const auto iteration = [&] (size_t j, auto checked) VELDER_INLINE_LAMBDA {
        constexpr bool check = decltype (checked)::value;

        if (! check || (j >= 3 && j - 3 < numSamples))
            firstDecimator.write (firstDown.process (twiceRateDown), left + j - 3, right + j - 3);

        subStep (2 * j, twiceRate.lowHalfTwice(), downPair[0], checked);
        subStep (2 * j + 1, twiceRate.highHalfTwice(), downPair[1], checked);
        twiceRateDown = velder::Float4::joinLowHalves (downPair[0], downPair[1]);

        if (! check || j + 1 < numSamples)
            twiceRate = firstUp.upsample (left[j + 1], right[j + 1]);
    };

    // Checked iterations fill and drain the pipeline; the rest run every step unconditionally.
    twiceRate = firstUp.upsample (left[0], right[0]);
    const auto steadyEnd = numSamples > 1 ? numSamples - 1 : 0;
    const auto steadyStart = juce::jmin<size_t> (3, steadyEnd);
    for (size_t j = 0; j < steadyStart; ++j)
        iteration (j, std::true_type {});
    for (auto j = steadyStart; j < steadyEnd; ++j)
        iteration (j, std::false_type {});
    for (auto j = juce::jmax (steadyStart, steadyEnd); j < numSamples + 3; ++j)
        iteration (j, std::true_type {});

    firstUp.store (first.up.state.data());
    middleUp.store (middle.up.state.data());
    lastUp.store (last.up.state.data());
    lastDown.store (last.down.state.data());
    middleDown.store (middle.down.state.data());
    firstDown.store (first.down.state.data());
    lastDecimator.store (last.downDelay.data());
    middleDecimator.store (middle.downDelay.data());
    firstDecimator.store (first.downDelay.data());

    for (auto& stage : stages)
    {
        stage.up.snapStateToZero();
        stage.down.snapStateToZero();
    }
}

template <size_t Channels, typename Shape>
void VelderOversampling::runAllStages (float* left, float* right, size_t numSamples, Shape& shape) noexcept
{
#if VELDER_HAS_AVX_TARGET
    if (avx)
        return upShapeDownAllStagesAvx<Channels> (left, right, numSamples, shape);
#endif

    upShapeDownAllStages<Channels> (left, right, numSamples, shape);
}

template <typename Shape>
void VelderOversampling::processSamplesUpShapedDown (juce::dsp::AudioBlock<float>& block, Shape&& shape) noexcept
{
    if (! ready || block.getNumSamples() == 0)
        return;

    const auto channels = juce::jmin (block.getNumChannels(), numChannels);
    const auto& first = stages[0];
    const auto& middle = stages[1];
    const auto& last = stages[2];

    // Any other design takes the stored route, which computes the same.
    if ((size_t) first.up.numAllpasses != firstUpAllpasses || (size_t) first.down.numAllpasses != firstDownAllpasses || (size_t) middle.up.numAllpasses != middleUpAllpasses || (size_t) middle.down.numAllpasses != middleDownAllpasses || (size_t) last.up.numAllpasses != lastUpAllpasses || (size_t) last.down.numAllpasses != lastDownAllpasses)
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

    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (channels - 1);

    if (channels == 1)
        runAllStages<1> (left, right, block.getNumSamples(), shape);
    else
        runAllStages<2> (left, right, block.getNumSamples(), shape);
}
