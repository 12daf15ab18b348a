// setStateInformation with the plug-in's own chunk, the largest chunk it accepts, and
// chunks it refuses for depth, attribute count and size: refusal costs no more than a
// scan of the text up to the limit it breaks.
#include "plugin/StateChunkReader.h"
#include "plugin/TCProcessor.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace
{
juce::MemoryBlock chunkOfText (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (text.size()));
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

std::string document (const std::string& inside)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS uiHeight="800"><PARAM id="volume" value="3"/>)" + inside + "</PARAMETERS>";
}

std::string repeated (const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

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
            return chunkOfText (fitting + std::string (StateChunkReader::maxChunkBytes - 9 - fitting.size(), ' '));
        }
        case 2: return chunkOfText (document (repeated ("<N>", 30000) + repeated ("</N>", 30000)));
        case 3:
        {
            std::string element = "<X";
            for (int i = 0; i < 40000; ++i)
                element += " a" + std::to_string (i) + "=\"1\"";
            return chunkOfText (document (element + "/>"));
        }
        default:
        {
            juce::MemoryBlock chunk (100u << 20);
            chunk.copyFrom (chunkOfText (document ("")).getData(), 0, 64);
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
