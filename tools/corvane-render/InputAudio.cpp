#include "InputAudio.h"

#include "DemoRiff.h"
#include "FileIdentity.h"
#include "RenderError.h"
#include "RenderOptions.h"

#include <algorithm>
#include <array>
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

/** 64-bit float WAV, which JUCE's reader refuses: common enough (analysis tools, some DAWs'
    exports) to be read here, rounded to the 32-bit floats the plug-in processes. */
class Float64WavReader : public juce::AudioFormatReader
{
public:
    /** Null unless the stream holds a 64-bit float WAV; the stream is kept either way. */
    static std::unique_ptr<Float64WavReader> open (juce::InputStream* stream)
    {
        char header[12] {};
        if (stream->read (header, 12) != 12 || std::memcmp (header + 8, "WAVE", 4) != 0 || std::memcmp (header, "RIFF", 4) != 0)
            return {};

        auto reader = std::unique_ptr<Float64WavReader> (new Float64WavReader (stream));
        auto isFloat64 = false;
        for (int chunk = 0; chunk < 256 && ! stream->isExhausted(); ++chunk)
        {
            char id[4] {};
            stream->read (id, 4);
            const auto size = static_cast<juce::uint32> (stream->readInt());
            const auto next = stream->getPosition() + size + (size & 1);

            if (std::memcmp (id, "fmt ", 4) == 0)
            {
                const auto format = static_cast<juce::uint16> (stream->readShort());
                reader->numChannels = static_cast<unsigned int> (stream->readShort());
                reader->sampleRate = static_cast<juce::uint32> (stream->readInt());
                stream->skipNextBytes (6);
                const auto bits = stream->readShort();
                isFloat64 = bits == 64 && (format == 3 || (format == 0xfffe && size >= 40 && readSubFormat (*stream) == 3));
            }
            else if (std::memcmp (id, "data", 4) == 0 && isFloat64 && reader->numChannels > 0)
            {
                reader->dataStart = stream->getPosition();
                reader->lengthInSamples = size / (8 * reader->numChannels);
                return reader;
            }
            stream->setPosition (next);
        }
        reader->input = nullptr; // the caller keeps the stream
        return {};
    }

    bool readSamples (int* const* destSamples, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override
    {
        clearSamplesBeyondAvailableLength (destSamples, numDestChannels, startOffsetInDestBuffer, startSampleInFile,
                                           numSamples, lengthInSamples);
        const auto channels = static_cast<int> (numChannels);
        input->setPosition (dataStart + startSampleInFile * 8 * channels);

        std::array<char, 8192> bytes {};
        const auto framesPerRead = static_cast<int> (bytes.size()) / (8 * channels);
        for (int done = 0; done < numSamples; done += framesPerRead)
        {
            const auto frames = juce::jmin (framesPerRead, numSamples - done);
            const auto got = juce::jmax (0, input->read (bytes.data(), frames * 8 * channels));
            std::fill (bytes.begin() + got, bytes.end(), 0);

            for (int channel = 0; channel < juce::jmin (channels, numDestChannels); ++channel)
                if (auto* dest = reinterpret_cast<float*> (destSamples[channel]))
                    for (int i = 0; i < frames; ++i)
                        dest[startOffsetInDestBuffer + done + i] = static_cast<float> (
                            readDouble (bytes.data() + 8 * static_cast<size_t> (i * channels + channel)));
        }
        return true;
    }

private:
    explicit Float64WavReader (juce::InputStream* stream) : juce::AudioFormatReader (stream, "WAV file")
    {
        bitsPerSample = 64;
        usesFloatingPointData = true;
    }

    static double readDouble (const char* littleEndianBytes)
    {
        const auto bits = juce::ByteOrder::littleEndianInt64 (littleEndianBytes);
        double value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }

    /** WAVE_FORMAT_EXTENSIBLE names the sample format in the first two bytes of its GUID. */
    static juce::uint16 readSubFormat (juce::InputStream& stream)
    {
        stream.skipNextBytes (8);
        return static_cast<juce::uint16> (stream.readShort());
    }

    juce::int64 dataStart = 0;
};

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

    const auto cannotRead = [path = file.getFullPathName()] (const juce::String& reason) {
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
    auto* seeks = stream.get();
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    input.reader.reset (formats.createReaderFor (std::move (stream)));
    if (input.reader == nullptr)
    {
        auto float64Stream = std::make_unique<SeekRecordingStream> (std::make_unique<juce::FileInputStream> (file));
        if (auto float64 = Float64WavReader::open (float64Stream.get()))
        {
            seeks = float64Stream.release(); // now owned by the reader
            input.reader = std::move (float64);
        }
    }
    if (input.reader == nullptr)
        throw cannotRead ("not a WAV or AIFF file this tool can decode");

    const auto channels = static_cast<int> (input.reader->numChannels);
    if (channels < 1 || channels > 2)
        throw RenderError { "input " + file.getFullPathName() + " has " + juce::String (channels) + " channels: only mono and stereo are supported" };

    input.sampleRate = input.reader->sampleRate;
    if (! (input.sampleRate >= minimumSampleRate && input.sampleRate <= maximumSampleRate))
        throw RenderError { "input " + file.getFullPathName() + " has a sample rate of " + formatRate (input.sampleRate) + " Hz: the supported rates are " + formatRate (minimumSampleRate) + " to " + formatRate (maximumSampleRate) + " Hz" };

    input.channels = channels;
    input.length = framesReallyThere (*input.reader, *seeks);
    if (input.length < input.reader->lengthInSamples)
        input.warning = "input " + file.getFullPathName() + ": its header claims " + juce::String (input.reader->lengthInSamples) + " samples but the file holds " + juce::String (input.length) + ": rendering those";
    else
        input.length = input.reader->lengthInSamples;

    return input;
}
