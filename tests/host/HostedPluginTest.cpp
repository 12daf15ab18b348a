// What a host sees when it loads the built bundles: identity, buses, tail, the four
// parameters, audio and state, through each format's own plug-in API.
#include "tests/host/HostedPlugin.h"

namespace
{
struct ExpectedParameter
{
    const char* name;
    float defaultNormalised;
    const char* defaultText;
};

// The host's order, with defaults as a generic editor shows them.
const ExpectedParameter expectedParameters[] = {
    { "On", 1.0f, "On" },
    { "Treble", 0.8f / 24.0f + 0.5f, "0.8" },
    { "Bass", -4.2f / 24.0f + 0.5f, "-4.2" },
    { "Volume", -3.4f / 24.0f + 0.5f, "-3.4" },
};

bool isLv2 (const ShippedFormat& format)
{
    return juce::String (format.label) == "LV2";
}

std::vector<juce::String> namesOf (const std::vector<juce::AudioProcessorParameter*>& parameters)
{
    std::vector<juce::String> names;
    names.reserve (static_cast<size_t> (parameters.size()));
    for (const auto* parameter : parameters)
        names.push_back (parameter->getName (100));
    return names;
}

using HostView = HostedPluginTest;

TEST_P (HostView, ShowsNameBusesTailAndMidi)
{
    const auto* description = sharedHost().find (GetParam());
    ASSERT_NE (description, nullptr) << "the host's scan did not find " << GetParam().bundlePath;
    EXPECT_EQ (description->name, "Corvane");
    EXPECT_EQ (description->manufacturerName, "Velder DSP");
    EXPECT_FALSE (description->isInstrument);
    if (isLv2 (GetParam()))
    {
        EXPECT_EQ (description->fileOrIdentifier, corvaneLv2Uri);
    }

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "Corvane");
    ASSERT_EQ (plugin->getBusCount (true), 1);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->producesMidi());

    // LV2 has no way to report a tail length; its hosts see none.
    EXPECT_NEAR (plugin->getTailLengthSeconds(), isLv2 (GetParam()) ? 0.0 : 14.0, 1.0e-3);
}

TEST_P (HostView, ListsTheFourParametersWithTheirDefaults)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    // VST3 keeps the plug-in's order. LV2 describes parameters as an unordered set of
    // properties, which JUCE's LV2 host lists sorted by URI.
    const auto expectedOrder = isLv2 (GetParam()) ? std::vector<juce::String> { "Bass", "On", "Treble", "Volume" }
                                                  : std::vector<juce::String> { "On", "Treble", "Bass", "Volume" };
    EXPECT_EQ (namesOf (ownParameters (*plugin)), expectedOrder);

    for (const auto& expected : expectedParameters)
    {
        SCOPED_TRACE (expected.name);
        const auto* parameter = findParameter (*plugin, expected.name);
        ASSERT_NE (parameter, nullptr);
        EXPECT_NEAR (parameter->getDefaultValue(), expected.defaultNormalised, 1.0e-4);
        EXPECT_NEAR (parameter->getValue(), expected.defaultNormalised, 1.0e-4);
        // VST3 asks the plug-in for its text; an LV2 host can only format the number itself.
        if (isLv2 (GetParam()))
            EXPECT_NEAR (parameter->getCurrentValueAsText().getFloatValue(), juce::String (expected.defaultText).getFloatValue(), 1.0e-4);
        else
            EXPECT_EQ (parameter->getCurrentValueAsText(), expected.defaultText);
        EXPECT_TRUE (parameter->isAutomatable());
        // Hosts show "On" as a switch, the knobs as continuous values (JUCE's VST3 host
        // knows a switch by its two steps only).
        const auto isSwitch = parameter->isBoolean() || (parameter->isDiscrete() && parameter->getNumSteps() == 2);
        EXPECT_EQ (isSwitch, juce::String (expected.name) == "On");
    }
}

