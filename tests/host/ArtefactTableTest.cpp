// The built bundles under the conditions hosts create: both formats, mono and stereo,
// 44.1 to 192 kHz, blocks from 1 to 4096 samples, varying from block to block or steadily
// other than announced. Whatever the host does, the sound must be the plug-in's own: the
// hosted output equals corvane-render's in-process output on the same input. (Blocks
// larger than announced break both formats' contracts, and JUCE's VST3 wrapper overruns
// its buffers on them before the plug-in sees the block; the processor's own tests cover
// such blocks.)
#include "tools/corvane-render/AudioFormatCompat.h"
#include "tests/host/HostedPlugin.h"
#include "tests/support/SystemMessageQueue.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <random>
#include <thread>

namespace
{
enum class Blocks
{
    fixed,
    varying,
    otherThanAnnounced
};

struct TableCase
{
    ShippedFormat format;
    int channels;
    double sampleRate;
    int announcedBlockSize;
    Blocks blocks;
};

void PrintTo (const TableCase& c, std::ostream* os)
{
    *os << c.format.label << " " << c.channels << "ch " << c.sampleRate << " Hz, " << c.announcedBlockSize << " announced";
}

std::string caseName (const ::testing::TestParamInfo<TableCase>& info)
{
    const auto& c = info.param;
    const char* blocks[] = { "fixed", "varying", "other_than_announced" };
    return std::string (c.format.label) + "_" + (c.channels == 1 ? "mono_" : "stereo_") + std::to_string (static_cast<int> (c.sampleRate)) + "Hz_" + std::to_string (c.announcedBlockSize) + "_" + blocks[static_cast<int> (c.blocks)];
}

std::vector<TableCase> tableCases()
{
    struct Conditions
    {
        int channels;
        double sampleRate;
        int announced;
        Blocks blocks;
    };
    const Conditions conditions[] = {
        { 2, 44100.0, 512, Blocks::fixed },
        { 1, 44100.0, 1, Blocks::fixed },
        { 2, 48000.0, 128, Blocks::varying },
        { 1, 48000.0, 64, Blocks::otherThanAnnounced },
        { 2, 96000.0, 4096, Blocks::varying },
        { 2, 192000.0, 256, Blocks::fixed },
        { 1, 192000.0, 1024, Blocks::otherThanAnnounced },
    };

    // LV2 ports are fixed when the bundle is built, at the default stereo layout, so only
    // VST3 hosts can ask for mono.
    std::vector<TableCase> cases;
    for (const auto& format : shippedFormats())
        for (const auto& c : conditions)
            if (c.channels == 2 || juce::String (format.label) == "VST3")
                cases.push_back ({ format, c.channels, c.sampleRate, c.announced, c.blocks });
    return cases;
}

std::vector<int> blockSizesFor (const TableCase& c)
{
    switch (c.blocks)
    {
        case Blocks::fixed:
            return { c.announcedBlockSize };
        case Blocks::otherThanAnnounced:
            return { c.announcedBlockSize / 3 + 1 };
        case Blocks::varying:
            break;
    }

    std::mt19937 random (static_cast<unsigned> (c.announcedBlockSize));
    std::uniform_int_distribution<int> size (1, c.announcedBlockSize);
    std::vector<int> sizes { 1, c.announcedBlockSize };
    for (auto i = 0; i < 61; ++i)
        sizes.push_back (size (random));
    return sizes;
}

// Host-side settings away from the defaults, and the same as corvane-render options.
struct Setting
{
    const char* name;
    float plainValue;
    const char* option;
};

const Setting settings[] = { { "Volume", 6.0f, "--volume" }, { "Bass", 3.0f, "--bass" }, { "Treble", -2.0f, "--treble" } };

float normalised (float plainValue) { return (plainValue + 12.0f) / 24.0f; }

// Silence ahead of the signal, as a host's first moments are.
constexpr double leadInSeconds = 0.2;

juce::AudioBuffer<float> leadInAndSignal (int channels, double sampleRate)
{
    const auto leadIn = static_cast<int> (leadInSeconds * sampleRate);
    const auto signal = testSignal (channels, static_cast<int> (0.3 * sampleRate), sampleRate);
    juce::AudioBuffer<float> input (channels, leadIn + signal.getNumSamples());
    input.clear();
    for (auto channel = 0; channel < channels; ++channel)
        input.copyFrom (channel, leadIn, signal, channel, 0, signal.getNumSamples());
    return input;
}

/** corvane-render's output for the input, with `settings` applied. */
juce::AudioBuffer<float> renderInProcess (const juce::AudioBuffer<float>& input, double sampleRate)
{
    const juce::TemporaryFile in (".wav"), out (".wav");
    {
        juce::WavAudioFormat wav;
        auto stream = in.getFile().createOutputStream();
        auto writer = AudioFormatCompat::createWriter (wav, stream, sampleRate, input.getNumChannels(), 32);
        if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (input, 0, input.getNumSamples()))
            return {};
    }

