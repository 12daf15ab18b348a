// corvane-render: renders audio files through Corvane offline, hosting the plug-in
// in-process exactly as a plug-in wrapper would.

#include "DemoRiff.h"
#include "OfflineRenderer.h"
#include "RenderOptions.h"

#include "plugin/ParameterIDs.h"
#include "plugin/StateChunkReader.h"
#include "plugin/TCProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace
{
/** A failure the user can fix: reported as one line, exit code 1. */
struct RenderError
{
    juce::String message;
};

/** Where the samples come from: an audio file, or the demo riff. */
struct InputAudio
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::AudioBuffer<float> demo;
    double sampleRate = demoRiffSampleRate;
    int channels = 1;
    juce::int64 length = 0;
};

InputAudio openInput (const RenderOptions& options)
{
    InputAudio input;

    if (options.input == juce::File())
    {
        input.demo = synthesiseDemoRiff (demoRiffSampleRate);
        input.length = input.demo.getNumSamples();
        return input;
    }

    const auto path = options.input.getFullPathName();
    if (! options.input.existsAsFile())
        throw RenderError { "cannot read input " + path + ": no such file" };

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    input.reader.reset (formats.createReaderFor (options.input));
    if (input.reader == nullptr)
        throw RenderError { "cannot read input " + path + ": not a WAV or AIFF file JUCE can decode" };

    const auto channels = static_cast<int> (input.reader->numChannels);
    if (channels < 1 || channels > 2)
        throw RenderError { "input " + path + " has " + juce::String (channels)
                            + " channels: only mono and stereo are supported" };

    input.channels = channels;
    input.sampleRate = input.reader->sampleRate;
    input.length = input.reader->lengthInSamples;
    return input;
}

juce::MemoryBlock loadStateChunk (const juce::File& file)
{
    // Reads one byte more than a chunk may hold, and no further: the file may be
    // /dev/zero, or any size at all.
    juce::MemoryBlock chunk;
    juce::FileInputStream stream (file);
    if (! file.existsAsFile() || ! stream.openedOk())
        throw RenderError { "cannot read state file " + file.getFullPathName() };
    stream.readIntoMemoryBlock (chunk, static_cast<ssize_t> (StateChunkReader::maxChunkBytes + 1));
    if (stream.getStatus().failed())
        throw RenderError { "cannot read state file " + file.getFullPathName() };
    if (chunk.getSize() > StateChunkReader::maxChunkBytes)
        throw RenderError { "state file " + file.getFullPathName() + " is larger than a Corvane state chunk can be ("
                            + juce::String (StateChunkReader::maxChunkBytes) + " bytes)" };

    // The plug-in ignores a bad chunk without a word; a user asking for it deserves one.
    if (TCProcessor::readStateChunk (chunk.getData(), static_cast<int> (chunk.getSize())) == nullptr)
        throw RenderError { "state file " + file.getFullPathName() + " is not a valid Corvane state chunk" };

    return chunk;
}

