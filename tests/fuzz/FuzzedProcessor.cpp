/*
 * Holds one processor that every fuzz check in the process shares, and the checks that run against
 * it. When built with CORVANE_FUZZ_ENTRY it also provides libFuzzer's entry, which sends each
 * input to one target chosen by name. get() starts JUCE once and never shuts it down, then creates
 * the processor prepared at 48 kHz with the 64-sample block. release() destroys the processor, and
 * the next get() builds a fresh one. Every check reports through fail(), which throws
 * FuzzCheckFailed; the entry turns that into an abort, and the replay test turns it into a test
 * failure.
 */
#include "tests/fuzz/FuzzedProcessor.h"

#include <cstdio>
#include <cstdlib>

#ifdef CORVANE_FUZZ_ENTRY
// libFuzzer's entry point for the target this executable was built for.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    // The target is fixed when the executable is built; the static builds the string once per
    // process.
    static const juce::String target (JUCE_STRINGIFY (CORVANE_FUZZ_ENTRY));
    try
    {
        if (target == "state_chunk")
            fuzzStateChunk (data, size);
        else if (target == "audio_input")
            fuzzAudioInput (data, size);
        else if (target == "standalone_settings")
            fuzzStandaloneSettings (data, size);
        else
            fuzzParameterText (data, size);
    }
    catch (const FuzzCheckFailed& failure)
    {
        // The message goes out first, so the abort that libFuzzer records as a crash comes with
        // the reason.
        std::fprintf (stderr, "\n%s\n", failure.what());
        std::abort();
    }
    return 0;
}
#endif

namespace
{
std::unique_ptr<FuzzedProcessor>& instance()
{
    // A function-local static owned pointer, so release() can empty it and get() can fill it
    // again.
    static std::unique_ptr<FuzzedProcessor> fuzzed;
    return fuzzed;
}
} // namespace

FuzzedProcessor& FuzzedProcessor::get()
{
    // Kept for the whole process: libFuzzer may leave through exit() at any moment.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juce);

    if (instance() == nullptr)
        instance().reset (new FuzzedProcessor());
    return *instance();
}

void FuzzedProcessor::release()
{
    instance().reset();
}

FuzzedProcessor::FuzzedProcessor()
{
    // Prepared with the block's own size (64), so the blocks checkAudio runs match the announced
    // size.
    processor.prepareToPlay (48000.0, block.getNumSamples());
}

juce::MemoryBlock FuzzedProcessor::save()
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

std::vector<float> FuzzedProcessor::parameterValues()
{
    std::vector<float> values;
    // Values come in getParameters() order, so two calls can be compared element by element.
    for (const auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

void FuzzedProcessor::fail (const char* context, const juce::String& what)
{
    throw FuzzCheckFailed (juce::String (context).toStdString() + ": " + what.toStdString());
}

void FuzzedProcessor::checkParameters (const char* context)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto id = ranged->getParameterID();
        const auto normalised = ranged->getValue();
        // The plain value is read from the tree state's atomic, which is what the audio path
        // reads.
        const auto plain = processor.valueTreeState.getRawParameterValue (id)->load();

        if (! std::isfinite (normalised) || normalised < 0.0f || normalised > 1.0f)
            fail (context, id + " has the normalised value " + juce::String (normalised));
        if (! std::isfinite (plain) || plain < -12.0f || plain > 12.0f)
            fail (context, id + " has the value " + juce::String (plain));

        // Counts 0.1 steps up from -12: plain 3.0 gives 150 steps and passes, while 3.05 gives
        // 150.5 and fails. "on" is compared as it stands, so it must be a whole number.
        const auto steps = id == "on" ? plain : (plain + 12.0f) / 0.1f;
        // A tolerance of a thousandth of a step absorbs float rounding in the division.
        if (std::abs (steps - std::round (steps)) > 1.0e-3f)
            fail (context, id + " is off its grid: " + juce::String (plain, 6));
    }
}

void FuzzedProcessor::checkAudio (const char* context)
{
    // The tone is written again on every call because processBlock overwrites the buffer in place;
    // the second channel is shifted by 7 samples.
    for (auto channel = 0; channel < block.getNumChannels(); ++channel)
        for (auto i = 0; i < block.getNumSamples(); ++i)
            block.setSample (channel, i, 0.5f * std::sin (0.05f * static_cast<float> (i + 7 * channel)));

    processor.processBlock (block, midi);

    for (auto channel = 0; channel < block.getNumChannels(); ++channel)
        for (auto i = 0; i < block.getNumSamples(); ++i)
            if (const auto sample = block.getSample (channel, i); ! std::isfinite (sample) || std::abs (sample) > 1000.0f)
                fail (context, "the output reached " + juce::String (sample));
}
