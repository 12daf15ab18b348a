/*
 * Tests the corvane-render command-line tool end to end by running it as a child process, and in
 * one test calls its input reader directly. Helpers write WAV files through JUCE or byte by byte,
 * so headers can lie, generate seeded random PCM that includes both extremes, read results back as
 * floats and find the first sample where two buffers differ. Cases cover successful renders and
 * their formats, one-line refusals that must leave every file in the scratch folder unchanged,
 * writing through devices, standard output and links, stopping by signal, inputs whose headers
 * lie, each accepted sample layout, bit-exact bypass, automation timing, help text and the clip
 * warning. Each test gets a fresh temporary folder, which TearDown deletes.
 */
#include "tools/corvane-render/AudioFormatCompat.h"
#include "tools/corvane-render/InputAudio.h"
#include "tools/corvane-render/RenderError.h"
#include "tests/support/ChildProcessRun.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#if ! JUCE_WINDOWS
 #include <csignal>
 #include <fcntl.h>
 #include <spawn.h>
 #include <sys/stat.h>
 #include <sys/wait.h>
 #include <unistd.h>
 #if JUCE_LINUX
  #include <sys/inotify.h>
 #endif

// environ is passed to posix_spawn so that the spawned renderer inherits this process's
// environment.
extern char** environ;
#endif

namespace
{
using RunResult = corvane::test::ProgramRun;

// Prepends the tool's path to the arguments; every run is expected to yield a real exit status
// rather than −1, and the output is logged when it does not.
RunResult runRenderer (juce::StringArray args)
{
    args.insert (0, CORVANE_RENDER_PATH);
    auto run = corvane::test::runProgram (args);
    EXPECT_NE (run.exitCode, -1) << run.output;
#if JUCE_DEBUG
    // A debug build of JUCE prints its version as the program starts, before the tool's
    // own messages, and logs its failed assertions without stopping.
    const auto banner = juce::SystemStats::getJUCEVersion() + "\n";
    // The banner is stripped from the front, so tests that count lines or match the start see only
    // the tool's own text.
    if (run.output.startsWith (banner))
        run.output = run.output.substring (banner.length());
    // Any JUCE assertion logged by the child fails the test, even when the exit code is right.
    EXPECT_FALSE (run.output.contains ("JUCE Assertion failure")) << run.output;
#endif
    return run;
}

juce::File writeWav (const juce::File& file, int channels, double rate, int samples, int bits = 16)
{
    file.deleteFile();
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, 0.25f * std::sin (0.05f * static_cast<float> (i * (c + 1))));

    juce::WavAudioFormat wav;
    auto stream = file.createOutputStream();
    auto writer = AudioFormatCompat::createWriter (wav, stream, rate, channels, bits);
    writer->writeFromAudioSampleBuffer (buffer, 0, samples);
    return file;
}

/** A WAV file byte by byte, so a test can make its header lie or use formats JUCE won't write. */
juce::File writeRawWav (const juce::File& file, int channels, juce::uint32 rate, int bits, const juce::MemoryBlock& data,
                        juce::uint16 formatTag = 1, std::optional<juce::uint32> dataSizeField = {})
{
    juce::MemoryOutputStream out;
    // Bytes per frame: 2 channels of 16 bits give 4, and the byte rate written below is rate × 4.
    const auto blockAlign = static_cast<juce::uint16> (channels * bits / 8);
    out.write ("RIFF", 4);
    // The RIFF size counts the 36 header bytes after this field, "WAVE" (4) + fmt chunk (24) +
    // data header (8), plus the data.
    out.writeInt (static_cast<int> (36 + data.getSize()));
    out.write ("WAVEfmt ", 8);
    // A 16-byte fmt chunk has no extension, so only plain format tags fit: 1 for integer PCM and 3
    // for IEEE float.
    out.writeInt (16);
    out.writeShort (static_cast<short> (formatTag));
    out.writeShort (static_cast<short> (channels));
    out.writeInt (static_cast<int> (rate));
    out.writeInt (static_cast<int> (rate * blockAlign));
    out.writeShort (static_cast<short> (blockAlign));
    out.writeShort (static_cast<short> (bits));
    out.write ("data", 4);
    // The data size can be overridden so the header claims a different length, for example
    // 0xffffffff, while the real data still follows.
    out.writeInt (static_cast<int> (dataSizeField.value_or (static_cast<juce::uint32> (data.getSize()))));
    out << data;
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}

/** Random full-scale integer samples, the extremes included. */
juce::MemoryBlock randomPcm (int bits, int values)
{
    // Seeding with the bit depth makes the samples repeatable for each depth.
    juce::Random random (bits);
    juce::MemoryOutputStream out;
    // For 16 bits, limit is 32768: value 0 is −32768, value 1 is 32767, and the rest are random in
    // that range, since nextInt(65536) − 32768 covers −32768 to 32767.
    const auto limit = 1 << (bits - 1);
    for (int i = 0; i < values; ++i)
    {
        const auto value = i < 2 ? (i == 0 ? -limit : limit - 1) : random.nextInt (2 * limit) - limit;
        for (int byte = 0; byte < bits / 8; ++byte)
            out.writeByte (static_cast<char> ((value >> (8 * byte)) & 0xff));
    }
    return out.getMemoryBlock();
}

std::unique_ptr<juce::AudioFormatReader> readWav (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // createReaderFor returns null for files no registered format reads; readSamples turns that
    // into an empty buffer.
    return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file));
}

