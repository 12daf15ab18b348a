#include "framework/widgets/FontCompat.h"
#include "framework/editor/VelderLegacyUpdatedEditor.h"
#include "framework/settings/NoAudioDeviceText.h"
#include "framework/settings/VelderStandaloneSettingsWindow.h"
#include "framework/app/VelderStandaloneWindow.h"
#include "tests/editor/MouseDriver.h"
#include "tests/standalone/FakeAudioDeviceType.h"
#include "tests/standalone/MessagePump.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace
{
/** The settings window inside an editor-sized parent, opened as the editor frame opens
    it: the open handler shows the veil and centres the window at 0.9 x 0.65 of a tall
    editor. */
class SettingsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto type = std::make_unique<FakeAudioDeviceType> ("Fake", juce::StringArray { "In A" },
                                                           juce::StringArray { "Out A", "Out B" });
        manager.addAudioDeviceType (std::move (type));
        ASSERT_TRUE (manager.initialise (2, 2, nullptr, false).isEmpty());

        editor.setSize (500, 800);
        editor.addChildComponent (window);
        window.onWindowOpen = [this] {
            ++opened;
            const auto w = 0.9f * 500.0f, h = 0.65f * 800.0f;
            window.setBoundsFloat (250.0f - w / 2.0f, 400.0f - h / 2.0f, w, h);
        };
    }

    juce::AudioDeviceManager manager;
    juce::Component editor;
    VelderStandaloneSettingsWindow window;
    juce::Value muteInput { false };
    int opened = 0;
};

TEST_F (SettingsWindowTest, EachOpeningBuildsAFreshSelectorOnTheManagersState)
{
    ASSERT_FALSE (window.isVisible());
    EXPECT_EQ (window.deviceSelector, nullptr) << "nothing is built before the first opening";

    window.open (manager, 2, 2, muteInput);
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (opened, 1);
    ASSERT_NE (window.deviceSelector, nullptr);
    EXPECT_EQ (window.deviceSelector->getParentComponent(), &window);
    EXPECT_TRUE (window.deviceSelector->isVisible());
    EXPECT_EQ (window.deviceSelector->audioDeviceSettingsComp->outputDeviceDropDown->getText(), "Out A");

    juce::Component::SafePointer<VelderDeviceSelector> first (window.deviceSelector.get());
    window.close();

    auto setup = manager.getAudioDeviceSetup();
    setup.outputDeviceName = "Out B";
    ASSERT_TRUE (manager.setAudioDeviceSetup (setup, true).isEmpty());

    window.open (manager, 2, 2, muteInput);
    EXPECT_EQ (first, nullptr) << "the previous selector is destroyed";
    ASSERT_NE (window.deviceSelector, nullptr);
    EXPECT_EQ (opened, 2);
    EXPECT_EQ (window.deviceSelector->audioDeviceSettingsComp->outputDeviceDropDown->getText(), "Out B");
}

TEST_F (SettingsWindowTest, MuteToggleIsTheMuteInputValue)
{
    window.open (manager, 2, 2, muteInput);
    MouseDriver mouse (editor);

    EXPECT_EQ (window.muteButton.getName(), "MUTE");
    EXPECT_EQ (window.muteLabel.getText(), "Mute:");
    EXPECT_EQ (window.muteLabel.getName(), "muteLabel");

    mouse.click (mouse.centreOf (window.muteButton));
    EXPECT_TRUE ((bool) muteInput.getValue());
    mouse.click (mouse.centreOf (window.muteButton));
    EXPECT_FALSE ((bool) muteInput.getValue());

    muteInput = true;
    EXPECT_TRUE (window.muteButton.getToggleState());

    // The label lets clicks through to whatever lies beneath it.
    EXPECT_EQ (window.getComponentAt (window.muteLabel.getBounds().getCentre()), &window);
}

