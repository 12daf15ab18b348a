#pragma once

#include "framework/dsp/VelderFloat4.h"

#include <juce_core/juce_core.h>

#include <array>
#include <utility>

namespace velder
{
/** The allpass cascades of one of JUCE's polyphase half-band filters, both paths and both
    channels in one Float4: lanes [left, right] run the direct path's allpasses, lanes
    [left, right] after them the delayed path's. Each lane computes JUCE's allpass section
    (out = alpha * in + s; s = in - alpha * out) in JUCE's order. The direct path has one
    allpass more when the count is odd; the delayed lanes then skip that last step.

    The states live in the object, which a processing loop keeps as a local so they stay in
    registers; they are read from and written back to JUCE's layout (allpass n, channel c at
    state[2 * n + c]) once per block. A mono cascade (Channels 1) reads and writes the left
    channel's states only. */
template <size_t Allpasses, size_t Channels>
class AllpassCascade
{
public:
    static constexpr size_t delayedAllpasses = Allpasses / 2;
    static constexpr size_t directAllpasses = Allpasses - delayedAllpasses;

    AllpassCascade (const float* alphas, const float* state) noexcept
    {
        for (size_t n = 0; n < directAllpasses; ++n)
        {
            const auto direct = alphas[n];
            const auto hasDelayed = n < delayedAllpasses;
            const auto d = directAllpasses + n;
            const auto delayed = hasDelayed ? alphas[d] : 0.0f;
            alpha[n] = Float4 (direct, direct, delayed, delayed);
            states[n] = Float4 (state[2 * n], state[2 * n + 1], hasDelayed ? state[2 * d] : 0.0f, hasDelayed ? state[2 * d + 1] : 0.0f);
        }
    }

    void store (float* state) const noexcept
    {
        for (size_t n = 0; n < directAllpasses; ++n)
        {
            const auto d = directAllpasses + n;
            state[2 * n] = states[n].template lane<0>();
            if (Channels == 2)
                state[2 * n + 1] = states[n].template lane<1>();

            if (n < delayedAllpasses)
            {
                state[2 * d] = states[n].template lane<2>();
                if (Channels == 2)
                    state[2 * d + 1] = states[n].template lane<3>();
            }
        }
    }

    /** [left, right] into the direct path and [left, right] into the delayed path in,
        both paths' outputs out. */
    forcedinline Float4 process (Float4 x) noexcept
    {
        runSteps (x, std::make_index_sequence<directAllpasses>());
        return x;
    }

    /** Upsampling: one input sample of each channel into both paths; the two output
        samples of each channel out, [left n, right n, left n + 1, right n + 1]. */
    forcedinline Float4 upsample (float left, float right) noexcept { return process (Float4 (left, right, left, right)); }

private:
    template <size_t n>
    forcedinline void step (Float4& x) noexcept
    {
        const auto y = alpha[n] * x + states[n];
        states[n] = x - alpha[n] * y;

        if constexpr (n < delayedAllpasses)
            x = y;
        else
            x = Float4::joinHalves (y, x);
    }

    template <size_t... n>
    forcedinline void runSteps (Float4& x, std::index_sequence<n...>) noexcept
    {
        (step<n> (x), ...);
    }

    std::array<Float4, directAllpasses> alpha, states;
};

/** The output of JUCE's polyphase decimator: half the sum of the direct path's output and
    the delayed path's output one sample earlier, for [left, right]. */
template <size_t Channels>
class HalfBandDecimator
{
public:
    explicit HalfBandDecimator (const float* delay) noexcept : previous (0.0f, 0.0f, delay[0], delay[1]) {}

    /** Takes a cascade's output and returns the next output sample in lanes 0 and 1. */
    forcedinline Float4 next (Float4 paths) noexcept
    {
        const auto out = (previous.highHalfTwice() + paths) * Float4 (0.5f);
        previous = paths;
        return out;
    }

    /** Takes a cascade's output and writes the next output sample of each channel. */
    forcedinline void write (Float4 paths, float* left, float* right) noexcept
    {
        const auto out = next (paths);
        *left = out.template lane<0>();
        if (Channels == 2)
            *right = out.template lane<1>();
    }

    void store (float* delay) const noexcept
    {
        delay[0] = previous.template lane<2>();
        if (Channels == 2)
            delay[1] = previous.template lane<3>();
    }

private:
    Float4 previous; // the delayed path's last outputs in lanes 2 and 3
};
} // namespace velder