juce::AudioBuffer<float> readSamples (const juce::File& file)
{
    const auto reader = readWav (file);
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> samples (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    // Reads every channel into floats, with both the left and right flags set.
    reader->read (&samples, 0, samples.getNumSamples(), 0, true, true);
    return samples;
}

/** The first sample position where the two differ, or -1. */
int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from = 0)
{
    // A difference in channel count counts as a difference at the starting position.
    if (a.getNumChannels() != b.getNumChannels())
        return from;
    for (int i = from; i < juce::jmin (a.getNumSamples(), b.getNumSamples()); ++i)
        for (int c = 0; c < a.getNumChannels(); ++c)
            if (a.getSample (c, i) != b.getSample (c, i))
                return i;
    // When the lengths differ, the first position past the shorter one is the difference, so 4800
    // samples against 9600 gives 4800.
    return a.getNumSamples() == b.getNumSamples() ? -1 : juce::jmin (a.getNumSamples(), b.getNumSamples());
}

/** The fuzz target's seed files: sound, hostile and damaged audio files. */
juce::String seedFile (const char* name)
{
    // Seeds come from the source tree's fuzz corpus under CORVANE_SOURCE_DIR, not from the scratch
    // folder.
    return juce::File (CORVANE_SOURCE_DIR "/tests/fuzz/corpus/audio_input").getChildFile (name).getFullPathName();
}

class RenderTool : public ::testing::Test
{
protected:
    // A temporary file name used as a folder: SetUp creates it as a directory and TearDown removes
    // it with everything in it.
    juce::TemporaryFile scratch { "corvane-render-test" };
    juce::File dir = scratch.getFile();

    void SetUp() override { ASSERT_TRUE (dir.createDirectory()); }
    void TearDown() override { dir.deleteRecursively(); }

    juce::String path (const char* name) const { return dir.getChildFile (name).getFullPathName(); }
};
} // namespace

TEST_F (RenderTool, RendersInputAtItsRateAndChannelCount)
{
    // Mono at 44.1 kHz and stereo at 96 kHz: the output keeps each rate and channel count, is
    // 24-bit integer by default, and grows by the tail, so 0.1 s at 96 kHz adds 9600 samples to
    // the 9000.
    for (const auto& [channels, rate] : { std::pair { 1, 44100.0 }, std::pair { 2, 96000.0 } })
    {
        writeWav (dir.getChildFile ("in.wav"), channels, rate, 9000);
        // A block size of 333 does not divide 9000, so the last block is a partial one.
        const auto result = runRenderer ({ "-i", path ("in.wav"), "-o", path ("out.wav"), "--tail", "0.1",
                                           "--block-size", "333", "--bass", "6", "--treble", "-2" });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_TRUE (result.output.contains ("real time")) << result.output;

        const auto reader = readWav (dir.getChildFile ("out.wav"));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->numChannels, static_cast<unsigned int> (channels));
        EXPECT_EQ (reader->sampleRate, rate);
        EXPECT_EQ (reader->bitsPerSample, 24u);
        EXPECT_FALSE (reader->usesFloatingPointData);
        EXPECT_EQ (reader->lengthInSamples, 9000 + juce::roundToInt (0.1 * rate));
    }
}

TEST_F (RenderTool, RendersTheDemoAsFloatAndRoundTripsState)
{
    // With no -i the tool renders a built-in demo, which is expected to be longer than two
    // seconds.
    auto result = runRenderer ({ "-o", path ("demo.wav"), "--float", "--volume", "4.2", "--off",
                                 "--save-state", path ("state.bin") });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    const auto reader = readWav (dir.getChildFile ("demo.wav"));
    ASSERT_NE (reader, nullptr);
    EXPECT_TRUE (reader->usesFloatingPointData);
    EXPECT_GT (reader->lengthInSamples, 2 * reader->sampleRate);

    // Re-saving a loaded state gives the same chunk back.
    result = runRenderer ({ "-o", path ("again.wav"), "--state", path ("state.bin"), "--save-state", path ("state2.bin") });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    juce::MemoryBlock first, second;
    dir.getChildFile ("state.bin").loadFileAsData (first);
    dir.getChildFile ("state2.bin").loadFileAsData (second);
    EXPECT_EQ (first, second);
    // The chunk holds JUCE binary XML; each parameter is a child with id and value attributes, and
    // values are plain, such as volume 4.2.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (first.getData(), static_cast<int> (first.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_NEAR (xml->getChildByAttribute ("id", "volume")->getDoubleAttribute ("value"), 4.2, 1.0e-5);
    EXPECT_EQ (xml->getChildByAttribute ("id", "on")->getDoubleAttribute ("value"), 0.0);
}

// stat follows links, so a link to a regular file counts; pipes, devices and directories do not.
bool isRegularFile (const juce::File& file)
{
#if JUCE_WINDOWS
    return file.existsAsFile();
#else
    struct stat info = {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
#endif
}

/** Names and contents of the files in a folder (links followed), to prove a request changed nothing. */
std::map<juce::String, juce::String> snapshot (const juce::File& dir)
{
    std::map<juce::String, juce::String> files;
    for (const auto& file : dir.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false))
    {
        juce::MemoryBlock content;
        // Only regular files are read, so the snapshot never opens the FIFO, where reading would
        // wait for a writer.
        if (isRegularFile (file))
            file.loadFileAsData (content);
        // Keys are file names, and each content is base64-encoded so that any byte change compares
        // as a string change; entries that are not regular files map to the encoding of an empty
        // block.
        files[file.getFileName()] = content.toBase64Encoding();
    }
    return files;
}