TEST_F (SettingsWindowTest, LayoutScalesWithTheEditor)
{
    window.open (manager, 2, 2, muteInput);

    // A tall editor of 500 x 800 gives a window of 450 x 520 and a scale of 1.35 x 500.
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (25, 140, 450, 520));
    EXPECT_EQ (window.muteButton.getBounds(), juce::Rectangle<int> (112, 13, 90, 30));
    EXPECT_EQ (window.muteLabel.getBounds(), juce::Rectangle<int> (45, 19, 63, 18));

    const auto& selector = *window.deviceSelector;
    EXPECT_EQ (window.muteLabel.getFont(), selector.rowLabelFont); // one size for every row
    EXPECT_FLOAT_EQ (selector.rowHeight, 0.97f * 0.045f * 675.0f);
    EXPECT_FLOAT_EQ (selector.textHeight, 0.028f * 675.0f);
    EXPECT_FLOAT_EQ (selector.labelWidth, 90.0f);
    EXPECT_FLOAT_EQ (selector.rowGap, 13.0f);
    EXPECT_FLOAT_EQ (selector.controlX, 112.5f);
    EXPECT_FLOAT_EQ (selector.labelX, 18.0f);
    EXPECT_EQ (selector.getBounds(), juce::Rectangle<int> (0, 56, 450, 451)); // from y 56.875, 450.125 high

    // Rows of the selector and its panel: the MIDI output sits on the bottom row, the MIDI
    // inputs three rows above it; the panel's rows share out the height that is left.
    const auto r = selector.rowHeight;
    const auto bottomRow = selector.localFloatBounds.getBottom() - 13.0f - r;
    EXPECT_EQ (selector.midiOutputSelector->getY(), (int) bottomRow);
    EXPECT_EQ (selector.midiInputsList->getY(), (int) std::floor (bottomRow - 13.0f - 3.0f * r));

    // The panel here is just short of ten rows and five gaps: its rows shrink to leave
    // gaps of a fifth of a row, and its texts with them.
    const auto& panel = *selector.audioDeviceSettingsComp;
    const auto height = panel.localFloatBounds.getHeight();
    ASSERT_LT (height, 10.0f * r);
    const auto pr = height / 11.0f;
    EXPECT_FLOAT_EQ (panel.textHeightInUse, selector.textHeight * pr / r);
    const auto gap = (height - 10.0f * pr) / 5.0f;
    const auto top = panel.localFloatBounds.getY();
    EXPECT_EQ (panel.inputDeviceDropDown->getBounds(), juce::Rectangle<int> (112, (int) top, (int) (0.515f * 450.0f), (int) pr));
    EXPECT_EQ (panel.outputDeviceDropDown->getY(), (int) (top + pr + gap));
    EXPECT_EQ (panel.inputChanList->getY(), (int) std::floor (top + 2.0f * pr + 2.0f * gap));
    EXPECT_EQ (panel.outputChanList->getY(), (int) std::floor (top + 5.0f * pr + 3.0f * gap));
    EXPECT_EQ (panel.sampleRateDropDown->getY(), (int) (top + 8.0f * pr + 4.0f * gap));
    EXPECT_EQ (panel.bufferSizeDropDown->getY(), (int) (top + 9.0f * pr + 5.0f * gap));
    EXPECT_EQ (panel.sampleRateLabel->getY(), (int) (top + 8.5f * pr + 4.0f * gap)) << "labels hang from the row's middle";
    EXPECT_EQ (panel.inputChanList->getRowHeight(), (int) pr);
}

