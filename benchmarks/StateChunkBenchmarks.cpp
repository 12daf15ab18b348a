// setStateInformation with the plug-in's own chunk, the largest chunk it accepts, and
// chunks it refuses for depth, attribute count and size: refusal costs no more than a
// scan of the text up to the limit it breaks.
#include "plugin/StateChunkReader.h"
#include "plugin/TCProcessor.h"
#include "tests/support/ChunkFixtures.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace
{
using namespace ChunkFixtures;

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
        case 2: return chunkOf (document (nested (30000)));
        case 3: return chunkOf (document (withAttributes (40000)));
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
    state.SetLabel (std::array { "own chunk", "largest accepted (1 MB)", "30,000 levels (refused)",
                                 "40,000 attributes (refused)", "100 MB (refused)" }[static_cast<size_t> (state.range (0))]);
}
} // namespace

BENCHMARK (restore)->DenseRange (0, 4)->Unit (benchmark::kMicrosecond);
