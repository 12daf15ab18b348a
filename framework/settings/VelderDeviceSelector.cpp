/*
 * Holds the audio settings of one device manager: a device-type drop-down when there is more than
 * one type, an AudioDeviceSettingsPanel for the current type, and optional MIDI input and output
 * controls. updateAllControls runs from the constructor, on every manager change and once a
 * second, and ends in resized. resized puts the type row at the top, the MIDI output row at the
 * bottom and the three-row MIDI input list above it, and gives the panel the height between them.
 * The row metrics (rowHeight, rowGap, textHeight, labelX, labelWidth, controlX) come from members
 * and set every row.
 */
#include "framework/settings/VelderDeviceSelector.h"
#include "framework/settings/RowLabel.h"

#include "framework/widgets/FontCompat.h"

namespace
{
// The text of the MIDI output item with id -1, which clears the default output.
juce::String getNoDeviceString()
{
    return "<< " + TRANS ("none") + " >>";
}
} // namespace

VelderDeviceSelector::VelderDeviceSelector (juce::AudioDeviceManager& dm,
                                            int minInputChannelsToUse, int maxInputChannelsToUse,
                                            int minOutputChannelsToUse, int maxOutputChannelsToUse,
                                            bool showMidiInputs, bool showMidiOutput,
                                            bool stereoPairsToUse, bool hideAdvancedWithButtonToUse)
    : deviceManager (dm),
      minOutputChannels (minOutputChannelsToUse),
      maxOutputChannels (maxOutputChannelsToUse),
      minInputChannels (minInputChannelsToUse),
      maxInputChannels (maxInputChannelsToUse),
      stereoPairs (stereoPairsToUse),
      hideAdvancedWithButton (hideAdvancedWithButtonToUse)
{
    jassert (minOutputChannels >= 0 && minOutputChannels <= maxOutputChannels);
    jassert (minInputChannels >= 0 && minInputChannels <= maxInputChannels);

    const auto& types = deviceManager.getAvailableDeviceTypes();

    if (types.size() > 1)
    {
        deviceTypeDropDown = std::make_unique<juce::ComboBox>();

        // Item ids are index + 1 because a ComboBox id of 0 means nothing is selected;
        // updateDeviceType and updateAllControls subtract the 1 again.
        for (int i = 0; i < types.size(); ++i)
            deviceTypeDropDown->addItem (types.getUnchecked (i)->getTypeName(), i + 1);

        addAndMakeVisible (deviceTypeDropDown.get());
        deviceTypeDropDown->onChange = [this] { updateDeviceType(); };

        deviceTypeDropDownLabel = RowLabel::make (*this, {}, TRANS ("Audio device type:"));
    }

    if (showMidiInputs)
    {
        midiInputsList = std::make_unique<MidiInputSelectorComponentListBox> (
            deviceManager, "(" + TRANS ("No MIDI inputs available") + ")");
        addAndMakeVisible (midiInputsList.get());

        midiInputsLabel = RowLabel::make (*this, {}, TRANS ("Active MIDI inputs:"));
    }

    if (showMidiOutput)
    {
        midiOutputSelector = std::make_unique<juce::ComboBox>();
        addAndMakeVisible (midiOutputSelector.get());
        midiOutputSelector->onChange = [this] { updateMidiOutput(); };

        midiOutputLabel = RowLabel::make (*this, "lm", TRANS ("MIDI Output:"));
    }

    // The listener is registered before the first update, so a change made by that update also
    // comes back through changeListenerCallback.
    deviceManager.addChangeListener (this);
    updateAllControls();
    startTimer (1000);
}

VelderDeviceSelector::~VelderDeviceSelector()
{
    deviceManager.removeChangeListener (this);
}

