#pragma once

#include "AudioFileLayout.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** Where the samples come from: an audio file, or the demo riff. */
class InputAudio
{
public:
    double sampleRate = 0.0;
    int channels = 1;
    juce::int64 length = 0; // the samples really in the file, whatever its header claims

    /** Set when the header promised more samples than the file holds. */
    juce::String warning;

    /** Fills the first numSamples of a block from position start. Throws RenderError when
        the file no longer holds them: it was cut short while the render ran. */
    bool read (juce::AudioBuffer<float>& block, juce::int64 start, int numSamples);

private:
    friend InputAudio openInput (std::unique_ptr<juce::InputStream>, const juce::String&);
    friend InputAudio openInput (const juce::File&);

    juce::String name;
    std::unique_ptr<juce::InputStream> stream;
    AudioFileLayout layout;
    std::vector<juce::uint8> bytes;
    juce::AudioBuffer<float> demo;
};

/** Opens a WAV or AIFF file, or synthesises the demo riff when `file` is none. Throws
    RenderError, saying exactly what is wrong, for anything it cannot render. */
InputAudio openInput (const juce::File& file);

/** The same for audio already open as a stream, which `name` stands for in messages. */
InputAudio openInput (std::unique_ptr<juce::InputStream> stream, const juce::String& name);
