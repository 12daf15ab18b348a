// Corvane in a real DAW: Debian's Ardour 7, run headless (ardour7-lua on its Dummy backend)
// with a scratch home that holds only the freshly built bundle. A session is created with
// a track playing a test riff, which is exported dry; then Corvane goes on the track, the
// parameters are set and the session saved. The reopened session's export must equal
// corvane-render's output of the dry export with the same settings, which also proves
// that reopening the session restored the parameters (they are far from the defaults).
#include "tests/support/ChildProcessRun.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace
{
struct Setting
{
    const char* name; // as the DAW shows the control
    float normalised; // 0-1 across the control's range
    const char* renderFlag; // corvane-render's option for the same value in plug-in units
    const char* renderValue;
};

// Volume +6, Bass -3, Treble +4.8 (defaults -3.4, -4.2, +0.8), switched on.
const Setting settings[] = {
    { "On", 1.0f, nullptr, nullptr },
    { "Treble", 0.7f, "--treble", "4.8" },
    { "Bass", 0.375f, "--bass", "-3" },
    { "Volume", 0.75f, "--volume", "6" },
};

constexpr double exportSeconds = 2.0;
constexpr int sampleRate = 48000;

// Ardour's instance has played silence since the session loaded, corvane-render's starts
// from a reset: the first moments differ until the plug-in has settled (about 60 ms).
constexpr int settledFrom = sampleRate / 10;

struct Format
{
    const char* label; // Ardour's plug-in type
    const char* bundle; // the built bundle
};

void PrintTo (const Format& format, std::ostream* os) { *os << format.label; }

const Format formats[] = { { "LV2", CORVANE_LV2_BUNDLE }, { "VST3", CORVANE_VST3_BUNDLE } };

using Outcome = corvane::test::ProgramRun;

Outcome run (const juce::StringArray& command) { return corvane::test::runProgram (command, 120000); }

juce::AudioBuffer<float> readFloatWav (const juce::File& file)
{
    std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> buffer (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    return buffer;
}

struct Difference
{
    float largest = 0.0f;
    int at = 0; // the frame where it is
};

/** The largest sample difference over the first `length` frames from `from` on. */
Difference maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from, int length)
{
    Difference difference;
    for (int channel = 0; channel < juce::jmin (a.getNumChannels(), b.getNumChannels()); ++channel)
        for (int i = from; i < length; ++i)
            if (const auto d = std::abs (a.getSample (channel, i) - b.getSample (channel, i)); d > difference.largest)
                difference = { d, i };
    return difference;
}

class ArdourSession : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        scratch = juce::File (CORVANE_DAW_SCRATCH).getChildFile (GetParam().label);
        scratch.deleteRecursively();
        home = scratch.getChildFile ("home");
        const auto config = home.getChildFile (".config/ardour7");
        ASSERT_TRUE (config.getChildFile ("scripts").createDirectory());
        ASSERT_TRUE (config.getChildFile ("export").createDirectory());
        const juce::File sources (CORVANE_DAW_SOURCES);
        ASSERT_TRUE (sources.getChildFile ("CorvaneTestRiff.lua").copyFileTo (config.getChildFile ("scripts/CorvaneTestRiff.lua")));
        ASSERT_TRUE (sources.getChildFile ("corvane-float.preset").copyFileTo (config.getChildFile ("export/corvane-float.preset")));

        // Ardour finds the LV2 bundle on LV2_PATH, and VST3 bundles in ~/.vst3 once its
        // scanner has indexed them (a DAW scans at start-up; the headless session does not).
        const juce::File bundle (GetParam().bundle);
        if (juce::String (GetParam().label) == "VST3")
        {
            const auto link = home.getChildFile (".vst3").getChildFile (bundle.getFileName());
            ASSERT_TRUE (link.getParentDirectory().createDirectory());
            ASSERT_TRUE (bundle.createSymbolicLink (link, true));
            const auto scan = run (environment ({ "LD_LIBRARY_PATH=" CORVANE_ARDOUR_LIBRARY_DIR, CORVANE_ARDOUR_VST3_SCANNER, "-q", link.getFullPathName() }));
            ASSERT_EQ (scan.exitCode, 0) << scan.output;
            lv2Path = scratch.getChildFile ("no-lv2").getFullPathName();
        }
        else
        {
            lv2Path = bundle.getParentDirectory().getFullPathName();
        }
    }

    /** The command run with the scratch home, its own configuration and plug-in paths only. */
    juce::StringArray environment (const juce::StringArray& command) const
    {
        const auto path = home.getFullPathName();
        juce::StringArray full { "env", "HOME=" + path, "XDG_CONFIG_HOME=" + path + "/.config",
                                 "XDG_CACHE_HOME=" + path + "/.cache", "XDG_DATA_HOME=" + path + "/.local/share",
                                 "LV2_PATH=" + lv2Path };
        full.addArray (command);
        return full;
    }

    /** One run of corvane-session.lua; true when it finished. Ardour 7.3's headless
        session crashes now and then around an export when the machine is busy (heap
        corruption in its export graph, whatever the plug-in), so a run that crashed is
        started again from scratch, up to three times; a run the script failed is not. */
    bool ardour (const juce::StringArray& arguments, const juce::Array<juce::File>& made)
    {
        juce::StringArray command { "timeout", "90", CORVANE_ARDOUR_LUA, juce::File (CORVANE_DAW_SOURCES).getChildFile ("corvane-session.lua").getFullPathName() };
        command.addArray (arguments);

        for (int attempt = 1; attempt <= 3; ++attempt)
        {
            for (const auto& file : made)
                file.deleteRecursively();
            const auto outcome = run (environment (command));
            log << "--- " << arguments[0] << ", attempt " << attempt << "\n"
                << outcome.output;
            if (outcome.output.contains ("\nfinished"))
                return true;
            if (outcome.output.contains ("Error: "))
                return false;
            ++crashes;
        }
        return false;
    }

    juce::String log; // every run's output
    int crashes = 0;

    juce::File scratch, home;
    juce::String lv2Path;
};

