// makeFilter: JUCE's coefficients to the bit, without the heap, installed in place.

#include "plugin/dsp/FilterDesign.h"
#include "tests/support/RealtimeGuard.h"

#include <gtest/gtest.h>

namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;

// Returns a filter prepared for the given rate and channel count with a 512-sample maximum block,
// so each test hands makeFilter a filter that is already prepared.
MultiChannelIIR preparedFilter (double sampleRate, int channels)
{
    MultiChannelIIR filter;
    filter.prepare ({ sampleRate, 512, static_cast<juce::uint32> (channels) });
    return filter;
}

// Copies the coefficient array into a vector so that two whole designs can be compared exactly
// with ==.
std::vector<float> coefficientsOf (const Coefficients& c)
{
    return { c.coefficients.begin(), c.coefficients.end() };
}

// The reference design is JUCE's own factory given the same inputs, with the frequency clamped to
// half the sample rate and a fixed Q of 0.7. For example, 30000 Hz at a 44100 Hz rate becomes
// 22050 Hz, and 0 dB becomes a linear gain of 1.
Coefficients::Ptr juceDesign (FilterType type, double sampleRate, float frequency, float gainDb)
{
    const auto f = juce::jmin (frequency, static_cast<float> (sampleRate * 0.5));
    const auto gain = juce::Decibels::decibelsToGain (gainDb);
    switch (type)
    {
        case FilterType::lowShelf: return Coefficients::makeLowShelf (sampleRate, f, 0.7f, gain);
        case FilterType::peak: return Coefficients::makePeakFilter (sampleRate, f, 0.7f, gain);
        case FilterType::highShelf: return Coefficients::makeHighShelf (sampleRate, f, 0.7f, gain);
    }
    // Reached only for a value outside the three listed types, and gives a null pointer. The tests
    // here pass only listed types.
    return {};
}

// Filters the whole buffer in place and returns a copy of channel 0 only. The caller still has
// every channel in the buffer itself.
std::vector<float> run (MultiChannelIIR& filter, juce::AudioBuffer<float>& buffer)
{
    juce::dsp::AudioBlock<float> block (buffer);
    filter.process (juce::dsp::ProcessContextReplacing<float> (block));
    return { buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples() };
}

// Every channel gets a unit impulse at sample 0 and zeros elsewhere, so the output is the filter's
// impulse response.
juce::AudioBuffer<float> impulses (int channels, int samples)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    buffer.clear();
    for (int channel = 0; channel < channels; ++channel)
        buffer.setSample (channel, 0, 1.0f);
    return buffer;
}
} // namespace

