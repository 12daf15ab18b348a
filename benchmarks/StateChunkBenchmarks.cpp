// setStateInformation with the plug-in's own chunk, the largest chunks it accepts (plain,
// made of character references, many attributes, values that grow when written) and chunks
// it refuses for depth, attribute count and size: every accepted chunk restores in time
// linear in its size, and refusal costs no more than a scan of the text up to the limit it
// breaks. getStateInformation after each accepted one: what the plug-in writes back.
#include "plugin/StateChunkReader.h"
#include "plugin/TCProcessor.h"
#include "tests/support/ChunkFixtures.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace
{
using namespace ChunkFixtures;

constexpr std::array labels { "own chunk",
                              "largest accepted (1 MB)",
                              "1 MB of &amp; in one value (refused)",
                              "1 MB of &#233; in one value",
                              "1 MB of tabs in one value (4 times larger written)",
                              "1 MB of &lt; in the text",
                              "9,997 attributes on one element",
                              "30,000 levels (refused)",
                              "40,000 attributes (refused)",
                              "100 MB (refused)" };

juce::MemoryBlock chunkFor (int64_t kind)
{
    switch (kind)
    {
        case 0:
        {
            TCProcessor source;
            juce::MemoryBlock chunk;
            source.getStateInformation (chunk);
            return chunk;
        }
        case 1:
        {
            const auto fitting = document ("");
            return chunkOf (fitting + std::string (StateChunkReader::maxChunkBytes - 9 - fitting.size(), ' '));
        }
        case 2: return chunkOf (largestDocument ("<NOTE text=\"", "&amp;", "\"/>"));
        case 3: return chunkOf (largestDocument ("<NOTE text=\"", "&#233;", "\"/>"));
        case 4: return chunkOf (largestDocument ("<NOTE text=\"", "\t", "\"/>"));
        case 5: return chunkOf (largestDocument ("", "&lt;"));
        case 6: return chunkOf (document (withAttributes (StateChunkReader::maxAttributes - 3)));
        case 7: return chunkOf (document (nested (30000)));
        case 8: return chunkOf (document (withAttributes (40000)));
        default:
        {
            juce::MemoryBlock chunk (100u << 20);
            chunk.copyFrom (chunkOf (document ("")).getData(), 0, 64);
            return chunk;
        }
    }
}

void restore (benchmark::State& state)
{
    const auto chunk = chunkFor (state.range (0));
    TCProcessor processor;
    for (auto _ : state)
        processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
    state.SetLabel (labels[static_cast<size_t> (state.range (0))]);
}

void save (benchmark::State& state)
{
    const auto chunk = chunkFor (state.range (0));
    TCProcessor processor;
    processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
    juce::MemoryBlock saved;
    for (auto _ : state)
        processor.getStateInformation (saved);
    state.counters["bytes"] = static_cast<double> (saved.getSize());
    state.SetLabel (labels[static_cast<size_t> (state.range (0))]);
}
} // namespace

BENCHMARK (restore)->DenseRange (0, 9)->Unit (benchmark::kMillisecond);
BENCHMARK (save)->DenseRange (0, 6)->Unit (benchmark::kMillisecond);
