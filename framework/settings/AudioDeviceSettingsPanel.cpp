/*
 * Shows and edits one audio device type's setup in a device manager. The controls are the input
 * and output device drop-downs, an input level meter, a test-tone button, channel tick lists, and
 * the sample-rate and buffer-size drop-downs, or an advice message when no device is open. The
 * panel listens to the manager, and each broadcast runs updateAllControls, which creates or
 * destroys controls to match the current device and then lays them out. Edits from the controls go
 * through updateConfig or the list's flipEnablement, which write the new setup back to the
 * manager; the manager's broadcast then refreshes the panel. The layout borrows row heights, label
 * positions and fonts from the enclosing VelderDeviceSelector.
 */
#include "framework/settings/AudioDeviceSettingsPanel.h"

#include "framework/settings/NoAudioDeviceText.h"
#include "framework/settings/RowLabel.h"
#include "framework/settings/SimpleDeviceManagerInputLevelMeter.h"
#include "framework/settings/VelderDeviceSelector.h"

namespace
{
juce::String getNoDeviceString()
{
    // Passed through TRANS, so the "none" entry follows the translation in use.
    return "<< " + TRANS ("none") + " >>";
}

void setIntBounds (juce::Component* c, float x, float y, float w, float h)
{
    // Skips a control that does not exist at the moment, and truncates the float bounds to whole
    // pixels.
    if (c != nullptr)
        c->setBounds ((int) x, (int) y, (int) w, (int) h);
}

// Lists are row-based; their rows, chamfer and (undrawn) outline follow the row height.
void placeList (VelderListBox* list, float x, float y, float w, float rowHeight)
{
    if (list == nullptr)
        return;

    // The row height is kept at 1 pixel or more.
    list->setRowHeight (juce::jmax (1, (int) rowHeight));
    list->chamferSize = 0.5f * rowHeight;
    // A list shows three rows at once, which is why the layout below reserves three rows for each
    // list.
    list->setBoundsFloat (x, y, w, 3.0f * rowHeight);
    // The outline thickness is 2.1% of the list's width, whatever the row height.
    list->setOutlineThickness ((int) (0.021f * w));
}
} // namespace

AudioDeviceSettingsPanel::AudioDeviceSettingsPanel (juce::AudioIODeviceType& t, AudioDeviceSetupDetails& setupDetails,
                                                    bool hideAdvancedWithButton)
    : type (t), setup (setupDetails)
{
    // Without this button, the sample-rate and buffer-size rows are always visible.
    if (hideAdvancedWithButton)
    {
        showAdvancedSettingsButton = std::make_unique<juce::TextButton> (TRANS ("Show advanced settings..."));
        addAndMakeVisible (showAdvancedSettingsButton.get());
        showAdvancedSettingsButton->setClickingTogglesState (true);
        // setClickingTogglesState has already flipped the state when onClick runs, so
        // toggleAdvancedSettings reads the new state.
        showAdvancedSettingsButton->onClick = [this] { toggleAdvancedSettings(); };
    }

    // The device names are scanned before any drop-down lists them.
    type.scanForDevices();

    // The constructor does not fill the controls itself: they come from updateAllControls, which
    // each manager broadcast runs. The listener is removed again in the destructor.
    setup.manager->addChangeListener (this);
}

AudioDeviceSettingsPanel::~AudioDeviceSettingsPanel()
{
    setup.manager->removeChangeListener (this);
}