void VelderDeviceSelector::resized()
{
    const auto x = localFloatBounds.getX();
    const auto y = localFloatBounds.getY();
    const auto w = localFloatBounds.getWidth();
    const auto h = localFloatBounds.getHeight();
    // The controls take 51.5% of the width; for w = 400, c = 206.
    const auto c = 0.515f * w;
    const auto topSpace = deviceTypeDropDown != nullptr ? rowHeight + rowGap : 0.0f;
    const auto bottomSpace = (midiOutputSelector != nullptr ? rowHeight + rowGap : 0.0f) + (midiInputsList != nullptr ? 3.0f * rowHeight + rowGap : 0.0f);
    // For example, rowHeight 24, rowGap 6, h 500 and all three optional sections: topSpace 30,
    // bottomSpace 30 + 78 = 108, panelHeight 500 - 30 - 108 - 6 = 356.
    const auto panelHeight = h - topSpace - bottomSpace - rowGap;
    // The scale is below 1 only when the panel is shorter than eleven rows: a panelHeight of 356
    // gives min(24, 32.4) = 24, so the scale is 1; a panelHeight of 220 gives 20, so the scale is
    // 20/24 ≈ 0.83.
    const auto panelScale = audioDeviceSettingsComp != nullptr && rowHeight > 0.0f
        ? AudioDeviceSettingsPanel::rowHeightFor (panelHeight, rowHeight) / rowHeight
        : 1.0f;
    // One font serves the selector's own labels and the panel's, so every row label has the same
    // size and narrowing.
    rowLabelFont = RowLabel::fontForRows (fonts->regular.withHeight (panelScale * textHeight), labelWidth);

    // A control fills the whole row at controlX. A label is textHeight tall and is centred
    // vertically in the row; the int casts truncate.
    auto placeRow = [&] (juce::Component* control, juce::Label* label, float top) {
        if (control != nullptr)
            control->setBounds ((int) controlX, (int) top, (int) c, (int) rowHeight);

        if (label != nullptr)
        {
            label->setBounds ((int) labelX, (int) (top + 0.5f * (rowHeight - textHeight)),
                              (int) labelWidth, (int) textHeight);
            label->setFont (rowLabelFont);
        }
    };

    if (deviceTypeDropDown != nullptr)
        placeRow (deviceTypeDropDown.get(), deviceTypeDropDownLabel.get(), y);

    // The bottom row ends one gap above the bottom edge.
    const auto bottomRowTop = y + h - rowGap - rowHeight;

    if (midiOutputSelector != nullptr)
        placeRow (midiOutputSelector.get(), midiOutputLabel.get(), bottomRowTop);

    if (midiInputsList != nullptr)
    {
        const auto top = bottomRowTop - rowGap - 3.0f * rowHeight;

        // jmax keeps the row height at least 1, because a rowHeight below 1 would truncate to 0.
        midiInputsList->setRowHeight (juce::jmax (1, (int) rowHeight));
        midiInputsList->chamferSize = 0.5f * rowHeight;
        midiInputsList->setBoundsFloat (controlX, top, c, 3.0f * rowHeight);
        // The outline scales with the list's width: c = 206 gives 4.
        midiInputsList->setOutlineThickness ((int) (0.021f * c));
        // A null control places only the label, at the list's top row.
        placeRow (nullptr, midiInputsLabel.get(), top);
    }

    if (audioDeviceSettingsComp != nullptr)
        audioDeviceSettingsComp->setBoundsFloat (x, y + topSpace, w, panelHeight);
}

void VelderDeviceSelector::updateDeviceType()
{
    // An id of 0 gives index -1, for which the OwnedArray returns null, so nothing happens while
    // no item is selected.
    if (auto* type = deviceManager.getAvailableDeviceTypes()[deviceTypeDropDown->getSelectedId() - 1])
    {
        // The old panel is dropped before the switch because it holds a reference to the type
        // being left. With the panel gone, the updateAllControls below builds a new one.
        audioDeviceSettingsComp.reset();
        deviceManager.setCurrentAudioDeviceType (type->getTypeName(), true);
        updateAllControls(); // needed in case the type hasn't actually changed

        // The closed menu can stay on screen in the gaps between the rows, where no new
        // control paints over it: JUCE's X11 peer does not always repaint what the menu's
        // window uncovers.
        repaint();
    }
}

void VelderDeviceSelector::updateMidiOutput()
{
    const auto selectedId = midiOutputSelector->getSelectedId();

    if (selectedId == -1)
        deviceManager.setDefaultMidiOutputDevice ({});
    else
        deviceManager.setDefaultMidiOutputDevice (currentMidiOutputs[selectedId - 1].identifier);
}

void VelderDeviceSelector::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Any manager change runs the full update; the panel is rebuilt only if the type changed.
    updateAllControls();
}

void VelderDeviceSelector::timerCallback()
{
    // Devices come and go without the manager noticing; look again every second.
    updateAllControls();
}

