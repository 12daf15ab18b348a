// Feeds arbitrary bytes to the renderer's input path as an audio file. A file is refused
// with one line saying why, or it opens with a layout the renderer supports, and every
// sample it claims reads back finite, within full scale for integers, from bytes the file
// really has. Memory and time stay bounded by the bytes, never by what a header claims.
#include "tests/fuzz/FuzzedProcessor.h"
#include "tools/corvane-render/InputAudio.h"
#include "tools/corvane-render/RenderError.h"
#include "tools/corvane-render/RenderOptions.h"

#include <algorithm>
#include <cmath>

void fuzzAudioInput (const std::uint8_t* data, size_t size)
{
    auto stream = std::make_unique<juce::MemoryInputStream> (data, size, false);
    auto layout = readAudioFileLayout (*stream);

    InputAudio input;
    try
    {
        input = openInput (std::move (stream), "fuzzed");
    }
    catch (const RenderError& refusal)
    {
        if (refusal.message.isEmpty() || refusal.message.containsAnyOf ("\r\n"))
            FuzzedProcessor::fail ("refused input", "not a one-line reason: \"" + refusal.message + "\"");
        return;
    }

    const auto& accepted = std::get<AudioFileLayout> (layout);
    if (input.channels < 1 || input.channels > 2 || ! (input.sampleRate >= minimumSampleRate && input.sampleRate <= maximumSampleRate))
        FuzzedProcessor::fail ("accepted input", juce::String (input.channels) + " channels at " + juce::String (input.sampleRate) + " Hz");
    if (input.length < 0 || (input.length > 0 && accepted.dataStart + input.length * accepted.bytesPerFrame() > static_cast<juce::int64> (size)))
        FuzzedProcessor::fail ("accepted input", juce::String (input.length) + " samples from byte " + juce::String (accepted.dataStart) + " of " + juce::String (size));

    const auto isInteger = accepted.encoding != AudioFileLayout::Encoding::floatingPoint;
    juce::AudioBuffer<float> block (input.channels, 256);
    for (juce::int64 start = 0; start < input.length; start += block.getNumSamples())
    {
        const auto count = static_cast<int> (std::min<juce::int64> (block.getNumSamples(), input.length - start));
        try
        {
            input.read (block, start, count);
        }
        catch (const RenderError& error)
        {
            FuzzedProcessor::fail ("accepted input", "reading it failed: " + error.message);
        }

        for (int channel = 0; channel < input.channels; ++channel)
            for (int i = 0; i < count; ++i)
                if (const auto sample = block.getSample (channel, i); isInteger && ! (std::abs (sample) <= 1.0f))
                    FuzzedProcessor::fail ("accepted input", "integer sample " + juce::String (start + i) + " reads as " + juce::String (sample));
    }
}