void AudioDeviceSettingsPanel::resized()
{
    // Outside a VelderDeviceSelector there are no shared measures, so nothing is laid out.
    auto* selector = findParentComponentOfClass<VelderDeviceSelector>();

    if (selector == nullptr)
        return;

    const auto x = localFloatBounds.getX();
    const auto y = localFloatBounds.getY();
    const auto w = localFloatBounds.getWidth();
    const auto h = localFloatBounds.getHeight();

    // Ten rows with five gaps between them; where the panel is too short for them (the
    // device-type row above takes its share when JACK is offered), rows and texts shrink
    // together instead of overlapping, keeping gaps of a fifth of a row.
    const auto rowH = rowHeightInUse = rowHeightFor (h, selector->rowHeight);
    // The text shrinks in proportion with the row. For example, a selector row of 40 with text of
    // 20 becomes text of 15 when rowH is 30.
    const auto textH = textHeightInUse = selector->textHeight * rowH / selector->rowHeight;
    const auto controlX = selector->controlX;
    const auto labelX = selector->labelX;
    const auto labelW = selector->labelWidth;

    // Every control in the middle column takes 51.5% of the panel's width.
    const auto c = 0.515f * w;
    // The height left over after ten rows is shared by five gaps. For example, h = 500 and rowH =
    // 40 give a gap of 20.
    const auto gap = (h - 10.0f * rowH) / 5.0f;

    const auto font = fonts->regular.withHeight (textH);

    // Labels hang from the middle of their row, in the selector's one font for row labels.
    auto placeLabel = [&] (juce::Label* label, float top) {
        if (label != nullptr)
        {
            setIntBounds (label, labelX, top + 0.5f * rowH, labelW, textH);
            label->setFont (selector->rowLabelFont);
        }
    };

    // Rows 0 and 1 hold the devices, rows 2 to 4 the input list, rows 5 to 7 the output list, and
    // rows 8 and 9 the sample rate and buffer size. Gaps follow rows 0, 1, 4, 7 and 8, so with the
    // example above row 9 starts at y + 460 and ends at y + 500.
    const auto row0 = y;
    const auto row1 = y + rowH + gap;
    const auto row2 = y + 2.0f * rowH + 2.0f * gap;
    const auto row5 = y + 5.0f * rowH + 3.0f * gap;
    const auto row8 = y + 8.0f * rowH + 4.0f * gap;
    const auto row9 = y + 9.0f * rowH + 5.0f * gap;

    setIntBounds (inputDeviceDropDown.get(), controlX, row0, c, rowH);
    placeLabel (inputDeviceLabel.get(), row0);

    // The meter sits right of the input drop-down at 78% of the width. It is 95% of a row tall,
    // centred in the row, and its width is capped at 4.5 times that height.
    if (inputLevelMeter != nullptr)
        inputLevelMeter->setBoundsFloat (0.78f * w + x, row0 + 0.025f * rowH,
                                         juce::jmin (0.18f * w - x, 4.5f * 0.95f * rowH), 0.95f * rowH);

    setIntBounds (outputDeviceDropDown.get(), controlX, row1, c, rowH);
    placeLabel (outputDeviceLabel.get(), row1);
    // The test button shares the meter's column, one row lower, and its width is capped at 3.8
    // rows.
    setIntBounds (testButton.get(), 0.78f * w + x, row1, juce::jmin (0.18f * w - x, 3.8f * rowH), rowH);

    placeList (inputChanList.get(), controlX, row2, c, rowH);
    placeLabel (inputChanLabel.get(), row2);

    placeList (outputChanList.get(), controlX, row5, c, rowH);
    placeLabel (outputChanLabel.get(), row5);

    if (noDeviceMessage != nullptr)
    {
        // Below the output row's label, which hangs into the row under it, down to the last row.
        const auto top = row2 + 0.5f * rowH;
        // The message spans from the label column to the right edge of the controls, down to the
        // bottom of row 9.
        setIntBounds (noDeviceMessage.get(), labelX, top, controlX + c - labelX, row9 + rowH - top);
        noDeviceMessage->setFont (font);
    }

    // Without the toggle button the advanced rows always show. With it, they show only while it is
    // toggled on.
    const auto advancedSettingsVisible = showAdvancedSettingsButton == nullptr || showAdvancedSettingsButton->getToggleState();

    // Hidden controls still receive bounds below, so showing them needs only another resize.
    for (auto* advanced : { (juce::Component*) sampleRateDropDown.get(), (juce::Component*) sampleRateLabel.get(),
                            (juce::Component*) bufferSizeDropDown.get(), (juce::Component*) bufferSizeLabel.get() })
        if (advanced != nullptr)
            advanced->setVisible (advancedSettingsVisible);

    setIntBounds (sampleRateDropDown.get(), controlX, row8, c, rowH);
    placeLabel (sampleRateLabel.get(), row8);

    setIntBounds (bufferSizeDropDown.get(), controlX, row9, c, rowH);
    placeLabel (bufferSizeLabel.get(), row9);
}

void AudioDeviceSettingsPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateAllControls();
}

