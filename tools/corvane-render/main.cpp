// corvane-render: renders audio files through Corvane offline, hosting the plug-in
// in-process exactly as a plug-in wrapper would.

#include "FileIdentity.h"
#include "InputAudio.h"
#include "OfflineRenderer.h"
#include "OutputFile.h"
#include "RenderError.h"
#include "RenderOptions.h"

#include "tools/corvane-render/AudioFormatCompat.h"
#include "plugin/ParameterIDs.h"
#include "plugin/StateChunkReader.h"
#include "plugin/TCProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#if JUCE_WINDOWS
 #include <io.h>
#else
 #include <unistd.h>
#endif

namespace
{
// Rejects an oversized file by length alone: with a limit of N bytes, an N-byte file reads N bytes
// and passes, while any longer file reads N + 1 bytes and is refused. Only a chunk that the
// plug-in's own reader accepts is returned, so applySettings never restores bytes that
// readStateChunk rejected.
juce::MemoryBlock loadStateChunk (const juce::File& file)
{
    // Reads one byte more than a chunk may hold, and no further: the file may be
    // /dev/zero, or any size at all.
    // Only a regular file: a pipe or device could block or never end.
    switch (kindOf (file))
    {
        case FileKind::absent: throw RenderError { "cannot read state file " + file.getFullPathName() + ": no such file" };
        case FileKind::directory: throw RenderError { "cannot read state file " + file.getFullPathName() + ": it is a directory" };
        case FileKind::other: throw RenderError { "cannot read state file " + file.getFullPathName() + ": not a regular file" };
        case FileKind::regular: break;
    }

    juce::MemoryBlock chunk;
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        throw RenderError { "cannot read state file " + file.getFullPathName() + ": " + stream.getStatus().getErrorMessage() };
    stream.readIntoMemoryBlock (chunk, static_cast<ssize_t> (StateChunkReader::maxChunkBytes + 1));
    if (stream.getStatus().failed())
        throw RenderError { "cannot read state file " + file.getFullPathName() };
    if (chunk.getSize() > StateChunkReader::maxChunkBytes)
        throw RenderError { "state file " + file.getFullPathName() + " is larger than a Corvane state chunk can be (" + juce::String (StateChunkReader::maxChunkBytes) + " bytes)" };

    // The plug-in ignores a bad chunk without a word; a user asking for it deserves one.
    if (TCProcessor::readStateChunk (chunk.getData(), static_cast<int> (chunk.getSize())) == nullptr)
        throw RenderError { "state file " + file.getFullPathName() + " is not a valid Corvane state chunk" };

    return chunk;
}

// The id must name a parameter of valueTreeState. The plain value goes through the parameter's own
// range to 0..1 and is sent as a host automation change.
void setParameter (TCProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.valueTreeState.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// The state chunk is restored first and the command-line values are set after it, so --volume,
// --bass, --treble and the switch override whatever the loaded state held. An empty block means no
// state was asked for and nothing is restored.
void applySettings (TCProcessor& processor, const RenderOptions& options, const juce::MemoryBlock& state)
{
    if (! state.isEmpty())
        processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    if (options.volume)
        setParameter (processor, VOLUME_ID, *options.volume);
    if (options.bass)
        setParameter (processor, BASS_ID, *options.bass);
    if (options.treble)
        setParameter (processor, TREBLE_ID, *options.treble);
    if (options.switchOff)
        setParameter (processor, ON_ID, 0.0f);
}

/** Sets each automated parameter, as a host does, to the value in force at a block's first sample. */
class AutomationPlayer
{
public:
    // Keeps references to the processor and the automation list, so both must outlive the player.
    // It starts with one empty "applied" slot per lane, so the first value of each lane is always
    // sent.
    AutomationPlayer (TCProcessor& processorToAutomate, const std::vector<ParameterAutomation>& automationToPlay, double rate)
        : processor (processorToAutomate), automation (automationToPlay), sampleRate (rate), applied (automation.size())
    {
    }

    // A lane is set only when its value differs from the last one seen. For example, 0.5, 0.5, 0.7
    // at three blocks sends two changes. A lane with no value at a block empties its slot, so the
    // same value after that gap is sent again.
    void applyAt (juce::int64 blockStart)
    {
        for (size_t i = 0; i < automation.size(); ++i)
        {
            const auto value = automation[i].valueAt (blockStart, sampleRate);
            if (value && value != applied[i])
                setParameter (processor, automation[i].parameterId.toRawUTF8(), *value);
            applied[i] = value;
        }
    }

private:
    TCProcessor& processor;
    const std::vector<ParameterAutomation>& automation;
    double sampleRate;
    std::vector<std::optional<float>> applied;
};

/** Refuses requests that would write over a file the render reads or writes, by identity:
    links, linked folders and hard links name the same file. */
void refuseOverwriting (const RenderOptions& options)
{
    // Always throws, so each check below ends the render at the first clash, before any file is
    // opened for writing.
    const auto refuse = [] (const juce::File& file, const char* what, const char* by) {
        throw RenderError { "refusing to overwrite " + juce::String (what) + " " + file.getFullPathName() + " with " + by + ": choose another file" };
    };

    if (isSameFile (options.output, options.input))
        refuse (options.input, "the input", "the output");
    if (isSameFile (options.output, options.stateToLoad))
        refuse (options.stateToLoad, "the state file", "the output");
    if (isSameFile (options.stateToSave, options.input))
        refuse (options.input, "the input", "--save-state");
    if (isSameFile (options.stateToSave, options.output))
        refuse (options.output, "the output", "--save-state");
    if (isSameFile (options.stateToSave, options.stateToLoad))
        refuse (options.stateToLoad, "the state file", "--save-state");
}

/** Writes integer samples with the scale JUCE's reader uses (2^23 for 24 bits; JUCE's own
    writer uses 2^23 - 1), so every 16- and 24-bit input sample passes a bypassed render unchanged. */
class Int24BlockWriter
{
public:
    // The pointer array has one slot more than there are channels, left null, because JUCE's
    // integer write takes a null-terminated list of channel pointers.
    Int24BlockWriter (int numChannels, int maxBlock)
        : samples (static_cast<size_t> (numChannels), std::vector<int> (static_cast<size_t> (maxBlock))),
          pointers (static_cast<size_t> (numChannels) + 1, nullptr)
    {
        for (size_t channel = 0; channel < samples.size(); ++channel)
            pointers[channel] = samples[channel].data();
    }

    // The block may have no more channels than numChannels and no more samples than maxBlock,
    // since the buffers are sized once. Returns the writer's own result.
    bool write (juce::AudioFormatWriter& writer, const juce::AudioBuffer<float>& block)
    {
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
        {
            const auto* in = block.getReadPointer (channel);
            auto* out = samples[static_cast<size_t> (channel)].data();
            for (int i = 0; i < block.getNumSamples(); ++i)
                out[i] = leftJustified (in[i]);
        }
        return writer.write (pointers.data(), block.getNumSamples());
    }

private:
    // The writer takes 32-bit integers and keeps their top 24 bits.
    static int leftJustified (float sample)
    {
        // Worked through: 0.5 becomes 4194304 × 256 = 1073741824. 1.0 would be 8388608, but it is
        // clamped to 8388607, giving 2147483392. -1.0 gives -2147483648, which still fits in an
        // int. NaN becomes silence, and the clamp happens before the shift so the product never
        // overflows.
        constexpr double scale = 8388608.0;
        const auto scaled = std::isnan (sample) ? 0.0 : std::round (static_cast<double> (sample) * scale);
        return static_cast<int> (juce::jlimit (-scale, scale - 1.0, scaled)) * 256;
    }

    std::vector<std::vector<int>> samples;
    std::vector<const int*> pointers;
};

// Decides whether the progress bar may be drawn, so redirected error output gets no
// carriage-return lines.
bool stderrIsTerminal()
{
#if JUCE_WINDOWS
    return _isatty (_fileno (stderr)) != 0;
#else
    return isatty (fileno (stderr)) != 0;
#endif
}

class ProgressBar
{
public:
    explicit ProgressBar (bool enabled) : shown (enabled) {}

    // Redraws only when the rounded percentage changes, so a render draws at most 101 times. For
    // example, 0.374 gives 37 %, and 37 × 40 / 100 = 14 filled cells, using integer division.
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

    // Ends the bar's line only if a bar was drawn, so later messages start on a fresh line.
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

// Counts every channel's samples whose magnitude is strictly above 1.0, meaning beyond what the
// 24-bit path can hold.
juce::int64 countClipped (const juce::AudioBuffer<float>& block)
{
    juce::int64 count = 0;
    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        for (int i = 0; i < block.getNumSamples(); ++i)
            count += std::abs (block.getSample (channel, i)) > 1.0f ? 1 : 0;
    return count;
}

// Levels at or below -100 dB print as -inf. Everything else is shown with one decimal place.
juce::String formatDb (float db)
{
    return db <= -100.0f ? juce::String ("-inf") : juce::String (db, 1);
}

// The order matters. The input is opened and the overwrite checks run before any output exists.
// Settings and the automation's values at sample 0 are applied before the renderer is configured.
// The output and state files are committed only after the audio has been written in full.
void render (const RenderOptions& options)
{
    auto input = openInput (options.input);
    refuseOverwriting (options);

    // A default File means no state was requested, and the empty block makes applySettings skip
    // the restore.
    const auto state = options.stateToLoad == juce::File() ? juce::MemoryBlock() : loadStateChunk (options.stateToLoad);

    TCProcessor processor;
    applySettings (processor, options, state);
    AutomationPlayer automation (processor, options.automation, input.sampleRate);
    automation.applyAt (0);

    // Configured offline, the plug-in installs its impulse responses while preparing, so
    // every render of an input is the same.
    OfflineRenderer renderer (processor);
    if (const auto error = renderer.configure (input.channels, input.sampleRate, options.blockSize); error.isNotEmpty())
        throw RenderError { error };
    // Installed after the start values are set. It captures the local player by reference, and the
    // player lives until render returns.
    renderer.onBlockStart = [&] (juce::int64 blockStart) { automation.applyAt (blockStart); };

    // Both files are opened before rendering and put in place only when both are complete.
    std::optional<OutputFile> stateOutput;
    if (options.stateToSave != juce::File())
        stateOutput.emplace (options.stateToSave, OutputFile::Devices::refuse);

    OutputFile output (options.output, OutputFile::Devices::writeThrough);
    juce::WavAudioFormat wav;
    // Writes 32-bit float for --float, and 24-bit integers otherwise.
    auto writer = AudioFormatCompat::createWriter (wav, output.stream, input.sampleRate, input.channels,
                                                   options.floatOutput ? 32 : 24);
    if (writer == nullptr)
        throw RenderError { "cannot write " + options.output.getFullPathName() + " as WAV at this rate" };

    // Audio written to standard output must not be mixed with the report.
    auto& report = isStandardOutput (options.output) || isStandardOutput (options.stateToSave) ? std::cerr : std::cout;
    if (input.warning.isNotEmpty())
        std::cerr << "corvane-render: warning: " << input.warning << std::endl;

    SignalLevel inputLevel, outputLevel;
    juce::int64 clippedSamples = 0;
    Int24BlockWriter integerWriter (input.channels, options.blockSize);
    // Shown only on a terminal and for inputs longer than a minute. At 44.1 kHz that means more
    // than 2,646,000 samples.
    ProgressBar progress (stderrIsTerminal() && input.length > static_cast<juce::int64> (60.0 * input.sampleRate));
    // The tail runs after the input ends, for example 0.5 s at 48 kHz is 24000 extra samples.
    const auto tail = static_cast<juce::int64> (options.tailSeconds * input.sampleRate);
    const auto started = juce::Time::getMillisecondCounterHiRes();

    // The input level is measured on each block as read. The output level is measured before
    // writing. Clipping is counted only on the integer path, because float output keeps values
    // above 0 dBFS.
    const auto ok = renderer.render (
        input.length, tail,
        [&] (juce::AudioBuffer<float>& block, juce::int64 start, int numSamples) {
            const auto read = input.read (block, start, numSamples);
            inputLevel.add (block, numSamples);
            return read;
        },
        [&] (const juce::AudioBuffer<float>& block) {
            outputLevel.add (block, block.getNumSamples());
            if (options.floatOutput)
                return writer->writeFromAudioSampleBuffer (block, 0, block.getNumSamples());

            clippedSamples += countClipped (block);
            return integerWriter.write (*writer, block);
        },
        [&] (double fraction) { progress.update (fraction); });

    progress.finish();
    const auto elapsed = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;

    // Checked after the progress bar's line is ended, so the error appears on its own line.
    if (! ok)
        throw RenderError { "cannot write " + options.output.getFullPathName() + ": the WAV writer failed" };

    // Destroying the writer lets it finish the WAV data in the stream before the state is written
    // and the files are committed.
    writer.reset();

    if (stateOutput)
    {
        juce::MemoryBlock chunk;
        // Taken after rendering, so it holds the parameter values left by the last automation
        // change.
        processor.getStateInformation (chunk);
        if (! stateOutput->stream->write (chunk.getData(), chunk.getSize()))
            throw RenderError { "cannot write " + options.stateToSave.getFullPathName() };
    }

    std::vector<OutputFile*> files { &output };
    if (stateOutput)
        files.push_back (&*stateOutput);
    OutputFile::commitAll (files);

    // Counts the tail as well. For example, 441000 input samples plus a 22050-sample tail at 44.1
    // kHz makes 10.5 s.
    const auto seconds = static_cast<double> (input.length + tail) / input.sampleRate;
    report << "rendered " << juce::String (seconds, 2) << " s to " << options.output.getFullPathName()
           << " | input peak " << formatDb (inputLevel.peakDb()) << " dBFS, RMS " << formatDb (inputLevel.rmsDb()) << " dBFS"
           << " | output peak " << formatDb (outputLevel.peakDb()) << " dBFS, RMS " << formatDb (outputLevel.rmsDb()) << " dBFS"
           << " | " << juce::String (seconds / juce::jmax (elapsed, 1.0e-6), 1) << "x real time"
           << std::endl;
    if (stateOutput)
        report << "saved the state after rendering to " << options.stateToSave.getFullPathName() << std::endl;

    if (clippedSamples > 0)
        std::cerr << "corvane-render: warning: " << clippedSamples << " samples above 0 dBFS were clipped in the "
                  << "24-bit output; use --float to keep them, or lower --volume" << std::endl;
}
} // namespace

// Only the render can leave files behind, and its exceptions are caught below; running out
// of memory before it ends the program as it should.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main (int argc, char* argv[])
{
    // Initialises JUCE for the program's lifetime, before the processor is created inside render.
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    // Exit codes are 2 for bad arguments, 1 for a failed render and 0 for success or help.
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

    // Installed only once a render will actually run.
    OutputFile::removeTemporariesOnSignals();

    try
    {
        render (options);
    }
    catch (const RenderError& error)
    {
        std::cerr << "corvane-render: " << error.message << std::endl;
        return 1;
    }
    catch (const std::bad_alloc&)
    {
        std::cerr << "corvane-render: out of memory" << std::endl;
        return 1;
    }
    catch (const std::exception& error)
    {
        // Caught, not left to terminate, so the temporary files are removed on the way out.
        std::cerr << "corvane-render: " << error.what() << std::endl;
        return 1;
    }

    return 0;
}
