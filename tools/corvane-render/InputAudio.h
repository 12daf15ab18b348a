#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** Where the samples come from: an audio file, or the demo riff. */
struct InputAudio
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::AudioBuffer<float> demo;
    double sampleRate = 0.0;
    int channels = 1;
    juce::int64 length = 0; // the samples really in the file, whatever its header claims

    /** Set when the header promised more samples than the file holds. */
    juce::String warning;

    /** Fills the first numSamples of a cleared block from position start. */
    bool read (juce::AudioBuffer<float>& block, juce::int64 start, int numSamples);
};

/** Opens a WAV or AIFF file, or synthesises the demo riff when `file` is none. Throws
    RenderError, saying exactly what is wrong, for anything it cannot render. */
InputAudio openInput (const juce::File& file);
