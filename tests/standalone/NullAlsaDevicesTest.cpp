/*
 * Checks, against ALSA null devices, that the device selector reopens the real device when another
 * output device or sample rate is chosen. NullAlsaDevices swaps HOME and drops ALSA's cached
 * configuration, so it is built before the AudioDeviceManager. The test then drives the panel's
 * drop-downs, dispatches pending messages, and reads the device's channels and rate back.
 */
#include "framework/settings/VelderDeviceSelector.h"
#include "tests/standalone/ControlTexts.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
/** Gives ALSA the null devices of null-devices.asoundrc for the life of the object: a home
    folder holding them as .asoundrc, and ALSA's cached configuration dropped so that it
    reads them. Real ALSA devices, whatever sound card the machine has or lacks. */
class NullAlsaDevices
{
public:
    NullAlsaDevices()
    {
        home.createDirectory();
        juce::File (CORVANE_SOURCE_DIR "/tests/standalone/null-devices.asoundrc")
            .copyFileTo (home.getChildFile (".asoundrc"));
        // The final 1 overwrites any HOME already set.
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        // Without dropping the cached configuration, ALSA would keep the devices it read from the
        // previous home.
        snd_config_update_free_global();
    }

    ~NullAlsaDevices()
    {
        // HOME is restored only when one was set before; the cache is then dropped again so later
        // ALSA users reread it.
        if (previousHome.isNotEmpty())
            setenv ("HOME", previousHome.toRawUTF8(), 1);
        snd_config_update_free_global();
        home.deleteRecursively();
    }

private:
    // Declared before home so it is read first, before the constructor body replaces HOME.
    juce::String previousHome { std::getenv ("HOME") };
    // createTempFile only names an unused path; the constructor makes the folder.
    juce::File home { juce::File::createTempFile ("home") };
};

TEST (DeviceSelectorOnAlsa, ChoosingADeviceRateOrChannelReopensTheRealDevice)
{
    NullAlsaDevices devices;
    juce::AudioDeviceManager manager;
    // The last argument asks for the default device, which the next lines expect to be the first
    // null output.
    ASSERT_TRUE (manager.initialise (2, 2, nullptr, true).isEmpty());
    ASSERT_EQ (manager.getCurrentAudioDeviceType(), "ALSA");

    VelderDeviceSelector selector (manager, 0, 2, 0, 2, true, true, false, false);
    selector.setBoundsFloat (0.0f, 0.0f, 600.0f, 700.0f);
    auto* panel = selector.audioDeviceSettingsComp.get();
    ASSERT_NE (panel, nullptr);

    auto& outputs = *panel->outputDeviceDropDown;
    EXPECT_EQ (itemTexts (outputs), juce::StringArray ({ "Null Stereo Output", "Studio Null Interface", "<< none >>" }));
    EXPECT_EQ (outputs.getText(), "Null Stereo Output");
    EXPECT_EQ (modelOf (*panel->outputChanList).getNumRows(), 2);

    // Id 2 is the second listed item, the four-channel interface; the sync notification makes the
    // panel act on it at once.
    outputs.setSelectedId (2, juce::sendNotificationSync);
    // Runs the manager's queued change messages so the panel rebuilds its channel list before it
    // is read.
    manager.dispatchPendingMessages();

    auto* device = manager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (manager.getAudioDeviceSetup().outputDeviceName, "Studio Null Interface");
    EXPECT_EQ (device->getOutputChannelNames().size(), 4);
    EXPECT_EQ (modelOf (*panel->outputChanList).getNumRows(), 4);
    EXPECT_EQ (modelOf (*panel->outputChanList).getNameForRow (3), "4");

    panel->sampleRateDropDown->setSelectedId (48000, juce::sendNotificationSync);
    manager.dispatchPendingMessages();
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (manager.getCurrentAudioDevice()->getCurrentSampleRate(), 48000.0);
    EXPECT_EQ (panel->sampleRateDropDown->getText(), "48000 Hz");

    manager.closeAudioDevice();
}
} // namespace
