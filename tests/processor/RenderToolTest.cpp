#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
struct RunResult
{
    int exitCode;
    juce::String output;
};

RunResult runRenderer (juce::StringArray args)
{
    args.insert (0, CORVANE_RENDER_PATH);
    juce::ChildProcess process;
    EXPECT_TRUE (process.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return { static_cast<int> (process.getExitCode()), output };
}

juce::File writeWav (const juce::File& file, int channels, double rate, int samples, int bits = 16)
{
    file.deleteFile();
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, 0.25f * std::sin (0.05f * static_cast<float> (i * (c + 1))));

    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        file.createOutputStream().release(), rate, static_cast<unsigned int> (channels), bits, {}, 0));
    writer->writeFromAudioSampleBuffer (buffer, 0, samples);
    return file;
}

std::unique_ptr<juce::AudioFormatReader> readWav (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file));
}

class RenderTool : public ::testing::Test
{
protected:
    juce::TemporaryFile scratch { "corvane-render-test" };
    juce::File dir = scratch.getFile();

    void SetUp() override { ASSERT_TRUE (dir.createDirectory()); }
    void TearDown() override { dir.deleteRecursively(); }

    juce::String path (const char* name) const { return dir.getChildFile (name).getFullPathName(); }
};
} // namespace

TEST_F (RenderTool, RendersInputAtItsRateAndChannelCount)
{
    for (const auto& [channels, rate] : { std::pair { 1, 44100.0 }, std::pair { 2, 96000.0 } })
    {
        writeWav (dir.getChildFile ("in.wav"), channels, rate, 9000);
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
    const auto xml = juce::AudioProcessor::getXmlFromBinary (first.getData(), static_cast<int> (first.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_NEAR (xml->getChildByAttribute ("id", "volume")->getDoubleAttribute ("value"), 4.2, 1.0e-5);
    EXPECT_EQ (xml->getChildByAttribute ("id", "on")->getDoubleAttribute ("value"), 0.0);
}

TEST_F (RenderTool, RefusesBadRequestsWithOneLineAndLeavesNoOutput)
{
    writeWav (dir.getChildFile ("in.wav"), 2, 48000.0, 4800);
    writeWav (dir.getChildFile ("surround.wav"), 3, 48000.0, 4800);
    dir.getChildFile ("not-audio.wav").replaceWithText ("hello");
    dir.getChildFile ("bad-state.bin").replaceWithText ("VC2!garbage");
    // A chunk's magic, then 100 MB (sparse, so the test writes none of it).
    dir.getChildFile ("huge-state.bin").replaceWithText ("VC2!");
    std::filesystem::resize_file (path ("huge-state.bin").toStdString(), 100u << 20);

    struct Case
    {
        juce::StringArray args;
        int exitCode;
        const char* message;
    };

    const Case cases[] = {
        { { "-i", path ("missing.wav"), "-o", path ("out.wav") }, 1, "no such file" },
        { { "-i", path ("not-audio.wav"), "-o", path ("out.wav") }, 1, "cannot read input" },
        { { "-i", path ("surround.wav"), "-o", path ("out.wav") }, 1, "only mono and stereo" },
        { { "-i", path ("in.wav"), "-o", path ("out.wav"), "--volume", "loud" }, 2, "not \"loud\"" },
        { { "-i", path ("in.wav"), "-o", path ("out.wav"), "--bass", "12.5" }, 2, "valid range is -12 to 12" },
        { { "-i", path ("in.wav"), "-o", path ("out.wav"), "--treble" }, 2, "needs a value" },
        { { "-i", path ("in.wav"), "-o", path ("no-such-dir/out.wav") }, 1, "cannot write" },
        { { "-i", path ("in.wav"), "-o", path ("in.wav") }, 1, "refusing to overwrite the input" },
        { { "-i", path ("in.wav"), "-o", path ("out.wav"), "--state", path ("bad-state.bin") }, 1, "not a valid Corvane state chunk" },
        { { "-i", path ("in.wav"), "-o", path ("out.wav"), "--state", path ("huge-state.bin") }, 1, "larger than a Corvane state chunk can be" },
        { { "-i", path ("in.wav"), "-o", path ("out.wav"), "--state", "/dev/zero" }, 1, "larger than a Corvane state chunk can be" },
        { { "-i", path ("in.wav"), "-o", path ("out.wav"), "--block-size", "0" }, 2, "--block-size" },
        { { "-i", path ("in.wav") }, 2, "no output file" },
        { { "--frobnicate", "-o", path ("out.wav") }, 2, "unknown argument" },
    };

    const auto inputBefore = dir.getChildFile ("in.wav").loadFileAsString();
    for (const auto& c : cases)
    {
        const auto result = runRenderer (c.args);
        EXPECT_EQ (result.exitCode, c.exitCode) << c.args.joinIntoString (" ") << "\n" << result.output;
        EXPECT_TRUE (result.output.contains (c.message)) << result.output;
        EXPECT_EQ (result.output.trim().indexOfChar ('\n'), -1) << "one line: " << result.output;
        EXPECT_FALSE (dir.getChildFile ("out.wav").exists()) << c.args.joinIntoString (" ");
        EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFiles), 5) << "no temporary files left behind";
    }
    EXPECT_EQ (dir.getChildFile ("in.wav").loadFileAsString(), inputBefore);
}

TEST_F (RenderTool, HelpListsTheOptions)
{
    const auto result = runRenderer ({ "--help" });
    EXPECT_EQ (result.exitCode, 0);
    for (const auto* option : { "--input", "--output", "--volume", "--bass", "--treble", "--off", "--state",
                                "--save-state", "--block-size", "--tail", "--float" })
        EXPECT_TRUE (result.output.contains (option)) << option;
}

TEST_F (RenderTool, WarnsOnlyWhenTheIntegerOutputClips)
{
    struct Case { juce::StringArray extra; bool warns; };
    for (const auto& c : { Case { {}, false }, Case { { "--volume", "12", "--bass", "12" }, true },
                           Case { { "--volume", "12", "--bass", "12", "--float" }, false } })
    {
        auto args = c.extra;
        args.addArray ({ "-o", path ("demo.wav") });
        const auto result = runRenderer (args);
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_EQ (result.output.contains ("clipped"), c.warns) << args.joinIntoString (" ") << "\n" << result.output;
    }
}