TEST_P (HostView, SwitchedOffPassesAudioUntouchedAndOnProcessesIt)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto signal = testSignal (2, 48000, 48000.0);

    setParameter (*plugin, "On", 0.0f);
    const auto off = render (*plugin, signal, 512);
    EXPECT_EQ (maxAbsDifference (off, signal), 0.0f);

    setParameter (*plugin, "On", 1.0f);
    const auto on = render (*plugin, signal, 512);
    EXPECT_TRUE (allFinite (on));
    EXPECT_GT (on.getMagnitude (0, on.getNumSamples()), 0.01f);
    EXPECT_GT (on.getMagnitude (1, on.getNumSamples()), 0.01f);
}

TEST_P (HostView, StateSurvivesSaveAndRestoreIntoAnotherInstance)
{
    const float changed[] = { 0.0f, 0.25f, 0.875f, 0.625f }; // on off, treble -6, bass 9, volume 3

    // An LV2 host hands parameter changes to the plug-in with the next block, and the
    // plug-in reports restored values back from its next block; so audio flows between
    // the steps, as it does in a DAW.
    const auto signal = testSignal (2, 4800, 48000.0);

    juce::MemoryBlock chunk;
    {
        auto original = load();
        ASSERT_NE (original, nullptr);
        for (auto index = 0; index < 4; ++index)
            setParameter (*original, expectedParameters[index].name, changed[index]);
        render (*original, signal, 256);
        original->getStateInformation (chunk);
    }
    ASSERT_GT (chunk.getSize(), 0u);

    const auto expectRestored = [&] (juce::AudioPluginInstance& plugin) {
        // The restored "off" must reach the processor, not only the host's view of it.
        EXPECT_EQ (maxAbsDifference (render (plugin, signal, 256), signal), 0.0f);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        for (auto index = 0; index < 4; ++index)
        {
            const auto* parameter = findParameter (plugin, expectedParameters[index].name);
            ASSERT_NE (parameter, nullptr);
            EXPECT_NEAR (parameter->getValue(), changed[index], 1.0e-4) << expectedParameters[index].name;
        }
    };

    auto restored = load();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
    expectRestored (*restored);

    // The restored instance saves what it was given.
    juce::MemoryBlock again;
    restored->getStateInformation (again);
    auto third = load();
    ASSERT_NE (third, nullptr);
    third->setStateInformation (again.getData(), static_cast<int> (again.getSize()));
    expectRestored (*third);
}

TEST (Lv2Preset, DefaultRestoresTheDefaultSettings)
{
    // The preset LV2 hosts list for the plug-in's program, applied as they apply it: the
    // host restores the preset's state, which names the program.
    const auto formats = shippedFormats();
    const auto lv2 = std::find_if (formats.begin(), formats.end(), [] (const auto& f) { return isLv2 (f); });
    ASSERT_NE (lv2, formats.end());
    auto plugin = sharedHost().load (*lv2, 48000.0, 256);
    auto fresh = sharedHost().load (*lv2, 48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    ASSERT_NE (fresh, nullptr);
    ASSERT_EQ (plugin->getNumPrograms(), 1);
    EXPECT_EQ (plugin->getProgramName (0), "Default");

    const auto signal = testSignal (2, 4800, 48000.0);
    const float changed[] = { 0.0f, 0.25f, 0.875f, 0.625f }; // on off, treble -6, bass 9, volume 3
    for (auto index = 0; index < 4; ++index)
        setParameter (*plugin, expectedParameters[index].name, changed[index]);
    EXPECT_EQ (maxAbsDifference (render (*plugin, signal, 256), signal), 0.0f); // switched off

    // The pedal has not run yet, so once the first block's gain ramp is over it sounds
    // exactly as a fresh instance does.
    plugin->setCurrentProgram (0);
    EXPECT_EQ (maxAbsDifference (render (*plugin, signal, 256), render (*fresh, signal, 256), 1024), 0.0f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    for (const auto& expected : expectedParameters)
        EXPECT_NEAR (findParameter (*plugin, expected.name)->getValue(), expected.defaultNormalised, 1.0e-4) << expected.name;
}

INSTANTIATE_TEST_SUITE_P (BuiltBundles, HostView, ::testing::ValuesIn (shippedFormats()), formatLabel);
} // namespace
