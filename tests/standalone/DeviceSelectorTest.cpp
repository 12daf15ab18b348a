/*
 * Checks the stand-alone settings selector against an AudioDeviceManager that runs on fake device
 * types: which rows it builds for a given number of types and channel limits, what its labels,
 * drop-downs and lists show, and how its choices reach the manager and the manager's changes reach
 * it. The fixture's steps have to come in this order: add the types, initialise the manager on
 * them, then build a selector with fixed row metrics. Some tests paint rows into a
 * TextRecordingCanvas to see the texts and pixels they draw. Others click through a MouseDriver
 * with real mouse events, and the last one uses the machine's own audio and MIDI devices.
 */
#include "framework/settings/VelderDeviceSelector.h"
#include "tests/standalone/ControlTexts.h"
#include "framework/settings/VelderStandaloneLookAndFeel.h"
#include "tests/editor/MouseDriver.h"
#include "tests/standalone/FakeAudioDeviceType.h"
#include "tests/standalone/MessagePump.h"
#include "tests/standalone/TextRecordingCanvas.h"

#include <gtest/gtest.h>

namespace
{
/** A device manager on our own device types, and selectors laid out on it as the settings
    window lays them out. */
class DeviceSelectorTest : public ::testing::Test
{
protected:
    // The reference stays usable after the move because `added` is taken before the unique_ptr
    // goes to the manager, and the manager keeps the type alive. Tests use it to set channel
    // names, rates or failures before startManager opens a device.
    FakeAudioDeviceType& addType (const juce::String& name, juce::StringArray inputs, juce::StringArray outputs,
                                  bool separate = true)
    {
        auto type = std::make_unique<FakeAudioDeviceType> (name, std::move (inputs), std::move (outputs), separate);
        auto& added = *type;
        manager.addAudioDeviceType (std::move (type));
        return added;
    }

    void startManager (int inputs = 2, int outputs = 2)
    {
        // Asks for this many input and output channels, gives no saved state, and passes false so
        // no default device is picked if opening fails. An empty error string means a device
        // opened.
        ASSERT_TRUE (manager.initialise (inputs, outputs, nullptr, false).isEmpty());
    }

    // Arguments reach the constructor as min inputs, max inputs, min outputs, max outputs. The
    // last flag stays false here, so the panel has no advanced-settings button; the test that
    // needs the button builds its own selector with it set to true.
    std::unique_ptr<VelderDeviceSelector> makeSelector (int maxInputs = 2, int maxOutputs = 2, int minInputs = 0,
                                                        int minOutputs = 0)
    {
        auto selector = std::make_unique<VelderDeviceSelector> (manager, minInputs, maxInputs, minOutputs, maxOutputs,
                                                                true, true, false, false);
        // Fixed metrics that layout checks compute from. For example, with a device-type row the
        // panel's top is 24 + 10 = 34.
        selector->rowHeight = 24.0f;
        selector->textHeight = 14.0f;
        selector->labelWidth = 120.0f;
        selector->rowGap = 10.0f;
        selector->controlX = 150.0f;
        selector->labelX = 20.0f;
        selector->setBoundsFloat (0.0f, 0.0f, 600.0f, 700.0f);
        return selector;
    }

