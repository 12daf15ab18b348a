#pragma once

#include "framework/widgets/FloatPrecisionComponent.h"
#include "framework/widgets/FontCompat.h"
#include "framework/widgets/VelderFonts.h"
#include "framework/settings/AudioDeviceSettingsPanel.h"
#include "framework/settings/VelderTickListBox.h"

#include <juce_audio_devices/juce_audio_devices.h>

/** Audio and MIDI device settings for the stand-alone application: the device type, the
    settings panel of the current type, the active MIDI inputs and the MIDI output. The
    controls act on the device manager as JUCE's own device selector does; the rows are
    laid out from the six values that the settings window sets. */
class VelderDeviceSelector : public FloatPrecisionComponent
    , public juce::ChangeListener
    , public juce::Timer
{
public:
    VelderDeviceSelector (juce::AudioDeviceManager&,
                          int minInputChannels, int maxInputChannels,
                          int minOutputChannels, int maxOutputChannels,
                          bool showMidiInputs, bool showMidiOutput,
                          bool stereoPairs, bool hideAdvancedWithButton);
    ~VelderDeviceSelector() override;

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    /** Brings every control in line with the device manager. */
    void updateAllControls();

    /** The active MIDI inputs, with a tick box per device. */
    class MidiInputSelectorComponentListBox : public VelderTickListBox
    {
    public:
        MidiInputSelectorComponentListBox (juce::AudioDeviceManager&, const juce::String& noItems);

        void setDevices (const juce::Array<juce::MidiDeviceInfo>&);

        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
        juce::String getNameForRow (int row) override;

    private:
        void flipEnablement (int row) override;

        juce::AudioDeviceManager& deviceManager;
        juce::Array<juce::MidiDeviceInfo> items;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiInputSelectorComponentListBox)
    };

    juce::AudioDeviceManager& deviceManager;

    // Row geometry in pixels, set by the settings window before it places the selector.
    float rowHeight = 24.0f, textHeight = 14.0f, labelWidth = 100.0f, rowGap = 6.0f;
    float controlX = 100.0f, labelX = 0.0f;

    /** The font of every row label, its own and its panel's, set by resized(): the text
        height, lowered with the panel's rows where those shrink, and so that the longest
        row text fits the label width. */
    juce::Font rowLabelFont = FontCompat::ofHeight (14.0f);

    /** JUCE's row height for the same selector; the layout above does not use it. */
    int itemHeight = 24;

    /** Where the MIDI lists come from: the system's devices, unless a test supplies its
        own. Read on every refresh. */
    std::function<juce::Array<juce::MidiDeviceInfo>()> listMidiInputs { &juce::MidiInput::getAvailableDevices };
    std::function<juce::Array<juce::MidiDeviceInfo>()> listMidiOutputs { &juce::MidiOutput::getAvailableDevices };

    // Public so that tests can reach the controls; each is null when left out.
    std::unique_ptr<juce::ComboBox> deviceTypeDropDown;
    std::unique_ptr<juce::Label> deviceTypeDropDownLabel;
    std::unique_ptr<AudioDeviceSettingsPanel> audioDeviceSettingsComp;
    juce::String audioDeviceSettingsCompType;
    std::unique_ptr<juce::ComboBox> midiOutputSelector;
    std::unique_ptr<MidiInputSelectorComponentListBox> midiInputsList;
    std::unique_ptr<juce::Label> midiInputsLabel, midiOutputLabel;

private:
    void updateDeviceType();
    void updateMidiOutput();

    juce::SharedResourcePointer<VelderFonts> fonts;
    const int minOutputChannels, maxOutputChannels, minInputChannels, maxInputChannels;
    const bool stereoPairs, hideAdvancedWithButton;
    juce::Array<juce::MidiDeviceInfo> currentMidiOutputs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderDeviceSelector)
};