TEST_F (RenderTool, RefusesHostileFilesAndRequestsWithOneLineAndChangesNoFile)
{
    writeWav (dir.getChildFile ("in.wav"), 2, 48000.0, 4800);
    writeWav (dir.getChildFile ("surround.wav"), 3, 48000.0, 4800);
    dir.getChildFile ("not-audio.wav").replaceWithText ("hello");
    dir.getChildFile ("bad-state.bin").replaceWithText ("VC2!garbage");
    // A chunk's magic, then 100 MB: sparse, and outside the folder whose files are compared.
    const juce::TemporaryFile hugeState ("huge-state.bin");
    hugeState.getFile().replaceWithText ("VC2!");
    // Extending the file after its 4-byte magic pads it with zeros to 100 MiB; it lives outside
    // dir, so the snapshot never reads it.
    std::filesystem::resize_file (hugeState.getFile().getFullPathName().toStdString(), 100u << 20);
    dir.getChildFile ("folder").createDirectory();
    // 4000 Hz and 2 GHz lie below and far above the 8000 to 384000 Hz range that the tool reports.
    writeRawWav (dir.getChildFile ("4k.wav"), 1, 4000, 16, randomPcm (16, 400));
    writeRawWav (dir.getChildFile ("2GHz.wav"), 1, 2000000000, 16, randomPcm (16, 400));
    // A real state file is made with a render into the folder, and the audio is then removed,
    // leaving state.bin for the overwrite cases.
    ASSERT_EQ (runRenderer ({ "-o", path ("folder/x.wav"), "--tail", "0", "--save-state", path ("state.bin") }).exitCode, 0);
    dir.getChildFile ("folder/x.wav").deleteFile();

#if ! JUCE_WINDOWS
    // link-to-here points at dir itself, so paths through it reach in.wav under another name;
    // link-to-link is a chain of two links to in.wav.
    ASSERT_TRUE (dir.createSymbolicLink (dir.getChildFile ("link-to-here"), true));
    ASSERT_TRUE (dir.getChildFile ("link-to-in").createSymbolicLink (dir.getChildFile ("link-to-link"), true));
    ASSERT_TRUE (dir.getChildFile ("in.wav").createSymbolicLink (dir.getChildFile ("link-to-in"), true));
    // A hard link shares in.wav's inode under a different path, so the name alone does not show
    // that it is the input.
    ASSERT_EQ (::link (path ("in.wav").toRawUTF8(), path ("hard-link.wav").toRawUTF8()), 0);
    // A FIFO with a .wav name; the cases below expect it to be refused as not a regular file.
    ASSERT_EQ (::mkfifo (path ("pipe.wav").toRawUTF8(), 0600), 0);
#endif

    struct Case
    {
        juce::StringArray args;
        int exitCode;
        juce::String message;
    };

    const auto in = path ("in.wav"), out = path ("out.wav");
    // Each case holds the arguments, the exit code (1 for refused files and outputs, 2 for bad
    // usage) and a substring of the one-line message.
    std::vector<Case> cases = {
        // Files that are not what they should be.
        { { "-i", path ("missing.wav"), "-o", out }, 1, "cannot read input " + path ("missing.wav") + ": no such file" },
        { { "-i", path ("folder"), "-o", out }, 1, ": it is a directory" },
        { { "-i", path ("not-audio.wav"), "-o", out }, 1, "not a WAV or AIFF file" },
        { { "-i", path ("surround.wav"), "-o", out }, 1, "only mono and stereo" },
        // Headers that crashed, hung or exhausted JUCE's readers, or that they misread.
        { { "-i", seedFile ("fmt_65535_bits.wav"), "-o", out }, 1, "65535-bit samples: integer samples can have 1 to 32 bits" },
        { { "-i", seedFile ("aiff_23048_bits.aif"), "-o", out }, 1, "23048-bit samples" },
        { { "-i", seedFile ("list_adtl_before_data.wav"), "-o", out }, 1, "its 'LIST' chunk at byte 36 claims 4294967280 bytes, past the end of the file (112 bytes)" },
        { { "-i", seedFile ("junk_past_end_before_data.wav"), "-o", out }, 1, "its 'JUNK' chunk at byte 36 claims 4294967280 bytes" },
        { { "-i", seedFile ("cut_in_header.wav"), "-o", out }, 1, "it ends inside a chunk header at byte 36, before its 'data' chunk" },
        { { "-i", seedFile ("data_before_fmt.wav"), "-o", out }, 1, "its 'data' chunk comes before its 'fmt ' chunk" },
        { { "-i", seedFile ("pcm20_packed.wav"), "-o", out }, 1, "its frames are 5 bytes, not the 6 that 2 channels of 20-bit samples take" },
        { { "-i", seedFile ("float16.wav"), "-o", out }, 1, "16-bit float samples: only 32- and 64-bit float" },
        { { "-i", seedFile ("float24.wav"), "-o", out }, 1, "24-bit float samples" },
        { { "-i", seedFile ("fl32_16_bits.aifc"), "-o", out }, 1, "its 'fl32' samples claim 16 bits" },
        { { "-i", seedFile ("adpcm.wav"), "-o", out }, 1, "WAV format 0x0002: only integer PCM and IEEE float" },
        { { "-i", seedFile ("ulaw.aifc"), "-o", out }, 1, "compressed ('ulaw')" },
        { { "-i", seedFile ("channels_65535.wav"), "-o", out }, 1, "has 65535 channels: only mono and stereo" },
        { { "-i", seedFile ("channels_0.wav"), "-o", out }, 1, "its format has no channels" },
        { { "-i", path ("4k.wav"), "-o", out }, 1, "sample rate of 4000 Hz: the supported rates are 8000 to 384000 Hz" },
        { { "-i", path ("2GHz.wav"), "-o", out }, 1, "sample rate of 2000000000 Hz" },
        { { "-i", in, "-o", out, "--state", path ("bad-state.bin") }, 1, "not a valid Corvane state chunk" },
        { { "-i", in, "-o", out, "--state", hugeState.getFile().getFullPathName() }, 1, "larger than a Corvane state chunk can be" },
        { { "-i", in, "-o", out, "--state", "/dev/zero" }, 1, "cannot read state file /dev/zero: not a regular file" },
        // Outputs that would destroy something, or cannot be written.
        { { "-i", in, "-o", in }, 1, "refusing to overwrite the input" },
        { { "-i", in, "-o", path ("no-such-dir/out.wav") }, 1, "cannot write " + path ("no-such-dir/out.wav") + ": no such directory" },
        { { "-i", in, "-o", path ("folder") }, 1, ": it is a directory" },
        { { "-i", in, "-o", out, "--save-state", in }, 1, "refusing to overwrite the input" },
        { { "-i", in, "-o", out, "--save-state", out }, 1, "refusing to overwrite the output" },
        { { "-i", in, "-o", path ("state.bin"), "--state", path ("state.bin") }, 1, "refusing to overwrite the state file" },
        { { "-i", in, "-o", out, "--save-state", path ("no-such-dir/s.bin") }, 1, "no such directory" },
        { { "-i", in, "-o", out, "--state", path ("state.bin"), "--save-state", path ("state.bin") }, 1, "refusing to overwrite the state file" },
        { { "-i", in, "-o", path ("no-such-dir") + "/" }, 2, "names a directory: give a file name" },
        { { "-i", in, "-o", path ("folder") + "/" }, 2, "names a directory" },
        // Bad arguments.
        { { "-i", in, "-o", out, "--volume", "loud" }, 2, "not \"loud\"" },
        { { "-i", in, "-o", out, "--bass", "12.5" }, 2, "valid range is -12 to 12" },
        { { "-i", in, "-o", out, "--treble" }, 2, "needs a value" },
        { { "-i", in, "-o", out, "--block-size", "0" }, 2, "--block-size" },
        { { "-i", in }, 2, "no output file" },
        { { "--frobnicate", "-o", out }, 2, "unknown argument" },
        { { "-o", out, "--automate" }, 2, "--automate needs PARAMETER=TIME:VALUE" },
        { { "-o", out, "--automate", "treble" }, 2, "--automate expects PARAMETER=TIME:VALUE" },
        { { "-o", out, "--automate", "gain=0:1" }, 2, "unknown parameter \"gain\"" },
        { { "-o", out, "--automate", "treble=0:1,2" }, 2, "\"2\" is not TIME:VALUE" },
        { { "-o", out, "--automate", "treble=-1:3" }, 2, "is not TIME:VALUE" },
        { { "-o", out, "--automate", "treble=1:3,1:4" }, 2, "times must increase" },
        { { "-o", out, "--automate", "bass=0:12.5" }, 2, "0:12.5 is out of range: the valid range is -12 to 12" },
        { { "-o", out, "--automate", "on=0:0.5" }, 2, "on takes 0 (off) or 1 (on)" },
        { { "-o", out, "--automate", "on=0:0", "--automate", "on=1:1" }, 2, "--automate on is given twice" },
        { { "-o", out, "--automate", "volume=" }, 2, "--automate volume: no steps given" },
#if ! JUCE_WINDOWS
        { { "-i", in, "-o", path ("link-to-here/in.wav") }, 1, "refusing to overwrite the input" },
        { { "-i", in, "-o", path ("link-to-link") }, 1, "refusing to overwrite the input" },
        { { "-i", in, "-o", path ("hard-link.wav") }, 1, "refusing to overwrite the input" },
        { { "-i", path ("link-to-in"), "-o", out, "--save-state", path ("link-to-here/hard-link.wav") }, 1, "refusing to overwrite the input" },
        { { "-i", path ("pipe.wav"), "-o", out }, 1, "pipe.wav: not a regular file" },
        { { "-i", in, "-o", out, "--state", path ("pipe.wav") }, 1, "cannot read state file " + path ("pipe.wav") + ": not a regular file" },
        { { "-i", in, "-o", out, "--save-state", path ("pipe.wav") }, 1, "cannot write " + path ("pipe.wav") + ": not a regular file" },
#endif
#if JUCE_LINUX
        { { "-i", in, "-o", "/dev/full" }, 1, "cannot write /dev/full: No space left on device" },
        { { "-i", in, "-o", out, "--save-state", "/dev/full" }, 1, "cannot write /dev/full: not a regular file" },
#endif
    };

    // Without permission to read (root reads anything, so only where it applies).
    const auto unreadable = dir.getChildFile ("unreadable.wav");
    // Mode 0 removes read permission, but root can still read, so the case is added only when
    // access() confirms the file is unreadable.
    writeWav (unreadable, 1, 48000.0, 480);
    unreadable.setReadOnly (true);
#if ! JUCE_WINDOWS
    ::chmod (unreadable.getFullPathName().toRawUTF8(), 0);
    if (::access (unreadable.getFullPathName().toRawUTF8(), R_OK) != 0)
        cases.push_back ({ { "-i", unreadable.getFullPathName(), "-o", out }, 1, "unreadable.wav: Permission denied" });
#endif

    // The snapshot is taken after every fixture exists; each case compares against it, so any file
    // created, changed or deleted fails that case.
    const auto before = snapshot (dir);
    for (const auto& c : cases)
    {
        const auto result = runRenderer (c.args);
        EXPECT_EQ (result.exitCode, c.exitCode) << c.args.joinIntoString (" ") << "\n"
                                                << result.output;
        EXPECT_TRUE (result.output.contains (c.message)) << c.message << "\n"
                                                         << result.output;
        // The trimmed output may hold no newline: each refusal is a single line.
        EXPECT_EQ (result.output.trim().indexOfChar ('\n'), -1) << "one line: " << result.output;
        EXPECT_TRUE (snapshot (dir) == before) << "a file was created or changed: " << c.args.joinIntoString (" ");
    }

#if JUCE_LINUX
    struct stat info = {};
    // /dev/full must still be a character device after the refused --save-state, not replaced by a
    // regular file.
    EXPECT_TRUE (::stat ("/dev/full", &info) == 0 && S_ISCHR (info.st_mode)) << "the device node survives";
#endif
}