TEST_P (ArdourSession, ReopenedSessionExportsWhatCorvaneRenderMakesOfTheSameInput)
{
    const auto session = scratch.getChildFile ("session").getFullPathName();
    const auto exports = scratch.getChildFile ("export");

    juce::StringArray create { "create", session, GetParam().label, exports.getFullPathName(), juce::String (exportSeconds) };
    for (const auto& setting : settings)
        create.add (juce::String (setting.name) + "=" + juce::String (setting.normalised));
    ASSERT_TRUE (ardour (create, { juce::File (session), exports })) << log;

    juce::StringArray reopen { "reopen", session, GetParam().label, exports.getFullPathName(), juce::String (exportSeconds) };
    for (const auto& setting : settings)
        reopen.add (setting.name);
    ASSERT_TRUE (ardour (reopen, { exports.getChildFile ("wet") })) << log;
    RecordProperty ("ardour_crashes", crashes);
    const auto reopened = log.fromLastOccurrenceOf ("--- reopen", false, false);

    // What Ardour's generic controls show after reopening: "On" as a switch, the others as
    // knobs, in both formats. Ardour 7.3 shows LV2 patch parameters as write-only controls
    // (0.0 until the user moves them), so only the VST3's values must match; the LV2's are
    // recorded for the README's host notes.
    for (const auto& setting : settings)
    {
        const auto line = reopened.fromFirstOccurrenceOf ("control " + juce::String (setting.name) + " ", false, false)
                              .upToFirstOccurrenceOf ("\n", false, false);
        ASSERT_TRUE (line.isNotEmpty()) << reopened;
        RecordProperty (juce::String ("shown_" + juce::String (setting.name)).toStdString(), line.toStdString());
        EXPECT_EQ (line.fromFirstOccurrenceOf (" ", false, false), juce::String (setting.name) == "On" ? "switch" : "knob") << setting.name;
        if (juce::String (GetParam().label) == "VST3")
        {
            EXPECT_NEAR (line.getFloatValue(), setting.normalised, 1.0e-4) << setting.name;
        }
    }

    const auto exported = [&] (const char* folder) {
        const auto files = exports.getChildFile (folder).findChildFiles (juce::File::findFiles, false, "*.wav");
        return files.size() == 1 ? files.getFirst() : juce::File();
    };
    const auto dry = exported ("dry");
    const auto wet = exported ("wet");
    ASSERT_TRUE (dry.existsAsFile() && wet.existsAsFile()) << log;
    const auto rendered = scratch.getChildFile ("corvane-render.wav");
    juce::StringArray render { CORVANE_RENDER_TOOL, "-i", dry.getFullPathName(), "-o", rendered.getFullPathName(), "--float", "--tail", "0" };
    for (const auto& setting : settings)
        if (setting.renderFlag != nullptr)
            render.addArray (juce::StringArray { setting.renderFlag, setting.renderValue });
    const auto renderRun = run (render);
    ASSERT_EQ (renderRun.exitCode, 0) << renderRun.output;

    const auto input = readFloatWav (dry);
    const auto daw = readFloatWav (wet);
    const auto reference = readFloatWav (rendered);
    const auto length = static_cast<int> (exportSeconds * sampleRate);
    ASSERT_EQ (input.getNumSamples(), length) << dry.getFullPathName();
    ASSERT_EQ (daw.getNumSamples(), length) << wet.getFullPathName();
    ASSERT_EQ (reference.getNumSamples(), length);
    ASSERT_EQ (daw.getNumChannels(), 2);

    EXPECT_GT (input.getMagnitude (0, length), 0.3f) << "the test riff did not play";
    EXPECT_GT (maxDifference (daw, input, 0, length).largest, 0.5f) << "Corvane did not process the track";
    const auto difference = maxDifference (daw, reference, settledFrom, length);
    RecordProperty ("max_difference", juce::String (difference.largest, 8).toStdString());
    EXPECT_LT (difference.largest, 1.0e-4f) << "Ardour's export differs from corvane-render's, most at frame " << difference.at
                                            << "; the files are in " << scratch.getFullPathName();
}

std::string formatName (const ::testing::TestParamInfo<Format>& format)
{
    return format.param.label;
}

INSTANTIATE_TEST_SUITE_P (BuiltBundles, ArdourSession, ::testing::ValuesIn (formats), formatName);
} // namespace