void AudioDeviceSettingsPanel::updateConfig (bool updateOutputDevice, bool updateInputDevice,
                                             bool updateSampleRate, bool updateBufferSize)
{
    // Starts from the manager's current setup and changes only the part the edited control covers.
    auto config = setup.manager->getAudioDeviceSetup();
    juce::String error;

    if (updateOutputDevice || updateInputDevice)
    {
        // The "none" entry has a negative id, and an empty name asks for no device on that side.
        if (outputDeviceDropDown != nullptr)
            config.outputDeviceName = outputDeviceDropDown->getSelectedId() < 0 ? juce::String()
                                                                                : outputDeviceDropDown->getText();

        if (inputDeviceDropDown != nullptr)
            config.inputDeviceName = inputDeviceDropDown->getSelectedId() < 0 ? juce::String()
                                                                              : inputDeviceDropDown->getText();

        // A type without separate inputs and outputs opens one device, so the output choice is
        // used for both sides.
        if (! type.hasSeparateInputsAndOutputs())
            config.inputDeviceName = config.outputDeviceName;

        // The side whose device changed goes back to its default channels.
        if (updateInputDevice)
            config.useDefaultInputChannels = true;
        else
            config.useDefaultOutputChannels = true;

        error = setup.manager->setAudioDeviceSetup (config, true);

        // Reselects the devices the manager actually has open, which can differ from the request
        // when opening fails.
        showCorrectDeviceName (inputDeviceDropDown.get(), true);
        showCorrectDeviceName (outputDeviceDropDown.get(), false);

        updateControlPanelButton();
        resized();
    }
    else if (updateSampleRate)
    {
        // The item ids are rounded rates in Hz. An id of 0 means the box shows text that matches
        // no item, such as the current rate set by setText, so nothing is applied.
        if (sampleRateDropDown->getSelectedId() > 0)
        {
            config.sampleRate = sampleRateDropDown->getSelectedId();
            error = setup.manager->setAudioDeviceSetup (config, true);
        }
    }
    else if (updateBufferSize)
    {
        // The item ids are buffer sizes in samples, and 0 again means no item is selected.
        if (bufferSizeDropDown->getSelectedId() > 0)
        {
            config.bufferSize = bufferSizeDropDown->getSelectedId();
            error = setup.manager->setAudioDeviceSetup (config, true);
        }
    }

    // Any error returned by the manager is reported in an asynchronous warning box, and the
    // controls keep whatever the manager holds.
    if (error.isNotEmpty())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                TRANS ("Error when trying to open audio device!"),
                                                error);
}

bool AudioDeviceSettingsPanel::showDeviceControlPanel()
{
    if (auto* device = setup.manager->getCurrentAudioDevice())
    {
        // A temporary opaque desktop component holds modal state while the device's own panel
        // runs, and it is destroyed when this method returns.
        juce::Component modalWindow;
        modalWindow.setOpaque (true);
        modalWindow.addToDesktop (0);
        modalWindow.enterModalState();

        // The result is true when the user may have changed the device's settings in its panel.
        return device->showControlPanel();
    }

    return false;
}

void AudioDeviceSettingsPanel::showDeviceUIPanel()
{
    if (showDeviceControlPanel())
    {
        // Reopens the device so that changes made in its panel take effect, then brings the
        // plug-in's window back to the front.
        setup.manager->closeAudioDevice();
        setup.manager->restartLastAudioDevice();
        getTopLevelComponent()->toFront (true);
    }
}

void AudioDeviceSettingsPanel::toggleAdvancedSettings()
{
    // The label follows the state the click has just set.
    showAdvancedSettingsButton->setButtonText ((showAdvancedSettingsButton->getToggleState() ? "Hide " : "Show ") + juce::String ("advanced settings..."));
    resized();
}

void AudioDeviceSettingsPanel::resetDevice()
{
    setup.manager->closeAudioDevice();
    setup.manager->restartLastAudioDevice();
}

