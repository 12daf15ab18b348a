/*
 * Oversamples one or two channels through a chain of half-band stages. Each stage has one allpass
 * design for upsampling and one for downsampling, with coefficients taken from JUCE's polyphase
 * design. The constructor designs the coefficients. initProcessing sizes the buffers and picks,
 * for each stage, a kernel fixed by channel count, allpass count and AVX use. processSamplesUp and
 * then processSamplesDown carry a block through the stages. The stage buffers are shared: up fills
 * them in order and down reuses the lower ones for its output, so each down call must follow the
 * up call for the same block length.
 */
#include "framework/dsp/VelderOversampling.h"

#include "framework/dsp/VelderCpuFeatures.h"
#include "framework/dsp/VelderSnapToZero.h"

#include <utility>

namespace
{
// Loads the states into the cascade once, writes two outputs per input at 2i and 2i + 1, and
// stores the states back. For mono, both lanes read in[0] and only lanes 0 and 2 are kept.
template <size_t Allpasses, size_t Channels>
forcedinline void upsample (const float* alphas, float* state, const float* const* in, float* const* out, size_t numSamples)
{
    velder::AllpassCascade<Allpasses, Channels> cascade (alphas, state);
    const auto* left = in[0];
    const auto* right = in[Channels - 1];

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto paths = cascade.upsample (left[i], right[i]);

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

// Uses two inputs for each output: loadInterleaved puts sample 2i in the direct lanes and 2i + 1
// in the delayed lanes. For mono, the right lanes copy the left, and only the left is written.
template <size_t Allpasses, size_t Channels>
forcedinline void downsample (const float* alphas, float* state, float* delay, const float* const* in, float* const* out, size_t numSamples)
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

#if VELDER_HAS_AVX_TARGET
// The same template compiled with the AVX target attribute, so its inlined Float4 code may use the
// three-operand encoding.
template <size_t Allpasses, size_t Channels>
VELDER_AVX_TARGET void upsampleAvx (const float* alphas, float* state, const float* const* in, float* const* out, size_t numSamples)
{
    upsample<Allpasses, Channels> (alphas, state, in, out, numSamples);
}

template <size_t Allpasses, size_t Channels>
VELDER_AVX_TARGET void downsampleAvx (const float* alphas, float* state, float* delay, const float* const* in, float* const* out, size_t numSamples)
{
    downsample<Allpasses, Channels> (alphas, state, delay, in, out, numSamples);
}
#endif

// Every cascade length, for the baseline and, where it can be compiled, for AVX.
template <size_t Channels, bool avx, size_t... Counts>
constexpr std::array<VelderOversampling::UpFunction, sizeof...(Counts)> makeUpTable (std::index_sequence<Counts...>)
{
#if VELDER_HAS_AVX_TARGET
    if constexpr (avx)
        return { &upsampleAvx<Counts, Channels>... };
#endif
    // Without an AVX target, the avx = true tables hold these baseline functions too, so either
    // table index is valid.
    return { &upsample<Counts, Channels>... };
}

template <size_t Channels, bool avx, size_t... Counts>
constexpr std::array<VelderOversampling::DownFunction, sizeof...(Counts)> makeDownTable (std::index_sequence<Counts...>)
{
#if VELDER_HAS_AVX_TARGET
    if constexpr (avx)
        return { &downsampleAvx<Counts, Channels>... };
#endif
    return { &downsample<Counts, Channels>... };
}

// Indexed by the allpass count itself, from 0 to maxAllpasses inclusive, hence the extra entry.
constexpr auto tableSize = static_cast<size_t> (VelderOversampling::maxAllpasses) + 1;
// Read as upTables[avx][channels - 1][numAllpasses]; built at compile time, so choosing a kernel
// is a lookup.
constexpr std::array<std::array<decltype (makeUpTable<1, false> (std::make_index_sequence<tableSize>())), 2>, 2> upTables {
    { { makeUpTable<1, false> (std::make_index_sequence<tableSize>()), makeUpTable<2, false> (std::make_index_sequence<tableSize>()) },
      { makeUpTable<1, true> (std::make_index_sequence<tableSize>()), makeUpTable<2, true> (std::make_index_sequence<tableSize>()) } }
};
constexpr std::array<std::array<decltype (makeDownTable<1, false> (std::make_index_sequence<tableSize>())), 2>, 2> downTables {
    { { makeDownTable<1, false> (std::make_index_sequence<tableSize>()), makeDownTable<2, false> (std::make_index_sequence<tableSize>()) },
      { makeDownTable<1, true> (std::make_index_sequence<tableSize>()), makeDownTable<2, true> (std::make_index_sequence<tableSize>()) } }
};
} // namespace

// Stores all direct-path alphas first and then the delayed ones. AllpassCascade reads them as
// alphas[n] and alphas[directAllpasses + n], where directAllpasses = N - N / 2, so the design's
// direct path must have that many.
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
    // numAllpasses * numChannels covers every state the cascade uses in the 2n + c layout.
    for (int i = 0; i < numAllpasses * (int) numChannels; ++i)
        velder::snapToZero (state[(size_t) i]);
}

