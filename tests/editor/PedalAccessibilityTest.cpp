/*
 * Checks what a screen reader gets from the pedal editor through JUCE accessibility handlers: each
 * control's title, role, value text and description, and that the values follow parameter changes.
 * It also checks that actions taken through those handlers (setting values, toggling, pressing)
 * reach the parameters and open and close the about window. The preset panels are checked for
 * dialog roles and titled buttons. The fixture tests drive parameters with setPlain, read them
 * back with plain, and call deliverPendingMessages where an action's effect arrives through the
 * message loop. The popup test builds its own processor and editor.
 */
#include "tests/editor/PedalFixture.h"
#include "tests/popups/PopupTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Role = juce::AccessibilityRole;

// Gives "(no value)" when a handler has no value interface, so a control with no value, such as
// the about button, can sit in the same table as the knobs.
juce::String valueOf (juce::AccessibilityHandler& handler)
{
    auto* value = handler.getValueInterface();
    return value != nullptr ? value->getCurrentValueAsString() : juce::String ("(no value)");
}

// What a screen reader reads for each control: its title, role, value with its unit, and a
// description where the title alone says too little.
TEST_F (PedalFixture, EveryControlHasATitleItsRoleAndItsValueWithItsUnit)
{
    // One row per control; described asks only whether some description exists, not what it says.
    struct Expected
    {
        juce::Component& control;
        const char* title;
        Role role;
        const char* value;
        bool described;
    };
    const Expected controls[] = {
        { pedal.trebleKnob, "Treble", Role::slider, "+0.8 dB", true },
        { pedal.bassKnob, "Bass", Role::slider, "-4.2 dB", true },
        { pedal.volumeKnob, "Volume", Role::slider, "-3.4", true },
        { pedal.onButton, "Footswitch", Role::toggleButton, "On", true },
        { editor->aboutButton, "About", Role::button, "(no value)", true },
    };

    for (const auto& c : controls)
    {
        auto* handler = c.control.getAccessibilityHandler();
        // A missing handler ends the test here, because the checks below dereference it.
        ASSERT_NE (handler, nullptr) << c.title;
        EXPECT_EQ (handler->getTitle(), c.title);
        EXPECT_EQ (handler->getRole(), c.role) << c.title;
        EXPECT_EQ (valueOf (*handler), c.value) << c.title;
        EXPECT_EQ (handler->getDescription().isNotEmpty(), c.described) << c.title;
    }

    // The lamp repeats the footswitch; the readout repeats the knob.
    EXPECT_EQ (pedal.onLed.getAccessibilityHandler(), nullptr);
    EXPECT_EQ (pedal.valueReadout.getAccessibilityHandler(), nullptr);

    // Values follow the parameters.
    setPlain (BASS_ID, 12.0f);
    // Bass at its top shows a plus sign with the unit, and the on parameter at zero reads "Off".
    setPlain (ON_ID, 0.0f);
    EXPECT_EQ (valueOf (*pedal.bassKnob.getAccessibilityHandler()), "+12.0 dB");
    EXPECT_EQ (valueOf (*pedal.onButton.getAccessibilityHandler()), "Off");
    // Zero is written with no sign, unlike +0.8 and -4.2 in the table.
    setPlain (TREBLE_ID, 0.0f);
    EXPECT_EQ (valueOf (*pedal.trebleKnob.getAccessibilityHandler()), "0.0 dB");
}

// A screen reader acts through the same handlers: it sets values, toggles and presses.
TEST_F (PedalFixture, ScreenReaderActionsReachTheParametersAndThePopups)
{
    auto& treble = *pedal.trebleKnob.getAccessibilityHandler();
    // The text is parsed back, sign and unit included, so the string sets treble to 3.5 and reads
    // back unchanged.
    treble.getValueInterface()->setValueAsString ("+3.5 dB");
    EXPECT_NEAR (plain (TREBLE_ID), 3.5f, 1.0e-4f);
    EXPECT_EQ (valueOf (treble), "+3.5 dB");
    // setValue takes the plain value in dB here, not a 0-to-1 one, since -7 lands on -7.
    treble.getValueInterface()->setValue (-7.0);
    EXPECT_NEAR (plain (TREBLE_ID), -7.0f, 1.0e-4f);

    auto& footswitch = *pedal.onButton.getAccessibilityHandler();
    // The switch starts on, so one toggle turns it off; the parameter and the LED are checked only
    // after the pending messages are delivered.
    ASSERT_TRUE (footswitch.getActions().invoke (juce::AccessibilityActionType::toggle));
    deliverPendingMessages();
    EXPECT_LT (plain (ON_ID), 0.5f);
    EXPECT_FALSE (pedal.onLed.isOn);

    // The about window is a dialog whose close button a screen reader can find and press.
    ASSERT_TRUE (editor->aboutButton.getAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::press));
    deliverPendingMessages();
    ASSERT_TRUE (editor->aboutWindow.isVisible());

    auto* dialog = editor->aboutWindow.getAccessibilityHandler();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getRole(), Role::dialogWindow);
    EXPECT_EQ (dialog->getTitle(), "About Corvane");
    // The veil behind the dialog reports the ignored role, so a screen reader walking the tree
    // skips it.
    EXPECT_EQ (editor->veil.getAccessibilityHandler()->getRole(), Role::ignored);

    juce::AccessibilityHandler* close = nullptr;
    // The last child with the button role is taken as the close button.
    for (auto* child : dialog->getChildren())
        if (child->getRole() == Role::button)
            close = child;
    ASSERT_NE (close, nullptr);
    EXPECT_EQ (close->getTitle(), "Close");
    ASSERT_TRUE (close->getActions().invoke (juce::AccessibilityActionType::press));
    deliverPendingMessages();
    EXPECT_FALSE (editor->aboutWindow.isVisible());
    EXPECT_FALSE (editor->veil.isVisible());
}

TEST (PopupAccessibility, PresetPanelsAreDialogsWithTitledButtons)
{
    ScopedUserArea area ({ 0, 0, 1920, 1200 });
    TCProcessor processor;
    std::unique_ptr<TCEditor> editor (dynamic_cast<TCEditor*> (processor.createEditor()));
    MouseDriver window (*editor);

    struct Panel
    {
        PresetPopupPanel& panel;
        const char* title;
        const char* confirm;
    };
    for (const auto& p : { Panel { editor->savePresetPanel, "Save Preset", "Save" }, Panel { editor->removePresetPanel, "Remove Preset", "Remove" } })
    {
        p.panel.setVisible (true);
        // onWindowOpen is called after the panel is made visible and before its handler is read.
        p.panel.onWindowOpen();
        auto* dialog = p.panel.getAccessibilityHandler();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getRole(), Role::dialogWindow);
        EXPECT_EQ (dialog->getTitle(), p.title);

        juce::StringArray buttons;
        for (auto* child : dialog->getChildren())
            if (child->getRole() == Role::button)
                buttons.add (child->getTitle());
        // Sorting makes the check independent of child order; ascending order puts Cancel, then
        // Close, then the confirm label ("Remove" or "Save").
        buttons.sort (false);
        EXPECT_EQ (buttons.joinIntoString (","), juce::String ("Cancel,Close,") + p.confirm) << p.title;
        p.panel.close();
    }
}
} // namespace