void AudioDeviceSettingsPanel::updateChannelList (std::unique_ptr<ChannelSelectorListBox>& list,
                                                  std::unique_ptr<juce::Label>& label,
                                                  ChannelSelectorListBox::BoxType boxType,
                                                  bool shown)
{
    // A hidden list takes its label with it. Both are recreated on the next call that shows them.
    if (! shown)
    {
        label.reset();
        list.reset();
        return;
    }

    if (list == nullptr)
    {
        // Each list is created once and then only refreshed, so its scroll position survives
        // updates.
        const auto isOutput = boxType == ChannelSelectorListBox::audioOutputType;
        list = std::make_unique<ChannelSelectorListBox> (setup, boxType,
                                                         isOutput ? TRANS ("(no audio output channels found)")
                                                                  : TRANS ("(no audio input channels found)"));
        addAndMakeVisible (list.get());
        label = RowLabel::make (*this, {}, isOutput ? TRANS ("Output channels:") : TRANS ("Input channels:"));
    }

    // Rereads the channel names of the current device.
    list->refresh();
}

void AudioDeviceSettingsPanel::updateAllControls()
{
    updateOutputsComboBox();
    updateInputsComboBox();

    updateControlPanelButton();
    updateResetButton();

    if (auto* currentDevice = setup.manager->getCurrentAudioDevice())
    {
        // A list is offered only when there is a choice to make. For example, a device with 2
        // outputs and a minimum of 2 required shows no output list.
        noDeviceMessage.reset();
        updateChannelList (outputChanList, outputChanLabel, ChannelSelectorListBox::audioOutputType,
                           setup.maxNumOutputChannels > 0 && setup.minNumOutputChannels < currentDevice->getOutputChannelNames().size());
        updateChannelList (inputChanList, inputChanLabel, ChannelSelectorListBox::audioInputType,
                           setup.maxNumInputChannels > 0 && setup.minNumInputChannels < currentDevice->getInputChannelNames().size());

        updateSampleRateComboBox (currentDevice);
        updateBufferSizeComboBox (currentDevice);
    }
    else
    {
        // With no open device, every device-specific control is destroyed and both drop-downs are
        // set to "none".
        inputChanLabel.reset();
        outputChanLabel.reset();
        sampleRateLabel.reset();
        bufferSizeLabel.reset();

        inputChanList.reset();
        outputChanList.reset();
        sampleRateDropDown.reset();
        bufferSizeDropDown.reset();

        if (outputDeviceDropDown != nullptr)
            outputDeviceDropDown->setSelectedId (-1, juce::dontSendNotification);

        if (inputDeviceDropDown != nullptr)
            inputDeviceDropDown->setSelectedId (-1, juce::dontSendNotification);

        if (noDeviceMessage == nullptr)
        {
            noDeviceMessage = std::make_unique<juce::Label> ("noDeviceMessage");
            noDeviceMessage->setJustificationType (juce::Justification::topLeft);
            noDeviceMessage->setMinimumHorizontalScale (1.0f);
            noDeviceMessage->setInterceptsMouseClicks (false, false);
            addAndMakeVisible (noDeviceMessage.get());
        }
        // The advice depends on whether the manager offers more than one device type.
        noDeviceMessage->setText (NoAudioDeviceText::advice (setup.manager->getAvailableDeviceTypes().size() > 1),
                                  juce::dontSendNotification);
    }

    // Reapplies the look-and-feel to the panel and its children, including any created just above.
    sendLookAndFeelChange();
    resized();
}

void AudioDeviceSettingsPanel::showCorrectDeviceName (juce::ComboBox* box, bool isInput)
{
    if (box != nullptr)
    {
        auto* currentDevice = setup.manager->getCurrentAudioDevice();
        const auto index = type.getIndexOfDevice (currentDevice, isInput);

        // The item ids are the device index plus 1, because 0 cannot be a ComboBox id. An index of
        // -1 selects the "none" entry.
        box->setSelectedId (index < 0 ? index : index + 1, juce::dontSendNotification);

        // Test is enabled only while an output device is open.
        if (testButton != nullptr && ! isInput)
            testButton->setEnabled (index >= 0);
    }
}

void AudioDeviceSettingsPanel::addNamesToDeviceBox (juce::ComboBox& combo, bool isInputs)
{
    const juce::StringArray devices (type.getDeviceNames (isInputs));

    combo.clear (juce::dontSendNotification);

    for (int i = 0; i < devices.size(); ++i)
        combo.addItem (devices[i], i + 1);

    // The "none" entry has id -1 and stays selected until showCorrectDeviceName selects the open
    // device.
    combo.addItem (getNoDeviceString(), -1);
    combo.setSelectedId (-1, juce::dontSendNotification);
}