VelderOversampling::VelderOversampling()
{
    // The transition widths and stop-band levels juce::dsp::Oversampling derives for two
    // channels, filterHalfBandPolyphaseIIR, maximum quality and no integer latency,
    // computed in the same single-precision steps.
    for (size_t n = 0; n < numStages; ++n)
    {
        // Stage 0 gets half the width: up 0.05 at -90 dB, down 0.06 at -75 dB. Stage 1 gets up
        // 0.10 at -80 dB and down 0.12 at -65 dB.
        const auto twUp = 0.10f * (n == 0 ? 0.5f : 1.0f);
        const auto twDown = 0.12f * (n == 0 ? 0.5f : 1.0f);
        stages[n].up.design (twUp, -90.0f + 10.0f * (float) n);
        stages[n].down.design (twDown, -75.0f + 10.0f * (float) n);
    }
}

void VelderOversampling::initProcessing (size_t maximumNumberOfSamplesBeforeOversampling, bool allowAvx)
{
    // Decided here when preparing, because eightLanesAvailable is not asked on the audio thread.
    avx = allowAvx && velder::eightLanesAvailable();
    for (auto& stage : stages)
        for (size_t c = 0; c < numChannels; ++c)
        {
            // Index c is the channel count minus one. Up and down designs can differ in length, so
            // each picks its own kernel.
            stage.upFunctions[c] = upTables[avx ? 1 : 0][c][(size_t) stage.up.numAllpasses];
            stage.downFunctions[c] = downTables[avx ? 1 : 0][c][(size_t) stage.down.numAllpasses];
        }

    auto samples = maximumNumberOfSamplesBeforeOversampling;
    for (auto& stage : stages)
    {
        // Doubled before sizing, so stage n's buffer holds n + 1 doublings: 512 samples give 1024,
        // then 2048 and so on.
        samples *= 2;
        stage.buffer.setSize ((int) numChannels, (int) samples, false, false, true);
    }

    ready = true;
    // ready lets the process calls run, and reset clears every state and buffer before first use.
    reset();
}

void VelderOversampling::reset() noexcept
{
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
    // An empty block (the host's block of 0 samples) has no samples to point at.
    if (! ready || inputBlock.getNumSamples() == 0)
        return {};

    const auto channels = juce::jmin (inputBlock.getNumChannels(), numChannels);
    auto numSamples = inputBlock.getNumSamples();
    // With one channel, channels - 1 is 0, so both inputs point at channel 0.
    const float* in[numChannels] = { inputBlock.getChannelPointer (0), inputBlock.getChannelPointer (channels - 1) };

    for (auto& stage : stages)
    {
        float* out[numChannels] = { stage.buffer.getWritePointer (0), stage.buffer.getWritePointer (1) };
        stage.upFunctions[channels - 1](stage.up.alphas.data(), stage.up.state.data(), in, out, numSamples);
        stage.up.snapStateToZero();

        // Each stage reads the previous stage's buffer and doubles the sample count.
        in[0] = out[0];
        in[1] = out[1];
        numSamples *= 2;
    }

    return juce::dsp::AudioBlock<float> (stages.back().buffer)
        .getSubBlock (0, numSamples)
        .getSubsetChannelBlock (0, channels);
}

void VelderOversampling::processSamplesDown (juce::dsp::AudioBlock<float>& outputBlock) noexcept
{
    if (! ready || outputBlock.getNumSamples() == 0)
        return;

    const auto channels = juce::jmin (outputBlock.getNumChannels(), numChannels);
    const auto numSamples = outputBlock.getNumSamples();

    // Top-down, because each stage's input is the output of the stage above. Stage s overwrites
    // stage s - 1's buffer, whose upsampled contents the up pass has already used.
    for (auto s = numStages; s-- > 0;)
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

        stage.downFunctions[channels - 1](stage.down.alphas.data(), stage.down.state.data(), stage.downDelay.data(),
                                          in, out, numSamples << s);
        stage.down.snapStateToZero();
    }
}
