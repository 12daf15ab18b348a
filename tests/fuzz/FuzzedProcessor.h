#pragma once

#include "plugin/TCProcessor.h"

#include <cstdint>
#include <stdexcept>

/** The checks behind the fuzz targets, one function per target. Each takes one input and
    throws FuzzCheckFailed when the plug-in mishandles it; libFuzzer turns that into a
    crash report with the input, the corpus replay test into a test failure. */
void fuzzStateChunk (const std::uint8_t* data, size_t size);
void fuzzParameterText (const std::uint8_t* data, size_t size);
void fuzzAudioInput (const std::uint8_t* data, size_t size);
void fuzzStandaloneSettings (const std::uint8_t* data, size_t size);

struct FuzzCheckFailed : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/** The processor under fuzzing: created once for the whole run, with JUCE initialised
    and the processor prepared for audio, plus the checks every input must pass. */
class FuzzedProcessor
{
public:
    static FuzzedProcessor& get();

    /** Destroys the processor (and with it the threads it runs) before the program ends. */
    static void release();

    TCProcessor processor;

    juce::MemoryBlock save();

    /** The four normalised parameter values, in the host's order. */
    std::vector<float> parameterValues();

    /** Every parameter finite, inside its range and on its 0.1 grid; "on" exactly 0 or 1. */
    void checkParameters (const char* context);

    /** Runs one block of a test tone: the output must stay finite and bounded. */
    void checkAudio (const char* context);

    [[noreturn]] static void fail (const char* context, const juce::String& what);

private:
    FuzzedProcessor();

    juce::AudioBuffer<float> block { 2, 64 };
    juce::MidiBuffer midi;
};