#if ! JUCE_WINDOWS
/** Starts the renderer without waiting for it, its messages dropped; standard output, when
    given, is that file opened for appending, as a shell's `>> file` does. */
pid_t spawnRenderer (const juce::StringArray& arguments, const juce::File& appendStandardOutputTo = {})
{
    // The strings stay alive in args while argv points into them; argv ends with the nullptr that
    // posix_spawn requires.
    std::vector<std::string> args { CORVANE_RENDER_PATH };
    for (const auto& argument : arguments)
        args.push_back (argument.toStdString());
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back (arg.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    const auto appendPath = appendStandardOutputTo.getFullPathName().toStdString();
    // Standard output is opened with O_APPEND and without O_CREAT, so the given file must already
    // exist; an empty File means /dev/null.
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, appendStandardOutputTo == juce::File() ? "/dev/null" : appendPath.c_str(),
                                      O_WRONLY | O_APPEND, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    pid_t pid = 0;
    // argv[0] is the full path, so posix_spawn needs no PATH lookup.
    const auto spawned = posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    EXPECT_EQ (spawned, 0);
    return pid;
}

int waitForExit (pid_t pid)
{
    int status = 0;
    // Blocks until the child ends and returns the raw status for WIFEXITED or WIFSIGNALED checks.
    EXPECT_EQ (::waitpid (pid, &status, 0), pid);
    return status;
}

TEST_F (RenderTool, WritesThroughDevicesAndStandardOutputAndReplacesWhatALinkLeadsTo)
{
    writeWav (dir.getChildFile ("in.wav"), 1, 48000.0, 4800);

    const auto result = runRenderer ({ "-i", path ("in.wav"), "-o", "/dev/null", "--tail", "0" });
    EXPECT_EQ (result.exitCode, 0) << result.output;
    struct stat info = {};
    // lstat does not follow links, so it would show /dev/null replaced by a file or a link.
    EXPECT_TRUE (::lstat ("/dev/null", &info) == 0 && S_ISCHR (info.st_mode));

    // Standard output is the descriptor the shell opened: `>> log` appends to it.
    const auto log = dir.getChildFile ("log");
    log.replaceWithData ("kept\n", 5);
    // -o /dev/stdout is the log opened for appending, so the audio must land after "kept\n" rather
    // than replace it.
    const auto status = waitForExit (spawnRenderer ({ "-i", path ("in.wav"), "-o", "/dev/stdout", "--tail", "0" }, log));
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << status;
    // A normal render of the same input gives the bytes expected after the prefix.
    ASSERT_EQ (runRenderer ({ "-i", path ("in.wav"), "-o", path ("out.wav"), "--tail", "0" }).exitCode, 0);
    juce::MemoryBlock expected ("kept\n", 5), audio;
    dir.getChildFile ("out.wav").loadFileAsData (audio);
    expected.append (audio.getData(), audio.getSize());
    juce::MemoryBlock appended;
    log.loadFileAsData (appended);
    EXPECT_TRUE (appended == expected) << "what the file held, then the audio; the report goes to stderr";

    // Through a link, the file it leads to is replaced: same permissions and owner, the link stays.
    const auto target = dir.getChildFile ("target.wav");
    target.replaceWithText ("old");
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0640), 0);
    // As root, the target is given to uid 65534, so the check would show if the replacement took
    // root's uid; otherwise the owner is the current user.
    const auto owner = ::geteuid() == 0 ? static_cast<uid_t> (65534) : ::geteuid();
    if (::geteuid() == 0)
    {
        ASSERT_EQ (::chown (target.getFullPathName().toRawUTF8(), owner, static_cast<gid_t> (65534)), 0);
    }
    ASSERT_TRUE (target.createSymbolicLink (dir.getChildFile ("link.wav"), true));

    const auto linked = runRenderer ({ "-i", path ("in.wav"), "-o", path ("link.wav"), "--tail", "0" });
    ASSERT_EQ (linked.exitCode, 0) << linked.output;
    EXPECT_TRUE (dir.getChildFile ("link.wav").isSymbolicLink());
    EXPECT_EQ (readSamples (target).getNumSamples(), 4800);
    ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 07777, 0640u);
    EXPECT_EQ (info.st_uid, owner);
    // The five are in.wav, log, out.wav, target.wav and link.wav; a leftover temporary file would
    // make six.
    EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFiles), 5) << "no temporary files left behind";
}