void AudioDeviceSettingsPanel::updateControlPanelButton()
{
    auto* currentDevice = setup.manager->getCurrentAudioDevice();
    // The button is rebuilt on every call, so it is dropped whenever the new device has no control
    // panel.
    showUIButton.reset();

    if (currentDevice != nullptr && currentDevice->hasControlPanel())
    {
        showUIButton = std::make_unique<juce::TextButton> (TRANS ("Control Panel"),
                                                           TRANS ("Opens the device's own control panel"));
        addAndMakeVisible (showUIButton.get());
        showUIButton->onClick = [this] { showDeviceUIPanel(); };
    }

    resized();
}

void AudioDeviceSettingsPanel::updateResetButton()
{
    if (auto* currentDevice = setup.manager->getCurrentAudioDevice())
    {
        if (currentDevice->hasControlPanel())
        {
            // The reset button is created only once and stays until a device without a control
            // panel, or no device, removes it.
            if (resetDeviceButton == nullptr)
            {
                resetDeviceButton = std::make_unique<juce::TextButton> (
                    TRANS ("Reset Device"),
                    TRANS ("Resets the audio interface - sometimes needed after changing a device's properties in its custom control panel"));
                addAndMakeVisible (resetDeviceButton.get());
                resetDeviceButton->onClick = [this] { resetDevice(); };
                resized();
            }

            return;
        }
    }

    resetDeviceButton.reset();
}

void AudioDeviceSettingsPanel::updateOutputsComboBox()
{
    // An output drop-down is needed when outputs are wanted, or when the type has one combined
    // device, which is then labelled "Device:".
    if (setup.maxNumOutputChannels > 0 || ! type.hasSeparateInputsAndOutputs())
    {
        if (outputDeviceDropDown == nullptr)
        {
            outputDeviceDropDown = std::make_unique<juce::ComboBox>();
            outputDeviceDropDown->onChange = [this] { updateConfig (true, false, false, false); };
            addAndMakeVisible (outputDeviceDropDown.get());

            outputDeviceLabel = RowLabel::make (*this, {}, type.hasSeparateInputsAndOutputs() ? TRANS ("Output:") : TRANS ("Device:"));

            // The test tone needs outputs, so a combined device without wanted outputs gets no
            // Test button.
            if (setup.maxNumOutputChannels > 0)
            {
                testButton = std::make_unique<juce::TextButton> (TRANS ("Test"), TRANS ("Plays a test tone"));
                addAndMakeVisible (testButton.get());
                testButton->onClick = [this] { setup.manager->playTestSound(); };
            }
        }

        addNamesToDeviceBox (*outputDeviceDropDown, false);
    }

    showCorrectDeviceName (outputDeviceDropDown.get(), false);
}

void AudioDeviceSettingsPanel::updateInputsComboBox()
{
    // An input drop-down and its meter exist only for types with separate input devices.
    if (setup.maxNumInputChannels > 0 && type.hasSeparateInputsAndOutputs())
    {
        if (inputDeviceDropDown == nullptr)
        {
            inputDeviceDropDown = std::make_unique<juce::ComboBox>();
            inputDeviceDropDown->onChange = [this] { updateConfig (false, true, false, false); };
            addAndMakeVisible (inputDeviceDropDown.get());

            inputDeviceLabel = RowLabel::make (*this, {}, TRANS ("Input:"));

            inputLevelMeter = std::make_unique<SimpleDeviceManagerInputLevelMeter> (*setup.manager);
            addAndMakeVisible (inputLevelMeter.get());
        }

        addNamesToDeviceBox (*inputDeviceDropDown, true);
    }

    showCorrectDeviceName (inputDeviceDropDown.get(), true);
}