    juce::AudioDeviceManager manager;
};

// One row of the parameter table: the fake types to add, whether their inputs and outputs are
// separate devices, the selector's channel limits, and which controls must then exist.
struct RowsCase
{
    const char* what;
    int numTypes;
    bool separate;
    int maxInputs, maxOutputs;
    // False gives every type empty input and output lists, so no device opens. The panel then has
    // no test button, channel lists or rate and buffer rows.
    bool hasDevices;
    bool typeRow, inputRow, outputRow, testButton, inputList, outputList, rateAndBuffer;
    // Only compared when outputRow is true, so the empty label in the "no outputs allowed" case is
    // never checked.
    const char* outputLabel;
};

class SelectorRows : public DeviceSelectorTest
    , public ::testing::WithParamInterface<RowsCase>
{
};

TEST_P (SelectorRows, ExistForTheDeviceTypeAndChannelLimits)
{
    const auto& c = GetParam();
    // The same single device names go to every added type. Each type then differs only by its name
    // "Type n", numbered from 1.
    const juce::StringArray inputs = c.hasDevices ? juce::StringArray { "In A" } : juce::StringArray();
    const juce::StringArray outputs = c.hasDevices ? juce::StringArray { "Out A" } : juce::StringArray();

    for (int t = 0; t < c.numTypes; ++t)
        addType ("Type " + juce::String (t + 1), inputs, outputs, c.separate);

    startManager();
    const auto selector = makeSelector (c.maxInputs, c.maxOutputs);
    // The panel is built for the manager's current type. It must exist in every case, even for a
    // type without devices.
    const auto* panel = selector->audioDeviceSettingsComp.get();
    ASSERT_NE (panel, nullptr) << c.what;

    EXPECT_EQ (selector->deviceTypeDropDown != nullptr, c.typeRow) << c.what;
    EXPECT_EQ (panel->inputDeviceDropDown != nullptr, c.inputRow) << c.what;
    EXPECT_EQ (panel->inputLevelMeter != nullptr, c.inputRow) << c.what;
    EXPECT_EQ (panel->outputDeviceDropDown != nullptr, c.outputRow) << c.what;
    EXPECT_EQ (panel->testButton != nullptr, c.testButton) << c.what;
    EXPECT_EQ (panel->inputChanList != nullptr, c.inputList) << c.what;
    EXPECT_EQ (panel->outputChanList != nullptr, c.outputList) << c.what;
    EXPECT_EQ (panel->sampleRateDropDown != nullptr, c.rateAndBuffer) << c.what;
    EXPECT_EQ (panel->bufferSizeDropDown != nullptr, c.rateAndBuffer) << c.what;
    // Neither button appears in any case: the fake devices are built without a control panel here,
    // and the selector's last flag is false.
    EXPECT_EQ (panel->showUIButton, nullptr);
    EXPECT_EQ (panel->showAdvancedSettingsButton, nullptr);

    if (c.outputRow)
    {
        EXPECT_EQ (panel->outputDeviceLabel->getText(), c.outputLabel) << c.what;
    }
    if (c.inputList)
    {
        EXPECT_EQ (panel->inputChanLabel->getText(), "Input channels:");
    }
    if (c.outputList)
    {
        EXPECT_EQ (panel->outputChanLabel->getText(), "Output channels:");
    }

    // Without a device-type row the panel starts at the selector's top.
    EXPECT_EQ (panel->getY(), c.typeRow ? (int) (24.0f + 10.0f) : 0) << c.what;

    if (c.typeRow)
    {
        EXPECT_EQ (selector->deviceTypeDropDownLabel->getText(), "Audio device type:");
        // Items list the types in the order addType added them. Only the "two types" case reaches
        // this, since a single type gets no type row.
        EXPECT_EQ (itemTexts (*selector->deviceTypeDropDown), juce::StringArray ({ "Type 1", "Type 2" }));
        EXPECT_EQ (selector->deviceTypeDropDown->getText(), manager.getCurrentAudioDeviceType());
    }

    // The input row stands above the output row.
    if (c.inputRow && c.outputRow)
    {
        EXPECT_LT (panel->inputDeviceDropDown->getY(), panel->outputDeviceDropDown->getY());
    }

    EXPECT_EQ (selector->midiInputsLabel->getText(), "Active MIDI inputs:");
    EXPECT_EQ (selector->midiOutputLabel->getText(), "MIDI Output:");
    // The label's component name is checked as it stands.
    EXPECT_EQ (selector->midiOutputLabel->getName(), "lm");
}

// Reading the table: "one device for both" has no input row because a type that doesn't keep
// inputs and outputs apart shows a single "Device:" row, yet it keeps an input channel list
// because inputs are still allowed. "No inputs allowed" drops both the input row and its list.
INSTANTIATE_TEST_SUITE_P (
    Standalone, SelectorRows,
    ::testing::Values (
        //         what                        types sep  in out dev   type   inRow  outRow test   inList outList rates  label
        RowsCase { "one type, stereo", 1, true, 2, 2, true, false, true, true, true, true, true, true, "Output:" },
        RowsCase { "two types", 2, true, 2, 2, true, true, true, true, true, true, true, true, "Output:" },
        RowsCase { "no inputs allowed", 1, true, 0, 2, true, false, false, true, true, false, true, true, "Output:" },
        RowsCase { "no outputs allowed", 1, true, 2, 0, true, false, true, false, false, true, false, true, "" },
        RowsCase { "one device for both", 1, false, 2, 0, true, false, false, true, false, true, false, true, "Device:" },
        RowsCase { "a type without devices", 1, true, 2, 2, false, false, true, true, true, false, false, false, "Output:" }));

TEST_F (DeviceSelectorTest, ListsShowTheLastWordOfChannelAndMidiNames)
{
    auto& type = addType ("Fake", { "In A" }, { "Out A" });
    // The names cover a plain last word ("1"), a one-word name ("SPDIF") and a double space ("Line
    // Left" must give "Left", not an empty word).
    type.inputChannelNames = { "Analog In 1", "SPDIF", "Line  Left" };
    type.outputChannelNames = { "Main Out L", "Headphones" };
    // Three inputs are asked for so that all three named channels can appear in the list.
    startManager (3, 2);

    const auto selector = makeSelector (3, 2);
    auto* panel = selector->audioDeviceSettingsComp.get();
    ASSERT_NE (panel->inputChanList, nullptr);

    // Rows keep only the text after the last space. "Main Out L" gives "L", and a name without a
    // space is shown whole.
    EXPECT_EQ (rowNames (*panel->inputChanList), juce::StringArray ({ "1", "SPDIF", "Left" }));
    EXPECT_EQ (rowNames (*panel->outputChanList), juce::StringArray ({ "L", "Headphones" }));

    // The MIDI inputs come from this function rather than the system. updateAllControls must run
    // after replacing it so the list is rebuilt from the new devices.
    selector->listMidiInputs = [] { return juce::Array<juce::MidiDeviceInfo> { juce::MidiDeviceInfo ("Virtual Keyboard Port 0", "kb"), juce::MidiDeviceInfo ("Synth", "synth") }; };
    selector->updateAllControls();
    EXPECT_EQ (rowNames (*selector->midiInputsList), juce::StringArray ({ "0", "Synth" }));

    // What the rows draw is that last word, not the whole name.
    TextRecordingCanvas channelRow (300, 24);
    // Paints row 0 as it appears on screen, unselected, to show that the drawn text is the
    // shortened name and not just the model's row name.
    panel->inputChanList->paintListBoxItem (0, channelRow.g, 300, 24, false);
    EXPECT_TRUE (channelRow.drew ("1"));

    TextRecordingCanvas midiRow (300, 24);
    selector->midiInputsList->paintListBoxItem (0, midiRow.g, 300, 24, false);
    EXPECT_TRUE (midiRow.drew ("0"));
}

TEST_F (DeviceSelectorTest, MidiOutputOffersNoneThenEveryOutputByIdentifier)
{
    addType ("Fake", { "In A" }, { "Out A" });
    startManager();
    const auto selector = makeSelector();

    // Two made-up outputs give fixed item texts whatever the machine has. Only the identifiers
    // "id-a" and "id-b" differ from the names.
    selector->listMidiOutputs = [] { return juce::Array<juce::MidiDeviceInfo> { juce::MidiDeviceInfo ("Port A", "id-a"), juce::MidiDeviceInfo ("Port B", "id-b") }; };
    selector->updateAllControls();

    auto& box = *selector->midiOutputSelector;
    EXPECT_EQ (itemTexts (box), juce::StringArray ({ "<< none >>", "Port A", "Port B" }));
    // "<< none >>" carries id -1 and is listed first. Real outputs follow with ids from 1 in list
    // order, so id n stands for the nth output.
    EXPECT_EQ (box.getItemId (0), -1);
    EXPECT_EQ (box.getItemId (1), 1);
    EXPECT_EQ (box.getItemId (2), 2);

    // Sent synchronously, so the manager's default is already updated when the next line reads it.
    // Choosing "none" leaves that default empty.
    box.setSelectedId (-1, juce::sendNotificationSync);
    EXPECT_TRUE (manager.getDefaultMidiOutputIdentifier().isEmpty());

    // A real output, where the machine has one, becomes the manager's default by its identifier.
    const auto outputs = juce::MidiOutput::getAvailableDevices();
    if (outputs.isEmpty())
        GTEST_SKIP() << "this machine has no MIDI output";

    // Switches back to the system's list so that the selected identifier names a device the
    // manager can open.
    selector->listMidiOutputs = &juce::MidiOutput::getAvailableDevices;
    selector->updateAllControls();
    // Id 1 is the first entry of the list, which is why outputs[0] is the one expected.
    box.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (manager.getDefaultMidiOutputIdentifier(), outputs[0].identifier);
}

TEST_F (DeviceSelectorTest, SampleRateAndBufferSizeTextsFollowTheDevice)
{
    auto& type = addType ("Fake", { "In A" }, { "Out A" });
    // 88200.4 is not a whole number. Its item is expected to read "88200 Hz" with id 88200, so
    // rates are rounded for both the text and the id.
    type.sampleRates = { 44100.0, 48000.0, 88200.4 };
    // Sizes that aren't powers of two (1000) are listed the same way as the rest.
    type.bufferSizes = { 64, 128, 1000 };
    startManager();

    auto setup = manager.getAudioDeviceSetup();
    setup.sampleRate = 48000.0;
    setup.bufferSize = 128;
    ASSERT_TRUE (manager.setAudioDeviceSetup (setup, true).isEmpty());

    const auto selector = makeSelector();
    auto* panel = selector->audioDeviceSettingsComp.get();
    auto& rates = *panel->sampleRateDropDown;
    auto& sizes = *panel->bufferSizeDropDown;

    EXPECT_EQ (panel->sampleRateLabel->getText(), "Sample rate:");
    EXPECT_EQ (panel->bufferSizeLabel->getText(), "Audio buffer size:");
    EXPECT_EQ (itemTexts (rates), juce::StringArray ({ "44100 Hz", "48000 Hz", "88200 Hz" }));
    EXPECT_EQ (rates.getItemId (2), 88200);
    EXPECT_EQ (rates.getText(), "48000 Hz");
    // Each length is the size divided by the current rate, to one decimal place. At 48000 Hz, 64
    // samples give 1.33 ms, shown as "1.3 ms", and 1000 samples give 20.83 ms, shown as "20.8 ms".
    EXPECT_EQ (itemTexts (sizes), juce::StringArray ({ "64 samples (1.3 ms)", "128 samples (2.7 ms)", "1000 samples (20.8 ms)" }));
    // The buffer-size ids are the sizes themselves, just as the rate ids are the rounded rates.
    EXPECT_EQ (sizes.getSelectedId(), 128);

    // Choosing a rate reopens the device at it; the lengths are then given at the new rate.
    rates.setSelectedId (44100, juce::sendNotificationSync);
    // Delivers the manager's change message now, so the panel rebuilds its texts at the new rate
    // before they are read.
    manager.dispatchPendingMessages();
    EXPECT_EQ (manager.getAudioDeviceSetup().sampleRate, 44100.0);
    EXPECT_EQ (panel->sampleRateDropDown->getText(), "44100 Hz");
    // 64 samples at 44100 Hz give 1.45 ms, so the same item now reads "1.5 ms" instead of "1.3
    // ms".
    EXPECT_EQ (panel->bufferSizeDropDown->getItemText (0), "64 samples (1.5 ms)");

    panel->bufferSizeDropDown->setSelectedId (1000, juce::sendNotificationSync);
    EXPECT_EQ (manager.getAudioDeviceSetup().bufferSize, 1000);
}

TEST_F (DeviceSelectorTest, DeviceChoicesReachTheManagerAndFailuresRaiseTheAlert)
{
    auto& type = addType ("Fake", { "In A", "In B" }, { "Out A", "Out B", "Out C" });
    // Choosing "Out C" makes the manager's open fail, which is how the alert path is reached.
    type.devicesThatFailToOpen = { "Out C" };
    startManager();

    const auto selector = makeSelector();
    auto* panel = selector->audioDeviceSettingsComp.get();
    auto& outputs = *panel->outputDeviceDropDown;
    // Devices are listed in the type's order, each with a 1-based id, and "<< none >>" comes last.
    // So id 2 below means "Out B".
    EXPECT_EQ (itemTexts (outputs), juce::StringArray ({ "Out A", "Out B", "Out C", "<< none >>" }));
    EXPECT_EQ (outputs.getText(), "Out A");
    EXPECT_EQ (itemTexts (*panel->inputDeviceDropDown), juce::StringArray ({ "In A", "In B", "<< none >>" }));

    outputs.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (manager.getAudioDeviceSetup().outputDeviceName, "Out B");
    panel->inputDeviceDropDown->setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (manager.getAudioDeviceSetup().inputDeviceName, "In B");

    // Counts only alert windows on the desktop whose name is the open-failure title, so other
    // windows left on the desktop don't change the count.
    auto countAlerts = [] {
        int alerts = 0;
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
                alerts += alert->getName() == "Error when trying to open audio device!" ? 1 : 0;
        return alerts;
    };

    ASSERT_EQ (countAlerts(), 0);
    outputs.setSelectedId (3, juce::sendNotificationSync);
    // The alert is expected only after pumping messages, and exactly one after a single failed
    // choice.
    pumpMessages (50);
    EXPECT_EQ (countAlerts(), 1);

    // Dismisses every alert so none outlives the test. The loop counts down so an entry leaving
    // the desktop does not shift the ones still to be visited.
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
            alert->exitModalState (0);
    pumpMessages (50);
}

TEST_F (DeviceSelectorTest, FreshSelectorShowsTheManagersStateAndFollowsItsChanges)
{
    addType ("Fake", { "In A", "In B" }, { "Out A", "Out B" });
    startManager();

    auto setup = manager.getAudioDeviceSetup();
    setup.outputDeviceName = "Out B";
    setup.useDefaultOutputChannels = false;
    // Bit 1 only, so channel 0 is off and channel 1 is on.
    setup.outputChannels = 2; // only the second channel
    ASSERT_TRUE (manager.setAudioDeviceSetup (setup, true).isEmpty());

    const auto selector = makeSelector();
    auto* panel = selector->audioDeviceSettingsComp.get();
    EXPECT_EQ (panel->outputDeviceDropDown->getText(), "Out B");

    TextRecordingCanvas first (300, 24), second (300, 24);
    panel->outputChanList->paintListBoxItem (0, first.g, 300, 24, false);
    panel->outputChanList->paintListBoxItem (1, second.g, 300, 24, false);
    // Pixel (14, 14) lies on the tick's stroke when a row is ticked. Different colours there in
    // rows 0 and 1 show that one is ticked and the other is not.
    const auto tickPixel = [] (TextRecordingCanvas& c) { return c.pixel (14, 14); }; // on the tick's stroke
    EXPECT_NE (tickPixel (first), tickPixel (second)) << "only the active channel is ticked";

    // A change made elsewhere reaches an existing selector through the manager's message.
    setup.outputDeviceName = "Out A";
    ASSERT_TRUE (manager.setAudioDeviceSetup (setup, true).isEmpty());
    // The existing selector learns of the change only through the manager's change message, so the
    // message is delivered before reading the drop-down.
    manager.dispatchPendingMessages();
    EXPECT_EQ (selector->audioDeviceSettingsComp->outputDeviceDropDown->getText(), "Out A");
}

TEST_F (DeviceSelectorTest, ButtonsOfTheOutputRowAndOfDevicesWithAControlPanel)
{
    auto& type = addType ("Fake", { "In A" }, { "Out A" });
    // Makes the fake devices report a control panel of their own, which is what brings the
    // "Control Panel" button into the panel.
    type.devicesHaveControlPanel = true;
    startManager();

    const auto selector = makeSelector();
    auto* panel = selector->audioDeviceSettingsComp.get();

    EXPECT_EQ (panel->testButton->getButtonText(), "Test");
    EXPECT_EQ (panel->testButton->getTooltip(), "Plays a test tone");
    ASSERT_NE (panel->showUIButton, nullptr);
    EXPECT_EQ (panel->showUIButton->getButtonText(), "Control Panel");
    EXPECT_EQ (panel->showUIButton->getTooltip(), "Opens the device's own control panel");
    ASSERT_NE (panel->resetDeviceButton, nullptr);
    EXPECT_EQ (panel->resetDeviceButton->getButtonText(), "Reset Device");
    // The button exists but gets empty bounds, so a user can't see it. The test clicks it
    // programmatically instead.
    EXPECT_TRUE (panel->resetDeviceButton->getBounds().isEmpty()) << "laid out nowhere";

    // Resetting closes the device and opens it again.
    const auto created = type.devicesCreated;
    // triggerClick acts through a posted message, hence the pump before checking. One more device
    // created shows the manager closed the device and opened a new one.
    panel->resetDeviceButton->triggerClick();
    pumpMessages (20);
    EXPECT_NE (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (type.devicesCreated, created + 1);
    EXPECT_EQ (manager.getAudioDeviceSetup().outputDeviceName, "Out A");
}

TEST_F (DeviceSelectorTest, AdvancedSettingsButtonTogglesTheRateAndBufferRows)
{
    addType ("Fake", { "In A" }, { "Out A" });
    startManager();
    // The last flag is true here, unlike in makeSelector, so the advanced-settings button exists
    // and the rate and buffer rows start hidden.
    VelderDeviceSelector selector (manager, 0, 2, 0, 2, true, true, false, true);
    selector.setBoundsFloat (0.0f, 0.0f, 600.0f, 700.0f);

    auto* panel = selector.audioDeviceSettingsComp.get();
    auto& button = *panel->showAdvancedSettingsButton;
    EXPECT_EQ (button.getButtonText(), "Show advanced settings...");
    EXPECT_FALSE (panel->sampleRateDropDown->isVisible());
    EXPECT_FALSE (panel->bufferSizeLabel->isVisible());

    // Two clicks in a row: the first shows the rows and changes the text to "Hide…", the second
    // hides them again.
    for (auto [shown, text] : { std::pair { true, "Hide advanced settings..." }, { false, "Show advanced settings..." } })
    {
        button.triggerClick();
        pumpMessages (20);
        EXPECT_EQ (button.getButtonText(), text);
        EXPECT_EQ (panel->sampleRateDropDown->isVisible(), shown);
        EXPECT_EQ (panel->bufferSizeDropDown->isVisible(), shown);
        EXPECT_EQ (panel->sampleRateLabel->isVisible(), shown);
    }
}

TEST_F (DeviceSelectorTest, RowsOfAShortPanelShrinkRatherThanOverlap)
{
    addType ("First", { "In A" }, { "Out A" });
    addType ("Second", { "In B" }, { "Out B" });
    startManager();

    // With the device-type row, the MIDI rows and its gaps, this leaves the panel less than
    // ten rows and five gaps.
    const auto selector = makeSelector();
    // Shrinks the selector from 700 to 380 pixels high after it was built, so the panel has to lay
    // out again in less room.
    selector->setBoundsFloat (0.0f, 0.0f, 600.0f, 380.0f);
    auto* panel = selector->audioDeviceSettingsComp.get();
    ASSERT_NE (panel, nullptr);
    ASSERT_LT (panel->getHeight(), 10 * 24);

    // Rows in their top-to-bottom order on the panel, so each one must end at or above where the
    // next begins.
    const juce::Component* rows[] = { panel->inputDeviceDropDown.get(), panel->outputDeviceDropDown.get(),
                                      panel->inputChanList.get(), panel->outputChanList.get(),
                                      panel->sampleRateDropDown.get(), panel->bufferSizeDropDown.get() };
    for (size_t i = 0; i + 1 < std::size (rows); ++i)
    {
        ASSERT_NE (rows[i], nullptr);
        EXPECT_LE (rows[i]->getBottom(), rows[i + 1]->getY()) << "row " << i << " overlaps the next";
    }
    // The labels get their own check, since they are laid out apart from the controls they name.
    EXPECT_LE (panel->sampleRateLabel->getBottom(), panel->bufferSizeLabel->getY()) << "labels overlap";
}

TEST_F (DeviceSelectorTest, SwitchingTheDeviceTypeRebuildsThePanel)
{
    addType ("First", { "In A" }, { "Out A" });
    // The second type has no inputs and doesn't keep inputs and outputs apart, so its panel should
    // look quite different from the first's.
    auto& second = addType ("Second", {}, { "Speakers" }, false);
    second.outputChannelNames = { "Left", "Right", "Centre" };
    startManager();

    const auto selector = makeSelector();
    // The panel remembers which type it was built for. That is how a type change is seen to
    // rebuild it.
    ASSERT_EQ (selector->audioDeviceSettingsCompType, "First");

    // Id 2 is the second type added. Dispatching next lets the manager's change reach the
    // selector, which then replaces the panel.
    selector->deviceTypeDropDown->setSelectedId (2, juce::sendNotificationSync);
    manager.dispatchPendingMessages();

    EXPECT_EQ (manager.getCurrentAudioDeviceType(), "Second");
    EXPECT_EQ (selector->audioDeviceSettingsCompType, "Second");
    auto* panel = selector->audioDeviceSettingsComp.get();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->inputDeviceDropDown, nullptr);
    EXPECT_EQ (panel->outputDeviceLabel->getText(), "Device:");
    // The single-word names come through unshortened, and a third channel shows up that the first
    // type never had.
    EXPECT_EQ (rowNames (*panel->outputChanList), juce::StringArray ({ "Left", "Right", "Centre" }));
}

/** Clicks on channel tick boxes with real mouse events through a window on the display. */
class ChannelTicking : public DeviceSelectorTest
{
protected:
    void SetUp() override
    {
        auto& type = addType ("Fake", { "In A" }, { "Out A" });
        // Four output channels against a maximum of two, so ticking a third has to push one out.
        type.outputChannelNames = { "Out 1", "Out 2", "Out 3", "Out 4" };
        startManager (2, 2);
    }

