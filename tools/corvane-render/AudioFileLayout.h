#pragma once

#include <juce_core/juce_core.h>

#include <variant>

/** Where a WAV, RF64, AIFF or AIFF-C file keeps its samples and how they are encoded.

    Integer samples sit left-justified in whole bytes (a 12-bit sample in two), as both
    formats define them, so they are read as samples of the full container size. */
struct AudioFileLayout
{
    enum class Encoding
    {
        unsignedInteger, // 8-bit WAV
        signedInteger,
        floatingPoint
    };

    juce::String formatName; // "WAV", "RF64", "AIFF" or "AIFF-C"
    Encoding encoding = Encoding::signedInteger;
    int bytesPerSample = 2; // 1 to 4 for integers, 4 or 8 for floats
    bool bigEndian = false;
    int channels = 0;
    double sampleRate = 0.0;

    juce::int64 dataStart = 0;
    juce::uint64 claimedFrames = 0; // what the header says the file holds
    juce::int64 frames = 0; // the whole frames really there, at most claimedFrames

    int bytesPerFrame() const { return channels * bytesPerSample; }
};

/** Reads a file's header by walking its chunks, every size checked against the file's
    length, without trusting any size to allocate or to loop by. Returns the layout, or what
    is wrong with the file as a phrase (such as "it ends inside its header, after 40 bytes").
    Channel counts and sample rates are reported as they are, for the caller to judge. */
std::variant<AudioFileLayout, juce::String> readAudioFileLayout (juce::InputStream& stream);
