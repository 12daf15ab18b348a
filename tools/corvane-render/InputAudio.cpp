#include "InputAudio.h"

#include "DemoRiff.h"
#include "FileIdentity.h"
#include "RenderError.h"
#include "RenderOptions.h"

#include <cmath>
#include <cstring>

namespace
{
/** Passes a file through to a reader and remembers where it last moved to: the reader moves
    to its first sample's byte before reading it, which tells us where the audio data starts. */
class SeekRecordingStream : public juce::InputStream
{
public:
    explicit SeekRecordingStream (std::unique_ptr<juce::InputStream> sourceStream) : source (std::move (sourceStream)) {}

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    bool isExhausted() override { return source->isExhausted(); }
    int read (void* destBuffer, int maxBytesToRead) override { return source->read (destBuffer, maxBytesToRead); }
    juce::int64 getPosition() override { return source->getPosition(); }

    bool setPosition (juce::int64 newPosition) override
    {
        lastPosition = newPosition;
        return source->setPosition (newPosition);
    }

    juce::int64 lastPosition = -1;

private:
    std::unique_ptr<juce::InputStream> source;
};

/** JUCE refuses 64-bit float WAV without saying why; we want to say it. */
bool isFloat64Wav (const juce::File& file)
{
    juce::FileInputStream in (file);
    char header[12] {};
    if (! in.openedOk() || in.read (header, 12) != 12 || std::memcmp (header + 8, "WAVE", 4) != 0
        || (std::memcmp (header, "RIFF", 4) != 0 && std::memcmp (header, "RF64", 4) != 0))
        return false;

    for (int chunk = 0; chunk < 64 && ! in.isExhausted(); ++chunk)
    {
        char id[4] {};
        in.read (id, 4);
        const auto size = static_cast<juce::uint32> (in.readInt());
        if (std::memcmp (id, "fmt ", 4) == 0)
        {
            const auto format = static_cast<juce::uint16> (in.readShort());
            in.skipNextBytes (12);
            return in.readShort() == 64 && (format == 3 || format == 0xfffe);
        }
        in.setPosition (in.getPosition() + size + (size & 1));
    }
    return false;
}

/** The whole frames between the start of the audio data and the end of the file. */
juce::int64 framesReallyThere (juce::AudioFormatReader& reader, SeekRecordingStream& stream)
{
    const auto format = reader.getFormatName();
    const auto bytesPerFrame = static_cast<juce::int64> (reader.numChannels * reader.bitsPerSample / 8);
    if (! (format.startsWith ("WAV") || format.startsWith ("AIFF")) || bytesPerFrame <= 0 || reader.lengthInSamples <= 0)
        return reader.lengthInSamples;

    juce::AudioBuffer<float> first (static_cast<int> (reader.numChannels), 1);
    stream.lastPosition = -1;
    reader.read (&first, 0, 1, 0, true, true);
    if (stream.lastPosition < 0)
        return reader.lengthInSamples;

    return juce::jmax<juce::int64> (0, (stream.getTotalLength() - stream.lastPosition) / bytesPerFrame);
}


juce::String formatRate (double rate)
{
    return std::abs (rate) < 1.0e12 ? juce::String (static_cast<juce::int64> (std::llround (rate))) : juce::String (rate);
}
} // namespace

bool InputAudio::read (juce::AudioBuffer<float>& block, juce::int64 start, int numSamples)
{
    if (reader != nullptr)
        return reader->read (&block, 0, numSamples, start, true, true);

    block.copyFrom (0, 0, demo, 0, static_cast<int> (start), numSamples);
    return true;
}

InputAudio openInput (const juce::File& file)
{
    InputAudio input;

    if (file == juce::File())
    {
        input.sampleRate = demoRiffSampleRate;
        input.demo = synthesiseDemoRiff (demoRiffSampleRate);
        input.length = input.demo.getNumSamples();
        return input;
    }

    const auto cannotRead = [path = file.getFullPathName()] (const juce::String& reason)
    {
        return RenderError { "cannot read input " + path + ": " + reason };
    };

    switch (kindOf (file))
    {
        case FileKind::absent: throw cannotRead ("no such file");
        case FileKind::directory: throw cannotRead ("it is a directory");
        case FileKind::other: throw cannotRead ("not a regular file");
        case FileKind::regular: break;
    }

    auto fileStream = std::make_unique<juce::FileInputStream> (file);
    if (fileStream->failedToOpen())
        throw cannotRead (fileStream->getStatus().getErrorMessage());

    auto stream = std::make_unique<SeekRecordingStream> (std::move (fileStream));
    auto& seeks = *stream;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    input.reader.reset (formats.createReaderFor (std::move (stream)));
    if (input.reader == nullptr)
        throw cannotRead (isFloat64Wav (file) ? "64-bit float WAV is not supported: convert it to 32-bit float"
                                              : "not a WAV or AIFF file this tool can decode");

    const auto channels = static_cast<int> (input.reader->numChannels);
    if (channels < 1 || channels > 2)
        throw RenderError { "input " + file.getFullPathName() + " has " + juce::String (channels)
                            + " channels: only mono and stereo are supported" };

    input.sampleRate = input.reader->sampleRate;
    if (! (input.sampleRate >= minimumSampleRate && input.sampleRate <= maximumSampleRate))
        throw RenderError { "input " + file.getFullPathName() + " has a sample rate of " + formatRate (input.sampleRate)
                            + " Hz: the supported rates are " + formatRate (minimumSampleRate) + " to "
                            + formatRate (maximumSampleRate) + " Hz" };

    input.channels = channels;
    input.length = framesReallyThere (*input.reader, seeks);
    if (input.length < input.reader->lengthInSamples)
        input.warning = "input " + file.getFullPathName() + ": its header claims " + juce::String (input.reader->lengthInSamples)
                        + " samples but the file holds " + juce::String (input.length) + ": rendering those";
    else
        input.length = input.reader->lengthInSamples;

    return input;
}