    // Read back from the manager each time, so the results show what was applied, not what the
    // list draws.
    juce::BigInteger activeOutputs() { return manager.getAudioDeviceSetup().outputChannels; }

    void clickTick (VelderDeviceSelector& selector, MouseDriver& mouse, int row)
    {
        auto& list = *selector.audioDeviceSettingsComp->outputChanList;
        // Scrolls the row into view first so the click lands on it. Row 3 may lie below the
        // visible part of the list.
        list.scrollToEnsureRowIsOnscreen (row);
        const auto rowArea = list.getRowPosition (row, true);
        // Half a row height in from the left edge falls inside the tick box, which sits at the
        // row's start. The point is then changed from list to selector coordinates because the
        // driver clicks on the selector.
        const auto inList = juce::Point<int> (list.getRowHeight() / 2, rowArea.getCentreY());
        mouse.click (selector.getLocalPoint (&list, inList).toFloat());
        // The click changes the manager's setup. Dispatching brings the panel back in step before
        // the next click.
        manager.dispatchPendingMessages();
    }
};

TEST_F (ChannelTicking, TogglesChannelsWithinTheLimits)
{
    struct Step
    {
        int row;
        int expectedBits;
    };

    // At the maximum of two, a new channel pushes out the first active one, or the
    // highest when the new one lies below it; at the minimum nothing can be switched off.
    for (auto [minOutputs, steps] : { std::pair { 0, std::vector<Step> { { 2, 0b0110 }, { 0, 0b0011 }, { 1, 0b0001 }, { 0, 0b0000 } } },
                                      { 1, std::vector<Step> { { 1, 0b0001 }, { 0, 0b0001 }, { 3, 0b1001 } } } })
    {
        // Each minimum starts over from channels 0 and 1 with a fresh selector, so the two
        // sequences don't depend on each other.
        auto setup = manager.getAudioDeviceSetup();
        setup.useDefaultOutputChannels = false;
        setup.outputChannels = 0b0011;
        ASSERT_TRUE (manager.setAudioDeviceSetup (setup, true).isEmpty());

        const auto selector = makeSelector (2, 2, 0, minOutputs);
        MouseDriver mouse (*selector);

        for (const auto& step : steps)
        {
            clickTick (*selector, mouse, step.row);
            EXPECT_EQ (activeOutputs().toInteger(), step.expectedBits) << "minimum " << minOutputs << ", row " << step.row;
        }
    }
}

TEST_F (ChannelTicking, OnlyTheTickBoxADoubleClickOrReturnToggles)
{
    const auto selector = makeSelector();
    MouseDriver mouse (*selector);
    auto& list = *selector->audioDeviceSettingsComp->outputChanList;
    const auto before = activeOutputs();

    // The row's centre lies on the name, well to the right of the tick box.
    const auto rowCentre = list.getRowPosition (0, true).getCentre();
    mouse.click (selector->getLocalPoint (&list, rowCentre).toFloat());
    manager.dispatchPendingMessages();
    EXPECT_EQ (activeOutputs(), before) << "a click on the name only selects the row";
    EXPECT_EQ (list.getSelectedRow(), 0);

    // A double-click on the name does toggle, turning channel 0 off.
    mouse.doubleClick (selector->getLocalPoint (&list, rowCentre).toFloat());
    manager.dispatchPendingMessages();
    EXPECT_FALSE (activeOutputs()[0]);

    // Return on row 0 toggles channel 0 again, turning it back on without any mouse event.
    list.returnKeyPressed (0);
    EXPECT_TRUE (activeOutputs()[0]);
}

/** The machine's own device types and devices, whatever they are. */
TEST (DeviceSelectorOnThisMachine, ShowsTheRealManagersTypesAndDevice)
{
    juce::AudioDeviceManager manager;
    // True lets the manager fall back to a default device, so a machine whose preferred device
    // fails can still open one.
    manager.initialise (2, 2, nullptr, true);

    VelderDeviceSelector selector (manager, 0, 2, 0, 2, true, true, false, false);
    selector.setBoundsFloat (0.0f, 0.0f, 600.0f, 700.0f);

    const auto& types = manager.getAvailableDeviceTypes();
    // A type drop-down appears only when there is more than one type to choose from.
    EXPECT_EQ (selector.deviceTypeDropDown != nullptr, types.size() > 1);

    if (types.isEmpty())
        GTEST_SKIP() << "no audio device types on this machine";

    auto* panel = selector.audioDeviceSettingsComp.get();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (selector.audioDeviceSettingsCompType, manager.getCurrentAudioDeviceType());

    auto* device = manager.getCurrentAudioDevice();
    // The rate and buffer rows exist exactly when a device is open.
    EXPECT_EQ (panel->sampleRateDropDown != nullptr, device != nullptr);

    if (device != nullptr)
    {
        EXPECT_EQ (panel->sampleRateDropDown->getText(),
                   juce::String (juce::roundToInt (device->getCurrentSampleRate())) + " Hz");
        EXPECT_EQ (panel->bufferSizeDropDown->getSelectedId(), device->getCurrentBufferSizeSamples());
    }

    // The MIDI rows list what the system offers.
    EXPECT_EQ (modelOf (*selector.midiInputsList).getNumRows(), juce::MidiInput::getAvailableDevices().size());
    // One more item than the system has outputs, for "<< none >>".
    EXPECT_EQ (selector.midiOutputSelector->getNumItems(), juce::MidiOutput::getAvailableDevices().size() + 1);
}
} // namespace

