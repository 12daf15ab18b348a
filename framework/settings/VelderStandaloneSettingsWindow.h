#pragma once

#include "framework/popups/VelderPopupWindow.h"
#include "framework/settings/VelderDeviceSelector.h"
#include "framework/settings/VelderStandaloneLookAndFeel.h"

namespace juce
{
class StandalonePluginHolder;
}

/** The stand-alone application's audio and MIDI settings popup: a mute toggle for the
    audio input above a device selector that is built afresh at every opening, so it
    always starts from the device manager's current state. */
class VelderStandaloneSettingsWindow : public VelderPopupWindow
{
public:
    VelderStandaloneSettingsWindow();
    ~VelderStandaloneSettingsWindow() override;

    void placeComponents() override;

    /** The stand-alone application's plug-in holder, handed in by the application's window
        when it builds the editor; it outlives the editor. Null (the default, and in every
        plug-in format) leaves the window without devices to open on. */
    void setStandaloneHolder (juce::StandalonePluginHolder*);

    /** The SETTINGS button's action: opens the window on the stand-alone holder's devices.
        Does nothing when no holder was handed in. */
    void openForStandaloneApp();

    /** Opens the window on a stand-alone holder's devices, its channel limits and its
        mute-input value. */
    void openForHolder (juce::StandalonePluginHolder&);

    /** Opens the window: a fresh selector on the device manager, the mute toggle tied to
        the given value, then the popup's opening steps. */
    void open (juce::AudioDeviceManager&, int maxInputChannels, int maxOutputChannels, juce::Value& muteInput);

    struct ChannelLimits
    {
        int maxInputs = 0;
        int maxOutputs = 0;
    };

    /** The holder's first channel configuration, replaced by the processor's main bus
        default layouts where those buses exist. */
    static ChannelLimits findChannelLimits (juce::StandalonePluginHolder&);

    VelderStandaloneLookAndFeel lookAndFeel;
    std::unique_ptr<VelderDeviceSelector> deviceSelector;
    juce::Label muteLabel { "muteLabel", "Mute:" };
    juce::ToggleButton muteButton { "MUTE" };

private:
    juce::StandalonePluginHolder* standaloneHolder = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderStandaloneSettingsWindow)
};
