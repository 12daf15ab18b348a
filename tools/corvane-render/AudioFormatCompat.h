#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// Creating an audio file writer without deprecation warnings on every JUCE we build with:
// JUCE 8.0.9 deprecates createWriterFor (OutputStream*, ...) for the overload taking
// AudioFormatWriterOptions, which older JUCE lacks.
namespace AudioFormatCompat
{
/** A writer for `stream` in `format`, or nullptr if the format can't write these settings.
    On success the writer owns the stream and `stream` is empty; on failure the caller keeps it.
    32-bit WAV is written as floating point, as JUCE 7 always did. */
template <typename Stream>
std::unique_ptr<juce::AudioFormatWriter> createWriter (juce::AudioFormat& format, std::unique_ptr<Stream>& stream,
                                                       double sampleRate, int numChannels, int bitsPerSample)
{
#if JUCE_MAJOR_VERSION * 10000 + JUCE_MINOR_VERSION * 100 + JUCE_BUILDNUMBER >= 80009
    std::unique_ptr<juce::OutputStream> owned (stream.release());
    auto writer = format.createWriterFor (owned, juce::AudioFormatWriterOptions {}.withSampleRate (sampleRate).withNumChannels (numChannels).withBitsPerSample (bitsPerSample));
    if (writer == nullptr)
        stream.reset (static_cast<Stream*> (owned.release()));
    return writer;
#else
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
        stream.get(), sampleRate, static_cast<unsigned int> (numChannels), bitsPerSample, {}, 0));
    if (writer != nullptr)
        juce::ignoreUnused (stream.release()); // the writer owns it now
    return writer;
#endif
}
} // namespace AudioFormatCompat