TEST (FilterDesign, GivesJucesCoefficientsBitForBitWithoutTouchingTheHeap)
{
    // 3 types, 6 rates, 5 frequencies and 5 gains give 450 designs. At 1000 Hz every frequency
    // from 700 Hz up lies above Nyquist, and at rates of 48000 Hz or below so does 30000 Hz, so
    // the clamp is exercised too.
    for (const auto type : { FilterType::lowShelf, FilterType::peak, FilterType::highShelf })
        for (const auto rate : { 1000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
            for (const auto frequency : { 1.0f, 700.0f, 800.0f, 5000.0f, 30000.0f })
                for (const auto gainDb : { -12.0f, -4.2f, 0.0f, 0.8f, 12.0f })
                {
                    auto filter = preparedFilter (rate, 2);
                    // The guard starts after preparation, so only allocations made inside
                    // makeFilter are counted.
                    corvane::test::RealtimeGuard guard;
                    makeFilter (filter, type, rate, frequency, gainDb);
                    // Where the guard cannot watch the heap, only the coefficients are checked.
                    if (corvane::test::RealtimeGuard::isActive())
                    {
                        ASSERT_EQ (guard.heapCalls(), 0u) << guard.firstViolation();
                    }

                    // The design is read back from filter.state and must equal JUCE's design for
                    // the same four inputs.
                    ASSERT_EQ (coefficientsOf (*filter.state), coefficientsOf (*juceDesign (type, rate, frequency, gainDb)))
                        << "type " << static_cast<int> (type) << ", " << rate << " Hz, " << frequency << " Hz, " << gainDb << " dB";
                }
}

TEST (FilterDesign, KeepsThePreviousDesignBelow1000HzAndForUnknownTypes)
{
    auto filter = preparedFilter (44100.0, 1);
    // A first valid design, kept as the baseline that every rejected call below must leave in
    // place.
    makeFilter (filter, FilterType::lowShelf, 44100.0, 700.0f, 6.0f);
    const auto designed = coefficientsOf (*filter.state);

    // A rate of 999 Hz is just under the 1000 Hz floor, so this call must change nothing, even
    // with a different type, frequency and gain.
    makeFilter (filter, FilterType::highShelf, 999.0, 300.0f, -6.0f);
    EXPECT_EQ (coefficientsOf (*filter.state), designed);

    for (const auto unknown : { 0, 4 })
    {
        // 0 and 4 are cast in as enum values the design must ignore.
        makeFilter (filter, static_cast<FilterType> (unknown), 44100.0, 300.0f, -6.0f);
        EXPECT_EQ (coefficientsOf (*filter.state), designed);
    }

    // Exactly 1000 Hz is accepted, which shows the floor is inclusive.
    makeFilter (filter, FilterType::highShelf, 1000.0, 300.0f, -6.0f);
    EXPECT_NE (coefficientsOf (*filter.state), designed);
}

TEST (FilterDesign, ClampsTheFrequencyToNyquist)
{
    // At a 1000 Hz rate Nyquist is 500 Hz, so asking for 700 Hz must give exactly the 500 Hz
    // design.
    auto clamped = preparedFilter (1000.0, 1);
    auto atNyquist = preparedFilter (1000.0, 1);
    makeFilter (clamped, FilterType::highShelf, 1000.0, 700.0f, 6.0f);
    makeFilter (atNyquist, FilterType::highShelf, 1000.0, 500.0f, 6.0f);
    EXPECT_EQ (coefficientsOf (*clamped.state), coefficientsOf (*atNyquist.state));
}

TEST (FilterDesign, ZeroDecibelsIsFlatForEveryDesign)
{
    for (const auto type : { FilterType::lowShelf, FilterType::peak, FilterType::highShelf })
    {
        // At 0 dB the linear gain is 1, so each shelf and the peak should pass every probed
        // frequency at unit magnitude, within 1e-5.
        auto filter = preparedFilter (48000.0, 1);
        makeFilter (filter, type, 48000.0, 700.0f, 0.0f);
        for (const auto f : { 20.0, 700.0, 5000.0, 20000.0 })
            EXPECT_NEAR (filter.state->getMagnitudeForFrequency (f, 48000.0), 1.0, 1.0e-5) << static_cast<int> (type) << " at " << f;
    }
}

TEST (FilterDesign, RedesignKeepsChannelStatesAndTheSharedObject)
{
    // Two identical filters run the same signal; one gets the same design again half way
    // through. If that cleared its channel states or swapped its coefficient object, the
    // outputs would part.
    auto reference = preparedFilter (44100.0, 2);
    auto redesigned = preparedFilter (44100.0, 2);
    for (auto* f : { &reference, &redesigned })
        makeFilter (*f, FilterType::lowShelf, 44100.0, 700.0f, 12.0f);

    // Kept to check that the redesign updates this object rather than installing a new one.
    const auto* sharedObject = redesigned.state.get();
    auto first = impulses (2, 64);
    auto firstCopy = impulses (2, 64);
    // The impulse leaves both filters with the same nonzero internal state after 64 samples.
    run (reference, first);
    run (redesigned, firstCopy);

    // Only redesigned gets the repeated design, and it comes between its blocks.
    makeFilter (redesigned, FilterType::lowShelf, 44100.0, 700.0f, 12.0f);
    EXPECT_EQ (redesigned.state.get(), sharedObject);

    juce::AudioBuffer<float> silenceA (2, 64), silenceB (2, 64);
    silenceA.clear();
    silenceB.clear();
    // With silent input, each output is purely the decay of the state the impulse left behind.
    const auto tailA = run (reference, silenceA);
    const auto tailB = run (redesigned, silenceB);
    EXPECT_EQ (tailA, tailB);
    EXPECT_NE (tailB[10], 0.0f); // the state really carried over

    // Both channels of one filter use the one design.
    EXPECT_EQ (0, std::memcmp (silenceB.getReadPointer (0), silenceB.getReadPointer (1), sizeof (float) * 64));
}