TEST_F (RenderTool, AStopLeavesEveryFileAsItWasAndThePairNeverHalfDone)
{
    // Stopped while rendering through a link, the file it leads to stays whole.
    const auto target = dir.getChildFile ("target.wav");
    target.replaceWithText ("old");
    ASSERT_TRUE (target.createSymbolicLink (dir.getChildFile ("link.wav"), true));
    for (const auto signalNumber : { SIGINT, SIGTERM, SIGHUP })
    {
        // A 60 s tail in 64-sample blocks keeps the demo render running long enough to be stopped.
        const auto pid = spawnRenderer ({ "-o", path ("link.wav"), "--tail", "60", "--block-size", "64" });

        // The temporary file appears once the render has started.
        for (int tries = 0; tries < 2000 && dir.getNumberOfChildFiles (juce::File::findFiles) == 2; ++tries)
            juce::Thread::sleep (5);
        ASSERT_EQ (dir.getNumberOfChildFiles (juce::File::findFiles), 3);

        ::kill (pid, signalNumber);
        const auto status = waitForExit (pid);
        // Each signal must end the process by that same signal, remove the temporary file and
        // leave the text "old" in target.wav.
        EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == signalNumber) << status;
        EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFiles), 2) << "signal " << signalNumber;
        EXPECT_EQ (target.loadFileAsString(), "old");
    }

 #if JUCE_LINUX
    // A stop sent the moment the output is renamed into place finds the state renamed too.
    writeWav (dir.getChildFile ("in.wav"), 1, 48000.0, 480);
    const auto output = dir.getChildFile ("out.wav"), state = dir.getChildFile ("state.bin");
    for (int trial = 0; trial < 10; ++trial)
    {
        output.replaceWithText ("old");
        state.replaceWithText ("old");
        // IN_MOVED_TO fires when a file is renamed into dir, so the first event marks the first of
        // the two files put in place.
        const auto watch = ::inotify_init1 (IN_CLOEXEC);
        ASSERT_GE (watch, 0);
        ASSERT_GE (::inotify_add_watch (watch, dir.getFullPathName().toRawUTF8(), IN_MOVED_TO), 0);

        const auto pid = spawnRenderer ({ "-i", path ("in.wav"), "-o", output.getFullPathName(), "--tail", "0",
                                          "--save-state", state.getFullPathName() });
        alignas (inotify_event) std::array<char, 4096> events {};
        // The read blocks until that first rename; SIGTERM is then sent as close to it as the test
        // can manage.
        ASSERT_GT (::read (watch, events.data(), events.size()), 0);
        ::kill (pid, SIGTERM);
        waitForExit (pid);
        ::close (watch);

        // Both files must still be old or both be new; comparing the two flags rules out one
        // renamed without the other.
        EXPECT_EQ (output.loadFileAsString() == "old", state.loadFileAsString() == "old") << "trial " << trial;
    }
 #endif
}
#endif

