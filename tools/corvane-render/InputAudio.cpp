/*
 * Supplies render input: either the synthesised demo riff, chosen by an empty File, or a WAV or
 * AIFF file whose header readAudioFileLayout parsed. openInput(file) classifies the path and opens
 * a stream. The stream overload reads the header and refuses channel counts other than 1 or 2,
 * rates out of range, and files that claim frames but hold none. It records a warning when fewer
 * frames are present than the header claims. InputAudio::read then seeks to the requested frame
 * and decodes each channel's interleaved samples with decodeSample. Every failure is thrown as a
 * RenderError that names the input.
 */
#include "InputAudio.h"

#include "DemoRiff.h"
#include "FileIdentity.h"
#include "RenderError.h"
#include "RenderOptions.h"

#include <cmath>
#include <cstring>

namespace
{
float decodeSample (const juce::uint8* in, const AudioFileLayout& layout)
{
    const auto size = layout.bytesPerSample;
    if (layout.encoding == AudioFileLayout::Encoding::floatingPoint)
    {
        if (size == 4)
        {
            const auto bits = layout.bigEndian ? juce::ByteOrder::bigEndianInt (in) : juce::ByteOrder::littleEndianInt (in);
            float value;
            std::memcpy (&value, &bits, sizeof (value));
            return value;
        }
        const auto bits = layout.bigEndian ? juce::ByteOrder::bigEndianInt64 (in) : juce::ByteOrder::littleEndianInt64 (in);
        double value;
        std::memcpy (&value, &bits, sizeof (value));
        return static_cast<float> (value); // the precision the plug-in processes
    }

    // Left-justified in 32 bits and scaled by 2^31, as JUCE's readers do, so every 8- to
    // 24-bit sample becomes a float that converts back to it exactly.
    juce::uint32 value = 0;
    for (int byte = 0; byte < size; ++byte)
        value |= static_cast<juce::uint32> (in[layout.bigEndian ? byte : size - 1 - byte]) << (24 - 8 * byte);
    if (layout.encoding == AudioFileLayout::Encoding::unsignedInteger)
        value ^= 0x80000000u;
    return static_cast<float> (static_cast<juce::int32> (value)) * (1.0f / 2147483648.0f);
}

juce::String formatRate (double rate)
{
    // Rates in messages are rounded to whole hertz. NaN, infinities and huge values fail the test
    // and are printed as they are.
    return std::abs (rate) < 1.0e12 ? juce::String (static_cast<juce::int64> (std::llround (rate))) : juce::String (rate);
}
} // namespace

bool InputAudio::read (juce::AudioBuffer<float>& block, juce::int64 start, int numSamples)
{
    if (stream == nullptr)
    {
        // A null stream marks the demo, which is mono and short enough for its sample index to fit
        // in an int.
        block.copyFrom (0, 0, demo, 0, static_cast<int> (start), numSamples);
        return true;
    }

    const auto frameBytes = layout.bytesPerFrame();
    const auto count = numSamples * frameBytes;
    // The scratch buffer only ever grows, so it is reused across blocks at the size of the largest
    // block asked for.
    bytes.resize (juce::jmax (bytes.size(), static_cast<size_t> (count)));
    // Each call seeks on its own, so blocks may be read in any order. A short read here means the
    // file shrank after openInput measured it.
    if (! stream->setPosition (layout.dataStart + start * frameBytes) || stream->read (bytes.data(), count) != count)
        throw RenderError { "input " + name + " was cut short during the render: it no longer holds sample " + juce::String (start + numSamples) + " of the " + juce::String (length) + " it had" };

    for (int channel = 0; channel < channels; ++channel)
    {
        auto* out = block.getWritePointer (channel);
        // Channels are interleaved in each frame. In a stereo 24-bit frame of 6 bytes, channel 1
        // starts at byte 3.
        const auto* in = bytes.data() + channel * layout.bytesPerSample;
        for (int i = 0; i < numSamples; ++i, in += frameBytes)
            out[i] = decodeSample (in, layout);
    }
    return true;
}

InputAudio openInput (std::unique_ptr<juce::InputStream> stream, const juce::String& name)
{
    auto header = readAudioFileLayout (*stream);
    if (const auto* error = std::get_if<juce::String> (&header))
        throw RenderError { "cannot read input " + name + ": " + *error };

    InputAudio input;
    input.name = name;
    input.stream = std::move (stream);
    input.layout = std::get<AudioFileLayout> (header);
    const auto& layout = input.layout;

    if (layout.channels < 1 || layout.channels > 2)
        throw RenderError { "input " + name + " has " + juce::String (layout.channels) + " channels: only mono and stereo are supported" };
    // The range is written as a negation so that a NaN rate is refused too.
    if (! (layout.sampleRate >= minimumSampleRate && layout.sampleRate <= maximumSampleRate))
        throw RenderError { "input " + name + " has a sample rate of " + formatRate (layout.sampleRate) + " Hz: the supported rates are " + formatRate (minimumSampleRate) + " to " + formatRate (maximumSampleRate) + " Hz" };

    // A header that claims and holds zero frames passes, and gives an empty input.
    if (layout.frames == 0 && layout.claimedFrames > 0)
        throw RenderError { "cannot read input " + name + ": its header claims " + juce::String (layout.claimedFrames) + " samples but the file holds none" };

    input.channels = layout.channels;
    input.sampleRate = layout.sampleRate;
    input.length = layout.frames;
    if (static_cast<juce::uint64> (layout.frames) < layout.claimedFrames)
        input.warning = "input " + name + ": its header claims " + juce::String (layout.claimedFrames) + " samples but the file holds " + juce::String (layout.frames) + ": rendering those";
    return input;
}

InputAudio openInput (const juce::File& file)
{
    // An empty File selects the demo, and its stream stays null, which read() uses to choose the
    // demo buffer.
    if (file == juce::File())
    {
        InputAudio input;
        input.sampleRate = demoRiffSampleRate;
        input.demo = synthesiseDemoRiff (demoRiffSampleRate);
        input.length = input.demo.getNumSamples();
        return input;
    }

    const auto path = file.getFullPathName();
    const auto cannotRead = [&path] (const juce::String& reason) {
        return RenderError { "cannot read input " + path + ": " + reason };
    };

    // The kind is checked before opening, so directories and devices get their own message instead
    // of a failed open.
    switch (kindOf (file))
    {
        case FileKind::absent: throw cannotRead ("no such file");
        case FileKind::directory: throw cannotRead ("it is a directory");
        case FileKind::other: throw cannotRead ("not a regular file");
        case FileKind::regular: break;
    }

    auto stream = std::make_unique<juce::FileInputStream> (file);
    if (stream->failedToOpen())
        throw cannotRead (stream->getStatus().getErrorMessage());
    return openInput (std::move (stream), path);
}
