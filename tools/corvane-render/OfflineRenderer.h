#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** Hosts an AudioProcessor offline the way a plug-in wrapper does: negotiates the bus
    layout, prepares it, and runs it in host-sized blocks (the last one shorter) with an
    empty MIDI buffer. */
class OfflineRenderer
{
public:
    explicit OfflineRenderer (juce::AudioProcessor& processorToHost) : processor (processorToHost) {}

    /** Asks for the same channel count on input and output. Returns an error text when
        the processor refuses that layout. */
    juce::String configure (int numChannels, double sampleRate, int blockSize);

    /** Fills the first numSamples of a cleared block with input from position start. */
    using BlockSource = std::function<bool (juce::AudioBuffer<float>& block, juce::int64 start, int numSamples)>;
    using BlockSink = std::function<bool (const juce::AudioBuffer<float>& block)>;
    using Progress = std::function<void (double fractionDone)>;

    /** Feeds inputLength samples from `source`, then tailSamples of silence, through the
        processor and hands each processed block to `sink`. Stops early, returning false,
        when the source or the sink fails. */
    bool render (juce::int64 inputLength, juce::int64 tailSamples,
                 const BlockSource& source, const BlockSink& sink, const Progress& progress = {});

    /** Called before each block with the position of its first sample, where a host applies
        parameter changes. */
    std::function<void (juce::int64 blockStart)> onBlockStart;

private:
    juce::AudioProcessor& processor;
    int channels = 0;
    int maxBlock = 0;
};

/** Peak and RMS of a signal, accumulated block by block. */
struct SignalLevel
{
    void add (const juce::AudioBuffer<float>& buffer, int numSamples);
    float peakDb() const;
    float rmsDb() const;

    float peak = 0.0f;
    double sumOfSquares = 0.0;
    juce::int64 count = 0;
};