    juce::StringArray command { CORVANE_RENDER_TOOL, "-i", in.getFile().getFullPathName(), "-o", out.getFile().getFullPathName(),
                                "--float", "--tail", "0" };
    for (const auto& setting : settings)
        command.addArray ({ setting.option, juce::String (setting.plainValue) });

    juce::ChildProcess tool;
    if (! tool.start (command) || ! tool.waitForProcessToFinish (120000) || tool.getExitCode() != 0)
        return {};

    std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (out.getFile().createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> output (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&output, 0, output.getNumSamples(), 0, true, true);
    return output;
}

/** The in-process reference for a channel count and rate, rendered once per test run. */
const juce::AudioBuffer<float>& reference (int channels, double sampleRate)
{
    static std::map<std::pair<int, double>, juce::AudioBuffer<float>> references;
    const auto key = std::make_pair (channels, sampleRate);
    if (references.count (key) == 0)
        references[key] = renderInProcess (leadInAndSignal (channels, sampleRate), sampleRate);
    return references[key];
}

/** Loads and prepares the plug-in and applies `settings` through the host API. Nothing
    is left to finish in the background: the preparation installs the final sound. */
std::unique_ptr<juce::AudioPluginInstance> loadSettled (const ShippedFormat& format, double sampleRate, int blockSize, int channels)
{
    auto plugin = sharedHost().load (format, sampleRate, blockSize, channels);
    if (plugin != nullptr)
        for (const auto& setting : settings)
            setParameter (*plugin, setting.name, normalised (setting.plainValue));
    return plugin;
}

// corvane-render's default block size.
constexpr int renderBlockSize = 512;

// Hosted and in-process output may differ by float rounding, which the convolutions'
// block-size dependent partitioning brings: by at most -70 dB of the output's peak. A
// misplaced sample or a parameter applied late differs by tens of dB more.
constexpr float relativeTolerance = 3.0e-4f;

class ArtefactTable : public ::testing::TestWithParam<TableCase>
{};

TEST_P (ArtefactTable, HostedOutputEqualsTheInProcessRender)
{
    const auto& c = GetParam();
    auto plugin = loadSettled (c.format, c.sampleRate, c.announcedBlockSize, c.channels);
    ASSERT_NE (plugin, nullptr) << "no " << c.channels << "-channel instance";
    ASSERT_EQ (plugin->getTotalNumInputChannels(), c.channels);
    ASSERT_EQ (plugin->getTotalNumOutputChannels(), c.channels);

    const auto input = leadInAndSignal (c.channels, c.sampleRate);
    const auto hosted = render (*plugin, input, blockSizesFor (c));
    const auto& expected = reference (c.channels, c.sampleRate);
    ASSERT_EQ (expected.getNumSamples(), input.getNumSamples()) << "corvane-render failed";
    ASSERT_EQ (expected.getNumChannels(), c.channels);

    EXPECT_TRUE (allFinite (hosted));
    const auto leadIn = static_cast<int> (leadInSeconds * c.sampleRate);
    EXPECT_GT (hosted.getMagnitude (leadIn, hosted.getNumSamples() - leadIn), 0.05f);
    EXPECT_LT (hosted.getMagnitude (0, hosted.getNumSamples()), 64.0f);
    // Blocks of the renderer's own size give the very same samples; other sizes only
    // round differently in the convolutions, whose transforms follow the calls.
    const auto difference = maxAbsDifference (hosted, expected, leadIn);
    if (c.blocks == Blocks::fixed && c.announcedBlockSize == renderBlockSize)
        EXPECT_EQ (difference, 0.0f);
    else
        EXPECT_LE (difference, relativeTolerance * expected.getMagnitude (0, expected.getNumSamples()));
}

INSTANTIATE_TEST_SUITE_P (BuiltBundles, ArtefactTable, ::testing::ValuesIn (tableCases()), caseName);

//==============================================================================
using HostedDeterminism = HostedPluginTest;

// A real-time host that starts playing right after preparing: every fresh instance is
// the in-process render, bit for bit, from its first sample on, so nothing is still
// loading or fading in; and so is every run after preparing again (a host's restart with
// another buffer size), which keeps only the drive the last block reached.
TEST_P (HostedDeterminism, EveryRunSoundsTheSameFromItsFirstSample)
{
    constexpr double rate = 48000.0;
    const auto input = testSignal (2, static_cast<int> (0.3 * rate), rate);
    const auto expected = renderInProcess (input, rate);
    ASSERT_EQ (expected.getNumSamples(), input.getNumSamples()) << "corvane-render failed";

    juce::AudioBuffer<float> firstRestart;
    for (auto run = 0; run < 2; ++run)
    {
        auto plugin = loadSettled (GetParam(), rate, renderBlockSize, 2);
        ASSERT_NE (plugin, nullptr);
        ASSERT_FALSE (plugin->isNonRealtime());
        EXPECT_EQ (maxAbsDifference (render (*plugin, input, renderBlockSize), expected), 0.0f) << "fresh instance " << run;

        for (auto restart = 0; restart < 2; ++restart)
        {
            plugin->prepareToPlay (rate, 128);
            plugin->prepareToPlay (rate, renderBlockSize);
            const auto again = render (*plugin, input, renderBlockSize);
            if (firstRestart.getNumSamples() == 0)
                firstRestart = again;
            else
                EXPECT_EQ (maxAbsDifference (again, firstRestart), 0.0f) << "instance " << run << ", restart " << restart;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (BuiltBundles, HostedDeterminism, ::testing::ValuesIn (shippedFormats()), formatLabel);

//==============================================================================
struct Automation
{
    ShippedFormat format;
    const char* parameter;
    float normalisedValue;
};

void PrintTo (const Automation& a, std::ostream* os) { *os << a.format.label << " " << a.parameter; }

std::vector<Automation> automations()
{
    std::vector<Automation> all;
    for (const auto& format : shippedFormats())
        for (const auto& [parameter, value] : { std::pair { "On", 0.0f }, { "Treble", 1.0f }, { "Bass", 0.0f }, { "Volume", 1.0f } })
            all.push_back ({ format, parameter, value });
    return all;
}

class HostAutomation : public ::testing::TestWithParam<Automation>
{};

TEST_P (HostAutomation, ReachesTheSoundFromTheNextBlockOn)
{
    const auto& a = GetParam();
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;
    const auto input = leadInAndSignal (2, rate);
    const auto changeAt = 64 * blockSize; // inside the signal

    auto steady = loadSettled (a.format, rate, blockSize, 2);
    auto automated = loadSettled (a.format, rate, blockSize, 2);
    ASSERT_NE (steady, nullptr);
    ASSERT_NE (automated, nullptr);

    const auto before = render (*steady, input, blockSize);
    const auto after = render (*automated, input, { blockSize }, [&] (int start) {
        if (start == changeAt)
            setParameter (*automated, a.parameter, a.normalisedValue);
    });

    juce::AudioBuffer<float> head (2, changeAt), automatedHead (2, changeAt);
    for (auto channel = 0; channel < 2; ++channel)
    {
        head.copyFrom (channel, 0, before, channel, 0, changeAt);
        automatedHead.copyFrom (channel, 0, after, channel, 0, changeAt);
    }
    EXPECT_EQ (maxAbsDifference (head, automatedHead), 0.0f) << "the sound changed before the automation";
    EXPECT_GT (maxAbsDifference (before, after, changeAt), 0.01f) << "the automation did not reach the sound";
}

INSTANTIATE_TEST_SUITE_P (BuiltBundles, HostAutomation, ::testing::ValuesIn (automations()),
                          [] (const auto& testInfo) { return std::string (testInfo.param.format.label) + "_" + testInfo.param.parameter; });

//==============================================================================
using HostedInstances = HostedPluginTest;

TEST_P (HostedInstances, StateRestoredIntoAnotherInstanceSoundsTheSame)
{
    constexpr double rate = 48000.0;
    const auto input = leadInAndSignal (2, rate);

    auto original = loadSettled (GetParam(), rate, 512, 2);
    ASSERT_NE (original, nullptr);
    const auto originalSound = render (*original, input, 512);
    juce::MemoryBlock chunk;
    original->getStateInformation (chunk);

    // A fresh instance at its defaults, given the chunk.
    auto restored = sharedHost().load (GetParam(), rate, 512, 2);
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
    std::this_thread::sleep_for (std::chrono::milliseconds (300));

    EXPECT_EQ (maxAbsDifference (render (*restored, input, 512), originalSound, static_cast<int> (leadInSeconds * rate)), 0.0f);
}

TEST_P (HostedInstances, EditorOpensAndClosesManyTimesWhileAudioRuns)
{
    auto plugin = loadSettled (GetParam(), 48000.0, 256, 2);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    std::atomic<bool> playing { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };
    std::thread audio ([&] {
        const auto signal = testSignal (2, 256, 48000.0);
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;
        while (playing)
        {
            block.makeCopyOf (signal, true);
            plugin->processBlock (block, midi);
            finite = finite && allFinite (block);
            ++blocks;
        }
    });

    // Every queued message is delivered before a window closes: JUCE's own LV2 host
    // (XEmbedComponent) queues callbacks that would otherwise outlive the window.
    const auto deliverPending = [] { while (dispatchNextSystemMessage()) {} };
    for (auto i = 0; i < 15; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
        setParameter (*plugin, "Bass", static_cast<float> (i % 2));
        deliverPending();
        plugin->editorBeingDeleted (editor.get()); // as a host does before closing the window
    }

    playing = false;
    audio.join();
    EXPECT_GT (blocks.load(), 15);
    EXPECT_TRUE (finite.load());
}

INSTANTIATE_TEST_SUITE_P (BuiltBundles, HostedInstances, ::testing::ValuesIn (shippedFormats()), formatLabel);
} // namespace