// Roboto is wider than the lettering these boxes were drawn for: JUCE would cut "Output
// channels:", "Audio buffer size:" and "Active MIDI inputs:" short with an ellipsis. Each
// label lowered on its own left the rows in three sizes.
TEST_F (SettingsWindowTest, RowLabelsShareOneSizeAndShowTheirWholeText)
{
    window.open (manager, 2, 2, muteInput);
    std::vector<juce::Label*> labels { &window.muteLabel };
    std::function<void (juce::Component&)> collect = [&] (juce::Component& parent) {
        for (auto* child : parent.getChildren())
        {
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->isVisible() && label->getText().endsWith (":"))
                labels.push_back (label);
            // A combo box's own text is laid out by the look and feel, not as a row label.
            if (dynamic_cast<juce::ComboBox*> (child) == nullptr)
                collect (*child);
        }
    };
    collect (*window.deviceSelector);
    ASSERT_GE (labels.size(), 9u); // mute, type, input, output, two channel lists, rate, buffer, MIDI in and out

    const auto font = window.muteLabel.getFont();
    auto fullest = 0.0f;
    for (auto* label : labels)
    {
        SCOPED_TRACE (label->getText().toStdString());
        EXPECT_EQ (label->getFont(), font);
        // Fits as it is: JUCE narrows no label further on its own.
        const auto room = static_cast<float> (label->getBorderSize().subtractedFrom (label->getLocalBounds()).getWidth());
        const auto textWidth = FontCompat::stringWidth (label->getFont(), label->getText());
        EXPECT_LE (textWidth, room);
        fullest = juce::jmax (fullest, textWidth / room);
    }

    // As large as the rows allow: the text height of the panel's rows at full width, or the
    // longest text fills its box.
    const auto textHeight = window.deviceSelector->audioDeviceSettingsComp->textHeightInUse;
    const auto untouched = juce::approximatelyEqual (font.getHeight(), textHeight) && juce::approximatelyEqual (font.getHorizontalScale(), 1.0f);
    EXPECT_TRUE (untouched || fullest > 0.95f) << font.getHeight() << " " << fullest;
    EXPECT_GE (font.getHorizontalScale(), juce::Font::getDefaultMinimumHorizontalScaleFactor());
    EXPECT_GT (font.getHeight(), 0.6f * textHeight) << "shrunk out of proportion";
}

TEST_F (SettingsWindowTest, ScaleComesFromTheParentsShorterSide)
{
    struct Case
    {
        int parentWidth, parentHeight; // 0: no parent
        float scale;
    };

    for (auto c : { Case { 500, 800, 675.0f }, Case { 800, 500, 425.0f }, Case { 0, 0, 300.0f } })
    {
        juce::Component parent;
        VelderStandaloneSettingsWindow floating;

        if (c.parentWidth > 0)
        {
            parent.setSize (c.parentWidth, c.parentHeight);
            parent.addAndMakeVisible (floating);
        }

        floating.open (manager, 2, 2, muteInput);
        floating.setBoundsFloat (0.0f, 0.0f, 400.0f, 300.0f);
        EXPECT_FLOAT_EQ (floating.deviceSelector->textHeight, 0.028f * c.scale) << c.parentWidth;
    }
}

/** JUCE's stand-alone holder as the stand-alone application builds it. */
class StandaloneHolderTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Building the holder's processor marks the process as the stand-alone wrapper.
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
    }
};

TEST_F (StandaloneHolderTest, ChannelLimitsComeFromTheProcessorsDefaultBuses)
{
    using InOuts = juce::StandalonePluginHolder::PluginInOuts;

    for (const auto& configuration : { juce::Array<InOuts>(), juce::Array<InOuts> { InOuts { 1, 1 } },
                                       juce::Array<InOuts> { InOuts { 8, 6 }, InOuts { 1, 1 } } })
    {
        juce::StandalonePluginHolder holder (nullptr, false, {}, nullptr, configuration);
        const auto limits = VelderStandaloneSettingsWindow::findChannelLimits (holder);
        EXPECT_EQ (limits.maxInputs, 2);
        EXPECT_EQ (limits.maxOutputs, 2);
    }
}

TEST_F (StandaloneHolderTest, OpeningOnTheHolderTiesTheToggleToItsInputMute)
{
    juce::StandalonePluginHolder holder (nullptr, false);
    VelderStandaloneSettingsWindow window;

    window.openForHolder (holder);
    ASSERT_NE (window.deviceSelector, nullptr);
    EXPECT_EQ (&window.deviceSelector->deviceManager, &holder.deviceManager);

    // The holder hears of its value asynchronously, then mutes the audio callback's input.
    for (auto mute : { false, true, false })
    {
        window.muteButton.setToggleState (mute, juce::sendNotificationSync);
        EXPECT_EQ ((bool) holder.getMuteInputValue().getValue(), mute);
        pumpMessages (20);
        EXPECT_EQ (holder.muteInput.load(), mute);
    }
}

