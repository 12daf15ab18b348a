// corvane-compare, which CI runs on a render made under qemu for arm64 and the native one:
// its exit status must tell renders within the bound from renders beyond it.

#include "tools/corvane-render/AudioFormatCompat.h"
#include "tests/support/ChildProcessRun.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** A 32-bit float WAV of a sine at half scale, with one sample moved by offsetDb of its peak. */
juce::File writeRender (const juce::File& file, int samples, double offsetDb)
{
    juce::AudioBuffer<float> buffer (2, samples);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (channel, i, 0.5f * std::sin (0.01f * (float) i));
    if (offsetDb > -200)
        buffer.addSample (1, samples / 2, (float) (0.5 * std::pow (10.0, offsetDb / 20.0)));

    file.deleteFile();
    juce::WavAudioFormat wav;
    auto stream = file.createOutputStream();
    auto writer = AudioFormatCompat::createWriter (wav, stream, 48000.0, 2, 32);
    writer->writeFromAudioSampleBuffer (buffer, 0, samples);
    return file;
}

/** The exit status, or -1 when the tool said nothing: JUCE reports a crash as status 0. */
int runCompare (juce::StringArray args)
{
    args.insert (0, CORVANE_COMPARE_PATH);
    const auto run = corvane::test::runProgram (args);
    return run.output.isEmpty() ? -1 : run.exitCode;
}
} // namespace

TEST (CompareTool, ExitStatusTellsWithinFromBeyondTheBound)
{
    const juce::TemporaryFile folder;
    const auto dir = folder.getFile();
    ASSERT_TRUE (dir.createDirectory());
    const auto reference = writeRender (dir.getChildFile ("reference.wav"), 4800, -1000).getFullPathName();
    const auto path = [&] (const char* name) { return dir.getChildFile (name).getFullPathName(); };
    writeRender (dir.getChildFile ("close.wav"), 4800, -110);
    writeRender (dir.getChildFile ("far.wav"), 4800, -90);
    writeRender (dir.getChildFile ("shorter.wav"), 4799, -1000);

    const struct
    {
        juce::StringArray args;
        int exitCode;
    } cases[] {
        { { reference, reference }, 0 },
        { { reference, path ("close.wav") }, 0 },
        { { reference, path ("far.wav") }, 1 },
        { { "--limit", "-80", reference, path ("far.wav") }, 0 },
        { { "--limit", "-120", reference, path ("close.wav") }, 1 },
        { { reference, path ("shorter.wav") }, 1 },
        { { reference, path ("missing.wav") }, 2 },
        { { reference }, 2 },
        { { "--limit", "loud", reference, reference }, 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (runCompare (c.args), c.exitCode) << c.args.joinIntoString (" ");
    dir.deleteRecursively();
}
