#pragma once

#include "framework/widgets/FloatPrecisionComponent.h"
#include "framework/widgets/VelderFonts.h"
#include "framework/settings/VelderTickListBox.h"

#include <juce_audio_devices/juce_audio_devices.h>

/** What a settings panel may do with the device manager's channels. */
struct AudioDeviceSetupDetails
{
    juce::AudioDeviceManager* manager = nullptr;
    int minNumInputChannels = 0, maxNumInputChannels = 0;
    int minNumOutputChannels = 0, maxNumOutputChannels = 0;
    bool useStereoPairs = false;
};

/** The controls for one audio device type: input and output devices, their channels,
    sample rate and buffer size. They act on the device manager as JUCE's own device
    selector does; the layout follows the enclosing VelderDeviceSelector's row values. */
class AudioDeviceSettingsPanel : public FloatPrecisionComponent
    , public juce::ChangeListener
{
public:
    AudioDeviceSettingsPanel (juce::AudioIODeviceType&, AudioDeviceSetupDetails&, bool hideAdvancedWithButton);
    ~AudioDeviceSettingsPanel() override;

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Rebuilds every control from the device manager's current state. */
    void updateAllControls();

    /** A list of the current device's input or output channels with a tick box each. */
    class ChannelSelectorListBox : public VelderTickListBox
    {
    public:
        enum BoxType
        {
            audioInputType,
            audioOutputType
        };

        ChannelSelectorListBox (const AudioDeviceSetupDetails&, BoxType, const juce::String& noItemsText);

        void refresh();

        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
        juce::String getNameForRow (int row) override;

    private:
        static juce::String getNameForChannelPair (const juce::String& name1, const juce::String& name2);
        static void flipBit (juce::BigInteger& channels, int index, int minNumber, int maxNumber);
        bool isRowActive (int row) const;
        void flipEnablement (int row) override;

        const AudioDeviceSetupDetails setup;
        const BoxType type;
        juce::StringArray items;
        juce::SharedResourcePointer<VelderFonts> fonts;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelSelectorListBox)
    };

    /** The row and text heights of the last layout: the selector's, or less where the
        panel is too short for ten rows of them. */
    float rowHeightInUse = 0.0f, textHeightInUse = 0.0f;

    /** The row height a panel this high uses with the selector's row height. */
    static float rowHeightFor (float panelHeight, float selectorRowHeight) { return juce::jmin (selectorRowHeight, panelHeight / 11.0f); }

    // Public so that tests and the enclosing selector can reach the controls; each is
    // null while the device type or the channel limits leave it out.
    std::unique_ptr<juce::ComboBox> outputDeviceDropDown, inputDeviceDropDown, sampleRateDropDown, bufferSizeDropDown;
    std::unique_ptr<juce::Label> outputDeviceLabel, inputDeviceLabel, sampleRateLabel, bufferSizeLabel,
        inputChanLabel, outputChanLabel;
    std::unique_ptr<juce::TextButton> testButton;
    std::unique_ptr<FloatPrecisionComponent> inputLevelMeter;
    std::unique_ptr<juce::TextButton> showUIButton, showAdvancedSettingsButton, resetDeviceButton;
    std::unique_ptr<ChannelSelectorListBox> inputChanList, outputChanList;

    /** Why there is no sound and what to try, in the room the channel lists take while a
        device is open. */
    std::unique_ptr<juce::Label> noDeviceMessage;

private:
    void updateConfig (bool updateOutputDevice, bool updateInputDevice, bool updateSampleRate, bool updateBufferSize);
    bool showDeviceControlPanel();
    void showDeviceUIPanel();
    void toggleAdvancedSettings();
    void resetDevice();
    void showCorrectDeviceName (juce::ComboBox*, bool isInput);
    void addNamesToDeviceBox (juce::ComboBox&, bool isInputs);
    void updateControlPanelButton();
    void updateResetButton();
    void updateOutputsComboBox();
    void updateInputsComboBox();
    void updateChannelList (std::unique_ptr<ChannelSelectorListBox>&, std::unique_ptr<juce::Label>&,
                            ChannelSelectorListBox::BoxType, bool shown);
    void updateSampleRateComboBox (juce::AudioIODevice*);
    void updateBufferSizeComboBox (juce::AudioIODevice*);

    juce::AudioIODeviceType& type;
    const AudioDeviceSetupDetails setup;
    juce::SharedResourcePointer<VelderFonts> fonts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceSettingsPanel)
};