TEST (SettingsWindowOutsideTheApp, SettingsDoNotOpenWithoutTheStandaloneApplication)
{
    VelderStandaloneSettingsWindow window;
    window.openForStandaloneApp();
    EXPECT_FALSE (window.isVisible());
    EXPECT_EQ (window.deviceSelector, nullptr);
}
} // namespace

namespace
{
/** Presses and releases the left mouse button over a point of a component (its centre
    unless given), through its window's peer as the windowing system would. */
void clickThroughPeer (juce::Component& window, juce::Component& target, std::optional<juce::Point<int>> point = {})
{
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto at = window.getLocalPoint (&target, point.value_or (target.getLocalBounds().getCentre())).toFloat();
    auto time = juce::Time::currentTimeMillis();

    for (auto buttons : { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                juce::MouseInputSource::defaultPressure, 0.0f, time += 20);
}

/** The stand-alone app's window, shown, with the editor frame inside it. */
struct ShownApp
{
    ShownApp() { window.setVisible (true); }

    VelderLegacyUpdatedEditor* editor() const
    {
        return dynamic_cast<VelderLegacyUpdatedEditor*> (window.getHolder().processor->getActiveEditor());
    }

    VelderStandaloneWindow window { "Corvane", nullptr };
};

TEST_F (StandaloneHolderTest, SettingsButtonOfTheStandaloneAppOpensTheHoldersDevices)
{
    ShownApp shown;
    auto& app = shown.window;
    auto* holder = &app.getHolder();
    auto* editor = shown.editor();
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (editor->settingsButton.isShowing());
    ASSERT_FALSE (editor->settingsWindow.isVisible());

    clickThroughPeer (app, editor->settingsButton);

    EXPECT_TRUE (editor->settingsWindow.isVisible());
    EXPECT_TRUE (editor->veil.isVisible());
    ASSERT_NE (editor->settingsWindow.deviceSelector, nullptr);
    EXPECT_EQ (&editor->settingsWindow.deviceSelector->deviceManager, &holder->deviceManager);
    EXPECT_GT (editor->settingsWindow.getWidth(), 0) << "placed by the editor";

    // The toggle mutes the holder's audio input.
    const auto wasMuted = (bool) holder->getMuteInputValue().getValue();
    clickThroughPeer (app, editor->settingsWindow.muteButton);
    EXPECT_NE ((bool) holder->getMuteInputValue().getValue(), wasMuted);

    // The veil closes it; the next click opens a new selector.
    clickThroughPeer (app, editor->veil, juce::Point<int> (5, editor->veil.getHeight() - 5)); // beside the popup
    EXPECT_FALSE (editor->settingsWindow.isVisible());
    const juce::Component::SafePointer<VelderDeviceSelector> first (editor->settingsWindow.deviceSelector.get());
    clickThroughPeer (app, editor->settingsButton);
    EXPECT_TRUE (editor->settingsWindow.isVisible());
    EXPECT_EQ (first, nullptr);
}

TEST_F (StandaloneHolderTest, TheEditorBuiltAfterAResetOpensTheSameDevices)
{
    ShownApp shown;
    auto& app = shown.window;
    app.handleMenuResult (VelderStandaloneWindow::resetItem);
    auto* editor = shown.editor();
    ASSERT_NE (editor, nullptr);

    editor->openSettings();

    ASSERT_NE (editor->settingsWindow.deviceSelector, nullptr);
    EXPECT_EQ (&editor->settingsWindow.deviceSelector->deviceManager, &app.getHolder().deviceManager);
}

bool anyDialogOnTheDesktop()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (dynamic_cast<juce::DialogWindow*> (desktop.getComponent (i)) != nullptr)
            return true;
    return false;
}

TEST_F (StandaloneHolderTest, EveryWayToTheSettingsOpensTheStyledPopupAndTheInputStartsMuted)
{
    ShownApp shown;
    auto& app = shown.window;
    auto& holder = app.getHolder();
    auto* editor = shown.editor();
    ASSERT_NE (editor, nullptr);

    // Against feedback, the input is muted until the user unmutes it, and the notice says so.
    EXPECT_TRUE ((bool) holder.getMuteInputValue().getValue());
    EXPECT_TRUE (holder.muteInput.load());
    EXPECT_TRUE (app.getNotice().isNotEmpty());

    const std::pair<const char*, std::function<void()>> waysIn[] = {
        { "SETTINGS button", [&] { clickThroughPeer (app, editor->settingsButton); } },
        { "notice button", [&] { clickThroughPeer (app, *app.getNoticeButton()); } },
        { "Options menu", [&] { app.handleMenuResult (VelderStandaloneWindow::audioSettingsItem); } },
    };

    for (const auto& [name, openSettings] : waysIn)
    {
        SCOPED_TRACE (name);
        editor->veil.callbackOnMouseDown();
        ASSERT_FALSE (editor->settingsWindow.isVisible());

        openSettings();
        pumpMessages (20);

        EXPECT_TRUE (editor->settingsWindow.isVisible());
        EXPECT_TRUE (editor->veil.isVisible());
        EXPECT_FALSE (anyDialogOnTheDesktop()) << "JUCE's own settings dialog opened";
        EXPECT_TRUE (editor->settingsWindow.muteButton.getToggleState()) << "opening unmuted the input";
    }
}

TEST_F (StandaloneHolderTest, WithoutADeviceTheNoticeAndThePopupSayWhyThereIsNoSound)
{
    ShownApp shown;
    auto& app = shown.window;
    auto& holder = app.getHolder();
    auto* editor = shown.editor();
    ASSERT_NE (editor, nullptr);
    holder.getMuteInputValue() = false;
    pumpMessages (20);

    // JACK is offered beside ALSA, whether or not its server runs.
    juce::StringArray types;
    for (auto* type : holder.deviceManager.getAvailableDeviceTypes())
        types.add (type->getTypeName());
    EXPECT_TRUE (types.contains ("JACK")) << types.joinIntoString (", ");

    holder.deviceManager.closeAudioDevice();
    pumpMessages (20);

    EXPECT_EQ (app.getNotice(), NoAudioDeviceText::headline());
    app.openSettings();
    auto* panel = editor->settingsWindow.deviceSelector->audioDeviceSettingsComp.get();
    ASSERT_NE (panel, nullptr);
    ASSERT_NE (panel->noDeviceMessage, nullptr);
    EXPECT_TRUE (panel->noDeviceMessage->isShowing());
    EXPECT_TRUE (panel->noDeviceMessage->getText().startsWith (NoAudioDeviceText::headline()));
    EXPECT_GT (panel->noDeviceMessage->getHeight(), 3 * static_cast<int> (panel->noDeviceMessage->getFont().getHeight()))
        << "no room for the advice";
}

class UnderPluginWrappers : public ::testing::TestWithParam<juce::AudioProcessor::WrapperType>
{
};

TEST_P (UnderPluginWrappers, EditorHasNoSettingsButtonAndNoSettingsWindow)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (GetParam());
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_EQ (processor->wrapperType, GetParam());

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    auto* frame = dynamic_cast<VelderLegacyUpdatedEditor*> (editor.get());
    ASSERT_NE (frame, nullptr);

    EXPECT_EQ (frame->settingsButton.getParentComponent(), nullptr);
    EXPECT_EQ (frame->settingsWindow.getParentComponent(), nullptr);
    for (auto* child : frame->getChildren())
        EXPECT_NE (child->getName(), "SETTINGS");

    // Even a programmatic click leads nowhere.
    frame->settingsButton.triggerClick();
    pumpMessages (20);
    EXPECT_FALSE (frame->settingsWindow.isVisible());
    EXPECT_EQ (frame->settingsWindow.deviceSelector, nullptr);
}

INSTANTIATE_TEST_SUITE_P (SettingsWindow, UnderPluginWrappers,
                          ::testing::Values (juce::AudioProcessor::wrapperType_VST3,
                                             juce::AudioProcessor::wrapperType_LV2,
                                             juce::AudioProcessor::wrapperType_AudioUnit,
                                             juce::AudioProcessor::wrapperType_AudioUnitv3,
                                             juce::AudioProcessor::wrapperType_Undefined));
} // namespace