TEST_F (RenderTool, RendersWhatIsReallyThereWhenTheHeaderLies)
{
    const auto pcm = randomPcm (16, 9600);
    // The data size field claims 0xffffffff bytes, though only 9600 samples follow.
    writeRawWav (dir.getChildFile ("streamed.wav"), 1, 48000, 16, pcm, 1, 0xffffffffu);
    juce::MemoryBlock whole;
    writeRawWav (dir.getChildFile ("full.wav"), 1, 48000, 16, pcm).loadFileAsData (whole);
    // 44 header bytes plus half of the 19200 data bytes plus one: 4800 whole samples and a stray
    // byte.
    dir.getChildFile ("cut.wav").replaceWithData (whole.getData(), 44 + pcm.getSize() / 2 + 1); // half the samples and a stray byte

    struct Case
    {
        const char* name;
        int samples;
        bool warns;
    };
    for (const auto& c : { Case { "full.wav", 9600, false }, Case { "streamed.wav", 9600, true }, Case { "cut.wav", 4800, true } })
    {
        const auto result = runRenderer ({ "-i", path (c.name), "-o", path ("out.wav"), "--tail", "0", "--off" });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_EQ (result.output.contains ("header claims"), c.warns) << c.name << "\n"
                                                                      << result.output;
        const auto rendered = readSamples (dir.getChildFile ("out.wav"));
        EXPECT_EQ (rendered.getNumSamples(), c.samples) << c.name;
        // Full renders must match full.wav throughout; shortened ones first differ at their own
        // length, where full.wav continues.
        EXPECT_EQ (firstDifference (rendered, readSamples (dir.getChildFile ("full.wav"))), c.samples == 9600 ? -1 : c.samples);
    }
}