void AudioDeviceSettingsPanel::updateSampleRateComboBox (juce::AudioIODevice* currentDevice)
{
    if (sampleRateDropDown == nullptr)
    {
        sampleRateDropDown = std::make_unique<juce::ComboBox>();
        addAndMakeVisible (sampleRateDropDown.get());
        sampleRateLabel = RowLabel::make (*this, {}, TRANS ("Sample rate:"));
    }
    else
    {
        sampleRateDropDown->clear();
        // The old handler is detached while the items are rebuilt, and a new one is attached at
        // the end.
        sampleRateDropDown->onChange = nullptr;
    }

    const auto getFrequencyString = [] (int rate) { return juce::String (rate) + " Hz"; };

    for (auto rate : currentDevice->getAvailableSampleRates())
    {
        // A rate of 44100.0 becomes an item with id 44100, which updateConfig reads back as the
        // rate.
        const auto intRate = juce::roundToInt (rate);
        sampleRateDropDown->addItem (getFrequencyString (intRate), intRate);
    }

    const auto intRate = juce::roundToInt (currentDevice->getCurrentSampleRate());
    // setText shows the current rate even when no item matches it, and the selected id is then 0.
    sampleRateDropDown->setText (getFrequencyString (intRate), juce::dontSendNotification);

    sampleRateDropDown->onChange = [this] { updateConfig (false, false, true, false); };
}

void AudioDeviceSettingsPanel::updateBufferSizeComboBox (juce::AudioIODevice* currentDevice)
{
    if (bufferSizeDropDown == nullptr)
    {
        bufferSizeDropDown = std::make_unique<juce::ComboBox>();
        addAndMakeVisible (bufferSizeDropDown.get());
        bufferSizeLabel = RowLabel::make (*this, {}, TRANS ("Audio buffer size:"));
    }
    else
    {
        bufferSizeDropDown->clear();
        bufferSizeDropDown->onChange = nullptr;
    }

    auto currentRate = currentDevice->getCurrentSampleRate();

    // A device reporting a rate of 0 would make every millisecond figure divide by zero, so 48000
    // is used instead.
    if (currentRate == 0)
        currentRate = 48000.0;

    // For example, 512 samples at 48000 Hz is labelled "512 samples (10.7 ms)", and the item's id
    // is 512.
    for (auto size : currentDevice->getAvailableBufferSizes())
        bufferSizeDropDown->addItem (juce::String (size) + " samples (" + juce::String (size * 1000.0 / currentRate, 1) + " ms)",
                                     size);

    bufferSizeDropDown->setSelectedId (currentDevice->getCurrentBufferSizeSamples(), juce::dontSendNotification);
    bufferSizeDropDown->onChange = [this] { updateConfig (false, false, false, true); };
}