void setParameter (TCProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.valueTreeState.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

void applySettings (TCProcessor& processor, const RenderOptions& options, const juce::MemoryBlock& state)
{
    if (! state.isEmpty())
        processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    if (options.volume) setParameter (processor, VOLUME_ID, *options.volume);
    if (options.bass) setParameter (processor, BASS_ID, *options.bass);
    if (options.treble) setParameter (processor, TREBLE_ID, *options.treble);
    if (options.switchOff) setParameter (processor, ON_ID, 0.0f);
}

bool sameFile (const juce::File& a, const juce::File& b)
{
    return a == b || a.getLinkedTarget() == b.getLinkedTarget();
}

/** Writes to a temporary file beside the target and moves it into place only when
    everything succeeded, so a failed render never leaves a half-written file. */
class AtomicOutput
{
public:
    explicit AtomicOutput (const juce::File& target) : temporary (target)
    {
        if (! target.getParentDirectory().isDirectory())
            throw RenderError { "cannot write " + target.getFullPathName() + ": no such directory" };

        stream = temporary.getFile().createOutputStream();
        if (stream == nullptr)
            throw RenderError { "cannot write " + target.getFullPathName() };
    }

    std::unique_ptr<juce::FileOutputStream> stream;

    void commit()
    {
        stream.reset();
        if (! temporary.overwriteTargetFileWithTemporary())
            throw RenderError { "cannot write " + temporary.getTargetFile().getFullPathName() };
    }

private:
    juce::TemporaryFile temporary;
};

class ProgressBar
{
public:
    explicit ProgressBar (bool enabled) : shown (enabled) {}

    void update (double fraction)
    {
        const auto percent = juce::roundToInt (fraction * 100.0);
        if (! shown || percent == lastPercent)
            return;

        lastPercent = percent;
        const auto filled = percent * width / 100;
        std::fprintf (stderr, "\r[%s%s] %3d%%", juce::String::repeatedString ("#", filled).toRawUTF8(),
                      juce::String::repeatedString (" ", width - filled).toRawUTF8(), percent);
        std::fflush (stderr);
    }

    void finish()
    {
        if (shown && lastPercent >= 0)
            std::fputs ("\n", stderr);
    }

private:
    static constexpr int width = 40;
    bool shown;
    int lastPercent = -1;
};

juce::int64 countClipped (const juce::AudioBuffer<float>& block)
{
    juce::int64 count = 0;
    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        for (int i = 0; i < block.getNumSamples(); ++i)
            count += std::abs (block.getSample (channel, i)) > 1.0f ? 1 : 0;
    return count;
}

juce::String formatDb (float db)
{
    return db <= -100.0f ? juce::String ("-inf") : juce::String (db, 1);
}

void render (const RenderOptions& options)
{
    auto input = openInput (options);

    if (options.input != juce::File() && sameFile (options.input, options.output))
        throw RenderError { "refusing to overwrite the input " + options.input.getFullPathName()
                            + ": choose another output file" };

    const auto state = options.stateToLoad == juce::File() ? juce::MemoryBlock() : loadStateChunk (options.stateToLoad);

    TCProcessor processor;
    applySettings (processor, options, state);

    // Configured offline, the plug-in installs its impulse responses while preparing, so
    // every render of an input is the same.
    OfflineRenderer renderer (processor);
    if (const auto error = renderer.configure (input.channels, input.sampleRate, options.blockSize); error.isNotEmpty())
        throw RenderError { error };

    AtomicOutput output (options.output);
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        output.stream.get(), input.sampleRate, static_cast<unsigned int> (input.channels),
        options.floatOutput ? 32 : 24, {}, 0));
    if (writer == nullptr)
        throw RenderError { "cannot write " + options.output.getFullPathName() + " as WAV at this rate" };
    output.stream.release(); // the writer owns the stream now

    SignalLevel inputLevel, outputLevel;
    juce::int64 clippedSamples = 0;
    ProgressBar progress (isatty (fileno (stderr)) != 0 && input.length > static_cast<juce::int64> (60.0 * input.sampleRate));
    const auto tail = static_cast<juce::int64> (options.tailSeconds * input.sampleRate);
    const auto started = juce::Time::getMillisecondCounterHiRes();

    const auto ok = renderer.render (
        input.length, tail,
        [&] (juce::AudioBuffer<float>& block, juce::int64 start, int numSamples)
        {
            const auto read = input.reader != nullptr
                                  ? input.reader->read (&block, 0, numSamples, start, true, true)
                                  : (block.copyFrom (0, 0, input.demo, 0, static_cast<int> (start), numSamples), true);
            inputLevel.add (block, numSamples);
            return read;
        },
        [&] (const juce::AudioBuffer<float>& block)
        {
            outputLevel.add (block, block.getNumSamples());
            if (! options.floatOutput)
                clippedSamples += countClipped (block);
            return writer->writeFromAudioSampleBuffer (block, 0, block.getNumSamples());
        },
        [&] (double fraction) { progress.update (fraction); });

    progress.finish();
    const auto elapsed = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;

    if (! ok)
        throw RenderError { "rendering failed while reading the input or writing " + options.output.getFullPathName() };

    writer.reset();
    output.commit();

    if (options.stateToSave != juce::File())
    {
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        AtomicOutput stateOutput (options.stateToSave);
        if (! stateOutput.stream->write (chunk.getData(), chunk.getSize()))
            throw RenderError { "cannot write " + options.stateToSave.getFullPathName() };
        stateOutput.commit();
    }

    const auto seconds = static_cast<double> (input.length + tail) / input.sampleRate;
    std::cout << "rendered " << juce::String (seconds, 2) << " s"
              << " | input peak " << formatDb (inputLevel.peakDb()) << " dBFS, RMS " << formatDb (inputLevel.rmsDb()) << " dBFS"
              << " | output peak " << formatDb (outputLevel.peakDb()) << " dBFS, RMS " << formatDb (outputLevel.rmsDb()) << " dBFS"
              << " | " << juce::String (seconds / juce::jmax (elapsed, 1.0e-6), 1) << "x real time"
              << std::endl;

    if (clippedSamples > 0)
        std::cerr << "corvane-render: warning: " << clippedSamples << " samples above 0 dBFS were clipped in the "
                  << "24-bit output; use --float to keep them, or lower --volume" << std::endl;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto parsed = parseRenderOptions (args);
    if (const auto* error = std::get_if<juce::String> (&parsed))
    {
        std::cerr << "corvane-render: " << *error << std::endl;
        return 2;
    }

    const auto& options = std::get<RenderOptions> (parsed);
    if (options.showHelp)
    {
        std::cout << renderUsage();
        return 0;
    }

    try
    {
        render (options);
    }
    catch (const RenderError& error)
    {
        std::cerr << "corvane-render: " << error.message << std::endl;
        return 1;
    }

    return 0;
}