namespace
{
TEST_F (DeviceSelectorTest, ListsShowTheirEmptyTextAndChamferUnderTheWindowsColours)
{
    addType ("Fake", { "In A" }, { "Out A" });
    startManager();
    const auto selector = makeSelector();

    // The settings window gives list boxes an opaque background colour.
    VelderStandaloneLookAndFeel lookAndFeel;
    // An opaque list background, so the corner checked below shows a colour only if the chamfer
    // paints over it.
    lookAndFeel.setColour (juce::ListBox::backgroundColourId, juce::Colour (0xFF191919));
    // The look and feel is a local destroyed before the selector, so it is removed again at the
    // end.
    selector->setLookAndFeel (&lookAndFeel);

    selector->listMidiInputs = [] { return juce::Array<juce::MidiDeviceInfo>(); };
    // Per the comment here, the chamfer is half the row height: 40 pixels give 20, which reaches
    // well past the outline.
    selector->rowHeight = 40.0f; // a chamfer of 20 pixels reaches well inside the outline
    // Rebuilds the MIDI list with the new row height and the empty device list.
    selector->updateAllControls();
    auto& list = *selector->midiInputsList;

    TextRecordingCanvas canvas (list.getWidth(), list.getHeight());
    // With no MIDI inputs, the list has no rows and draws its empty text instead.
    list.paintEntireComponent (canvas.g, false);
    EXPECT_TRUE (canvas.drew ("(No MIDI inputs available)"));

    // Inside the outline, the top-left corner is still cut to the popup background.
    const auto inset = list.getOutlineThickness() + 1;
    EXPECT_EQ (canvas.pixel (inset, inset), juce::Colour (0xFF1E1E1E));

    // Must run before the local look and feel is destroyed at the end of this scope, since the
    // selector would otherwise still point at it.
    selector->setLookAndFeel (nullptr);
}
} // namespace