TEST_F (RenderTool, ReadsEveryLayoutItAcceptsAsItsFormatDefinesIt)
{
    // 12-bit samples sit left-justified in 16 bits: the same bytes labelled 16-bit are the reference.
    const auto relabelled = [this] (const char* seed, int bitsOffset, bool bigEndian) {
        juce::MemoryBlock bytes;
        juce::File (seedFile (seed)).loadFileAsData (bytes);
        // Sets the bits-per-sample field to 16; AIFF stores it big-endian, so its low byte is one
        // further on than the given offset.
        bytes[static_cast<size_t> (bitsOffset + (bigEndian ? 1 : 0))] = 16;
        const auto file = dir.getChildFile (juce::String ("16-bit-") + seed);
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file.getFullPathName();
    };

    struct Case
    {
        const char* seed;
        juce::String reference; // a file JUCE's reader reads correctly
        int samples;
        bool warns;
    };
    const Case cases[] = {
        { "pcm16_stereo.wav", seedFile ("pcm16_stereo.wav"), 200, false },
        { "pcm8_mono.wav", seedFile ("pcm8_mono.wav"), 300, false },
        { "pcm24_mono.wav", seedFile ("pcm24_mono.wav"), 200, false },
        { "float32_stereo.wav", seedFile ("float32_stereo.wav"), 200, false },
        { "extensible_24in32.wav", seedFile ("extensible_24in32.wav"), 100, false },
        { "rf64.wav", seedFile ("pcm16_stereo.wav"), 200, false },
        { "pcm16.aif", seedFile ("pcm16.aif"), 200, false },
        { "sowt.aifc", seedFile ("pcm16.aif"), 200, false },
        { "fl32.aifc", seedFile ("float32_stereo.wav"), 200, false },
        { "pcm12_in16.wav", relabelled ("pcm12_in16.wav", 34, false), 200, false },
        { "pcm12.aif", relabelled ("pcm12.aif", 26, true), 200, false },
        // Chunks JUCE's reader hangs or allocates gigabytes on, after the audio: never read.
        { "info_list_and_cue.wav", seedFile ("info_list_and_cue.wav"), 100, false },
        { "list_adtl_after_data.wav", seedFile ("info_list_and_cue.wav"), 100, false },
        { "cue_bomb.wav", seedFile ("info_list_and_cue.wav"), 40, false },
        { "smpl_bomb.wav", seedFile ("info_list_and_cue.wav"), 40, false },
        // Sizes beyond the file: what is there, with a warning.
        { "rf64_negative_size.wav", seedFile ("pcm16_stereo.wav"), 200, true },
        { "aiff_frames_2g.aif", seedFile ("pcm16.aif"), 200, true },
    };

    for (const auto& c : cases)
    {
        const auto result = runRenderer ({ "-i", seedFile (c.seed), "-o", path ("out.wav"), "--tail", "0", "--off", "--float" });
        ASSERT_EQ (result.exitCode, 0) << c.seed << "\n"
                                       << result.output;
        EXPECT_EQ (result.output.contains ("header claims"), c.warns) << c.seed << "\n"
                                                                      << result.output;

        const auto rendered = readSamples (dir.getChildFile ("out.wav"));
        auto expected = readSamples (juce::File (c.reference));
        ASSERT_GE (expected.getNumSamples(), c.samples) << c.seed;
        // The reference is cut to the expected length, so the 40-sample bombs compare only the
        // first 40 samples of info_list_and_cue.wav.
        expected.setSize (expected.getNumChannels(), c.samples, true);
        EXPECT_EQ (firstDifference (rendered, expected), -1) << c.seed;
    }
}

TEST_F (RenderTool, AnInputCutShortWhileRenderingFailsInsteadOfReadingSilence)
{
    const auto file = writeRawWav (dir.getChildFile ("in.wav"), 2, 48000, 16, randomPcm (16, 2 * 48000));
    // openInput is called in-process here, so the file can be truncated while the reader is open.
    auto input = openInput (file);
    ASSERT_EQ (input.length, 48000);
    juce::AudioBuffer<float> block (2, 512);
    EXPECT_TRUE (input.read (block, 0, 512));

    // A 44-byte header plus 24000 stereo 16-bit frames of 4 bytes: the file now ends after frame
    // 23999.
    std::filesystem::resize_file (file.getFullPathName().toStdString(), 44 + 4 * 24000);
    // Frames 23000 to 23511 still lie inside the 24000 frames that are left.
    EXPECT_TRUE (input.read (block, 23000, 512)) << "what is still there reads";
    try
    {
        // Frames 23800 to 24311 run past the end; the expected message names sample 24312, which
        // is 23800 + 512.
        input.read (block, 23800, 512);
        FAIL() << "read past the end of the file";
    }
    catch (const RenderError& error)
    {
        EXPECT_EQ (error.message, "input " + file.getFullPathName() + " was cut short during the render: it no longer holds sample 24312 of the 48000 it had");
    }
}