void VelderDeviceSelector::updateAllControls()
{
    // Where no device of any type could be opened the manager may have no current type;
    // the first one gives the user a panel to choose a device in, and the reason for the silence.
    if (deviceManager.getCurrentAudioDeviceType().isEmpty())
        if (auto* first = deviceManager.getAvailableDeviceTypes()[0])
            deviceManager.setCurrentAudioDeviceType (first->getTypeName(), true);

    if (deviceTypeDropDown != nullptr)
        deviceTypeDropDown->setText (deviceManager.getCurrentAudioDeviceType(), juce::dontSendNotification);

    // The panel is rebuilt only when it is missing or was made for another type, so the
    // once-a-second calls leave an existing panel in place.
    if (audioDeviceSettingsComp == nullptr || audioDeviceSettingsCompType != deviceManager.getCurrentAudioDeviceType())
    {
        audioDeviceSettingsCompType = deviceManager.getCurrentAudioDeviceType();
        audioDeviceSettingsComp.reset();

        // With a drop-down, the index comes from the item that setText selected above. An empty or
        // unmatched type name leaves id 0, giving index -1, null and no panel. Without a
        // drop-down, the only type is at 0.
        const auto typeIndex = deviceTypeDropDown == nullptr ? 0 : deviceTypeDropDown->getSelectedId() - 1;

        if (auto* type = deviceManager.getAvailableDeviceTypes()[typeIndex])
        {
            AudioDeviceSetupDetails details;
            details.manager = &deviceManager;
            details.minNumInputChannels = minInputChannels;
            details.maxNumInputChannels = maxInputChannels;
            details.minNumOutputChannels = minOutputChannels;
            details.maxNumOutputChannels = maxOutputChannels;
            details.useStereoPairs = stereoPairs;

            audioDeviceSettingsComp = std::make_unique<AudioDeviceSettingsPanel> (*type, details, hideAdvancedWithButton);
            addAndMakeVisible (audioDeviceSettingsComp.get());
            // A new panel starts empty; this fills its controls from the manager.
            audioDeviceSettingsComp->updateAllControls();
        }
    }

    if (midiInputsList != nullptr)
    {
        // The inputs are listed afresh on every call, so the timer picks up devices that appear or
        // go away.
        midiInputsList->setDevices (listMidiInputs());
        midiInputsList->updateContent();
        midiInputsList->repaint();
    }

    if (midiOutputSelector != nullptr)
    {
        midiOutputSelector->clear();

        // Kept so that updateMidiOutput can turn a selected id back into an identifier: an
        // output's id is its index here plus 1.
        currentMidiOutputs = listMidiOutputs();

        midiOutputSelector->addItem (getNoDeviceString(), -1);
        midiOutputSelector->addSeparator();

        const auto defaultOutputIdentifier = deviceManager.getDefaultMidiOutputIdentifier();
        int i = 0;

        for (const auto& out : currentMidiOutputs)
        {
            midiOutputSelector->addItem (out.name, i + 1);

            // An empty default identifier matches no device, so in that case no item is selected.
            if (defaultOutputIdentifier.isNotEmpty() && out.identifier == defaultOutputIdentifier)
                midiOutputSelector->setSelectedId (i + 1);

            ++i;
        }
    }

    // The rows, the panel and the label font are laid out again after any control was added or
    // removed.
    resized();
}

//==============================================================================
VelderDeviceSelector::MidiInputSelectorComponentListBox::MidiInputSelectorComponentListBox (juce::AudioDeviceManager& dm,
                                                                                            const juce::String& noItems)
    : VelderTickListBox (noItems), deviceManager (dm)
{
    // The list is its own model and reads rows from items, which setDevices replaces; the caller
    // then calls updateContent.
    setModel (this);
}

void VelderDeviceSelector::MidiInputSelectorComponentListBox::setDevices (const juce::Array<juce::MidiDeviceInfo>& devices)
{
    items = devices;
}

int VelderDeviceSelector::MidiInputSelectorComponentListBox::getNumRows()
{
    return items.size();
}

void VelderDeviceSelector::MidiInputSelectorComponentListBox::paintListBoxItem (int row, juce::Graphics& g,
                                                                                int width, int height, bool rowIsSelected)
{
    // Rows outside the device list draw nothing.
    if (! juce::isPositiveAndBelow (row, items.size()))
        return;

    if (rowIsSelected)
        g.fillAll (findColour (juce::TextEditor::highlightColourId).withMultipliedAlpha (0.3f));

    const auto enabled = deviceManager.isMidiInputDeviceEnabled (items[row].identifier);
    // The tick box is one row height square; the name starts 5 px to the right of it, and a
    // disabled device's name is dimmed to 60% alpha.
    const auto tickX = getRowHeight();

    drawTickBox (g, (float) height, enabled);

    g.setColour (findColour (juce::ListBox::textColourId).withMultipliedAlpha (enabled ? 1.0f : 0.6f));
    g.setFont (FontCompat::ofHeight (0.5f * (float) height));
    // The name drawn is the one getNameForRow returns, with the font at half the row height.
    g.drawText (lastWordOf (items[row].name), tickX + 5, 0, width - tickX - 5, height,
                juce::Justification::centredLeft, false);
}

juce::String VelderDeviceSelector::MidiInputSelectorComponentListBox::getNameForRow (int row)
{
    return lastWordOf (items[row].name);
}

void VelderDeviceSelector::MidiInputSelectorComponentListBox::flipEnablement (int row)
{
    if (juce::isPositiveAndBelow (row, items.size()))
    {
        const auto identifier = items[row].identifier;
        // Each call flips the manager's state for that device; a row out of range is ignored.
        deviceManager.setMidiInputDeviceEnabled (identifier, ! deviceManager.isMidiInputDeviceEnabled (identifier));
    }
}