//==============================================================================
AudioDeviceSettingsPanel::ChannelSelectorListBox::ChannelSelectorListBox (const AudioDeviceSetupDetails& setupDetails,
                                                                          BoxType boxType, const juce::String& noItemsText)
    : VelderTickListBox (noItemsText), setup (setupDetails), type (boxType)
{
    // The items are filled before the model is set, so the first row count the list asks for is
    // already right.
    refresh();
    setModel (this);
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::refresh()
{
    items.clear();

    if (auto* currentDevice = setup.manager->getCurrentAudioDevice())
    {
        items = type == audioInputType ? currentDevice->getInputChannelNames()
                                       : currentDevice->getOutputChannelNames();

        if (setup.useStereoPairs)
        {
            juce::StringArray pairs;

            // Pairs are formed two channels at a time. With an odd count the last channel stands
            // alone, and a pair such as "Out 1" and "Out 2" becomes "Out 1 + 2".
            for (int i = 0; i < items.size(); i += 2)
            {
                const auto& name = items[i];

                if (i + 1 >= items.size())
                    pairs.add (name.trim());
                else
                    pairs.add (getNameForChannelPair (name, items[i + 1]));
            }

            items = pairs;
        }
    }

    updateContent();
    repaint();
}

int AudioDeviceSettingsPanel::ChannelSelectorListBox::getNumRows()
{
    return items.size();
}

bool AudioDeviceSettingsPanel::ChannelSelectorListBox::isRowActive (int row) const
{
    const auto config = setup.manager->getAudioDeviceSetup();
    const auto& channels = type == audioInputType ? config.inputChannels : config.outputChannels;

    // A pair counts as active when either of its channels is on.
    if (setup.useStereoPairs)
        return channels[row * 2] || channels[row * 2 + 1];

    return channels[row];
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::paintListBoxItem (int row, juce::Graphics& g,
                                                                         int width, int height, bool)
{
    // The list can ask to paint rows beyond the items, and those stay blank.
    if (! juce::isPositiveAndBelow (row, items.size()))
        return;

    const auto w = (float) width;
    const auto h = (float) height;
    // The tick box takes a square as wide as the row is tall, and the text starts just after it.
    const auto tickX = (float) getRowHeight();

    drawTickBox (g, h, isRowActive (row));

    g.setColour (findColour (juce::ListBox::textColourId));
    g.setFont (fonts->regular.withHeight (0.5f * h));
    g.drawText (lastWordOf (items[row]),
                juce::Rectangle<float> (tickX + 0.225f * h, 0.25f * h, w - tickX - 0.975f * h, 0.5f * h),
                juce::Justification::centredLeft, true);
}

juce::String AudioDeviceSettingsPanel::ChannelSelectorListBox::getNameForRow (int row)
{
    return lastWordOf (items[row]);
}

juce::String AudioDeviceSettingsPanel::ChannelSelectorListBox::getNameForChannelPair (const juce::String& name1,
                                                                                      const juce::String& name2)
{
    juce::String commonBit;

    // Finds the longest case-insensitive prefix the two names share that is shorter than the first
    // name.
    for (int j = 0; j < name1.length(); ++j)
        if (name1.substring (0, j).equalsIgnoreCase (name2.substring (0, j)))
            commonBit = name1.substring (0, j);

    // Split only at a space, so that "input 11" + "input 12" does not become "input 11 + 2".
    while (commonBit.isNotEmpty() && ! juce::CharacterFunctions::isWhitespace (commonBit.getLastCharacter()))
        commonBit = commonBit.dropLastCharacters (1);

    // For example, "input 11" and "input 12" share "input 1", which is cut back to "input ", so
    // the result is "input 11 + 12".
    return name1.trim() + " + " + name2.substring (commonBit.length()).trim();
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::flipEnablement (int row)
{
    if (! juce::isPositiveAndBelow (row, items.size()))
        return;

    auto config = setup.manager->getAudioDeviceSetup();

    if (setup.useStereoPairs)
    {
        // Each pair folds into one bit: pair k is on when channel 2k or 2k+1 is on. Only the first
        // 256 channels are covered.
        juce::BigInteger bits;
        auto& original = type == audioInputType ? config.inputChannels : config.outputChannels;

        for (int i = 0; i < 256; i += 2)
            bits.setBit (i / 2, original[i] || original[i + 1]);

        if (type == audioInputType)
        {
            config.useDefaultInputChannels = false;
            // The channel limits are halved into pair limits. For example, a maximum of 4 channels
            // allows 2 pairs.
            flipBit (bits, row, setup.minNumInputChannels / 2, setup.maxNumInputChannels / 2);
        }
        else
        {
            config.useDefaultOutputChannels = false;
            flipBit (bits, row, setup.minNumOutputChannels / 2, setup.maxNumOutputChannels / 2);
        }

        // Unfolds the pairs again, turning both channels of each pair on or off together.
        for (int i = 0; i < 256; ++i)
            original.setBit (i, bits[i / 2]);
    }
    else if (type == audioInputType)
    {
        config.useDefaultInputChannels = false;
        flipBit (config.inputChannels, row, setup.minNumInputChannels, setup.maxNumInputChannels);
    }
    else
    {
        config.useDefaultOutputChannels = false;
        flipBit (config.outputChannels, row, setup.minNumOutputChannels, setup.maxNumOutputChannels);
    }

    // The manager's change broadcast then refreshes the panel and this list.
    setup.manager->setAudioDeviceSetup (config, true);
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::flipBit (juce::BigInteger& channels, int index,
                                                                int minNumber, int maxNumber)
{
    // The active channels are counted before any change is made.
    const auto numActive = channels.countNumberOfSetBits();

    if (channels[index])
    {
        // A channel is turned off only if more than the minimum would otherwise remain.
        if (numActive > minNumber)
            channels.setBit (index, false);
    }
    else
    {
        // At the maximum, turning one channel on drops another. If the new channel lies above the
        // first active one, that first one is dropped; otherwise the highest is. For example, with
        // a maximum of 2 and {0, 1} on, turning on 3 gives {1, 3}. With {2, 3} on, turning on 0
        // gives {0, 2}.
        if (numActive >= maxNumber)
        {
            const auto firstActiveChan = channels.findNextSetBit (0);
            channels.clearBit (index > firstActiveChan ? firstActiveChan : channels.getHighestBit());
        }

        channels.setBit (index, true);
    }
}