TEST_F (RenderTool, BypassKeepsEveryInputSampleAtItsBitDepthAndReads64BitFloat)
{
    // For 16 and 24 bits, the bypassed output must match the input sample for sample, both as
    // integer and as float WAV.
    for (const auto bits : { 16, 24 })
    {
        const auto input = writeRawWav (dir.getChildFile ("in.wav"), 2, 44100, bits, randomPcm (bits, 2 * 20000));
        for (const auto floatOutput : { false, true })
        {
            juce::StringArray args { "-i", input.getFullPathName(), "-o", path ("out.wav"), "--tail", "0", "--off" };
            if (floatOutput)
                args.add ("--float");
            const auto result = runRenderer (args);
            ASSERT_EQ (result.exitCode, 0) << result.output;
            // 16- and 24-bit samples convert to float and back exactly, so equal floats are equal bits.
            EXPECT_EQ (firstDifference (readSamples (input), readSamples (dir.getChildFile ("out.wav"))), -1)
                << bits << " bits, float output " << floatOutput;
        }
    }

    // 64-bit float, which JUCE's reader refuses, arrives as the floats the plug-in processes.
    juce::AudioBuffer<float> expected (2, 3000);
    juce::MemoryOutputStream doubles;
    juce::Random random (64);
    // Frames are interleaved: for each sample index the loop writes channel 0 and then channel 1,
    // the order WAV stores them in.
    for (int i = 0; i < expected.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto value = random.nextDouble() * 2.0 - 1.0;
            // expected holds each value rounded to float, which is what the rendered float output
            // must equal.
            expected.setSample (channel, i, static_cast<float> (value));
            doubles.writeDouble (value);
        }
    // Format tag 3, IEEE float, with 64-bit samples.
    const auto input = writeRawWav (dir.getChildFile ("double.wav"), 2, 96000, 64, doubles.getMemoryBlock(), 3);
    const auto result = runRenderer ({ "-i", input.getFullPathName(), "-o", path ("out.wav"), "--tail", "0", "--off", "--float" });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_EQ (firstDifference (expected, readSamples (dir.getChildFile ("out.wav"))), -1);
}

TEST_F (RenderTool, AutomationTakesEffectAtTheBlockThatStartsAtOrAfterItsTime)
{
    // Blocks of 480 samples at 48 kHz start every 10 ms.
    writeWav (dir.getChildFile ("in.wav"), 2, 48000.0, 4800);
    const juce::StringArray common { "-i", path ("in.wav"), "--tail", "0", "--block-size", "480" };
    const auto renderWith = [&] (juce::StringArray extra, const char* name) {
        extra.addArray (common);
        extra.addArray ({ "-o", path (name) });
        const auto result = runRenderer (extra);
        EXPECT_EQ (result.exitCode, 0) << extra.joinIntoString (" ") << "\n"
                                       << result.output;
        return readSamples (dir.getChildFile (name));
    };

    struct Case
    {
        juce::StringArray automated, reference;
        int firstDifferentSample;
    };
    // At 48 kHz, 480-sample blocks start every 10 ms: a change at 10.5 ms first shows at sample
    // 960, one at exactly 10 ms at 480, and one at time 0 matches the plain option; in the mixed
    // case, treble's step to 3 at 30 ms gives 1440, before bass at 50 ms.
    const Case cases[] = {
        { { "--automate", "on=0.0105:0" }, {}, 960 },
        { { "--automate", "on=0.01:0" }, {}, 480 },
        { { "--automate", "volume=0:6" }, { "--volume", "6" }, -1 },
        { { "--treble", "-12", "--automate", "treble=0.0105:12" }, { "--treble", "-12" }, 960 },
        { { "--automate", "bass=0.05:6", "--automate", "treble=0:-3,0.03:3" }, { "--treble", "-3" }, 1440 },
        { { "--automate", "on=0:0,0.02:1" }, { "--off" }, 960 },
    };

    const auto input = readSamples (dir.getChildFile ("in.wav"));
    for (const auto& c : cases)
    {
        const auto automated = renderWith (c.automated, "automated.wav");
        const auto reference = renderWith (c.reference, "reference.wav");
        EXPECT_EQ (firstDifference (automated, reference), c.firstDifferentSample) << c.automated.joinIntoString (" ");
    }

    // Switched off from its block on, the output is the input itself.
    const auto switchedOff = renderWith ({ "--automate", "on=0.0105:0" }, "off.wav");
    // From sample 960 on, the switched-off output equals the input exactly.
    EXPECT_EQ (firstDifference (switchedOff, input, 960), -1);
}

TEST_F (RenderTool, HelpListsTheOptions)
{
    const auto result = runRenderer ({ "--help" });
    EXPECT_EQ (result.exitCode, 0);
    for (const auto* option : { "--input", "--output", "--volume", "--bass", "--treble", "--off", "--state",
                                "--save-state", "--automate", "--block-size", "--tail", "--float", "8000 to 384000 Hz" })
        EXPECT_TRUE (result.output.contains (option)) << option;
}

TEST_F (RenderTool, WarnsOnlyWhenTheIntegerOutputClips)
{
    struct Case
    {
        juce::StringArray extra;
        bool warns;
    };
    // Default settings do not clip; full volume and bass clip in the integer output, and with
    // --float the same settings draw no warning.
    for (const auto& c : { Case { {}, false }, Case { { "--volume", "12", "--bass", "12" }, true },
                           Case { { "--volume", "12", "--bass", "12", "--float" }, false } })
    {
        auto args = c.extra;
        args.addArray ({ "-o", path ("demo.wav") });
        const auto result = runRenderer (args);
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_EQ (result.output.contains ("clipped"), c.warns) << args.joinIntoString (" ") << "\n"
                                                                << result.output;
    }
}
