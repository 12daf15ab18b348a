// processBlock under what hosts do between blocks: block sizes that change every block
// (from 1 sample to beyond the announced size), every layout of one or two channels a
// side, rates up to 192 kHz, and all four parameters changed before every block. Inside
// processBlock nothing may touch the heap or a lock; the guard counts both.
#include "plugin/TCProcessor.h"
#include "tests/support/RealtimeGuard.h"
#include "tests/support/SettledChain.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
struct RealtimeCase
{
    int ins, outs;
    double sampleRate;
    int announced;
};

void PrintTo (const RealtimeCase& c, std::ostream* os) { *os << c.ins << "->" << c.outs << " " << c.sampleRate << " Hz/" << c.announced; }

class RealtimeSafety : public ::testing::TestWithParam<RealtimeCase>
{};

TEST_P (RealtimeSafety, ProcessBlockNeverAllocatesOrLocks)
{
    if (! corvane::test::RealtimeGuard::isActive())
        GTEST_SKIP() << "the allocator belongs to the sanitizer in this build";

    const auto& c = GetParam();
    TCProcessor processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (c.ins));
    layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (c.outs));
    ASSERT_TRUE (processor.setBusesLayout (layout));
    corvane::test::prepareSettled (processor, c.sampleRate, c.announced);

    std::mt19937 random (static_cast<unsigned> (c.announced));
    std::uniform_int_distribution<int> size (1, 2 * c.announced); // up to twice the announced size
    std::uniform_real_distribution<float> value (-12.0f, 12.0f);
    juce::AudioBuffer<float> buffer (juce::jmax (c.ins, c.outs), 2 * c.announced);
    juce::MidiBuffer midi;
    std::size_t heapCalls = 0, blockingCalls = 0;
    const char* first = "";

    for (auto block = 0; block < 300; ++block)
    {
        const auto n = block == 0 ? 1 : size (random);
        buffer.setSize (buffer.getNumChannels(), n, false, false, true);
        for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (auto i = 0; i < n; ++i)
                buffer.setSample (channel, i, 0.4f * std::sin (0.03f * static_cast<float> (block * 7 + i)));

        // What the stage reads: the parameters' raw values, as a host's automation leaves them.
        for (const auto* id : { "on", "volume", "bass", "treble" })
            processor.valueTreeState.getRawParameterValue (id)->store (juce::String (id) == "on" ? static_cast<float> (block % 2) : value (random));

        corvane::test::RealtimeGuard guard;
        processor.processBlock (buffer, midi);
        heapCalls += guard.heapCalls();
        blockingCalls += guard.blockingCalls();
        if (*first == 0)
            first = guard.firstViolation();
    }

    RecordProperty ("heap_calls", static_cast<int> (heapCalls));
    RecordProperty ("blocking_calls", static_cast<int> (blockingCalls));
    EXPECT_EQ (heapCalls, 0u) << first;
    EXPECT_EQ (blockingCalls, 0u) << first;
}

INSTANTIATE_TEST_SUITE_P (LayoutsRatesAndBlocks, RealtimeSafety,
                          ::testing::Values (RealtimeCase { 1, 1, 44100.0, 64 },
                                             RealtimeCase { 1, 2, 48000.0, 256 },
                                             RealtimeCase { 2, 1, 96000.0, 512 },
                                             RealtimeCase { 2, 2, 192000.0, 1024 },
                                             RealtimeCase { 2, 2, 48000.0, 4096 }),
                          [] (const auto& testInfo) {
                              const auto& c = testInfo.param;
                              return std::to_string (c.ins) + "in_" + std::to_string (c.outs) + "out_" + std::to_string (static_cast<int> (c.sampleRate)) + "Hz_" + std::to_string (c.announced);
                          });
} // namespace
